// One-pixel solid lines written into the canvas's image by the canvas
// itself, pixel for pixel where the painter's stroke would set them; paths
// of many points drawn again from the pixels kept for them.
#include "painter_canvas.h"

#include "kept_run_cache.h"
#include "thin_line.h"
#include "thin_path_trace.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// Writes color into the pixels of run, all of which lie in the image.
void WriteWholeRun(uchar* bits, qsizetype stride, QRgb color, const ThinRun& run)
{
    std::int64_t across = run.Across;
    if (run.Vertical) {
        uchar* row = bits + run.From * stride;
        for (int k = 0; k < run.Count; ++k, across += run.Step, row += stride)
            reinterpret_cast<QRgb*>(row)[across >> 16] = color;
        return;
    }
    for (int along = run.From, end = run.From + run.Count; along < end; ++along, across += run.Step)
        reinterpret_cast<QRgb*>(bits + (across >> 16) * stride)[along] = color;
}

// Writes color into the pixels of run that lie in clip.
void WriteRun(uchar* bits, qsizetype stride, QRgb color, const ThinRun& run, const QRect& clip)
{
    // Pixels before or after the clip along the axis are not written.
    const ThinRun part = PartAlong(run, clip);
    if (part.Count == 0)
        return;
    const int first = part.From;
    const int last = part.From + part.Count - 1;
    // The clip across the stepped axis.
    const int acrossLow = run.Vertical ? clip.left() : clip.top();
    const int acrossHigh = run.Vertical ? clip.right() : clip.bottom();
    std::int64_t across = part.Across;
    const std::int64_t acrossLast = across + std::int64_t{part.Count - 1} * run.Step;
    if (std::min(across, acrossLast) >> 16 >= acrossLow && std::max(across, acrossLast) >> 16 <= acrossHigh) {
        WriteWholeRun(bits, stride, color, part);
        return;
    }
    if (run.Vertical) {
        uchar* row = bits + first * stride;
        for (int along = first; along <= last; ++along, across += run.Step, row += stride) {
            const int x = static_cast<int>(across >> 16);
            if (x >= acrossLow && x <= acrossHigh)
                reinterpret_cast<QRgb*>(row)[x] = color;
        }
        return;
    }
    for (int along = first; along <= last; ++along, across += run.Step) {
        const int y = static_cast<int>(across >> 16);
        if (y >= acrossLow && y <= acrossHigh)
            reinterpret_cast<QRgb*>(bits + y * stride)[along] = color;
    }
}

// Adds the pixels of run, relative to the device point at, to pixels.
void AddRunPixels(const ThinRun& run, QPoint at, std::vector<QPoint>& pixels)
{
    std::int64_t across = run.Across;
    for (int k = 0; k < run.Count; ++k, across += run.Step) {
        const int other = static_cast<int>(across >> 16);
        if (run.Vertical)
            pixels.emplace_back(other - at.x(), run.From + k - at.y());
        else
            pixels.emplace_back(run.From + k - at.x(), other - at.y());
    }
}

} // namespace

bool PainterCanvas::PaintKeptThinPath(std::span<const QPoint> points, QPoint offset, QRgb color, std::uint64_t id)
{
    KeptRunCache& cache = KeptRunCache::ThinPaths();
    thread_local std::vector<int> key;
    QRect extent;
    const std::vector<KeptRun>* runs = id != 0 ? cache.FindNamed(id, extent) : nullptr;
    if (runs == nullptr && (points.size() < KeptRunCache::FewestPathPoints || !KeptRunCache::KeyOf(points, key, extent)))
        return false;
    QImage& target = *TargetImage();
    // Only a path wholly on the device shows pixels that move with it.
    const std::int64_t x = std::int64_t{points.front().x()} + offset.x();
    const std::int64_t y = std::int64_t{points.front().y()} + offset.y();
    if (x + extent.left() < 0 || y + extent.top() < 0 || x + extent.right() >= target.width() ||
        y + extent.bottom() >= target.height())
        return false;
    const QPoint at = points.front() + offset;
    if (runs == nullptr) {
        runs = cache.Find(key);
        if (runs == nullptr) {
            if (!cache.ShouldKeep(key))
                return false;
            thread_local std::vector<QPoint> pixels;
            pixels.clear();
            TraceThinPath(target.size(), points, offset, [&](const ThinRun& run) { AddRunPixels(run, at, pixels); });
            runs = &cache.Keep(key, pixels);
        }
        if (id != 0)
            cache.Name(id, *runs, extent);
    }
    // A piece's pixels stay within a pixel of the box of its ends; the
    // reach allows two.
    WriteKeptRuns(target.bits(), target.bytesPerLine(), color, StampClip(), at,
                  extent.translated(at).adjusted(-2, -2, 2, 2), *runs);
    return true;
}

