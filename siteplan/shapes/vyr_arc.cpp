/*
 * Fits the arc onto the box shape's machinery: the corners, box handles and ring hit test come
 * from the base. This file adds the two angle handles, an angle check on top of the ring hit, and
 * the drawing. AnglePoint turns an angle into the point on the inscribed ellipse in that
 * direction. Draw takes the box and the two radial points from Kept, which recomputes them only
 * when the corners, angles, scale or origin differ from the last call. The record appends the
 * angles after the base record, pen and corners, and LoadFromStream reads them back in the same
 * order.
 */
#include "vyr_arc.h"

#include "siteplan/plan_records.h"
#include "siteplan/plane_map.h"
#include "siteplan/shape_property_editor.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace siteplan {

namespace {

// An angle of a file brought into 0..3599 for comparing directions.
std::int32_t Reduced(std::int32_t angle)
{
    // This works in 64 bits, and negative angles wrap upward: -450 gives 3150 and 7300 gives 100.
    return static_cast<std::int32_t>(((std::int64_t{angle} % 3600) + 3600) % 3600);
}

} // namespace

TVyrArc::TVyrArc(TPlaneMap* map, std::span<const QPoint> points) : TBoxMapCom(map, points)
{
    MapID = Kind;
}

QString TVyrArc::SizeReadoutWord() const
{
    return QStringLiteral("轴");
}

QPoint TVyrArc::AnglePoint(std::int32_t angle) const
{
    const TBoxEllipse e = ScreenEllipse();
    // Converts tenths of a degree to radians.
    const double theta = angle / 10.0 * std::numbers::pi / 180;
    const double rx = static_cast<double>(e.RX);
    const double ry = static_cast<double>(e.RY);
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    // The ellipse's radius in direction theta is rx·ry/d, so the offsets rx·ry·cos/d and
    // rx·ry·sin/d lie on the ellipse. For example, rx 100 and ry 50 at angle 900 give d = 100 and
    // a point 50 pixels below the centre.
    const double d = std::sqrt(ry * ry * c * c + rx * rx * s * s);
    // A zero d would divide by zero. A zero RX would put every direction on the centre anyway.
    if (e.RX == 0 || d == 0)
        return {ScreenCoordinate(static_cast<double>(e.CX)), ScreenCoordinate(static_cast<double>(e.CY))};
    return {ScreenCoordinate(static_cast<double>(e.CX + platform::Round(rx * ry * c / d))),
            ScreenCoordinate(static_cast<double>(e.CY + platform::Round(rx * ry * s / d)))};
}

bool TVyrArc::HitTest(QPoint p) const
{
    QPoint turned;
    // The ring test comes first and also yields the press turned back by the rotation, so the
    // angle is measured in the unrotated frame.
    if (!HitRing(p, &turned))
        return false;
    const TBoxEllipse e = ScreenEllipse();
    const QPoint centre(ScreenCoordinate(static_cast<double>(e.CX)), ScreenCoordinate(static_cast<double>(e.CY)));
    const std::int32_t a = Reduced(PointAngle(centre, turned, 0));
    const std::int32_t start = Reduced(StartAngle);
    const std::int32_t end = Reduced(EndAngle);
    // Equal directions show the whole ellipse, so any ring hit counts.
    if (start == end)
        return true;
    // The drawn part runs from EndAngle up to StartAngle. With the defaults 2250 and 450, a press
    // hits between 450 and 2250. When end lies above start the part wraps through 0: start 300 and
    // end 3000 hit at 300 or below and at 3000 or above.
    if (end < start)
        return end <= a && a <= start;
    return a <= start || a >= end;
}

void TVyrArc::Draw(platform::Canvas& canvas, std::uint8_t mode)
{
    // The base draws first; then the pen is set and the brush cleared, so the arc is never filled.
    TVyrMapCom::Draw(canvas, mode);
    SetDrawPen(canvas, mode);
    canvas.Brush.Style = platform::TBrushStyle::bsClear;
    const TKeptFigure& figure = Kept();
    canvas.Arc(figure.Box.Left, figure.Box.Top, figure.Box.Right, figure.Box.Bottom, figure.Start.x(),
               figure.Start.y(), figure.End.x(), figure.End.y());
}

const TVyrArc::TKeptFigure& TVyrArc::Kept() const
{
    const TPlaneMap& map = *PlaneMap();
    // The scale factor enters as its bit pattern, so any change to it, however small, rebuilds the
    // figure. Rotation is not in the key because the box and the points are unrotated.
    const std::array<std::int64_t, 9> key{Corner1.x(), Corner1.y(), Corner2.x(), Corner2.y(), StartAngle, EndAngle,
                                          std::bit_cast<std::int32_t>(map.ScaleFactor()), map.Origin.x(),
                                          map.Origin.y()};
    if (kept_.Known && kept_.Key == key)
        return kept_;
    kept_ = {key, true, GetBounds(), AnglePoint(StartAngle), AnglePoint(EndAngle)};
    return kept_;
}

void TVyrArc::EditProperty()
{
    TShapePropertyEditor* editor = PropertyEditor();
    if (editor && editor->EditPen(OwnPen, QStringLiteral("编辑圆弧属性")))
        PropertiesEdited();
}

QPoint TVyrArc::GetPointPos(int index) const
{
    if (index == StartHandle || index == EndHandle)
        return RotatePoint(AnglePoint(index == StartHandle ? StartAngle : EndAngle), RotateRadians());
    return TBoxMapCom::GetPointPos(index);
}

int TVyrArc::GetPointCursor(int index) const
{
    if (index == StartHandle || index == EndHandle)
        return platform::cursor::kSizeAll;
    return TBoxMapCom::GetPointCursor(index);
}

void TVyrArc::MovePoint(int index, QPoint p)
{
    if (index != StartHandle && index != EndHandle) {
        TBoxMapCom::MovePoint(index, p);
        return;
    }
    // The press is turned back first to match the unrotated frame of the angles. Passing the old
    // angle keeps it when p lies on the centre.
    const QPoint turned = RotatePoint(p, -RotateRadians());
    std::int32_t& angle = index == StartHandle ? StartAngle : EndAngle;
    angle = PointAngle(GetCenter(), turned, angle);
    Changed();
}

void TVyrArc::SaveToStream(QDataStream& stream) const
{
    TVyrMapCom::SaveToStream(stream);
    WritePen(stream, OwnPen);
    // The corners are written as drawn, not normalised, so reloading keeps which corner is which.
    WriteCorners(stream, false);
    stream << qint32(StartAngle) << qint32(EndAngle);
}

void TVyrArc::LoadFromStream(QDataStream& stream)
{
    TVyrMapCom::LoadFromStream(stream);
    ReadPen(stream, OwnPen);
    ReadCorners(stream);
    qint32 start = 0;
    qint32 end = 0;
    stream >> start >> end;
    // A short record keeps the angles already held.
    if (stream.status() != QDataStream::Ok)
        return;
    StartAngle = start;
    EndAngle = end;
}

} // namespace siteplan
