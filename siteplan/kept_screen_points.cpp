#include "kept_screen_points.h"

#include "plane_map.h"

#include <algorithm>

namespace siteplan {

TRect TKeptScreenBox::Of(const TPlaneMap& map, QPoint topLeft, QPoint bottomRight)
{
    const float factor = map.ScaleFactor();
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
    if (known_ && factor_ == factor && origin_ == map.Origin && std::ranges::equal(world, world_))
        return screen_;
    world_.assign(world.begin(), world.end());
    screen_.resize(world.size());
    std::ranges::transform(world, screen_.begin(), [&map](QPoint p) { return map.WorldToScreen(p); });
    factor_ = factor;
    origin_ = map.Origin;
    known_ = true;
    return screen_;
}

} // namespace siteplan
