#include "tests/siteplan/plan_fixture.h"

#include "siteplan/shapes/vyr_line.h"
#include "siteplan/shapes/vyr_rectangle.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace siteplan;

// A polyline that shows the screen points it draws.
struct TShownLine : TVYRLine {
    using TVYRLine::TVYRLine;
    using TVYRLine::ScreenPoints;
};

// The screen points and bounds a shape keeps between paints, after each
// kind of change, against those worked out afresh from its world points:
// points and corners set directly (as the shapes' code and the file reader
// do), a point added, zoom, scale, the origin, a turn.
struct KeptScreenPoints : PlanFixture {
    TShownLine line{&map, {}};
    TVYRRectangle box{&map, {}};

    KeptScreenPoints()
    {
        line.Points[0] = {1000, 2000};
        line.Points[1] = {5300, -700};
        line.Points[2] = {-2400, 9100};
        line.SetPointCount(3);
        box.Corner1 = {7000, 300};
        box.Corner2 = {-100, 4500};
    }

    void ExpectFresh()
    {
        std::vector<QPoint> screen;
        for (int i = 0; i < line.PointCount(); ++i)
            screen.push_back(map.WorldToScreen(line.Points[static_cast<std::size_t>(i)]));
        EXPECT_TRUE(std::ranges::equal(line.ScreenPoints(), screen));
        const auto [xs, xe] = std::ranges::minmax_element(screen, {}, &QPoint::x);
        const auto [ys, ye] = std::ranges::minmax_element(screen, {}, &QPoint::y);
        EXPECT_EQ(line.GetBounds(), (TRect{xs->x(), ys->y(), xe->x(), ye->y()}));
        const QPoint topLeft = map.WorldToScreen(box.GetTopLeft());
        const QPoint bottomRight = map.WorldToScreen(box.GetBottomRight());
        EXPECT_EQ(box.GetBounds(), (TRect{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()}));
    }
};

TEST_F(KeptScreenPoints, FollowEveryChangeOfWhatTheyAreWorkedOutFrom)
{
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"a point set directly", [&] { line.Points[0] = {1100, 2000}; }},
        {"the rightmost point set directly", [&] { line.Points[1] = {5400, -700}; }},
        {"the leftmost point set directly", [&] { line.Points[2] = {-2500, 9100}; }},
        {"a corner set directly", [&] { box.Corner2 = {-100, 4600}; }},
        {"a point added", [&] {
             line.Points[3] = {800, 800};
             line.SetPointCount(4);
         }},
        {"a point taken away", [&] { line.SetPointCount(3); }},
        {"zoom", [&] { map.SetZoom(250); }},
        {"scale", [&] { map.SetMapScale(3); }},
        {"origin", [&] { map.Origin = {13, -7}; }},
        {"turn", [&] {
             line.RotateAngle = 450;
             box.RotateAngle = 900;
         }},
        {"zoom back", [&] { map.SetZoom(100); }},
    };
    ExpectFresh();
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        ExpectFresh();
        // Asked again without a change, they stay.
        ExpectFresh();
    }
}

} // namespace
