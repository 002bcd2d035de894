/*
 * Paints a TPlaneMap onto a RecordingCanvas and checks the logged calls for several features.
 * These are the grid, the selection frame and rotation arm, the shapes and the grab handles, in
 * that order, along with the turn transform, the paper marks, the not-XOR bands of mouse drags and
 * the leaving out of shapes beyond the canvas. The canvas logs each call as text with its pen and
 * brush; Only filters that log by operation, and IndexOf finds the first entry with a given prefix
 * so that orders can be compared. A second fixture paints six hundred random overlapping shapes
 * onto real images. It requires the map's paint, which leaves out what later solid shapes cover,
 * to give the same pixels as drawing every shape in turn.
 */
#include "tests/siteplan/plan_fixture.h"

#include "siteplan/grab_handles.h"

#include "siteplan/shapes/vyr_ellipse.h"
#include "siteplan/shapes/vyr_line.h"
#include "siteplan/shapes/vyr_picture.h"
#include "siteplan/shapes/vyr_rectangle.h"
#include "siteplan/shapes/vyr_round_rect_range.h"
#include "siteplan/shapes/vyr_text.h"
#include "siteplan/shapes/vyr_wei_qiang.h"

#include "platform/painter_canvas.h"
#include "platform/recording_canvas.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <functional>
#include <memory>
#include <random>

using platform::CanvasCall;
using platform::CanvasOp;
using platform::RecordingCanvas;
using testshapes::TTestBox;

namespace {

struct PlaneMapPaint : PlanFixture {
    // A 3000 by 2000 canvas at 254 pixels per inch; every expected coordinate below assumes this
    // resolution.
    RecordingCanvas canvas{QSize(3000, 2000), 254};

