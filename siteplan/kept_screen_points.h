// World points converted to unrotated screen points, kept while what they
// were converted from stays: the world points and the plan's scale factor
// and origin. The plan asks every shape for its bounds at every paint, and
// the shapes it draws convert their points again; the points are public
// and set in many places, so the key holds the points themselves and
// compares them.
#pragma once

#include "map_rect.h"

#include <QPoint>

#include <span>
#include <vector>

namespace siteplan {

class TPlaneMap;

// The screen rectangle spanned by two world corners.
class TKeptScreenBox {
public:
    TRect Of(const TPlaneMap& map, QPoint topLeft, QPoint bottomRight);

private:
    bool known_ = false;
    float factor_ = 0;
    QPoint origin_;
    QPoint topLeft_;
    QPoint bottomRight_;
    TRect screen_;
};

// The screen points of a list of world points.
class TKeptScreenPoints {
public:
    std::span<const QPoint> Of(const TPlaneMap& map, std::span<const QPoint> world);

private:
    bool known_ = false;
    float factor_ = 0;
    QPoint origin_;
    // The world points, then their screen points: one block, read in one
    // sweep.
    std::vector<QPoint> points_;
};

} // namespace siteplan
