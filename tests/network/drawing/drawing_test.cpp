// The drawing layer on the recording canvas, point for point: work
// polylines with bends and shortened ends, the solid, dotted and wavy
// pieces, crossings, arrowheads, texts, nodes and the flag; the selection
// colours of the screen; the drags; and that one paint pass with its caches
// draws exactly what the plain routines draw.
#include "drawing_fixture.h"
#include "platform/painter_canvas.h"
#include "platform/recording_canvas.h"
#include "platform/translated_canvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <limits>
#include <random>

namespace {

using namespace drawing_test;
using network::TPointList;
using platform::CanvasOp;
using platform::RecordingCanvas;

// Drawing positions: day d at x = 10 d, row 100 + r at y = 40 r.
class DrawingLayer : public ::testing::Test {
protected:
    // With the top line at 0, row 100 lies at y 0, which is what every expected point below
    // assumes.
    void SetUp() override { net.SetTopLinePosition(0); }

    // Nodes 1..count on row 100.
    void Nodes(int count) { AddNodes(net, count, 100); }
    // Looks a node up by its NewID, the number that AddWork and the tests use, not by its place in
    // the list.
    TNodeItem& Node(int id) { return *net.Nodes().FindByNewID(id); }

    // The recording canvas keeps adding calls until Clear, so a test that draws twice clears it in
    // between or its log holds both draws.
    QStringList Lines(CanvasOp op = CanvasOp::Polyline) const { return canvas.Log(op); }

