#include "kept_run_cache.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

// All kept figures of a cache together hold at most this many runs (6
// bytes each).
constexpr std::size_t MostRuns = std::size_t{1} << 22;
// The hashes of keys seen once are kept up to this many.
constexpr std::size_t MostSeen = std::size_t{1} << 16;

} // namespace

bool KeptRunCache::KeyOf(std::span<const QPoint> points, std::vector<int>& key, QRect& extent)
{
    // Two passes without branches over the points, which the compiler can
    // do several points at a time: the extent first, then the key, in
    // unsigned arithmetic, which equals the differences where the figure
    // does not reach too far.
    const QPoint first = points.front();
    int left = first.x();
    int top = first.y();
    int right = first.x();
    int bottom = first.y();
    for (const QPoint& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    const std::int64_t farLeft = std::int64_t{first.x()} - left;
    const std::int64_t farRight = std::int64_t{right} - first.x();
    const std::int64_t farUp = std::int64_t{first.y()} - top;
    const std::int64_t farDown = std::int64_t{bottom} - first.y();
    if (std::max({farLeft, farRight, farUp, farDown}) > MostReach)
        return false;
    key.resize(points.size());
    const auto firstX = static_cast<std::uint32_t>(first.x());
    const auto firstY = static_cast<std::uint32_t>(first.y());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::uint32_t dx = static_cast<std::uint32_t>(points[i].x()) - firstX;
        const std::uint32_t dy = static_cast<std::uint32_t>(points[i].y()) - firstY;
        key[i] = static_cast<int>((dx & 0xFFFF) | dy << 16);
    }
    extent = QRect(QPoint(static_cast<int>(-farLeft), static_cast<int>(-farUp)),
                   QPoint(static_cast<int>(farRight), static_cast<int>(farDown)));
    return true;
}

const std::vector<KeptRun>* KeptRunCache::Find(const std::vector<int>& key)
{
    const auto found = paths_.find(key);
    if (found == paths_.end())
        return nullptr;
    if (full_)
        ++hitsWhileFull_;
    return &found->second;
}

bool KeptRunCache::ShouldKeep(const std::vector<int>& key)
{
    if (seen_.size() >= MostSeen)
        seen_.clear();
    if (seen_.insert(IntKeyHash()(key)).second)
        return false;
    if (!full_)
        return true;
    if (refusedWhileFull_ <= 8 * hitsWhileFull_ + paths_.size()) {
        ++refusedWhileFull_;
        return false;
    }
    paths_.clear();
    named_.clear();
    runs_ = 0;
    full_ = false;
    return true;
}

const std::vector<KeptRun>& KeptRunCache::Keep(const std::vector<int>& key, const std::vector<QPoint>& pixels)
{
    // The pixels come along a path or row by row: neighbours on a row join
    // one run. The runs are gathered in a vector kept for that and then
    // copied once into their own, so keeping many figures does not grow
    // and free vectors of every size.
    thread_local std::vector<KeptRun> gathered;
    gathered.clear();
    int y = 0;
    int left = 0;
    int right = -2;
    const auto flush = [&] {
        if (right >= left)
            gathered.push_back({static_cast<std::int16_t>(left), static_cast<std::int16_t>(y),
                                static_cast<std::uint16_t>(right - left + 1)});
    };
    for (const QPoint& p : pixels) {
        if (p.y() == y && p.x() >= left - 1 && p.x() <= right + 1) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            continue;
        }
        flush();
        y = p.y();
        left = p.x();
        right = p.x();
    }
    flush();
    std::vector<KeptRun> runs(gathered.begin(), gathered.end());
    if (runs_ + runs.size() > MostRuns) {
        full_ = true;
        hitsWhileFull_ = 0;
        refusedWhileFull_ = 0;
        scratch_ = std::move(runs);
        return scratch_;
    }
    runs_ += runs.size();
    return paths_.insert_or_assign(key, std::move(runs)).first->second;
}

const std::vector<KeptRun>* KeptRunCache::FindNamed(std::uint64_t id, QRect& extent)
{
    const auto found = named_.find(id);
    if (found == named_.end())
        return nullptr;
    if (full_)
        ++hitsWhileFull_;
    extent = found->second.Extent;
    return found->second.Runs;
}

void KeptRunCache::Name(std::uint64_t id, const std::vector<KeptRun>& runs, const QRect& extent)
{
    // Runs worked out while the cache was full are not kept.
    if (&runs == &scratch_)
        return;
    // Ids of points that changed since are never looked up again.
    if (named_.size() >= MostSeen)
        named_.clear();
    named_.insert_or_assign(id, Named{&runs, extent});
}

void WriteKeptRuns(uchar* bits, qsizetype stride, QRgb color, const std::vector<QRect>& clips, QPoint at,
                   const QRect& reach, const std::vector<KeptRun>& runs)
{
    if (std::any_of(clips.begin(), clips.end(), [&](const QRect& clip) { return clip.contains(reach); })) {
        uchar* const origin = bits + at.y() * stride + qsizetype{at.x()} * 4;
        for (const KeptRun& run : runs)
            std::fill_n(reinterpret_cast<QRgb*>(origin + run.Y * stride) + run.X, run.Length, color);
        return;
    }
    for (const KeptRun& run : runs) {
        const int y = at.y() + run.Y;
        const int left = at.x() + run.X;
        const int right = left + run.Length - 1;
        for (const QRect& clip : clips) {
            if (y < clip.top() || y > clip.bottom())
                continue;
            const int from = std::max(left, clip.left());
            const int to = std::min(right, clip.right());
            if (from <= to) {
                auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
                std::fill(line + from, line + to + 1, color);
            }
        }
    }
}

KeptRunCache& KeptRunCache::ThinPaths()
{
    thread_local KeptRunCache cache;
    return cache;
}

KeptRunCache& KeptRunCache::Outlines()
{
    thread_local KeptRunCache cache;
    return cache;
}

KeptRunCache& KeptRunCache::Fills()
{
    thread_local KeptRunCache cache;
    return cache;
}

} // namespace platform
