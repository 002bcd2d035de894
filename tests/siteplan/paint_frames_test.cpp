/*
 * Checks ScreenCoordinate against RoundInt of the clamped value, and checks PaintFramesOf for
 * every shape kind against frames built step by step from GetBounds, GetPaintMargin and the
 * shape's own rotation. The Shape helper builds each kind through the map's factory, places it on
 * fixed screen points converted to world coordinates, and sets its pen. It then calls
 * ScaleChanged, so the kept screen values are current before any frame is read. The frame test
 * also requires every non-empty opaque area to lie inside the paint frame, and requires that at
 * least one such area occurs across all cases.
 */
#include "tests/siteplan/plan_fixture.h"

#include "siteplan/paint_frames.h"

#include "siteplan/shapes/box_map_com.h"
#include "siteplan/shapes/point_list_map_com.h"
#include "siteplan/shapes/vyr_arc.h"
#include "siteplan/shapes/vyr_b_splines.h"
#include "siteplan/shapes/vyr_curve.h"
#include "siteplan/shapes/vyr_ellipse.h"
#include "siteplan/shapes/vyr_line.h"
#include "siteplan/shapes/vyr_muliangle.h"
#include "siteplan/shapes/vyr_picture.h"
#include "siteplan/shapes/vyr_rectangle.h"
#include "siteplan/shapes/vyr_round_rect_range.h"
#include "siteplan/shapes/vyr_ta_diao.h"
#include "siteplan/shapes/vyr_text.h"
#include "siteplan/shapes/vyr_wei_qiang.h"

#include <QPolygon>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using namespace siteplan;

TEST(ScreenCoordinate, RoundsAsRoundIntOfTheHeldValue)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The values cover ties on both sides of zero, a value just under a half, a tiny positive
    // value, ties near 1073741824, values past the int range, both infinities and NaN, so that
    // both ends of the clamp are reached.
    const double values[] = {0.0,    -0.0,   0.5,          1.5,          2.5,           -0.5,
                             -1.5,   -2.5,   0.49999999,   1e-300,       123456.5,      -123457.5,
                             1073741823.5,   1073741824.4, 1073741824.5, -1073741824.5, -1073741825.0,
                             3e9,    -3e9,   1e300,        -1e300,       inf,           -inf,
                             std::numeric_limits<double>::quiet_NaN()};
    for (const double v : values) {
        SCOPED_TRACE(v);
        // std::clamp returns NaN unchanged, because every comparison with NaN is false, so this
        // line also fixes how ScreenCoordinate treats NaN: the same as RoundInt does.
        EXPECT_EQ(ScreenCoordinate(v), platform::RoundInt(std::clamp<double>(v, -ScreenLimit, ScreenLimit)));
    }
}

// Each shape kind's paint frames, worked out from one look at its bounds,
// against the frames worked out step by step from its bounds, margin and
// centre: unturned and turned, with ordinary, huge and negative pens
// (a damaged file's).
struct PaintFramesOfShapes : PlanFixture {
    // Solid brushes, so that the boxes have opaque areas.
    PaintFramesOfShapes() : PlanFixture(96, 100) { map.DefaultBrush.SetStyle(platform::TBrushStyle::bsSolid); }