    DrawNetwork net;
    RecordingCanvas canvas;
};

// Work 1 -> 2 lasts 10 days, so it ends at x 100, and node 2 on row 102 sits at y 80.
TEST_F(DrawingLayer, PolylineBendsAtTheStartOrEndRow)
{
    Nodes(2);
    Node(2).SetNodeY(102);
    TWorkItem& work = AddWork(net, 1, 2, 10.0f);
    // The horizontal run is on the end row, so the work leaves node 1 straight down at x 4, 4
    // pixels beside the node's column, then runs along y 80 to x 100.
    EXPECT_EQ(net.GetWorkPolyline(work), (TPointList{{4, 0}, {4, 80}, {100, 80}}));
    work.SetHorizontalLine(false);
    // With the run on the start row, the work goes along y 0 and turns down at x 96, 4 pixels
    // before the end column.
    EXPECT_EQ(net.GetWorkPolyline(work), (TPointList{{0, 0}, {96, 0}, {96, 80}}));
    work.SetOffset(-1);
    // Offset -1 puts the run on row 99 (y -40), so the line needs two bends: up from node 1, then
    // down at x 96.
    EXPECT_EQ(net.GetWorkPolyline(work), (TPointList{{4, 0}, {4, -40}, {96, -40}, {96, 80}}));
    work.SetOffset(2);
    EXPECT_EQ(net.GetWorkPolyline(work), (TPointList{{0, 0}, {96, 0}, {96, 80}})) << "a bend on the end row is no bend";
}

TEST_F(DrawingLayer, ShortenedEndsClearTheNodeCircles)
{
    Nodes(2);
    Node(2).SetNodeY(102);
    TWorkItem& work = AddWork(net, 1, 2, 10.0f);
    TPointList points = net.GetWorkPolyline(work);
    net.ShortenPolyline(points);
    // The start is pulled 10 pixels along the first segment, from (4,0) to (4,10), and the end 20
    // pixels back along the last, from (100,80) to (80,80).
    EXPECT_EQ(points, (TPointList{{4, 10}, {4, 80}, {80, 80}}));
    TPointList shortLast{{0, 0}, {50, 0}, {50, 15}};
    net.ShortenPolyline(shortLast);
    // The last segment is only 15 long, less than the 20 taken off the end, so the end stops on
    // the point before it.
    EXPECT_EQ(shortLast, (TPointList{{10, 0}, {50, 0}, {50, 0}})) << "never past the point before";
    // The bounds are those of the shortened line, from (4,10) to (80,80).
    EXPECT_EQ(net.GetWorkBounds(work), QRect(QPoint(4, 10), QPoint(80, 80)));
}

TEST_F(DrawingLayer, ArrowDirectionFromTheLastSegment)
{
    // The direction codes follow the last segment: 0 to the right, 1 to the left, 2 down, 3 up.
    EXPECT_EQ(net.ArrowDirection({{0, 0}, {10, 0}}), 0);
    EXPECT_EQ(net.ArrowDirection({{10, 0}, {0, 0}}), 1);
    EXPECT_EQ(net.ArrowDirection({{0, 0}, {0, 10}}), 2);
    EXPECT_EQ(net.ArrowDirection({{0, 10}, {0, 0}}), 3);
}

TEST_F(DrawingLayer, WorkWithFreeTimeIsSolidThenWavyWithItsArrowHead)
{
    Nodes(3);
    AddWork(net, 1, 3, 10.0f);
    AddWork(net, 1, 2, 4.0f);
    AddWork(net, 2, 3, 2.0f);
    // Items(2) is work 2 -> 3. It starts at x 40 + 10 = 50 after shortening, its two days end at x
    // 60, and the wave fills the free time up to x 100 - 20 = 80.
    net.DrawWork(canvas, *net.Works().Items(2), QPoint(0, 0));
    // Node 2 at day 4, node 3 at day 10; the work 2 -> 3 finishes on day 6.
    EXPECT_EQ(Join(Lines()), Join(QStringList{"Polyline((50,0),(60,0)) pen=FF0000,solid,1,copy",
                                    "Polyline((60,0),(65,1),(70,-1),(75,1),(80,0)) pen=008000,solid,1,copy"}));
    // The arrowhead starts at x 80, where the wave ends, and its tip is at x 89.
    EXPECT_EQ(Lines(CanvasOp::Polygon).size(), 1) << "the wave ends at the end point";
    EXPECT_TRUE(Lines(CanvasOp::Polygon)[0].startsWith("Polygon((80,-5),(89,0),(80,5)) pen=FF0000"));
}

TEST_F(DrawingLayer, IntervalIsDottedAndShownBesideTheDuration)
{
    Nodes(2);
    // Duration 4 and interval 2 give 6 days in all. The end is at x 60 - 20 = 40, so the interval
    // covers x 10..20 and the work covers x 20..40.
    TWorkItem& work = AddWork(net, 1, 2, 4.0f, 2.0f);
    net.DrawWork(canvas, work, QPoint(0, 0));
    // Critical: width 3, red; the dotted interval clears its band first.
    EXPECT_EQ(Join(Lines()), Join(QStringList{"Polyline((20,0),(40,0)) pen=0000FF,solid,3,copy",
                                    "Polyline((10,0),(20,0)) pen=FFFFFF,solid,3,copy",
                                    "Polyline((10,0),(20,0)) pen=0000FF,dot,1,copy"}));
    QStringList texts;
    for (const platform::CanvasCall& call : canvas.Calls())
        if (call.Op == CanvasOp::DrawText)
            texts << call.Text;
    // The caption comes first, then the duration with the interval in brackets.
    EXPECT_EQ(Join(texts), Join(QStringList{work.Caption(), "4(2)"}));
}

TEST_F(DrawingLayer, DummyBendsAtTheMiddleRowAllDotted)
{
    Nodes(3);
    Node(3).SetNodeY(102);
    AddWork(net, 1, 2, 4.0f);
    TWorkItem& dummy = AddWork(net, 2, 3, 0.0f);
    AddWork(net, 1, 3, 6.0f);
    // Node 2 is at day 4 and node 3 at day 6 on row 102. The dummy bends down to the middle row
    // 101 (y 40) and crosses there from x 44 to x 56.
    EXPECT_EQ(net.GetWorkPolyline(dummy), (TPointList{{44, 0}, {44, 40}, {56, 40}, {56, 80}}));
    net.DrawWork(canvas, dummy, QPoint(0, 0));
    for (const QString& line : Lines())
        EXPECT_TRUE(line.contains("dot,1")) << line.toStdString();
    // Each of the three segments is a dotted polyline of its own.
    EXPECT_EQ(Lines().size(), 3);
    EXPECT_TRUE(Lines(CanvasOp::DrawText).isEmpty()) << "no text without an interval";
    // Once the dummy has an interval, its only text is that interval.
    dummy.SetDiapause(1.0f);
    canvas.Clear();
    net.DrawWork(canvas, dummy, QPoint(0, 0));
    QStringList texts;
    for (const platform::CanvasCall& call : canvas.Calls())
        if (call.Op == CanvasOp::DrawText)
            texts << call.Text;
    EXPECT_EQ(Join(texts), Join(QStringList{"1"})) << "only the interval, under the line";
}

// In the expected pieces below, 1 -> 3 runs along y 40 to x 30. Work 3 -> 4 runs from x 60 to x
// 130 - 20 = 110 and is cut from x 91 to x 101, 5 pixels on each side of the vertical at x 96.
TEST_F(DrawingLayer, CrossingJumpsOverTheCriticalWorkDrawnBefore)
{
    // Critical 1 -> 2 -> 5 turns down at x 96; work 3 -> 4 runs along row
    // 101 (y 40) from day 5 to day 13 across it.
    Nodes(5);
    Node(2).SetNodeY(102);
    Node(3).SetNodeY(101);
    Node(4).SetNodeY(101);
    Node(5).SetNodeY(102);
    AddWork(net, 1, 2, 10.0f).SetHorizontalLine(false);
    AddWork(net, 2, 5, 5.0f);
    AddWork(net, 1, 3, 5.0f);
    TWorkItem& crossing = AddWork(net, 3, 4, 8.0f);
    AddWork(net, 4, 5, 1.0f);
    ASSERT_TRUE(net.IsKeyWork(*net.Works().Items(0)));
    ASSERT_FALSE(net.IsKeyWork(crossing));
    // DrawWorks draws the critical works first. By the time 3 -> 4 is drawn, the vertical of 1 ->
    // 2 is already on the canvas, and 3 -> 4 jumps over it.
    net.DrawWorks(canvas, QPoint(0, 0));
    // Only the polylines that run along y 40 are kept for the check.
    QStringList row;
    for (const QString& line : Lines())
        if (line.contains(",40),("))
            row << line;
    EXPECT_EQ(Join(row), Join(QStringList{"Polyline((4,40),(30,40)) pen=FF0000,solid,1,copy",
                                          "Polyline((60,40),(91,40)) pen=FF0000,solid,1,copy",
                                          "Polyline((101,40),(110,40)) pen=FF0000,solid,1,copy"}));
    EXPECT_EQ(Join(Lines(CanvasOp::Arc)), Join(QStringList{"Arc(91,34,101,44,101,41,91,41) pen=FF0000,solid,1,copy"}))
        << "one arc, over the crossing, in the crossing work's colour";
}

TEST_F(DrawingLayer, CrossingNearAPieceEndLeavesNoBackwardRest)
{
    Nodes(2);
    Node(2).SetNodeY(103);
    TWorkItem& other = AddWork(net, 1, 2, 5.0f);
    // Its solid pieces: (4,10)-(4,120) down and (4,120)-(30,120).
    other.SetDrawn(true);
    struct Case {
        TPointList solid;
        TPointList expected;
    };
    // The drawn vertical is at x 4, so the crossing cuts x -1..9. A piece that starts inside that
    // gap starts again at 9, in either direction. A piece that lies wholly inside it is dropped,
    // and the crossing point is still recorded.
    const Case cases[] = {
        {{{-40, 60}, {60, 60}}, {{-40, 60}, {-1, 60}, {9, 60}, {60, 60}}},
        {{{1, 60}, {60, 60}}, {{9, 60}, {60, 60}}},
        {{{60, 60}, {1, 60}}, {{60, 60}, {9, 60}}},
        {{{-1, 60}, {7, 60}}, {}},
        {{{-1, 60}, {9, 60}}, {}},
    };
    for (const Case& c : cases) {
        TPointList solid = c.solid;
        TPointList points;
        std::vector<int> kinds;
        net.BuildCrossings(solid, points, kinds);
        EXPECT_EQ(solid, c.expected) << c.solid[0].x() << ".." << c.solid[1].x();
        EXPECT_EQ(points, (TPointList{{4, 60}}));
        EXPECT_EQ(kinds, (std::vector<int>{0}));
    }
    // This vertical piece crosses the drawn run along y 120. The gap is y 115..125, and the kind
    // is 1 rather than the 0 of a horizontal piece.
    TPointList vertical{{20, 100}, {20, 140}};
    TPointList points;
    std::vector<int> kinds;
    net.BuildCrossings(vertical, points, kinds);
    EXPECT_EQ(vertical, (TPointList{{20, 100}, {20, 115}, {20, 125}, {20, 140}}));
    EXPECT_EQ(kinds, (std::vector<int>{1}));
}

TEST_F(DrawingLayer, WorkWithAMissingNodeIsNeitherDrawnNorCrossed)
{
    Nodes(2);
    AddWork(net, 1, 2, 5.0f);
    // Node 9 does not exist, so this work and the next each lack one of their nodes.
    TWorkItem& orphan = AddWork(net, 2, 9, 3.0f);
    TWorkItem& foundling = AddWork(net, 9, 1, 3.0f);
    for (TWorkItem* broken : {&orphan, &foundling}) {
        EXPECT_LT(net.GetWorkPolyline(*broken).size(), 2u);
        EXPECT_TRUE(net.GetWorkBounds(*broken).isNull());
        canvas.Clear();
        net.DrawWork(canvas, *broken, QPoint(0, 0));
        EXPECT_TRUE(canvas.Calls().empty());
        // The broken works are marked drawn, so the BuildCrossings call below would see them if
        // they gave any points to cross.
        broken->SetDrawn(true);
    }
    TPointList solid{{0, 0}, {100, 0}};
    TPointList points;
    std::vector<int> kinds;
    net.BuildCrossings(solid, points, kinds);
    EXPECT_TRUE(points.empty());
    canvas.Clear();
    net.DrawWorks(canvas, QPoint(0, 0));
    // The single critical work 1 -> 2 runs from x 10 to x 50 - 20 = 30 with width 3.
    EXPECT_EQ(Join(Lines()), Join(QStringList{"Polyline((10,0),(30,0)) pen=0000FF,solid,3,copy"}))
        << "only the work with both nodes";
}

TEST_F(DrawingLayer, HalfDayWorkGetsATextBoxOfItsOwnWidth)
{
    Nodes(2);
    TWorkItem& work = AddWork(net, 1, 2, 0.5f);
    work.SetCaption("挖土");
    net.DrawWork(canvas, work, QPoint(0, 0));
    // The canvas is given the works' font, so TextWidth measures the name the same way DrawWork
    // laid it out.
    canvas.Font = net.Works().Font();
    const int nameWidth = canvas.TextWidth("挖土");
    bool sawName = false;
    for (const platform::CanvasCall& call : canvas.Calls()) {
        if (call.Op != CanvasOp::DrawText)
            continue;
        // Args 0 and 2 hold the left and right edges of the text box.
        const int left = call.Args[0];
        const int right = call.Args[2];
        EXPECT_GE(right - left, 0) << call.ToString().toStdString();
        if (call.Text == "挖土") {
            sawName = true;
            EXPECT_EQ(right - left, nameWidth);
            // The stretch runs from x 10 to x -5: its centre is 2.
            EXPECT_EQ(left, 2 - nameWidth / 2);
        }
    }
    EXPECT_TRUE(sawName);
}

TEST_F(DrawingLayer, VerticalOnlyWorkPutsItsTextBesideTheLine)
{
    // One pixel per two days: days 0 and 1 share x 0.
    net.SetSmallWidth(1);
    Nodes(2);
    Node(2).SetNodeY(102);
    TWorkItem& work = AddWork(net, 1, 2, 1.0f);
    // Both nodes fall on x 0, so the line has no horizontal part at all.
    ASSERT_EQ(net.GetWorkPolyline(work), (TPointList{{0, 0}, {0, 80}}));
    net.DrawWork(canvas, work, QPoint(0, 0));
    const QStringList texts = Lines(CanvasOp::DrawText);
    ASSERT_EQ(texts.size(), 2);
    for (const platform::CanvasCall& call : canvas.Calls()) {
        if (call.Op == CanvasOp::DrawText) {
            // A right edge past x 3 puts the box beside the vertical line, not centred on it.
            EXPECT_GT(call.Args[2], 3) << "right of the line";
        }
    }
}

TEST_F(DrawingLayer, SelectedWorkIsAquaOnScreenOnlyButItsArrowKeepsItsColour)
{
    Nodes(2);
    TWorkItem& work = AddWork(net, 1, 2, 5.0f);
    work.SetSelected(true);
    // Setting the recording canvas as the network's canvas makes it the screen, where selection
    // colours apply.
    net.SetCanvas(&canvas);
    net.DrawWork(canvas, work, QPoint(0, 0));
    EXPECT_TRUE(Lines()[0].contains("pen=FFFF00")) << Lines()[0].toStdString();
    // The arrowhead keeps the critical colour, both for its outline and its fill.
    EXPECT_TRUE(Lines(CanvasOp::Polygon)[0].contains("pen=0000FF,solid,1,copy brush=0000FF"));
    // With no canvas set, the same canvas counts as an export: there is no selection colour, and
    // the critical width 3 shows.
    net.SetCanvas(nullptr);
    canvas.Clear();
    net.DrawWork(canvas, work, QPoint(0, 0));
    EXPECT_TRUE(Lines()[0].contains("pen=0000FF,solid,3")) << Lines()[0].toStdString();
}

TEST_F(DrawingLayer, NodesWithNumbersAndTheFlag)
{
    Nodes(2);
    AddWork(net, 1, 2, 5.0f);
    net.Nodes().Items(1)->SetSelected(true);
    RecordingCanvas screen;
    net.SetCanvas(&screen);
    // The nodes are filled with the canvas brush, which is why the ellipses below carry the colour
    // set here.
    screen.Brush.Color = net.Color();
    net.DrawNodes(screen, QPoint(100, 50));
    const QStringList ellipses = screen.Log(CanvasOp::Ellipse);
    // The origin is (100,50) and the radius 10. Node 1 at x 100 gives 90..110; node 2 at day 5
    // gives 140..160 and, being selected, an aqua outline.
    EXPECT_EQ(Join(ellipses), Join(QStringList{"Ellipse(90,40,110,60) pen=0000FF,solid,1,copy brush=000000,solid",
                                     "Ellipse(140,40,160,60) pen=FFFF00,solid,1,copy brush=000000,solid"}));
    EXPECT_EQ(Join(screen.Log(CanvasOp::Polygon)), Join(QStringList{"Polygon((170,30),(190,30),(185,40),(165,40),(160,50)) pen=FFFF00,solid,1,copy "
                           "brush=0000FF,solid"}));
    const QStringList numbers = screen.Log(CanvasOp::TextOut);
    ASSERT_EQ(numbers.size(), 2);
    // Node numbers are drawn with TextOut, one per node.
    EXPECT_TRUE(numbers[0].contains("\"1\"") && numbers[0].contains("008000")) << numbers[0].toStdString();
    // On an export the flag is outlined in black and nothing is aqua.
    net.DrawNodes(canvas, QPoint(100, 50));
    EXPECT_TRUE(Lines(CanvasOp::Polygon)[0].contains("pen=000000")) << Lines(CanvasOp::Polygon)[0].toStdString();
    EXPECT_TRUE(Lines(CanvasOp::Ellipse)[1].contains("pen=0000FF"));
    net.SetShowRedFlag(false);
    canvas.Clear();
    net.DrawNodes(canvas, QPoint(100, 50));
    EXPECT_TRUE(Lines(CanvasOp::Polygon).isEmpty());
}

TEST_F(DrawingLayer, ScreenSkipsNodesOutsideTheClipArea)
{
    Nodes(2);
    AddWork(net, 1, 2, 200.0f);
    // The screen is 300 pixels wide. Node 2, at day 200, lies at x 2000, outside it, while the
    // export below still draws both nodes.
    RecordingCanvas screen(QSize(300, 200));
    net.SetCanvas(&screen);
    net.DrawNodes(screen, QPoint(0, 50));
    EXPECT_EQ(screen.Log(CanvasOp::Ellipse).size(), 1);
    net.DrawNodes(canvas, QPoint(0, 50));
    EXPECT_EQ(Lines(CanvasOp::Ellipse).size(), 2);
}

TEST_F(DrawingLayer, DragsInHalfDaySteps)
{
    Nodes(2);
    TWorkItem& work = AddWork(net, 1, 2, 5.0f);
    // The drags are at 10 pixels a day. A move counts in whole half days toward zero: +7 gives
    // +0.5, -4 gives 0, -10 gives -1, +40 gives +4. At -100 the duration would go below zero, so
    // it stays at 5.
    const std::pair<int, float> cases[] = {{7, 5.5f}, {-4, 5.0f}, {-10, 4.0f}, {-100, 5.0f}, {40, 9.0f}};
    for (const auto& [dx, duration] : cases) {
        // Each drag starts again from 5 days, since the expected values are changes from that
        // start.
        work.SetContinueTime(5.0f);
        net.DragWorkDuration(work, QPoint(100, 0), 5.0f, QPoint(100 + dx, 0));
        EXPECT_EQ(work.ContinueTime(), duration) << dx;
    }
    // Drags across the whole coordinate range neither overflow nor wrap.
    net.SetSmallDate(std::numeric_limits<int>::max());
    work.SetContinueTime(5.0f);
    net.DragWorkDuration(work, QPoint(std::numeric_limits<int>::min(), 0), 5.0f,
                         QPoint(std::numeric_limits<int>::max(), 0));
    EXPECT_GT(work.ContinueTime(), 1e9f);
    net.DragWorkDuration(work, QPoint(std::numeric_limits<int>::max(), 0), 5.0f,
                         QPoint(std::numeric_limits<int>::min(), 0));
    EXPECT_GT(work.ContinueTime(), 1e9f) << "a result below zero is ignored";
    net.SetSmallDate(2);
    net.DragNodeOffset(QPoint(0, 0), QPoint(7, 0));
    EXPECT_EQ(Node(2).Offset(), 0.0f) << "no node selected";
    Node(2).SetSelected(true);
    // A 39-pixel drop is less than one 40-pixel row, so only the offset changes.
    net.DragNodeOffset(QPoint(0, 0), QPoint(7, 39));
    EXPECT_EQ(Node(2).Offset(), 0.5f);
    // An 80-pixel rise moves the node up two rows. The offset stays 0.5 because the same 7-pixel
    // move is measured from the same start again and set, not added.
    net.DragNodeOffset(QPoint(0, 0), QPoint(7, -80));
    EXPECT_EQ(Node(2).NodeY(), 98);
    EXPECT_EQ(Node(2).Offset(), 0.5f);
}

TEST_F(DrawingLayer, MoveSelectionMovesEachNodeOnceAndReportsIt)
{
    Nodes(3);
    TWorkItem& work = AddWork(net, 1, 2, 5.0f);
    AddWork(net, 2, 3, 5.0f);
    work.SetSelected(true);
    Node(1).SetSelected(true);
    net.netChanged = 0;
    net.Fake().fullInvalidations = 0;
    net.SetModified(false);
    // 85 pixels is two whole rows. Node 1 is selected and is also an end of the selected work, yet
    // it moves once, to 102 and not 104. Node 2 moves as the other end, and node 3 stays where it
    // is.
    net.MoveSelection(QPoint(0, 0), QPoint(0, 85));
    EXPECT_EQ(Node(1).NodeY(), 102);
    EXPECT_EQ(Node(2).NodeY(), 102);
    EXPECT_EQ(Node(3).NodeY(), 100);
    EXPECT_TRUE(net.Modified());
    EXPECT_GE(net.Fake().fullInvalidations, 1);
    EXPECT_EQ(net.netChanged, 1);
    net.netChanged = 0;
    // 39 pixels is no whole row, so nothing moves and no change is reported.
    net.MoveSelection(QPoint(0, 0), QPoint(0, 39));
    EXPECT_EQ(Node(1).NodeY(), 102);
    EXPECT_EQ(net.netChanged, 0) << "nothing moved";
}

class HandleCountingNetwork : public DrawNetwork {
public:
    // Records each polyline handed to the handles, so the test can count the calls and check the
    // points.
    void ShowHandles(const TPointList& points, TWorkItem&) override { shown.push_back(points); }
    std::vector<TPointList> shown;
};

TEST(DrawingHandles, ShownWithThePolylineButNotDuringAnExport)
{
    HandleCountingNetwork net;
    net.SetTopLinePosition(0);
    AddNodes(net, 2, 100);
    net.Nodes().Items(1)->SetNodeY(102);
    TWorkItem& work = AddWork(net, 1, 2, 10.0f);
    net.GetWorkPolyline(work);
    EXPECT_TRUE(net.shown.empty()) << "not selected";
    work.SetSelected(true);
    net.GetWorkPolyline(work);
    ASSERT_EQ(net.shown.size(), 1u);
    // The handles get the polyline before the 4-pixel shift: x 0 rather than the x 4 that
    // GetWorkPolyline gave earlier.
    EXPECT_EQ(net.shown[0], (TPointList{{0, 0}, {0, 80}, {100, 80}})) << "before the line offset";
    net.SetExporting(true);
    RecordingCanvas canvas;
    net.DrawWorks(canvas, QPoint(0, 0));
    net.GetWorkBounds(work);
    // While exporting, neither DrawWorks nor GetWorkBounds shows handles.
    EXPECT_EQ(net.shown.size(), 1u);
    net.SetExporting(false);
    net.DrawWorks(canvas, QPoint(0, 0));
    EXPECT_EQ(net.shown.size(), 2u) << "once per paint pass";
    EXPECT_FALSE(net.StartHandle().Visible);
    // ShowAt reports true when it makes the handle visible or moves it, and false when it is
    // already at that place.
    EXPECT_TRUE(net.StartHandle().ShowAt(3, 4));
    EXPECT_FALSE(net.StartHandle().ShowAt(3, 4)) << "already in place";
}

// A generated network with bends, offsets, intervals, dummies and
// crossings, on rows.
void BuildGenerated(TVYRNetworkAddDraw& net, int works, unsigned seed)
{
    std::mt19937 random(seed);
    // For 400 works this gives 33 layers of 6 nodes. With the first and last node that makes 200
    // nodes: id(layer, i) = 2 + 6 layer + i, and the last id is 2 + 6 layers.
    const int layers = std::max(3, works / 12);
    const int width = 6;
    AddNodes(net, 2 + layers * width, 100);
    net.Works().BeginUpdate();
    net.Nodes().BeginUpdate();
    // Every node but the first and last goes to one of rows 100..111, and about one in nine gets
    // an offset of -2..2.
    for (int i = 1; i < net.Nodes().Count() - 1; ++i) {
        net.Nodes().Items(i)->SetNodeY(100 + int(random() % 12));
        if (random() % 9 == 0)
            net.Nodes().Items(i)->SetOffset(float(int(random() % 5) - 2));
    }
    net.Nodes().EndUpdate();
    const auto id = [&](int layer, int i) { return 2 + layer * width + i; };
    const int last = 2 + layers * width;
    const auto add = [&](int prior, int next) {
        TWorkItem& work = net.Works().Add();
        work.SetPriorNode(prior);
        work.SetNextNode(next);
        // About one work in five is a dummy. The others last 0.5 to 4 days in half-day steps.
        work.SetContinueTime(random() % 5 == 0 ? 0.0f : float(1 + random() % 8) * 0.5f);
        if (random() % 6 == 0)
            work.SetDiapause(1.0f);
        work.SetHorizontalLine(random() % 2);
        if (random() % 10 == 0)
            work.SetOffset(int(random() % 3) - 1);
    };
    // Node 1 feeds the first layer, and each later node gets one predecessor from the layer
    // before, so every node is reached. Works only go from one layer to the next, so the network
    // has no cycle.
    for (int i = 0; i < width; ++i)
        add(1, id(0, i));
    for (int layer = 1; layer < layers; ++layer)
        for (int i = 0; i < width; ++i)
            add(id(layer - 1, int(random() % width)), id(layer, i));
    for (int i = 0; i < width; ++i)
        add(id(layers - 1, i), last);
    // The extra works fill up to the count. If the base works already reach it, for example 24
    // base works against a count of 20, none are added.
    while (net.Works().Count() < works) {
        const int from = int(random() % (layers - 1));
        add(id(from, int(random() % width)), id(from + 1, int(random() % width)));
    }
    net.Works().EndUpdate();
    // Called after the node offsets are set, as the "node offset" edit below does after changing
    // one.
    net.BuildOffsetColumns();
}

TEST(DrawingPass, CachedPassDrawsWhatThePlainRoutinesDraw)
{
    DrawNetwork net;
    BuildGenerated(net, 400, 5);
    net.Works().Items(7)->SetSelected(true);
    const QPoint origin(60, 30);
    RecordingCanvas passCanvas(QSize(20000, 4000));
    net.DrawWorks(passCanvas, origin);
    // The same order by hand, each work drawn on its own without a pass.
    RecordingCanvas plainCanvas(QSize(20000, 4000));
    // The drawn marks are cleared so the plain draws jump only over works drawn earlier in this
    // loop, as in the pass.
    for (int i = 0; i < net.Works().Count(); ++i)
        net.Works().Items(i)->SetDrawn(false);
    // Critical works first, then the rest, each marked drawn after it is drawn: the order in which
    // a pass must draw for the two logs to match.
    for (const bool critical : {true, false})
        for (int i = 0; i < net.Works().Count(); ++i) {
            TWorkItem& work = *net.Works().Items(i);
            if (net.IsKeyWork(work) == critical) {
                net.DrawWork(plainCanvas, work, origin);
                work.SetDrawn(true);
            }
        }
    EXPECT_GT(passCanvas.Log(CanvasOp::Arc).size(), 10) << "the network has crossings";
    EXPECT_GT(passCanvas.Log(CanvasOp::Polyline).size(), 800);
    // The logs compare call by call, so order, pens and coordinates must all agree.
    EXPECT_EQ(passCanvas.Log(), plainCanvas.Log());
}

TEST(DrawingPass, ScreenViewEqualsTheFullRenderInsideItsClip)
{
    DrawNetwork net;
    BuildGenerated(net, 300, 9);
    net.SetShowRedFlag(false);
    const QPoint origin = net.GetOrigin();
    QImage full(2400, 700, QImage::Format_RGB32);
    full.fill(Qt::black);
    {
        platform::PainterCanvas canvas(full);
        // The node fills take the canvas brush, so the full render uses the network's colour.
        canvas.Brush.Color = net.Color();
        net.DrawWorks(canvas, origin);
        net.DrawNodes(canvas, origin);
    }
    // A view, and the whole picture with its critical works.
    for (const QRect& view : {QRect(700, 100, 500, 300), full.rect()}) {
        QImage screen(full.size(), QImage::Format_RGB32);
        screen.fill(Qt::black);
        {
            platform::PainterCanvas canvas(screen);
            // Paint on the screen draws only what meets the clip, and the part inside the view
            // must still equal the full render.
            canvas.SetClipRegion(QRegion(view));
            net.SetCanvas(&canvas);
            net.Paint();
            net.SetCanvas(nullptr);
        }
        EXPECT_EQ(screen.copy(view), full.copy(view));
        QImage blank(view.size(), QImage::Format_RGB32);
        blank.fill(Qt::black);
        // Two black images would also be equal, so the view must show something of its own.
        EXPECT_NE(full.copy(view), blank) << "the view shows something";
    }
}

// Narrow views show what the whole screen shows there: their edges cut
// through lines, jump-over arcs, arrowheads, texts, node numbers and the
// flag, which the screen leaves out only where they cannot show.
TEST(DrawingPass, NarrowViewsEqualTheWholeScreen)
{
    using Setting = std::function<void(DrawNetwork&)>;
    const std::vector<std::pair<const char*, Setting>> settings{
        {"as new", [](DrawNetwork&) {}},
        {"wide numbers, thick lines, large arrows", [](DrawNetwork& net) {
             platform::TFont font = net.Nodes().Font();
             font.Size = 16;
             net.Nodes().SetFont(font);
             net.Works().SetLineWidth(3);
             net.Works().SetKeyLineWidth(5);
             net.Works().SetArrowWidth(16);
             net.Works().SetArrowHeight(8);
             net.Works().Items(40)->SetSelected(true);
         }},
    };
    for (const auto& [name, setting] : settings) {
        DrawNetwork net;
        BuildGenerated(net, 300, 9);
        setting(net);
        const QImage full = RenderScreen(net, QSize(2400, 700));
        // Narrow strips across the whole picture, so that an edge passes
        // near everything drawn; they are clipped on a bitmap of the same
        // size, so that the dotted lines start their pattern at the same
        // image edge.
        QImage screen(full.size(), QImage::Format_RGB32);
        std::vector<QRect> views;
        // Strips 5 pixels wide, then 5 pixels high, so every drawn thing has a view edge near it.
        for (int x = 0; x < full.width(); x += 5)
            views.emplace_back(x, 0, 5, full.height());
        for (int y = 0; y < full.height(); y += 5)
            views.emplace_back(0, y, full.width(), 5);
        for (const QRect& view : views) {
            {
                platform::PainterCanvas canvas(screen);
                // The same bitmap serves every view, so each view is blacked out before it is
                // painted.
                canvas.Brush.Color = platform::clBlack;
                canvas.FillRect(view);
                canvas.SetClipRegion(QRegion(view));
                net.SetCanvas(&canvas);
                net.Paint();
                net.SetCanvas(nullptr);
            }
            // ASSERT stops at the first strip that differs instead of reporting hundreds.
            ASSERT_EQ(screen.copy(view), full.copy(view))
                << name << ": view at " << view.left() << ", " << view.top();
        }
    }
}

// The pieces of the works are kept from one repaint to the next: after each
// kind of edit a repaint of a network drawn before shows what the first
// repaint of the same edited network shows.
TEST(DrawingPass, KeptPiecesFollowEveryEdit)
{
    using Edit = std::function<void(DrawNetwork&)>;
    const std::vector<std::pair<const char*, Edit>> edits{
        {"node row", [](DrawNetwork& net) { net.Nodes().Items(20)->SetNodeY(105); }},
        {"duration", [](DrawNetwork& net) { net.Works().Items(30)->SetContinueTime(9.0f); }},
        {"dummy", [](DrawNetwork& net) { net.Works().Items(33)->SetContinueTime(0.0f); }},
        {"interval", [](DrawNetwork& net) { net.Works().Items(40)->SetDiapause(2.0f); }},
        {"bend row", [](DrawNetwork& net) { net.Works().Items(50)->SetOffset(2); }},
        {"bend end", [](DrawNetwork& net) {
             for (int i = 0; i < net.Works().Count(); ++i)
                 net.Works().Items(i)->SetHorizontalLine(!net.Works().Items(i)->HorizontalLine());
         }},
        {"node offset", [](DrawNetwork& net) {
             net.Nodes().Items(25)->SetOffset(2.0f);
             net.BuildOffsetColumns();
         }},
        {"day width", [](DrawNetwork& net) { net.SetSmallWidth(24); }},
        {"first day", [](DrawNetwork& net) { net.SetStartJinDu(1); }},
        {"days per step", [](DrawNetwork& net) { net.SetSmallDate(3); }},
        {"row spacing", [](DrawNetwork& net) { net.SetSmallLineSpace(44); }},
        {"node radius", [](DrawNetwork& net) { net.Nodes().SetRadii(12); }},
        {"arrow width", [](DrawNetwork& net) { net.Works().SetArrowWidth(14); }},
        {"line offset", [](DrawNetwork& net) { net.Works().SetLineOffset(9); }},
        {"added work", [](DrawNetwork& net) { AddWork(net, 3, 20, 2.0f); }},
        {"deleted work", [](DrawNetwork& net) { net.Works().Delete(12); }},
        {"deleted node", [](DrawNetwork& net) { net.Nodes().Delete(22); }},
    };
    const auto repaint = [](DrawNetwork& net) { return RenderScreen(net, QSize(2400, 700)); };
    for (const auto& [name, edit] : edits) {
        // The kept network is painted twice before the edit, so the second repaint comes from its
        // kept pieces.
        DrawNetwork kept;
        BuildGenerated(kept, 300, 9);
        const QImage before = repaint(kept);
        EXPECT_EQ(repaint(kept), before) << name << ": a repaint from the kept pieces";
        edit(kept);
        const QImage after = repaint(kept);
        DrawNetwork fresh;
        // The same seed builds the same network, so the fresh copy with the same edit is the
        // reference the kept one must match.
        BuildGenerated(fresh, 300, 9);
        edit(fresh);
        EXPECT_EQ(after, repaint(fresh)) << name;
        EXPECT_NE(after, before) << name << ": the edit shows";
    }
}

// The geometry of the drawing is kept from one repaint to the next, and the
// screen draws only what meets its clip: a view moved by a scroll position
// onto a clipped back buffer shows, after each kind of change, what the
// first repaint of the same changed network shows.
TEST(DrawingPass, KeptGeometryFollowsEveryChange)
{
    // The drawing area the view at start shows, and the n-th work and node
    // in it.
    const auto area = [](DrawNetwork& net) { return QRect(520, 70, 600, 330).translated(-net.GetOrigin()); };
    // Counts n down over the works whose bounds meet the area and returns the one at which n
    // reaches zero, with no upper bound on the loop.
    const auto shownWork = [&area](DrawNetwork& net, int n) -> TWorkItem& {
        for (int i = 0;; ++i)
            if (net.GetWorkBounds(*net.Works().Items(i)).intersects(area(net)) && n-- == 0)
                return *net.Works().Items(i);
    };
    const auto shownNode = [&area](DrawNetwork& net, int n) -> TNodeItem& {
        for (int i = 0;; ++i)
            if (area(net).contains(net.GetNodePosition(net.Nodes().Items(i))) && n-- == 0)
                return *net.Nodes().Items(i);
    };
    struct Change {
        const char* name;
        std::function<void(DrawNetwork&)> edit;
        QPoint scroll;
    };
    // The scroll at which both the first view and most of the changes are shown.
    const QPoint start(500, 60);
    const std::vector<Change> changes{
        {"node row", [&](DrawNetwork& net) { shownNode(net, 2).SetNodeY(shownNode(net, 2).NodeY() + 3); }, start},
        {"duration", [&](DrawNetwork& net) { shownWork(net, 1).SetContinueTime(7.5f); }, start},
        {"caption", [](DrawNetwork& net) {
             for (int i = 0; i < net.Works().Count(); ++i)
                 net.Works().Items(i)->SetCaption(QStringLiteral("工序%1").arg(i));
         }, start},
        {"works font", [](DrawNetwork& net) {
             platform::TFont font = net.Works().Font();
             font.Size = 12;
             net.Works().SetFont(font);
         }, start},
        {"selection", [&](DrawNetwork& net) {
             shownWork(net, 3).SetSelected(true);
             shownNode(net, 1).SetSelected(true);
         }, start},
        {"scroll", [](DrawNetwork&) {}, QPoint(900, 140)},
        {"zoom", [](DrawNetwork& net) {
             net.SetSmallWidth(30);
             net.SetSmallLineSpace(56);
         }, start},
        {"scale", [](DrawNetwork& net) { net.SetSmallDate(1); }, start},
        {"bend end", [](DrawNetwork& net) {
             for (int i = 0; i < net.Works().Count(); ++i)
                 net.Works().Items(i)->SetHorizontalLine(!net.Works().Items(i)->HorizontalLine());
         }, start},
        {"export between", [](DrawNetwork& net) {
             net.SetExporting(true);
             // An export onto another canvas between repaints must leave the kept geometry of the
             // screen as it was. This change is also shown at another scroll.
             RecordingCanvas other(QSize(3000, 800));
             net.DrawWorks(other, QPoint(0, 0));
             net.DrawNodes(other, QPoint(0, 0));
             net.SetExporting(false);
         }, QPoint(300, 0)},
    };
    const auto view = [](DrawNetwork& net, QPoint scroll) {
        QImage image(640, 360, QImage::Format_RGB32);
        image.fill(Qt::black);
        platform::PainterCanvas target(image);
        target.SetClipRegion(QRegion(20, 10, 600, 330));
        // The translation stands for the scroll position, and the clipped back buffer only takes
        // what lies within (20,10)..(620,340).
        platform::TranslatedCanvas screen(target, -scroll);
        net.SetCanvas(&screen);
        net.Paint();
        net.SetCanvas(nullptr);
        return image;
    };
    for (const Change& change : changes) {
        DrawNetwork kept;
        BuildGenerated(kept, 500, 13);
        const QImage before = view(kept, start);
        // The network is repainted unchanged at the same scroll, so this image comes from its kept
        // geometry.
        EXPECT_EQ(view(kept, start), before) << change.name << ": a repaint from the kept geometry";
        change.edit(kept);
        const QImage after = view(kept, change.scroll);
        DrawNetwork fresh;
        BuildGenerated(fresh, 500, 13);
        change.edit(fresh);
        EXPECT_EQ(after, view(fresh, change.scroll)) << change.name;
        EXPECT_NE(after, before) << change.name << ": the change shows";
    }
}

} // namespace