    QStringList Only(CanvasOp op) const { return canvas.Log(op); }
    int IndexOf(const QString& text) const
    {
        // Returns the position of the first logged call that starts with text, or -1 when none
        // does.
        const QStringList log = canvas.Log();
        for (int i = 0; i < log.size(); ++i)
            if (log[i].startsWith(text))
                return i;
        return -1;
    }
};

TEST_F(PlaneMapPaint, GridThenShapesThenHandles)
{
    TTestBox* a = AddBox({100, 100}, {300, 300});
    TTestBox* b = AddBox({700, 100}, {900, 300});
    // Only a is selected, so only a gets a frame, a rotation arm and handles.
    map.SelectMapCom(a, true);
    map.Paint(canvas);

    // At 1 : 1 one screen centimetre is 100 world units: a step of 1 cm.
    EXPECT_EQ(map.ShowUnit(), QStringLiteral("厘米"));
    EXPECT_EQ(map.UnitValue(), 1);
    EXPECT_FLOAT_EQ(map.UnitPixel(), 100.0f);
    // Grid lines and the rotation arm are the only LineTo calls in this paint.
    const QStringList lines = Only(CanvasOp::LineTo);
    // 26 columns in 2670 pixels and 18 rows in 1800, none at 0.
    ASSERT_EQ(map.Width(), 2670);
    ASSERT_EQ(map.Height(), 1800);
    // Columns come first, at 100 through 2600, then rows at 100 through 1800, so lines[25] is the
    // last column and lines[26] is the first row.
    EXPECT_EQ(lines.size(), 26 + 18 + 1); // and the rotation arm
    // Each column runs down to the map height of 1800, and each row runs across to the width of
    // 2670.
    EXPECT_EQ(lines.front(), QStringLiteral("LineTo(100,1800) pen=8000000F,dot,1,copy"));
    EXPECT_EQ(lines[25], QStringLiteral("LineTo(2600,1800) pen=8000000F,dot,1,copy"));
    EXPECT_EQ(lines[26], QStringLiteral("LineTo(2670,100) pen=8000000F,dot,1,copy"));

    // The selected shape first gets its frame (blue, dotted, not-XOR, grown
    // by the select margin) and rotation arm, then draws itself.
    const QStringList rects = Only(CanvasOp::Rectangle);
    // The frame is the box 100..300 grown by the select margin of 2, which gives 98..302.
    EXPECT_EQ(rects, (QStringList{
                         QStringLiteral("Rectangle(98,98,302,302) pen=FF0000,dot,1,notxor brush=FFFFFF,clear"),
                         QStringLiteral("Rectangle(100,100,300,300) pen=000000,solid,1,copy brush=FFFFFF,clear"),
                         QStringLiteral("Rectangle(700,100,900,300) pen=000000,solid,1,copy brush=FFFFFF,clear"),
                     }));
    // The arm ends on the centre line y 200 at x 327: the right edge 300, plus the margin 2, plus
    // 25.
    EXPECT_EQ(lines.back(), QStringLiteral("LineTo(327,200) pen=FF0000,dot,1,notxor"));
    // Handles last, above every shape: move, rotate and the two corners.
    const QStringList fills = Only(CanvasOp::FillRect);
    // Each handle is 14 pixels square: the move handle on the centre (200,200), the rotate handle
    // at (332,200) on the arm's end, and the corners (100,100) and (300,300).
    EXPECT_EQ(fills, (QStringList{
                         QStringLiteral("FillRect(193,193,207,207) brush=8000000D,solid"),
                         QStringLiteral("FillRect(325,193,339,207) brush=8000000D,solid"),
                         QStringLiteral("FillRect(93,93,107,107) brush=8000000D,solid"),
                         QStringLiteral("FillRect(293,293,307,307) brush=8000000D,solid"),
                     }));
    // Handles follow even the unselected shape b, which is drawn after a.
    EXPECT_LT(IndexOf(QStringLiteral("Rectangle(700,100")), IndexOf(QStringLiteral("FillRect(193")));
    (void)b;
}

TEST_F(PlaneMapPaint, RotatedShapeTurnsAboutItsCentre)
{
    TTestBox* a = AddBox({100, 100}, {300, 300});
    map.ClearSelection();
    a->RotateAngle = 900;
    map.Paint(canvas);
    const int i = IndexOf(QStringLiteral("Rectangle(100,100,300,300)"));
    ASSERT_GE(i, 0);
    // A quarter turn clockwise about (200, 200).
    const QTransform t = canvas.Calls()[static_cast<std::size_t>(i)].Transform;
    // Screen y grows downward, so the clockwise quarter turn sends the point right of the centre
    // to the point below it; the centre stays fixed.
    EXPECT_EQ(t.map(QPoint(300, 200)), QPoint(200, 300));
    EXPECT_EQ(t.map(QPoint(200, 200)), QPoint(200, 200));
}

TEST_F(PlaneMapPaint, PaperMarksComeFirstWithShowPaper)
{
    map.SetShowPaper(true);
    map.Paint(canvas);
    const QStringList log = canvas.Log();
    // 15 mm at 254 ppi is 150 px; the sheet is 2970 x 2100; marks of 20 px.
    ASSERT_GE(log.size(), 6);
    // Each mark is a 20-pixel corner just outside the 150-pixel margin: the top-left one runs from
    // (130,150) to (150,150) and then up to (150,130); the right side is at 2970 - 150 = 2820.
    EXPECT_EQ(log[1], QStringLiteral("Polyline((130,150),(150,150),(150,130)) pen=8000000F,solid,1,copy"));
    EXPECT_EQ(log[2], QStringLiteral("Polyline((2840,150),(2820,150),(2820,130)) pen=8000000F,solid,1,copy"));
    EXPECT_EQ(log[4], QStringLiteral("Polyline((2840,1950),(2820,1950),(2820,1970)) pen=8000000F,solid,1,copy"));
    // The dotted sheet outline follows the marks, and it spans the printable area 150..2820 by
    // 150..1950.
    EXPECT_TRUE(log[5].startsWith(QStringLiteral("Rectangle(150,150,2820,1950) pen=8000000F,dot,1,copy brush=")));
}

TEST_F(PlaneMapPaint, BandAndRubberBandAreDrawnTwiceInNotXor)
{
    // Mouse drawing goes to the canvas set here, not to one passed to Paint.
    map.SetCanvas(&canvas);
    Press({500, 500});
    Move({600, 650});
    Release({600, 650});
    // A not-XOR figure drawn twice leaves the pixels as they were: the press draws the band, the
    // move erases it and draws the new one, and the release erases that.
    EXPECT_EQ(Only(CanvasOp::Rectangle), (QStringList{
                                             QStringLiteral("Rectangle(500,500,500,500) pen=000000,dot,1,notxor brush=FFFFFF,clear"),
                                             QStringLiteral("Rectangle(500,500,500,500) pen=000000,dot,1,notxor brush=FFFFFF,clear"),
                                             QStringLiteral("Rectangle(500,500,600,650) pen=000000,dot,1,notxor brush=FFFFFF,clear"),
                                             QStringLiteral("Rectangle(500,500,600,650) pen=000000,dot,1,notxor brush=FFFFFF,clear"),
                                         }));
    canvas.Clear();
    // With a draw kind set, the same drag draws a new box's outline with a solid pen instead of
    // the dotted band.
    map.SetDrawKind(testshapes::BoxKind);
    Press({100, 100});
    Move({300, 200});
    Release({300, 200});
    // Drawn at the press, erased and drawn again at the move.
    EXPECT_EQ(Only(CanvasOp::Rectangle), (QStringList{
                                             QStringLiteral("Rectangle(100,100,100,100) pen=000000,solid,1,notxor brush=FFFFFF,clear"),
                                             QStringLiteral("Rectangle(100,100,100,100) pen=000000,solid,1,notxor brush=FFFFFF,clear"),
                                             QStringLiteral("Rectangle(100,100,300,200) pen=000000,solid,1,notxor brush=FFFFFF,clear"),
                                         }));
    // Detached so the map keeps no pointer to the fixture's canvas once the test ends.
    map.SetCanvas(nullptr);
}

} // namespace

