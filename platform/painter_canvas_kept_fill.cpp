// The fill of a figure worked out once by the painter and kept (see
// KeptRunCache): a fill that lies within the image and one clip rectangle
// moves with the figure by whole pixels.
#include "painter_canvas.h"

#include "kept_run_cache.h"

#include <algorithm>
#include <vector>

namespace platform {

const std::vector<KeptRun>& PainterCanvas::KeepFill(const std::vector<int>& key, const QPainterPath& fill,
                                                   const QRect& reach, QPoint at)
{
    thread_local QImage scratch;
    if (scratch.width() < reach.width() || scratch.height() < reach.height())
        scratch = QImage(reach.size().expandedTo(scratch.size()), QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < reach.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(scratch.scanLine(row));
        std::fill(line, line + reach.width(), QRgb(0));
    }
    {
        QPainter painter(&scratch);
        painter.setClipRect(QRect(QPoint(0, 0), reach.size()));
        PaintFigureOn(painter, QTransform::fromTranslate(-reach.left(), -reach.top()), {fill, QPainterPath(), true});
    }
    thread_local std::vector<QPoint> pixels;
    pixels.clear();
    for (int row = 0; row < reach.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(row));
        for (int column = 0; column < reach.width(); ++column)
            if (qAlpha(line[column]) != 0)
                pixels.emplace_back(reach.left() + column - at.x(), reach.top() + row - at.y());
    }
    return KeptRunCache::Fills().Keep(key, pixels);
}

} // namespace platform