namespace {

// Settings at the ends of their range (as a damaged file can give them)
// draw without overflow on a bitmap and on the recording canvas.
TEST(DrawingLimits, ExtremeSettingsDrawWithoutOverflow)
{
    // Each extreme goes into every size setting at once: the largest int, the smallest, and zero.
    for (const int extreme : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0}) {
        DrawNetwork net;
        BuildGenerated(net, 40, 2);
        net.Nodes().SetRadii(extreme);
        net.Works().SetArrowWidth(extreme);
        net.Works().SetArrowHeight(extreme);
        net.Works().SetLineOffset(extreme);
        net.Works().SetKeyLineWidth(extreme);
        net.Works().SetLineWidth(extreme);
        net.Works().SetCapInterval(extreme);
        net.SetTopLinePosition(extreme);
        // Half of the extreme, negated, so the largest int gives about -2^30 and the smallest
        // gives about +2^30.
        net.SetTopLineID(extreme == 0 ? 0 : -(extreme / 2));
        net.Works().Items(3)->SetOffset(extreme);
        // A caption of 300 wide characters, far wider than any work.
        net.Works().Items(5)->SetCaption(QString(300, QChar(0x56FD)));
        RecordingCanvas record;
        net.DrawWorks(record, QPoint(10, 10));
        net.DrawNodes(record, QPoint(10, 10));
        // The same settings are also drawn on a bitmap through the screen path.
        RenderScreen(net, QSize(300, 200));
        // The test has no expectations: it passes when every call finishes.
        for (int i = 0; i < net.Works().Count(); ++i)
            net.GetWorkBounds(*net.Works().Items(i));
    }
}

} // namespace