namespace {

TEST_F(PlaneMapPaint, GridLinesOnlyWhereTheCanvasReaches)
{
    // At 250 by 150 only the first few grid steps reach the canvas.
    RecordingCanvas small(QSize(250, 150), 254);
    map.Paint(small);
    QStringList lines;
    for (const CanvasCall& call : small.Calls())
        if (call.Op == CanvasOp::LineTo)
            lines << call.ToString();
    // Columns at 100 and 200 (and 300, which touches the edge), rows at 100 (and 200).
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("LineTo(100,1800) pen=8000000F,dot,1,copy"),
                         QStringLiteral("LineTo(200,1800) pen=8000000F,dot,1,copy"),
                         QStringLiteral("LineTo(300,1800) pen=8000000F,dot,1,copy"),
                         QStringLiteral("LineTo(2670,100) pen=8000000F,dot,1,copy"),
                         QStringLiteral("LineTo(2670,200) pen=8000000F,dot,1,copy"),
                     }));
}

// Only the shapes whose repaint area meets what the canvas shows are drawn:
// a box beyond the right edge is left out, one whose frame reaches into
// the canvas by its margin, or turned into it, is drawn.
TEST_F(PlaneMapPaint, ShapesOutsideTheCanvasAreNotDrawn)
{
    AddBox({100, 100}, {200, 200});
    AddBox({600, 100}, {700, 200}); // beyond the canvas
    AddBox({300, 100}, {400, 200}); // its repaint area reaches x 296
    // Turned a quarter about its centre (450,400), the 100 by 600 box spans x 150..750, which
    // crosses the 298-wide canvas.
    AddBox({400, 100}, {500, 700})->RotateAngle = 900; // turned across it
    map.ClearSelection();
    RecordingCanvas small(QSize(298, 800), 254);
    map.Paint(small);
    QStringList drawn;
    for (const CanvasCall& call : small.Calls())
        if (call.Op == CanvasOp::Rectangle)
            drawn << QStringLiteral("%1,%2").arg(call.Args[0]).arg(call.Args[1]);
    EXPECT_EQ(drawn, (QStringList{"100,100", "300,100", "400,100"}));
}