    // Returns the shape for a kind with its points on fixed pixels, whatever the fixture's scale;
    // a kind that is none of the three branches is left at its default points.
    std::unique_ptr<TVyrMapCom> Shape(int kind, int penWidth)
    {
        std::unique_ptr<TVyrMapCom> shape = map.CreateMapCom(kind);
        const QPoint a = map.ScreenToWorld(QPoint(130, 90));
        const QPoint b = map.ScreenToWorld(QPoint(211, 157));
        const QPoint c = map.ScreenToWorld(QPoint(170, 240));
        if (auto* box = dynamic_cast<TBoxMapCom*>(shape.get())) {
            // The corners are given bottom-right first, so the bounds must be normalised by the
            // shape.
            box->Corner1 = b;
            box->Corner2 = a;
            box->OwnPen.SetWidth(penWidth);
            if (auto* picture = dynamic_cast<TVyrPicture*>(shape.get()))
                picture->ShowOutRect = true;
        } else if (auto* list = dynamic_cast<TPointListMapCom*>(shape.get())) {
            // Only four points exist in the array below, so CurvePointCount must be at most four.
            const int count = kind == TVYRCurve::Kind ? TVYRCurve::CurvePointCount : 3;
            const QPoint points[] = {a, b, c, a + QPoint(700, -300)};
            for (int i = 0; i < count; ++i)
                list->Points[static_cast<std::size_t>(i)] = points[i];
            list->SetPointCount(count);
            list->OwnPen.SetWidth(penWidth);
        } else if (auto* crane = dynamic_cast<TVyrTaDiao*>(shape.get())) {
            crane->BasePoint = b;
            crane->OwnPen.SetWidth(penWidth);
        }
        // Brings the kept screen points up to date after the direct writes above.
        shape->ScaleChanged();
        return shape;
    }
};

TEST_F(PaintFramesOfShapes, AreTheFramesWorkedOutStepByStep)
{
    const int kinds[] = {TVYRLine::Kind,      TVYRCurve::Kind,          TVYRMuliangle::Kind, TVYRWeiQiang::Kind,
                         TVYRBSplines::Kind,  TVYRRectangle::Kind,      TVyrEllipse::Kind,   TVYRRoundRectRangle::Kind,
                         TVyrArc::Kind,       TVyrPicture::Kind,        TVyrText::Kind,      TVyrTaDiao::Kind};
    // Angles are in tenths of a degree: no turn, the smallest turn, the quarter turns and just
    // under a full turn.
    const int angles[] = {0, 1, 450, 900, 1799, 2700, 3599};
    // An ordinary pen, a wide one, a huge one and a negative one.
    const int pens[] = {1, 7, 5000, -40};
    int opaqueAreas = 0;
    for (const int kind : kinds)
        for (const int pen : pens)
            for (const int angle : angles) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " pen " << pen << " angle " << angle);
                std::unique_ptr<TVyrMapCom> shape = Shape(kind, pen);
                ASSERT_TRUE(shape);
                shape->RotateAngle = angle;
                const TRect bounds = shape->GetBounds();
                const int margin = shape->GetPaintMargin();
                TRect frame = bounds;
                frame.Right += 25;
                // Worked example: bounds (130,90,211,157) with margin 1 give Right 236, then the
                // frame (127,87,239,160).
                frame = frame.Inflated(margin + 2);
                QRect paint = frame.ToQRect();
                QRect cover = bounds.Inflated(margin + 2).ToQRect();
                if (angle != 0) {
                    const float radians = shape->RotateRadians();
                    QPolygon corners;
                    corners << shape->RotatePoint({frame.Left, frame.Top}, radians)
                            << shape->RotatePoint({frame.Right, frame.Top}, radians)
                            << shape->RotatePoint({frame.Right, frame.Bottom}, radians)
                            << shape->RotatePoint({frame.Left, frame.Bottom}, radians);
                    // Once turned, Cover is no longer the bare bounds: both frames are the
                    // bounding box of the turned paint frame, including its extra 25 on the right.
                    paint = cover = corners.boundingRect();
                }
                const TPaintFrames frames = PaintFramesOf(*shape);
                EXPECT_EQ(frames.Paint, paint);
                EXPECT_EQ(frames.Cover, cover);
                // A paint leaves out the opaque areas of the shapes it
                // leaves out for their frames: they lie within the frame.
                for (const QRect& opaque : shape->OpaqueAreas()) {
                    opaqueAreas += opaque.isEmpty() ? 0 : 1;
                    EXPECT_TRUE(opaque.isEmpty() || frames.Paint.contains(opaque)) << opaque.x() << "," << opaque.y();
                }
            }
    // Guards against the containment check above passing only because no opaque area was ever
    // produced.
    EXPECT_GT(opaqueAreas, 0);
}

} // namespace
