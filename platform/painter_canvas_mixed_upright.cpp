// Unturned one-pixel rectangle outlines and lines along a row or column,
// mixed into the canvas's image by the canvas itself. A selected plan mixes
// a frame and a rotation arm of this kind into every repaint for each
// selected shape: their pixels lie along rows and columns in the order of
// the pen's pattern, so they are mixed in place without a layer, a key or
// kept pixels.
#include "painter_canvas.h"

#include "colors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// Figures closer than this to the image's edge are left to the layer: the
// painter cuts a figure that meets the edge, which moves the pattern.
constexpr int EdgeMargin = 3;

} // namespace

std::optional<PainterCanvas::UprightMix> PainterCanvas::UprightMixInImage()
{
    if (!painter_->isActive() || foreignClip_ || Pen.Mode == TPenMode::pmCopy || Pen.Style == TPenStyle::psClear ||
        DevicePenWidth() != 1 || !ShiftsByWholePixels() || std::abs(world_.dx()) > (1 << 20) ||
        std::abs(world_.dy()) > (1 << 20))
        return std::nullopt;
    const QImage* target = TargetImage();
    if (target == nullptr || target->devicePixelRatio() != 1.0 ||
        (target->format() != QImage::Format_RGB32 && target->format() != QImage::Format_ARGB32))
        return std::nullopt;
    // The gaps of a pattern over a solid brush are mixed in the brush's
    // colour: two colours, left to the layer.
    const QList<qreal> dashes = DashPattern(Pen.Style);
    if (!dashes.isEmpty() && Brush.Style == TBrushStyle::bsSolid)
        return std::nullopt;
    UprightMix mix{};
    mix.Shift = QPoint(static_cast<int>(world_.dx()), static_cast<int>(world_.dy()));
    mix.Size = target->size();
    mix.Period = 1;
    mix.Pattern = 1;
    if (!dashes.isEmpty()) {
        mix.Period = 0;
        mix.Pattern = 0;
        for (qsizetype i = 0; i < dashes.size(); ++i) {
            const int length = static_cast<int>(dashes[i]);
            if (i % 2 == 0)
                mix.Pattern |= ((std::uint32_t{1} << length) - 1) << mix.Period;
            mix.Period += length;
        }
    }
    // The pen's pixel is mixed as the layer's opaque pixel would be; the
    // alpha of the image stays.
    const QRgb s = ToQColor(Pen.Color).rgb();
    mix.Keep = 0xFFFFFFFFu;
    switch (Pen.Mode) {
    case TPenMode::pmNotXor: mix.Flip = ~s & 0x00FFFFFFu; break;
    case TPenMode::pmXor: mix.Flip = s & 0x00FFFFFFu; break;
    case TPenMode::pmMaskPenNot: mix.Keep = ~s | 0xFF000000u; break;
    case TPenMode::pmCopy: break;
    }
    return mix;
}

void PainterCanvas::MixUprightRuns(const UprightMix& mix, std::span<const UprightRun> runs)
{
    QImage& target = *TargetImage();
    uchar* const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    // The pieces of the runs within the clip's rectangles, which do not
    // overlap: each pixel is mixed once.
    struct Piece {
        QRgb* First;
        qsizetype Step;
        int Count;
        int Place;
    };
    thread_local std::vector<Piece> pieces;
    pieces.clear();
    for (const QRect& clip : StampClip()) {
        for (const UprightRun& run : runs) {
            // The places along the run within the clip rectangle.
            const auto within = [](int from, int step, int count, int low, int high, int& first, int& last) {
                if (step == 0) {
                    if (from < low || from > high)
                        return false;
                    first = 0;
                    last = count - 1;
                    return true;
                }
                const int a = step > 0 ? low - from : from - high;
                const int b = step > 0 ? high - from : from - low;
                first = std::max(a, 0);
                last = std::min(b, count - 1);
                return first <= last;
            };
            int fromX = 0, toX = 0, fromY = 0, toY = 0;
            if (!within(run.X, run.StepX, run.Count, clip.left(), clip.right(), fromX, toX) ||
                !within(run.Y, run.StepY, run.Count, clip.top(), clip.bottom(), fromY, toY))
                continue;
            const int first = std::max(fromX, fromY);
            const int last = std::min(toX, toY);
            pieces.push_back({reinterpret_cast<QRgb*>(bits + qsizetype{run.Y + first * run.StepY} * stride) + run.X +
                                  first * run.StepX,
                              run.StepY * stride / qsizetype{sizeof(QRgb)} + run.StepX, last - first + 1,
                              (run.First + first) % mix.Period});
        }
    }
    // Calls at(pixel) for the pixels of a piece that the pattern draws.
    const auto drawn = [&mix](const Piece& piece, auto at) {
        QRgb* pixel = piece.First;
        int place = piece.Place;
        for (int i = 0; i < piece.Count; ++i, pixel += piece.Step) {
            if ((mix.Pattern >> place & 1u) != 0)
                at(pixel);
            if (++place == mix.Period)
                place = 0;
        }
    };
    // The sides of a figure cross many rows of an image larger than the
    // cache: all of its pixels are fetched before any is mixed.
    for (const Piece& piece : pieces)
        drawn(piece, [](QRgb* pixel) { __builtin_prefetch(pixel, 1); });
    for (const Piece& piece : pieces)
        drawn(piece, [&mix](QRgb* pixel) { *pixel = (*pixel & mix.Keep) ^ mix.Flip; });
}

