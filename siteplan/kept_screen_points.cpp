/*
 * Two caches of world-to-screen conversions for the plan. Each Of compares the inputs it last
 * converted and the map's current scale factor and origin with the ones it stored; on an exact
 * match it returns the stored result, and otherwise it converts again and stores the new inputs
 * and result.
 */
#include "kept_screen_points.h"

#include "plane_map.h"

#include <algorithm>

namespace siteplan {

TRect TKeptScreenBox::Of(const TPlaneMap& map, QPoint topLeft, QPoint bottomRight)
{
    const float factor = map.ScaleFactor();
    // The factor is compared exactly, so any zoom or scale change converts again.
    if (known_ && factor_ == factor && origin_ == map.Origin && topLeft_ == topLeft && bottomRight_ == bottomRight)
        return screen_;
    const QPoint a = map.WorldToScreen(topLeft);
    const QPoint b = map.WorldToScreen(bottomRight);
    screen_ = {a.x(), a.y(), b.x(), b.y()};
    factor_ = factor;
    origin_ = map.Origin;
    topLeft_ = topLeft;
    bottomRight_ = bottomRight;
    known_ = true;
    return screen_;
}

std::span<const QPoint> TKeptScreenPoints::Of(const TPlaneMap& map, std::span<const QPoint> world)
{
    const float factor = map.ScaleFactor();
    const std::span<const QPoint> kept(points_);
    // The size check also makes sure points_ holds a world half and a screen half of matching
    // length.
    if (known_ && factor_ == factor && origin_ == map.Origin && kept.size() == 2 * world.size() &&
        std::ranges::equal(world, kept.first(world.size())))
        return kept.last(world.size());
    // Points_ is overwritten whole, world points first and screen points after them.
    points_.resize(2 * world.size());
    std::ranges::copy(world, points_.begin());
    std::ranges::transform(world, points_.begin() + static_cast<std::ptrdiff_t>(world.size()),
                           [&map](QPoint p) { return map.WorldToScreen(p); });
    factor_ = factor;
    origin_ = map.Origin;
    known_ = true;
    return std::span<const QPoint>(points_).last(world.size());
}

} // namespace siteplan