bool PainterCanvas::CanWriteThinLine() const
{
    return CanStamp() && DevicePenWidth() == 1 &&
           (Pen.Style == TPenStyle::psSolid || Pen.Style == TPenStyle::psInsideFrame);
}

template <typename Trace>
bool PainterCanvas::WithThinLineWriter(Trace trace)
{
    if (!CanWriteThinLine())
        return false;
    QImage& target = *TargetImage();
    uchar* const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    const QRgb color = ToQColor(Pen.Color).rgb();
    const std::vector<QRect>& clips = StampClip();
    if (clips.empty())
        return true;
    // The clip rectangles do not overlap: each takes its part of a run.
    trace([&](const ThinRun& run) {
        for (const QRect& clip : clips)
            WriteRun(bits, stride, color, run, clip);
    });
    return true;
}

bool PainterCanvas::PaintThinPath(std::span<const QPoint> points)
{
    if (!CanWriteThinLine())
        return false;
    if (StampClip().empty())
        return true;
    const QPoint offset(static_cast<int>(world_.dx()), static_cast<int>(world_.dy()));
    if (PaintKeptThinPath(points, offset, ToQColor(Pen.Color).rgb(), 0))
        return true;
    const QSize device = TargetImage()->size();
    bool drawn = true;
    WithThinLineWriter([&](auto put) { drawn = TraceThinPath(device, points, offset, put); });
    return drawn;
}

bool PainterCanvas::PaintThinSegments(std::span<const QPoint> ends)
{
    if (!CanWriteThinLine())
        return false;
    // A line of no length is the painter's to draw.
    for (std::size_t i = 0; i + 1 < ends.size(); i += 2)
        if (ends[i] == ends[i + 1])
            return false;
    QImage& target = *TargetImage();
    const QSize device = target.size();
    const QPoint offset(static_cast<int>(world_.dx()), static_cast<int>(world_.dy()));
    // Lines that all lie within one clip rectangle are written as they are,
    // the pixels of each from its ends alone.
    std::int64_t left = INT64_MAX;
    std::int64_t top = INT64_MAX;
    std::int64_t right = INT64_MIN;
    std::int64_t bottom = INT64_MIN;
    for (std::size_t i = 0; i + 1 < ends.size(); i += 2)
        for (const QPoint& p : {ends[i], ends[i + 1]}) {
            left = std::min(left, std::int64_t{p.x()} + offset.x());
            top = std::min(top, std::int64_t{p.y()} + offset.y());
            right = std::max(right, std::int64_t{p.x()} + offset.x());
            bottom = std::max(bottom, std::int64_t{p.y()} + offset.y());
        }
    const std::vector<QRect>& clips = StampClip();
    if (std::any_of(clips.begin(), clips.end(), [&](const QRect& clip) {
            return left >= clip.left() && top >= clip.top() && right <= clip.right() && bottom <= clip.bottom();
        })) {
        uchar* const bits = target.bits();
        const qsizetype stride = target.bytesPerLine();
        const QRgb color = ToQColor(Pen.Color).rgb();
        for (std::size_t i = 0; i + 1 < ends.size(); i += 2)
            WriteWholeRun(bits, stride, color, LoneThinLine(ends[i] + offset, ends[i + 1] + offset));
        return true;
    }
    return WithThinLineWriter([&](auto put) {
        ThinRun run;
        for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
            const QPoint a = ends[i];
            const QPoint b = ends[i + 1];
            if ((a.x() == b.x() || a.y() == b.y()) && PaintStraightLine(a, b))
                continue;
            // Each line is a path of its own: nothing of the one before
            // counts.
            ThinLineTracer tracer(device);
            tracer.BeginOpenPath();
            if (tracer.Piece(a + offset, b + offset, run))
                put(run);
        }
    });
}

bool PainterCanvas::PaintThinPieces(std::span<const QPointF> points, const QPointF* closing,
                                    std::vector<QPoint>* pixels, QPoint anchor)
{
    const QSize device = TargetImage()->size();
    return WithThinLineWriter([&](auto put) {
        ThinLineTracer tracer(device);
        if (closing != nullptr)
            tracer.BeginClosedPath(closing[0], closing[1]);
        else
            tracer.BeginOpenPath();
        ThinRun run;
        for (std::size_t i = 1; i < points.size(); ++i)
            if (tracer.Piece(points[i - 1], points[i], run)) {
                if (pixels != nullptr)
                    AddRunPixels(run, anchor, *pixels);
                put(run);
            }
    });
}

} // namespace platform
