/*
 * Works out the rectangles a shape repaints and hides within from one call to GetBounds, turning
 * the frame's corners when the shape is turned.
 */
#include "paint_frames.h"

#include "vyr_map_com.h"

namespace siteplan {

TRect FrameAround(const TRect& bounds, int margin)
{
    TRect r = bounds;
    // The arm room is added before inflating: bounds {0, 0, 100, 50} with margin 3 become {-5, -5,
    // 130, 55}.
    r.Right += 25;
    return r.Inflated(margin + 2);
}

QPolygon TurnedCorners(const TVyrMapCom& shape, const TRect& frame, QPoint centre)
{
    const float angle = shape.RotateRadians();
    QPolygon corners;
    corners << shape.RotatePointAbout({frame.Left, frame.Top}, angle, centre)
            << shape.RotatePointAbout({frame.Right, frame.Top}, angle, centre)
            << shape.RotatePointAbout({frame.Right, frame.Bottom}, angle, centre)
            << shape.RotatePointAbout({frame.Left, frame.Bottom}, angle, centre);
    return corners;
}

TPaintFrames PaintFramesOf(const TVyrMapCom& shape)
{
    const TRect bounds = shape.GetBounds();
    const int margin = shape.GetPaintMargin();
    const TRect frame = FrameAround(bounds, margin);
    if (shape.RotateAngle == 0)
        return {frame.ToQRect(), bounds.Inflated(margin + 2).ToQRect()};
    // Turned: both rectangles are the bounds of the four turned corners.
    const QRect turned = TurnedCorners(shape, frame, TVyrMapCom::CenterOf(bounds)).boundingRect();
    return {turned, turned};
}

} // namespace siteplan
