// Where a shape may draw in a paint, worked out from one look at its
// bounds: the plan asks this of every shape at every paint, and the bounds
// of a shape of many points cost a pass over them all.
#pragma once

#include "map_rect.h"

#include <QPolygon>
#include <QRect>

namespace siteplan {

class TVyrMapCom;

// The unrotated bounds with room for the selection frame (margin + 2) and
// the rotation arm (25 more to the right).
TRect FrameAround(const TRect& bounds, int margin);
// The corners of frame turned with the shape about centre, the centre of
// its bounds.
QPolygon TurnedCorners(const TVyrMapCom& shape, const TRect& frame, QPoint centre);

struct TPaintFrames {
    // The rectangle the shape repaints and draws within: its frame, or the
    // bounds of its turned frame.
    QRect Paint;
    // What later opaque areas must cover for the shape to be painted over:
    // the bounds with the selection frame's room for an unturned shape (the
    // rotation arm is drawn only when selected), Paint for a turned one.
    QRect Cover;
};
TPaintFrames PaintFramesOf(const TVyrMapCom& shape);

} // namespace siteplan
