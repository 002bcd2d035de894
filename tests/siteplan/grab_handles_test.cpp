/*
 * Checks the grab handles that a plan shows for its selected shapes, driving the plan only through
 * the fixture's shapes, selection, zoom and simulated presses, moves and releases. Each shape owns
 * one set: a move handle and a rotate handle, then one handle per point. The tests read handle
 * bounds and anchors in device pixels, together with the plan's mouse state, its Modified flag,
 * its cursor and the rectangles it asks to repaint. Both drags and reshapes snap to whole steps of
 * 100 units, and the handles are hidden for the length of a drag.
 */
#include "tests/siteplan/plan_fixture.h"

#include "siteplan/grab_handles.h"
#include "siteplan/shapes/vyr_line.h"

#include <functional>
#include <memory>

using siteplan::TGrabHandle;
using siteplan::TGrabHandles;
using testshapes::TTestBox;
using testshapes::TTestPath;
using siteplan::TVYRLine;
namespace handleindex = siteplan::handleindex;
namespace mousestate = siteplan::mousestate;

namespace {

struct GrabHandles : PlanFixture {
    // Position of the handle with this index in its set (move, rotate, points).
    static const TGrabHandle& HandleOf(const siteplan::TVyrMapCom& shape, int index)
    {
        // The move and rotate handles take positions 0 and 1 in every set, so point i is at i + 2.
        return shape.GrabHandles()->Handle(index + 2);
    }
    static QPoint Centre(const TGrabHandle& handle) { return handle.Bounds().ToQRect().center(); }
};

TEST_F(GrabHandles, OneSetPerSelectedShapeWithMoveRotateAndPoints)
{
    // A shape that was never added or selected still gets its move and rotate handles, but they
    // are hidden.
    siteplan::TVyrMapCom plain(&map, {});
    TGrabHandles handles(map, plain);
    EXPECT_EQ(handles.Count(), 2);
    EXPECT_EQ(handles.Handle(0).HandleIndex(), handleindex::Move);
    EXPECT_EQ(handles.Handle(1).HandleIndex(), handleindex::Rotate);
    EXPECT_EQ(handles.Handle(0).Cursor(), platform::cursor::kSizeAll);
    EXPECT_EQ(handles.Handle(1).Cursor(), platform::cursor::kRevolver);
    EXPECT_FALSE(handles.Visible());

    TTestBox* box = AddBox({100, 100}, {300, 300});
    ASSERT_NE(box->GrabHandles(), nullptr);
    EXPECT_EQ(box->GrabHandles()->Count(), 4);
    // Two corners give 2 + 2 handles. Each square reaches 7 pixels from its anchor, so corner 300
    // gives 293 to 307, and the rotate handle stands 7 + 25 past the right edge.
    EXPECT_TRUE(box->GrabHandles()->Visible());
    // 254 pixels per inch: squares of 2 x 7 pixels.
    const TGrabHandle& corner = HandleOf(*box, 1);
    EXPECT_EQ(corner.Bounds(), (siteplan::TRect{293, 293, 307, 307}));
    EXPECT_EQ(HandleOf(*box, handleindex::Move).GetAnchor(), QPoint(200, 200));
    EXPECT_EQ(HandleOf(*box, handleindex::Rotate).GetAnchor(), QPoint(300 + 7 + 25, 200));

    TTestPath* path = AddPath({{1000, 1000}, {1200, 1000}, {1400, 1200}});
    EXPECT_EQ(path->GrabHandles()->Count(), 5);
    // The new path's set is the one shown: the box's set goes hidden.
    EXPECT_FALSE(box->GrabHandles()->Visible());
}

TEST_F(GrabHandles, SeveralSelectedShapesShowDisabledHandles)
{
    TTestBox* a = AddBox({100, 100}, {300, 300});
    TTestBox* b = AddBox({700, 100}, {900, 300});
    map.SelectMapCom(a, true);
    map.SelectMapCom(b, false);
    for (const TTestBox* box : {a, b})
        for (int i = 0; i < box->GrabHandles()->Count(); ++i)
            EXPECT_FALSE(box->GrabHandles()->Handle(i).Enabled());
    // A press over a disabled handle reaches the plan: a drag of the shapes.
    const QPoint corner = Centre(HandleOf(*b, 1));
    // With two shapes selected every handle is disabled, so the press finds none and falls through
    // to the plan. A 100-pixel drag then moves both shapes: 900 goes to 1000 and 300 goes to 400.
    EXPECT_EQ(map.HandleAt(corner), nullptr);
    Drag(corner, corner + QPoint(100, 0));
    EXPECT_EQ(b->Corner2, QPoint(1000, 300));
    EXPECT_EQ(a->Corner2, QPoint(400, 300));
}

TEST_F(GrabHandles, RotationHandleBelowTheCentreTurnsTo900)
{
    TTestBox* box = AddBox({100, 100}, {300, 300});
    map.Modified = false;
    const TGrabHandle& rotate = HandleOf(*box, handleindex::Rotate);
    EXPECT_TRUE(rotate.Enabled());
    EXPECT_EQ(map.CursorAt(Centre(rotate)), platform::cursor::kRevolver);
    Press(Centre(rotate));
    EXPECT_EQ(map.MouseState(), mousestate::Moving);
    EXPECT_FALSE(box->GrabHandles()->Visible());
    // The drag runs from the anchor: the press was at the handle's centre.
    const QPoint offset = rotate.GetAnchor() - Centre(rotate);
    // Subtracting the offset brings the anchor itself to (200, 400), straight below the centre
    // (200, 200).
    Move(QPoint(200, 400) - offset);
    EXPECT_EQ(box->RotateAngle, 900);
    // The turn shows while dragging, but the plan counts as modified only once the button is
    // released.
    EXPECT_FALSE(map.Modified);
    Release(QPoint(200, 400) - offset);
    EXPECT_TRUE(map.Modified);
    EXPECT_EQ(map.MouseState(), mousestate::Idle);
    EXPECT_TRUE(box->GrabHandles()->Visible());
    // The handle now sits below the shape.
    EXPECT_EQ(HandleOf(*box, handleindex::Rotate).GetAnchor(), QPoint(200, 200 + 100 + 7 + 25));
}

TEST_F(GrabHandles, MoveHandleMovesTheSelectionInWholeSteps)
{
    TTestBox* box = AddBox({100, 100}, {300, 300});
    const QPoint press = Centre(HandleOf(*box, handleindex::Move)) + QPoint(2, -3);
    Press(press);
    // Clearing here keeps only the repaints caused by the moves below.
    services.invalidatedRects.clear();
    Move(press + QPoint(40, 0)); // under half a step: the shape stays
    EXPECT_EQ(box->Corner1, QPoint(100, 100));
    Move(press + QPoint(60, 0));
    EXPECT_EQ(box->Corner1, QPoint(200, 100));
    Move(press + QPoint(130, 0)); // measured from the moved anchor: 30 px, no step
    EXPECT_EQ(box->Corner1, QPoint(200, 100));
    // From the press, x is 160 (200 in steps) and y is 260 (300 in steps), which puts Corner1 at
    // 100 + 200, 100 + 300.
    Move(press + QPoint(160, 260));
    Release(press + QPoint(160, 260));
    EXPECT_EQ(box->Corner1, QPoint(300, 400));
    // Every step repainted where the shape was and where it went.
    const QRegion painted = [&] {
        QRegion r;
        for (const QRect& rect : services.invalidatedRects)
            r += rect;
        return r;
    }();
    // (150, 150) lies in the box's old place and (450, 550) lies in its new one, 300..500 by
    // 400..600.
    EXPECT_TRUE(painted.contains(QPoint(150, 150)));
    EXPECT_TRUE(painted.contains(QPoint(450, 550)));
}

TEST_F(GrabHandles, PointHandleReshapes)
{
    TTestBox* box = AddBox({100, 100}, {300, 300});
    const QPoint press = Centre(HandleOf(*box, 1));
    Press(press);
    Move(press + QPoint(190, 110));
    Release(press + QPoint(190, 110));
    // Both sums snap: 300 + 190 = 490 becomes 500, and 300 + 110 = 410 becomes 400.
    EXPECT_EQ(box->Corner2, QPoint(500, 400));
    EXPECT_EQ(box->Corner1, QPoint(100, 100));
    EXPECT_TRUE(map.Modified);
    EXPECT_EQ(HandleOf(*box, 1).GetAnchor(), QPoint(500, 400));
}

TEST_F(GrabHandles, DeletingThePointOfTheClickedHandle)
{
    TTestPath* path = AddPath({{1000, 1000}, {1200, 1000}, {1400, 1200}});
    map.SetEditMethod(testshapes::PathDeleteMethod);
    ASSERT_EQ(map.EditMethod(), testshapes::PathDeleteMethod);
    // The last handle: the method frees it while its own click is handled.
    const QPoint last = Centre(HandleOf(*path, 2));
    Press(last);
    // Under this edit method the press starts no drag, and the point is deleted on release.
    EXPECT_EQ(map.MouseState(), mousestate::Idle);
    Release(last);
    EXPECT_EQ(path->Points, (std::vector<QPoint>{{1000, 1000}, {1200, 1000}}));
    EXPECT_EQ(path->GrabHandles()->Count(), 4);
    EXPECT_EQ(map.HandleAt(last), nullptr);
    // After the deletion the positions have shifted, so the first point's handle must be looked up
    // again.
    const QPoint first = Centre(HandleOf(*path, 0));
    Click(first);
    EXPECT_EQ(path->Points, (std::vector<QPoint>{{1200, 1000}}));
    EXPECT_EQ(path->GrabHandles()->Count(), 3);
}

TEST_F(GrabHandles, ZoomRepositionsVisibleHandles)
{
    TTestBox* box = AddBox({100, 100}, {300, 300});
    map.SetZoom(200);
    // Anchors scale with the zoom (300 x 2 = 600), but the handle still reaches only 7 pixels from
    // its anchor.
    EXPECT_EQ(HandleOf(*box, 1).GetAnchor(), QPoint(600, 600));
    EXPECT_EQ(HandleOf(*box, 1).Bounds().Left, 593);
}

// A refresh leaves the handles of a polyline in place while nothing that
// places them has changed; after each change below they stand where a new
// set of handles stands.
TEST_F(GrabHandles, RefreshPlacesPolylineHandlesWhereANewSetPlacesThem)
{
    struct Change {
        const char* Name;
        std::function<void(TVYRLine&)> Apply;
    };
    const Change changes[] = {
        {"nothing", [](TVYRLine&) {}},
        {"an inner point, bounds kept", [](TVYRLine& line) { line.Points[1] += QPoint(100, -100); }},
        {"an end point", [](TVYRLine& line) { line.Points[2] += QPoint(300, 0); }},
        {"the turn", [](TVYRLine& line) { line.RotateAngle = 450; }},
        {"the zoom", [this](TVYRLine&) { map.SetZoom(150); }},
        {"the scale", [this](TVYRLine&) { map.SetMapScale(3); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.Name);
        // Zoom and scale are reset at the start of each round, so every change begins from the
        // same plan.
        map.SetZoom(100);
        map.SetMapScale(1);
        auto* line = static_cast<TVYRLine*>(map.AddMapCom(map.CreateMapCom(TVYRLine::Kind)));
        line->Points[0] = {1000, 1000};
        line->Points[1] = {1400, 1200};
        line->Points[2] = {1800, 1600};
        line->SetPointCount(3);
        map.SelectMapCom(line, true);
        // The first refresh places the handles, so the second refresh has to move them, or leave
        // them, itself.
        map.RefreshAll();
        change.Apply(*line);
        map.RefreshAll();
        TGrabHandles fresh(map, *line);
        ASSERT_EQ(line->GrabHandles()->Count(), fresh.Count());
        for (int i = 0; i < fresh.Count(); ++i)
            EXPECT_EQ(line->GrabHandles()->Handle(i).Bounds(), fresh.Handle(i).Bounds()) << "handle " << i;
    }
}

} // namespace
