// The arc: the points of its angles, the part of the ring that hits, the
// angle handles on a plain and a turned arc, angles outside one turn, and
// its record.
#include "box_shape_support.h"

#include "siteplan/shapes/vyr_arc.h"

#include "platform/recording_canvas.h"

#include <functional>

using boxtest::BoxPlan;
using platform::CanvasOp;
using platform::RecordingCanvas;
using siteplan::TVyrArc;

namespace {

// BoxPlan's Draw makes the shape by dragging from one screen point to the other and returns it, or
// null.
struct Arc : BoxPlan {
    // Box 400 by 200 pixels: centre (300, 200), semi-axes 200 and 100.
    TVyrArc* AddArc() { return Draw<TVyrArc>(TVyrArc::Kind, {100, 100}, {500, 300}); }
};

TEST_F(Arc, FreshArcRunsFromUpperLeftThroughTheBottomToLowerRight)
{
    TVyrArc* arc = AddArc();
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(hints.back(), "X轴长度：4000mm, Y轴长度：2000 mm");
    // Angles are in tenths of a degree, so a fresh arc runs from 225 to 45 degrees.
    EXPECT_EQ(arc->StartAngle, 2250);
    EXPECT_EQ(arc->EndAngle, 450);
    EXPECT_EQ(arc->Attributes(), siteplan::attr::Pen);
    const struct {
        std::int32_t angle;
        QPoint p;
    } points[] = {
        {0, {500, 200}}, {900, {300, 300}}, {1800, {100, 200}}, {2700, {300, 100}},
        {2250, {211, 111}}, {450, {389, 289}}, {450 + 3 * 3600, {389, 289}}, {-3150, {389, 289}},
    };
    for (const auto& c : points)
        EXPECT_EQ(arc->AnglePoint(c.angle), c.p) << c.angle;
    RecordingCanvas canvas{QSize(1000, 1000), 254};
    arc->Draw(canvas, siteplan::drawmode::Normal);
    EXPECT_EQ(canvas.Log(CanvasOp::Arc),
              QStringList{"Arc(100,100,500,300,211,111,389,289) pen=000000,solid,1,copy"});
}

TEST_F(Arc, OnlyTheDrawnPartOfTheRingHits)
{
    TVyrArc* arc = AddArc();
    ASSERT_NE(arc, nullptr);
    const QPoint top(300, 100), bottom(300, 300), left(100, 200), right(500, 200);
    const struct {
        std::int32_t start;
        std::int32_t end;
        bool top, bottom, left, right;
    } cases[] = {
        {2250, 450, false, true, true, false},
        {450, 2250, true, false, false, true},   // through 0
        {900, 900, true, true, true, true},      // the whole ellipse
        {2250 + 3600, 450 - 7200, false, true, true, false},
        {-1350, 450, false, true, true, false},  // -135.0 is 225.0
        {3600, 0, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.end);
        arc->StartAngle = c.start;
        arc->EndAngle = c.end;
        EXPECT_EQ(arc->HitTest(top), c.top);
        EXPECT_EQ(arc->HitTest(bottom), c.bottom);
        EXPECT_EQ(arc->HitTest(left), c.left);
        EXPECT_EQ(arc->HitTest(right), c.right);
        // The centre lies off the ring, so it never hits.
        EXPECT_FALSE(arc->HitTest({300, 200}));
    }
}

// The arc keeps the figure it hands the canvas between paints: after each
// change of its corners, its angles or the plan's scale it draws the box
// and the points of its angles as they are now.
TEST_F(Arc, KeptFigureFollowsEveryChange)
{
    TVyrArc* arc = AddArc();
    ASSERT_NE(arc, nullptr);
    const auto drawn = [&] {
        RecordingCanvas canvas{QSize(1000, 1000), 254};
        arc->Draw(canvas, siteplan::drawmode::Normal);
        return canvas.Log(CanvasOp::Arc);
    };
    const auto expected = [&] {
        const siteplan::TRect box = arc->GetBounds();
        const QPoint start = arc->AnglePoint(arc->StartAngle);
        const QPoint end = arc->AnglePoint(arc->EndAngle);
        return QStringList{QStringLiteral("Arc(%1,%2,%3,%4,%5,%6,%7,%8) pen=000000,solid,1,copy")
                               .arg(box.Left).arg(box.Top).arg(box.Right).arg(box.Bottom)
                               .arg(start.x()).arg(start.y()).arg(end.x()).arg(end.y())};
    };
    const std::function<void()> changes[] = {
        [&] { arc->Corner1.rx() += 3000; },
        [&] { arc->Corner1.ry() -= 7000; },
        [&] { arc->Corner2.rx() -= 5000; },
        [&] { arc->Corner2.ry() += 2000; },
        [&] { arc->StartAngle = 300; },
        [&] { arc->EndAngle = 3100; },
        [&] { map.SetMapScale(200); },
    };
    EXPECT_EQ(drawn(), expected());
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        const QStringList before = drawn();
        changes[i]();
        // Each change must alter the expected figure, or the check below it would prove nothing.
        EXPECT_NE(expected(), before) << "change " << i;
        EXPECT_EQ(drawn(), expected()) << "change " << i;
    }
}