// A damaged file's negative pen width gives a negative selection margin,
// but the outline is still drawn one pixel wide on the shape's points: a
// canvas that shows only the shape's left edge still gets the shape.
TEST_F(PlaneMapPaint, ShapesWithANegativePenAreDrawnWhereOnlyTheirEdgeIsShown)
{
    using namespace siteplan;
    const struct {
        int kind;
        CanvasOp op;
    } cases[] = {{TVYRRectangle::Kind, CanvasOp::Rectangle}, {TVYRLine::Kind, CanvasOp::Polyline},
                 {TVYRWeiQiang::Kind, CanvasOp::Polyline}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Emptied on each pass so that only the case's shape can produce the checked call.
        while (map.MapComCount() > 0)
            map.DeleteMapCom(map.MapCom(0), false);
        std::unique_ptr<TVyrMapCom> shape = map.CreateMapCom(c.kind);
        // x 297 is the last pixel column of a 298-wide canvas, so only the shape's left edge is
        // shown.
        const QPoint from = map.ScreenToWorld(QPoint(297, 100));
        const QPoint to = map.ScreenToWorld(QPoint(400, 200));
        if (auto* box = dynamic_cast<TBoxMapCom*>(shape.get())) {
            box->Corner1 = from;
            box->Corner2 = to;
            box->OwnPen.SetWidth(-40);
        } else {
            // The other cases are a line and a wall, both point lists, so this cast matches the
            // table.
            auto& line = static_cast<TPointListMapCom&>(*shape);
            line.Points[0] = from;
            line.Points[1] = to;
            line.SetPointCount(2);
            line.OwnPen.SetWidth(-40);
        }
        // A precondition of the case: the damaged pen must really give a negative margin.
        ASSERT_LT(shape->GetSelectMargin(), 0);
        map.AddMapCom(std::move(shape));
        RecordingCanvas small(QSize(298, 800), 254);
        map.Paint(small);
        EXPECT_FALSE(small.Log(c.op).empty());
    }
}

} // namespace

namespace {

// Many overlapping shapes of several kinds (solid, hatched and clear
// brushes, texts, ellipses and round rectangles, turned and selected ones)
// painted by the plan, which leaves out what later solid figures paint
// over, show the pixels of drawing
// every shape in turn, with and without a clip of several rectangles.
struct PaintedOver : ::testing::Test {
    FakeWindowServices services;
    siteplan::TPlaneMap map{services, 254};

