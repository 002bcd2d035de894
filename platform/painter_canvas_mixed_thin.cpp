// One-pixel solid paths mixed into the canvas's image by the canvas itself.
// A selected plan mixes the lines of every selected shape in not-XOR into
// each repaint: their pixels are traced as the painter strokes them and
// each is mixed once, without a path, a layer, a key or kept pixels.
#include "painter_canvas.h"

#include "thin_path_trace.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform {

bool PainterCanvas::MixThinPath(std::span<const QPoint> points)
{
    if (points.size() < 2 || points.size() > static_cast<std::size_t>(MostMixedElements))
        return false;
    const std::optional<UprightMix> mix = UprightMixInImage();
    if (!mix || mix->Period != 1)
        return false;
    // Only a path that a kept figure could show: the layer strokes it whole
    // then, cut by the image's edge alone, as the tracer does.
    int left = points.front().x();
    int right = left;
    int top = points.front().y();
    int bottom = top;
    for (const QPoint& p : points) {
        if (std::abs(p.x()) > MixedReach || std::abs(p.y()) > MixedReach)
            return false;
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // The layer's reach is the box of the points grown by the pen's margin.
    constexpr int Margin = 3;
    const QPoint shift = mix->Shift;
    if (left == right && top == bottom)
        return false;
    if (right - left + 2 * Margin > MostMixedSide || bottom - top + 2 * Margin > MostMixedSide ||
        std::abs(left + shift.x() - Margin) > MixedReach || std::abs(top + shift.y() - Margin) > MixedReach)
        return false;
    const std::vector<QRect>& clips = StampClip();
    QRect bound;
    for (const QRect& clip : clips)
        bound |= clip;
    // A piece's pixels stay within a pixel of the box of its ends; the
    // area allows two.
    const QRect area = QRect(QPoint(left, top) + shift, QPoint(right, bottom) + shift).adjusted(-2, -2, 2, 2) & bound;
    if (area.isEmpty())
        return true;
    const bool oneClip = clips.size() == 1;
    // A pixel that the stroke sets more than once is mixed once: the
    // pixels mixed so far are marked, a bit each, over the area.
    const std::size_t width = static_cast<std::size_t>(area.width());
    thread_local std::vector<std::uint64_t> seen;
    seen.assign((width * static_cast<std::size_t>(area.height()) + 63) / 64, 0);
    QImage& target = *TargetImage();
    uchar* const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    // The pixels are gathered first and fetched as they are found, then
    // mixed: a line crosses many rows of an image larger than the cache,
    // and its pixels are mixed mostly while waiting for memory otherwise.
    thread_local std::vector<QRgb*> mixed;
    mixed.clear();
    const int areaLeft = area.left();
    const int areaTop = area.top();
    // Gathers the pixels of a run along rows (Vertical false) or columns.
    const auto gather = [&]<bool Vertical>(const ThinRun& run) {
        const int acrossLow = Vertical ? area.left() : area.top();
        const int acrossHigh = Vertical ? area.right() : area.bottom();
        std::int64_t across = run.Across;
        for (int along = run.From, end = run.From + run.Count; along < end; ++along, across += run.Step) {
            const int other = static_cast<int>(across >> 16);
            if (other < acrossLow || other > acrossHigh)
                continue;
            const int x = Vertical ? other : along;
            const int y = Vertical ? along : other;
            const std::size_t at =
                static_cast<std::size_t>(y - areaTop) * width + static_cast<std::size_t>(x - areaLeft);
            std::uint64_t& word = seen[at >> 6];
            const std::uint64_t bit = std::uint64_t{1} << (at & 63);
            if ((word & bit) != 0)
                continue;
            word |= bit;
            if (!oneClip && !InClip(clips, QPoint(x, y)))
                continue;
            QRgb* const pixel = reinterpret_cast<QRgb*>(bits + y * stride) + x;
            __builtin_prefetch(pixel, 1);
            mixed.push_back(pixel);
        }
    };
    TraceThinPath(mix->Size, points, shift, [&](const ThinRun& run) {
        // The run's places along its axis that lie in the area.
        const ThinRun part = PartAlong(run, area);
        if (part.Count == 0)
            return;
        if (run.Vertical)
            gather.operator()<true>(part);
        else
            gather.operator()<false>(part);
    });
    for (QRgb* const pixel : mixed)
        *pixel = (*pixel & mix->Keep) ^ mix->Flip;
    return true;
}

} // namespace platform
