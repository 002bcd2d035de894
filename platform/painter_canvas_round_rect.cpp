// Rounded rectangles of a one-pixel solid or clear pen and a solid or clear
// brush. The canvas writes the fill of a rounded rectangle drawn again from
// the pixels that the painter filled for one of the same size and corners
// before, and its outline from the pixels traced for such a one as the
// painter strokes it (see KeptRunCache, WriteThinOutline): the pixels of a
// figure that lies within the image and one clip rectangle move with it by
// whole pixels, so they are kept by the figure's size and corners, relative
// to its top left corner.
#include "painter_canvas.h"

#include "colors.h"
#include "kept_run_cache.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace platform {

namespace {

// Rounded rectangles are kept up to this size.
constexpr int MostKeptSide = 512;

// The keys of polygons and paths start with their first point relative to
// itself, 0; these tags keep the keys of rounded rectangles apart from them.
constexpr int FillTag = 1;
constexpr int OutlineTag = 2;

// The number of binary digits of every number from low to high (both
// positive); -1 when they differ or a number is not positive.
int ExponentOf(std::int64_t low, std::int64_t high)
{
    if (low < 1)
        return -1;
    const auto digits = static_cast<int>(std::bit_width(static_cast<std::uint64_t>(low)));
    return digits == static_cast<int>(std::bit_width(static_cast<std::uint64_t>(high))) ? digits : -1;
}

} // namespace

QPainterPath PainterCanvas::RoundRectPath(int left, int top, int right, int bottom, int cornerWidth,
                                          int cornerHeight) const
{
    QPainterPath path;
    path.addRoundedRect(FigureRect(left, top, right, bottom), std::abs(cornerWidth) / 2.0,
                        std::abs(cornerHeight) / 2.0);
    return path;
}

bool PainterCanvas::WriteRoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    if (!CanStamp() || (Pen.Style != TPenStyle::psClear && !CanWriteThinLine()))
        return false;
    const std::int64_t width = std::abs(std::int64_t{right} - left);
    const std::int64_t height = std::abs(std::int64_t{bottom} - top);
    const std::int64_t cornerX = std::abs(std::int64_t{cornerWidth});
    const std::int64_t cornerY = std::abs(std::int64_t{cornerHeight});
    if (std::max({width, height, cornerX, cornerY}) > MostKeptSide)
        return false;
    // The device pixel of the figure's top left corner, and the pixels it
    // can touch with one to spare on each side.
    const std::int64_t x = std::int64_t{std::min(left, right)} + static_cast<std::int64_t>(world_.dx());
    const std::int64_t y = std::int64_t{std::min(top, bottom)} + static_cast<std::int64_t>(world_.dy());
    const QRect image = TargetImage()->rect();
    if (x - 1 <= image.left() || y - 1 <= image.top() || x + width + 1 >= image.right() ||
        y + height + 1 >= image.bottom())
        return false;
    const QPoint at(static_cast<int>(x), static_cast<int>(y));
    const QRect reach(at.x() - 1, at.y() - 1, static_cast<int>(width) + 3, static_cast<int>(height) + 3);
    const std::vector<QRect>& clips = StampClip();
    if (std::none_of(clips.begin(), clips.end(), [&](const QRect& clip) { return clip.contains(reach); }))
        return false;

    // The fill and the outline are kept apart, each by the figure's size
    // and corners. A fill neither kept nor to be kept now is left to the
    // painter, before the figure's path is made; an outline neither kept
    // nor to be kept now is traced.
    const auto setKey = [&](std::vector<int>& key, int tag) {
        key.assign({tag, static_cast<int>(width), static_cast<int>(height), static_cast<int>(cornerX),
                    static_cast<int>(cornerY)});
    };
    // The outline's pieces come from sums of the figure's coordinates and
    // of lengths worked out in floating point: they move with the figure
    // by whole pixels exactly only while every coordinate of the figure,
    // on the canvas and on the device, keeps its binary exponent. The
    // outline is kept with those exponents, and traced each time where
    // the figure spans two.
    const std::int64_t canvasX = std::min(left, right);
    const std::int64_t canvasY = std::min(top, bottom);
    const int exponents[] = {ExponentOf(canvasX - 1, canvasX + width + 1),
                             ExponentOf(canvasY - 1, canvasY + height + 1), ExponentOf(x - 1, x + width + 1),
                             ExponentOf(y - 1, y + height + 1)};
    const bool movesExactly = std::none_of(std::begin(exponents), std::end(exponents), [](int e) { return e < 0; });
    const bool filled = Brush.Style == TBrushStyle::bsSolid;
    const bool outlined = Pen.Style != TPenStyle::psClear;
    KeptRunCache& fills = KeptRunCache::Fills();
    KeptRunCache& outlines = KeptRunCache::Outlines();
    thread_local std::vector<int> fillKey;
    thread_local std::vector<int> outlineKey;
    const std::vector<KeptRun>* fillRuns = nullptr;
    const std::vector<KeptRun>* outlineRuns = nullptr;
    if (filled) {
        setKey(fillKey, FillTag);
        fillRuns = fills.Find(fillKey);
        if (fillRuns == nullptr && !fills.ShouldKeep(fillKey))
            return false;
    }
    bool keepOutline = false;
    if (outlined && movesExactly) {
        setKey(outlineKey, OutlineTag);
        outlineKey.insert(outlineKey.end(), std::begin(exponents), std::end(exponents));
        outlineRuns = outlines.Find(outlineKey);
        keepOutline = outlineRuns == nullptr && outlines.ShouldKeep(outlineKey);
    }
    std::optional<QPainterPath> path;
    const auto figurePath = [&]() -> const QPainterPath& {
        if (!path)
            path = RoundRectPath(left, top, right, bottom, cornerWidth, cornerHeight);
        return *path;
    };
    uchar* const bits = TargetImage()->bits();
    const qsizetype stride = TargetImage()->bytesPerLine();
    if (filled) {
        if (fillRuns == nullptr)
            fillRuns = &KeepFill(fillKey, figurePath(), reach, at);
        WriteKeptRuns(bits, stride, ToQColor(Brush.Color).rgb(), clips, at, reach, *fillRuns);
    }
    if (outlineRuns != nullptr) {
        WriteKeptRuns(bits, stride, ToQColor(Pen.Color).rgb(), clips, at, reach, *outlineRuns);
    } else if (outlined) {
        thread_local std::vector<QPoint> pixels;
        pixels.clear();
        if (!WriteThinOutline(figurePath(), keepOutline ? &pixels : nullptr, at))
            PaintFigure({QPainterPath(), figurePath()});
        else if (keepOutline)
            outlines.Keep(outlineKey, pixels);
    }
    return true;
}

} // namespace platform