    // Paints onto a white 640 by 480 image; an empty region means that no clip is set at all.
    QImage Painted(const std::function<void(platform::Canvas&)>& paint, const QRegion& clip) const
    {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(Qt::white);
        platform::PainterCanvas canvas(image);
        if (!clip.isEmpty())
            canvas.SetClipRegion(clip);
        paint(canvas);
        return image;
    }
};

TEST_F(PaintedOver, ShapesLeftOutUnderSolidBoxesShowThePixelsOfDrawingEveryShape)
{
    using namespace siteplan;
    map.SetMapScale(1);
    // A fixed seed, so the same layout is built on every run.
    std::mt19937 random(20241211);
    const auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int kinds[] = {TVYRRectangle::Kind, TVyrText::Kind, TVyrEllipse::Kind, TVYRRoundRectRangle::Kind,
                         TVYRLine::Kind, TVyrPicture::Kind};
    // Pictures of an opaque photograph, of an image with transparent
    // pixels (an icon), and with a graphic that decodes to nothing.
    const auto encoded = [](QImage::Format format, const char* kind) {
        QImage image(12, 9, format);
        image.fill(Qt::transparent);
        QPainter(&image).fillRect(2, 2, 7, 5, Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, kind);
        return bytes;
    };
    platform::TPicture pictures[3];
    pictures[0].SetGraphic(platform::TGraphicKind::Jpeg, encoded(QImage::Format_RGB32, "JPEG"));
    pictures[1].SetGraphic(platform::TGraphicKind::Icon, encoded(QImage::Format_ARGB32, "ICO"));
    // Bytes that decode to no image, so that a picture with nothing to show is covered too.
    pictures[2].SetGraphic(platform::TGraphicKind::Jpeg, QByteArray("no image"));
    ASSERT_FALSE(pictures[0].Image().isNull());
    ASSERT_TRUE(pictures[1].Image().hasAlphaChannel());
    for (int i = 0; i < 600; ++i) {
        std::unique_ptr<TVyrMapCom> shape = map.CreateMapCom(kinds[i % 6]);
        const QPoint corner(between(-40, 620), between(-40, 460));
        // Every fifth shape is large, up to 300 by 240, so it covers many small ones.
        const QPoint size = i % 5 == 0 ? QPoint(between(60, 300), between(60, 240)) : QPoint(between(1, 60), between(1, 40));
        if (auto* line = dynamic_cast<TVYRLine*>(shape.get())) {
            line->Points[0] = map.ScreenToWorld(corner);
            line->Points[1] = map.ScreenToWorld(corner + size);
            line->SetPointCount(2);
        } else {
            auto* box = static_cast<TBoxMapCom*>(shape.get());
            box->Corner1 = map.ScreenToWorld(corner);
            // Every seventh box gets its second corner above and to the left of the first.
            box->Corner2 = map.ScreenToWorld(i % 7 == 0 ? corner - size : corner + size);
        }
        // Half of the shapes are solid, a quarter are hatched and a quarter are clear.
        const platform::TBrushStyle brushes[] = {platform::TBrushStyle::bsSolid, platform::TBrushStyle::bsSolid,
                                                 platform::TBrushStyle::bsDiagCross, platform::TBrushStyle::bsClear};
        const platform::TBrushStyle brush = brushes[i % 4];
        const platform::TColor colour = platform::RGB(between(0, 255), between(0, 255), between(0, 255));
        if (auto* rectangle = dynamic_cast<TVYRRectangle*>(shape.get())) {
            rectangle->OwnBrush.SetStyle(brush);
            rectangle->OwnBrush.SetColor(colour);
            if (auto* round = dynamic_cast<TVYRRoundRectRangle*>(shape.get()))
                round->CornerSize = map.ScreenToWorld(QPoint(between(0, 80), between(0, 80))) - map.ScreenToWorld(QPoint(0, 0));
        } else if (auto* ellipse = dynamic_cast<TVyrEllipse*>(shape.get())) {
            ellipse->OwnBrush.SetStyle(brush);
            ellipse->OwnBrush.SetColor(colour);
            ellipse->OwnPen.SetWidth(i % 3);
        } else if (auto* picture = dynamic_cast<TVyrPicture*>(shape.get())) {
            // Worked example: i = 11 gives 11 % 4 = 3 and 11 % 8 / 4 = 0, so pictures[1]; i = 23
            // gives 23 % 8 / 4 = 1, so pictures[2]; every other i gives pictures[0].
            picture->Picture = pictures[i % 4 == 3 ? 1 + i % 8 / 4 : 0];
            picture->ShowOutRect = i % 3 != 0;
        } else if (auto* text = dynamic_cast<TVyrText*>(shape.get())) {
            text->OwnBrush.SetStyle(brush);
            text->OwnBrush.SetColor(colour);
            text->SetShowOutRect(i % 3 != 0);
            text->SetText(i % 2 ? QStringLiteral("围墙") : QStringLiteral("材料堆放\nC30"));
        }
        if (i % 11 == 0)
            shape->RotateAngle = between(1, 3599);
        // Brings each shape's kept screen values up to date before it is added.
        shape->ScaleChanged();
        TVyrMapCom* added = shape.get();
        map.AddMapCom(std::move(shape));
        if (i % 13 == 0)
            map.SelectMapCom(added, true);
    }
    // No clip at all, and a clip made of two separate rectangles.
    const QRegion clips[] = {QRegion(), QRegion(30, 20, 250, 200) + QRegion(300, 210, 301, 250)};
    for (const QRegion& clip : clips) {
        const QImage painted = Painted([this](platform::Canvas& canvas) { map.Paint(canvas); }, clip);
        const QImage drawn = Painted(
            [this](platform::Canvas& canvas) {
                // An empty map with the same scale paints only the background and the grid.
                TPlaneMap empty(services, 254);
                empty.SetMapScale(1);
                empty.Paint(canvas);
                for (int i = 0; i < map.MapComCount(); ++i) {
                    TVyrMapCom* shape = map.MapCom(i);
                    // Selected shapes are drawn in the same mode as a selected shape in the map's
                    // own paint.
                    shape->Draw(canvas, map.IsSelected(shape) ? drawmode::SelectedRotating : drawmode::Normal);
                }
                // Handles are painted in plain screen coordinates, free of any turn that a shape's
                // drawing set.
                canvas.SetWorldTransform(QTransform());
                for (TVyrMapCom* shape : map.Selection().List())
                    if (const TGrabHandles* handles = shape->GrabHandles())
                        handles->Paint(canvas, canvas.ClipRect());
            },
            clip);
        EXPECT_EQ(painted, drawn) << "clip " << clip.rectCount();
    }
}

} // namespace