TEST_F(Arc, AngleHandlesSetTheAnglesAlsoOnATurnedArc)
{
    TVyrArc* arc = AddArc();
    ASSERT_NE(arc, nullptr);
    ASSERT_EQ(arc->GetPointCount(), 10);
    EXPECT_EQ(arc->GetPointPos(TVyrArc::StartHandle), QPoint(211, 111));
    EXPECT_EQ(arc->GetPointPos(TVyrArc::EndHandle), QPoint(389, 289));
    EXPECT_EQ(arc->GetPointCursor(TVyrArc::StartHandle), platform::cursor::kSizeAll);
    // The angle handles show a move cursor, and handle 0 shows a diagonal sizing cursor.
    EXPECT_EQ(arc->GetPointCursor(0), platform::cursor::kSizeNWSE);
    int changes = 0;
    arc->OnChanged = [&changes](siteplan::TVyrMapCom*) { ++changes; };
    arc->MovePoint(TVyrArc::StartHandle, {20, 200});
    // The drop lies straight left of the centre, which gives 1800; the handle then sits back on
    // the ellipse at (100,200).
    EXPECT_EQ(arc->StartAngle, 1800);
    EXPECT_EQ(arc->GetPointPos(TVyrArc::StartHandle), QPoint(100, 200));
    arc->MovePoint(TVyrArc::EndHandle, {300, 200}); // on the centre: kept
    // A drop on the centre gives no direction, so the angle is kept, yet the move still reports a
    // change.
    EXPECT_EQ(arc->EndAngle, 450);
    EXPECT_EQ(changes, 2);

    // Turned, the handle stands turned and a drop on it measures the same
    // angle: it stays under the mouse.
    arc->RotateAngle = 300;
    const QPoint shown = arc->GetPointPos(TVyrArc::EndHandle);
    EXPECT_EQ(shown, arc->RotatePoint(arc->AnglePoint(450), arc->RotateRadians()));
    arc->MovePoint(TVyrArc::EndHandle, shown);
    // Within the pixel rounding of a point 125 pixels out.
    EXPECT_NEAR(arc->EndAngle, 450, 5);
    EXPECT_NEAR(arc->GetPointPos(TVyrArc::EndHandle).x(), shown.x(), 1);
    EXPECT_NEAR(arc->GetPointPos(TVyrArc::EndHandle).y(), shown.y(), 1);
}

TEST_F(Arc, ArcOfNoWidthIsValidWithBothAngleHandlesOnTheCentre)
{
    TVyrArc* arc = Draw<TVyrArc>(TVyrArc::Kind, {100, 100}, {100, 300});
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->GetPointPos(TVyrArc::StartHandle), QPoint(100, 200));
    EXPECT_EQ(arc->GetPointPos(TVyrArc::EndHandle), QPoint(100, 200));
    // With no width the ring has nothing to hit, even on its own centre.
    EXPECT_FALSE(arc->HitTest({100, 200}));
}

TEST(BoxRecords, ArcRecordKeepsAnglesAsReadAndLoadSaveIdentical)
{
    FakeWindowServices services;
    siteplan::TPlaneMap map(services);
    TVyrArc arc(&map, {});
    arc.Corner1 = QPoint(500, 600);
    arc.Corner2 = QPoint(-100, 200);
    arc.StartAngle = -5000;
    arc.EndAngle = 9000;
    const QByteArray record = QByteArray::fromHex(
        "09000000" "00000000" "0000803f" "0000803f" "00000000" "00000000" // base
        "000000000000000001000000"                                       // pen
        "f4010000" "58020000" "9cffffff" "c8000000"                      // corners
        "78ecffff" "28230000");                                          // angles
    // Angles outside one turn are written as set; they are not wrapped into 0..3600.
    EXPECT_EQ(boxtest::RecordBytes(arc).toHex(), record.toHex());
    QByteArray plan = boxtest::SavedBytes(map);
    plan.chop(4);
    // Builds a plan holding the arc from the empty plan's bytes and the arc's record.
    plan += QByteArray::fromHex("01000000") + record;
    siteplan::TPlaneMap loaded(services);
    ASSERT_TRUE(boxtest::LoadBytes(loaded, plan));
    const auto* read = dynamic_cast<const TVyrArc*>(loaded.MapCom(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->StartAngle, -5000);
    EXPECT_EQ(read->EndAngle, 9000);
    // A load followed by a save gives back the same bytes.
    EXPECT_EQ(boxtest::SavedBytes(loaded), plan);
    boxtest::AddToCorpus(plan, QStringLiteral("arc"));
    // The plan cut short inside the record fails to load.
    EXPECT_FALSE(boxtest::LoadBytes(loaded, plan.chopped(4)));
}

} // namespace