bool PainterCanvas::MixUprightRectangle(int left, int top, int right, int bottom)
{
    if (Brush.Style != TBrushStyle::bsClear)
        return false;
    const std::optional<UprightMix> mix = UprightMixInImage();
    if (!mix)
        return false;
    // The figure's corners, as FigureRect places them.
    const std::int64_t l = std::int64_t{std::min(left, right)} + mix->Shift.x();
    const std::int64_t t = std::int64_t{std::min(top, bottom)} + mix->Shift.y();
    const std::int64_t w = std::int64_t{std::max(left, right)} - std::min(left, right) - 1;
    const std::int64_t h = std::int64_t{std::max(top, bottom)} - std::min(top, bottom) - 1;
    if (w < 1 || h < 1 || l < EdgeMargin || t < EdgeMargin || l + w + EdgeMargin >= mix->Size.width() ||
        t + h + EdgeMargin >= mix->Size.height())
        return false;
    const int x0 = static_cast<int>(l), y0 = static_cast<int>(t);
    const int x1 = static_cast<int>(l + w), y1 = static_cast<int>(t + h);
    const int cw = static_cast<int>(w), ch = static_cast<int>(h);
    const int perimeter = 2 * (cw + ch);
    // The painter strokes the outline clockwise from the top left corner;
    // the pattern starts at the pixel after that corner, which the closing
    // side reaches last.
    const UprightRun runs[] = {
        {x0, y0, 0, 0, 1, (perimeter - 1) % mix->Period},
        {x0 + 1, y0, 1, 0, cw - 1, 0},
        {x1, y0, 0, 1, ch, cw - 1},
        {x1, y1, -1, 0, cw, cw + ch - 1},
        {x0, y1, 0, -1, ch, 2 * cw + ch - 1},
    };
    MixUprightRuns(*mix, runs);
    return true;
}

bool PainterCanvas::MixStraightLine(QPoint a, QPoint b)
{
    if ((a.x() != b.x() && a.y() != b.y()) || a == b)
        return false;
    const std::optional<UprightMix> mix = UprightMixInImage();
    if (!mix)
        return false;
    // The line covers its extent without the higher end; the pattern runs
    // from the end it starts at.
    const bool vertical = a.x() == b.x();
    const std::int64_t x = std::int64_t{std::min(a.x(), b.x())} + mix->Shift.x();
    const std::int64_t y = std::int64_t{std::min(a.y(), b.y())} + mix->Shift.y();
    const std::int64_t length = vertical ? std::abs(std::int64_t{b.y()} - a.y()) : std::abs(std::int64_t{b.x()} - a.x());
    const std::int64_t lastX = vertical ? x : x + length - 1;
    const std::int64_t lastY = vertical ? y + length - 1 : y;
    if (x < EdgeMargin || y < EdgeMargin || lastX + EdgeMargin >= mix->Size.width() ||
        lastY + EdgeMargin >= mix->Size.height())
        return false;
    const bool forward = vertical ? b.y() > a.y() : b.x() > a.x();
    const int count = static_cast<int>(length);
    const int step = forward ? 1 : -1;
    const int startX = static_cast<int>(forward ? x : lastX);
    const int startY = static_cast<int>(forward ? y : lastY);
    const UprightRun run{startX, startY, vertical ? 0 : step, vertical ? step : 0, count, 0};
    MixUprightRuns(*mix, std::span(&run, 1));
    return true;
}

} // namespace platform
