/*
 * Draws a Bezier curve of exactly CurvePointCount points through the canvas's PolyBezier. During
 * creation AddCreatingPoint takes points up to that count, and DrawCreating draws a red dotted
 * not-XOR rubber band. Draw skips the shape until the count is full, and IsValid accepts only a
 * full set. A stream record holds the base, the pen and exactly CurvePointCount points with no
 * count, so writer and reader must agree on that constant.
 */
#include "vyr_curve.h"

#include "siteplan/plan_records.h"
#include "siteplan/shape_property_editor.h"

namespace siteplan {

TVYRCurve::TVYRCurve(TPlaneMap* map, std::span<const QPoint> points) : TPointListMapCom(map, points)
{
    MapID = Kind;
    MethodCount = 0;
}

void TVYRCurve::Draw(platform::Canvas& canvas, std::uint8_t mode)
{
    // While it is drawn the curve is already in the plan with two or three
    // points: a repaint then shows only what the rubber band shows.
    if (PointCount() < CurvePointCount)
        return;
    TVyrMapCom::Draw(canvas, mode);
    const std::span<const QPoint> screen = ScreenPoints();
    canvas.Pen = OwnPen.Value();
    canvas.Brush.Style = platform::TBrushStyle::bsClear;
    // In a selected mode, the control polygon is drawn dotted first. Only the style and width are
    // then put back, so the Bezier is also drawn in red not-XOR.
    if (mode != drawmode::Normal) {
        canvas.Pen.Color = platform::clRed;
        canvas.Pen.Mode = platform::TPenMode::pmNotXor;
        canvas.Pen.Style = platform::TPenStyle::psDot;
        canvas.Pen.Width = 1;
        canvas.Polyline(screen);
        canvas.Pen.Style = OwnPen.Style();
        canvas.Pen.Width = OwnPen.Width();
    } else {
        canvas.Pen.Mode = platform::TPenMode::pmCopy;
    }
    canvas.PolyBezier(screen);
}

void TVYRCurve::EditProperty()
{
    TShapePropertyEditor* editor = PropertyEditor();
    if (editor && editor->EditPen(OwnPen, QStringLiteral("编辑曲线属性")))
        PropertiesEdited();
}

// No point methods of its own: only the base's handle resync, repaint and modified mark.
void TVYRCurve::DoMethod(int method, int kind, QPoint p)
{
    TVyrMapCom::DoMethod(method, kind, p);
}

void TVYRCurve::DrawCreating(platform::Canvas& canvas, int pointCount)
{
    if (PointCount() < 2)
        return;
    canvas.Pen = OwnPen.Value();
    canvas.Pen.Color = platform::clRed;
    canvas.Pen.Mode = platform::TPenMode::pmNotXor;
    canvas.Pen.Style = platform::TPenStyle::psDot;
    canvas.Pen.Width = 1;
    canvas.Brush.Style = platform::TBrushStyle::bsClear;
    const auto screen = [this](int index) { return WorldToScreen(Points[static_cast<std::size_t>(index)], false); };
    // When pointCount equals the stored count, only the newest segment is drawn. Otherwise the
    // band runs through the three points that end at pointCount. Example: pointCount 2 draws
    // points 0, 1 and 2.
    if (pointCount == PointCount()) {
        const QPoint from = screen(pointCount - 2);
        const QPoint to = screen(pointCount - 1);
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
    } else if (pointCount > 1 && pointCount < CurvePointCount) {
        const QPoint band[3] = {screen(pointCount - 2), screen(pointCount - 1), screen(pointCount)};
        canvas.Polyline(band);
    }
}

void TVYRCurve::AddCreatingPoint(QPoint p)
{
    if (PointCount() >= CurvePointCount)
        return;
    TPointListMapCom::AddCreatingPoint(p);
}

bool TVYRCurve::IsValid()
{
    // The base result is ignored: only the point count decides validity.
    TPointListMapCom::IsValid();
    return PointCount() == CurvePointCount;
}

void TVYRCurve::SaveToStream(QDataStream& stream) const
{
    TVyrMapCom::SaveToStream(stream);
    WritePen(stream, OwnPen);
    // Exactly CurvePointCount points are written with no count, to match the fixed read in
    // LoadFromStream.
    WritePoints(stream, std::span<const QPoint>(Points.data(), CurvePointCount));
}

void TVYRCurve::LoadFromStream(QDataStream& stream)
{
    TVyrMapCom::LoadFromStream(stream);
    ReadPen(stream, OwnPen);
    std::array<QPoint, CurvePointCount> read{};
    ReadPoints(stream, read);
    // On a failed read, the points and their count stay unchanged.
    if (stream.status() != QDataStream::Ok)
        return;
    std::copy(read.begin(), read.end(), Points.begin());
    SetPointCount(CurvePointCount);
}

} // namespace siteplan
