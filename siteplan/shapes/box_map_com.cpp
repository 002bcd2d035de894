/*
 * A box shape held as two world corners, Corner1 and Corner2, in 0.1 mm units and in no particular
 * order; screen positions come from the base class's WorldToScreen and ScreenToWorld. Its eight
 * grab handles sit on the corners and edge midpoints, pushed outward by a margin of half the pen
 * width, and MovePoint takes that push off again before it moves a corner. Hit tests cover the
 * rectangle's outline and the ring of the ellipse inscribed in the box. While the box is being
 * drawn, each creation point moves Corner2 and sends a size readout through DoMapHint;
 * WriteCorners and ReadCorners store both corners.
 */
#include "box_map_com.h"

#include "siteplan/grab_handles.h"
#include "siteplan/plan_records.h"
#include "siteplan/plane_map.h"

#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace siteplan {

namespace {

// Where each box handle stands: which corner gives its X and Y (1 or 2,
// 0 for the midpoint) and the direction of its offset by the margin.
struct BoxHandle {
    int xFrom;
    int yFrom;
    int dx;
    int dy;
    int cursor;
};

// Indexed by handle number, starting at the Corner1 corner and going round through edge midpoints:
// for normalised corners, 0 is top-left, 2 top-right, 4 bottom-right and 6 bottom-left, and the
// odd entries are the edge midpoints between them.
constexpr BoxHandle BoxHandles[] = {
    {1, 1, -1, -1, platform::cursor::kSizeNWSE}, {0, 1, 0, -1, platform::cursor::kSizeNS},
    {2, 1, 1, -1, platform::cursor::kSizeNESW},  {2, 0, 1, 0, platform::cursor::kSizeWE},
    {2, 2, 1, 1, platform::cursor::kSizeNWSE},   {0, 2, 0, 1, platform::cursor::kSizeNS},
    {1, 2, -1, 1, platform::cursor::kSizeNESW},  {1, 0, -1, 0, platform::cursor::kSizeWE},
};

// The sum is taken in 64 bits so two large coordinates cannot overflow; the division truncates
// toward zero, so Mid(3, 4) is 3 and Mid(-3, -4) is -3.
std::int32_t Mid(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>((std::int64_t{a} + b) / 2);
}

} // namespace

// The box draws with its own copy of the plan's default pen. With one point both corners coincide
// until SetCreatingPoint moves Corner2; with no points the corners keep their initial values.
TBoxMapCom::TBoxMapCom(TPlaneMap* map, std::span<const QPoint> points) : TVyrMapCom(map, points)
{
    OwnPen.Assign(map->DefaultPen);
    SetPen(&OwnPen);
    if (!points.empty()) {
        Corner1 = ScreenToWorld(points[0], false);
        Corner2 = points.size() >= 2 ? ScreenToWorld(points[1], false) : Corner1;
    }
}

// Corners are not kept ordered: Corner1 (50, 10) and Corner2 (20, 40) give top-left (20, 10) and
// bottom-right (50, 40).
QPoint TBoxMapCom::GetTopLeft() const
{
    return {std::min(Corner1.x(), Corner2.x()), std::min(Corner1.y(), Corner2.y())};
}

QPoint TBoxMapCom::GetBottomRight() const
{
    return {std::max(Corner1.x(), Corner2.x()), std::max(Corner1.y(), Corner2.y())};
}

QRect TBoxMapCom::SolidBoxInside(const platform::TBrush& brush) const
{
    if (brush.Style != platform::TBrushStyle::bsSolid || RotateAngle != 0)
        return {};
    const TRect box = GetBounds();
    const std::int64_t left = std::min(box.Left, box.Right);
    const std::int64_t right = std::max(box.Left, box.Right);
    const std::int64_t top = std::min(box.Top, box.Bottom);
    const std::int64_t bottom = std::max(box.Top, box.Bottom);
    if (right - left < 4 || bottom - top < 4)
        return {};
    return QRect(QPoint(static_cast<int>(left + 1), static_cast<int>(top + 1)),
                 QPoint(static_cast<int>(right - 2), static_cast<int>(bottom - 2)));
}

// An inside-frame pen wider than 1 yields no box at all; any other pen leaves the answer to
// SolidBoxInside.
QRect TBoxMapCom::SolidFigureBox(const platform::TBrush& brush) const
{
    const platform::TPen pen = OwnPen.DrawnValue();
    if (pen.Style == platform::TPenStyle::psInsideFrame && pen.Width > 1)
        return {};
    return SolidBoxInside(brush);
}

TRect TBoxMapCom::GetBounds() const
{
    return FKeptBounds.Of(*PlaneMap(), GetTopLeft(), GetBottomRight());
}

// The overlap must be strict: a box that only touches r along an edge is not inside it.
bool TBoxMapCom::InRect(const TRect& r) const
{
    const TRect b = GetBounds();
    return std::max(b.Left, r.Left) < std::min(b.Right, r.Right) && std::max(b.Top, r.Top) < std::min(b.Bottom, r.Bottom);
}

// For handle 1, X is the midpoint of the corners and Y is Corner1's; the snapped screen point is
// then moved up by the select margin. An index outside the table gives (0, 0).
QPoint TBoxMapCom::GetPointPos(int index) const
{
    if (index < 0 || index >= BoxHandleCount)
        return {};
    const BoxHandle& h = BoxHandles[index];
    const auto pick = [](int from, std::int32_t v1, std::int32_t v2) {
        return from == 1 ? v1 : from == 2 ? v2 : Mid(v1, v2);
    };
    const QPoint world(pick(h.xFrom, Corner1.x(), Corner2.x()), pick(h.yFrom, Corner1.y(), Corner2.y()));
    const QPoint screen = WorldToScreen(world, true);
    const std::int64_t m = GetSelectMargin();
    return {ScreenCoordinate(static_cast<double>(screen.x() + h.dx * m)),
            ScreenCoordinate(static_cast<double>(screen.y() + h.dy * m))};
}

int TBoxMapCom::GetPointCursor(int index) const
{
    if (index < 0 || index >= BoxHandleCount)
        return platform::cursor::kSizeAll;
    return BoxHandles[index].cursor;
}

// Handles with 0 in a column leave that coordinate alone, so handle 3 sets only Corner2's X.
// Changed then reports the edit.
void TBoxMapCom::MovePoint(int index, QPoint p)
{
    if (index < 0 || index >= BoxHandleCount)
        return;
    const BoxHandle& h = BoxHandles[index];
    // The pull takes the margin's offset off again, so that the corner
    // lands where the handle's centre is dropped.
    const std::int64_t m = GetSelectMargin();
    const QPoint pulled(ScreenCoordinate(static_cast<double>(p.x() - h.dx * m)),
                        ScreenCoordinate(static_cast<double>(p.y() - h.dy * m)));
    const QPoint w = ScreenToWorld(pulled, true);
    if (h.xFrom == 1)
        Corner1.setX(w.x());
    else if (h.xFrom == 2)
        Corner2.setX(w.x());
    if (h.yFrom == 1)
        Corner1.setY(w.y());
    else if (h.yFrom == 2)
        Corner2.setY(w.y());
    Changed();
}

// Selected mode makes SetDrawPen use a red not-XOR pen, so drawing the same box a second time
// erases it from the immediate canvas.
void TBoxMapCom::DrawCreating(platform::Canvas& canvas, int /*pointCount*/)
{
    Draw(canvas, drawmode::Selected);
}

// The index is ignored: every creation point after the first moves Corner2.
void TBoxMapCom::SetCreatingPoint(int /*index*/, QPoint p)
{
    Corner2 = ScreenToWorld(p, false);
    ShowSizeReadout();
}

QString TBoxMapCom::SizeReadoutWord() const
{
    return QStringLiteral("边");
}

// A corner difference of 12345 units is 1234.5 mm: dividing by 1000 gives 12.345, which rounds to
// 12 and becomes 1200 mm.
void TBoxMapCom::ShowSizeReadout()
{
    // World units are 0.1 mm: the sizes in mm, to whole 100 mm.
    const auto mm = [](std::int32_t a, std::int32_t b) {
        return platform::Round(static_cast<double>(std::abs(std::int64_t{b} - a)) / 1000) * 100;
    };
    const QString word = SizeReadoutWord();
    DoMapHint(QStringLiteral("X%1长度：%2mm, Y%1长度：%3 mm")
                  .arg(word)
                  .arg(mm(Corner1.x(), Corner2.x()))
                  .arg(mm(Corner1.y(), Corner2.y())));
}

void TBoxMapCom::MoveWorld(QPoint delta)
{
    // Corners read from a file may lie anywhere: they stop at the edge of
    // the coordinate range instead of wrapping round.
    const auto moved = [delta](QPoint c) {
        return QPoint(platform::SaturateInt(std::int64_t{c.x()} + delta.x()),
                      platform::SaturateInt(std::int64_t{c.y()} + delta.y()));
    };
    Corner1 = moved(Corner1);
    Corner2 = moved(Corner2);
}

// Only coinciding corners make the box invalid; zero width with some height is still valid.
bool TBoxMapCom::IsValid()
{
    return Corner1.x() != Corner2.x() || Corner1.y() != Corner2.y();
}

// The pen width is clamped to ±MaxDrawnPenWidth, then halved with odd widths rounded up, so width
// 5 gives 3 and width 4 gives 2.
int TBoxMapCom::GetSelectMargin() const
{
    const int width = std::clamp(OwnPen.Width(), -MaxDrawnPenWidth, MaxDrawnPenWidth);
    return width / 2 + (width % 2 != 0 ? 1 : 0);
}

// Grab handles take their places from Corner1 and Corner2, so they are repositioned after the
// swap. Nothing is reported when the corners are already in order.
void TBoxMapCom::NormaliseCorners()
{
    const QPoint topLeft = GetTopLeft();
    const QPoint bottomRight = GetBottomRight();
    if (topLeft == Corner1 && bottomRight == Corner2)
        return;
    Corner1 = topLeft;
    Corner2 = bottomRight;
    if (GrabHandles())
        GrabHandles()->Reposition();
    Changed();
}

// With the origin at (0, 0) and a factor of 0.5, a half-width of 200 units gives a radius of 100
// pixels.
TBoxEllipse TBoxMapCom::ScreenEllipse() const
{
    const QPoint topLeft = GetTopLeft();
    const QPoint bottomRight = GetBottomRight();
    const auto half = [](std::int32_t lo, std::int32_t hi) {
        return platform::SaturateInt((std::int64_t{hi} - lo) / 2);
    };
    // The semi-axes are lengths: the plan's origin is taken off again.
    const QPoint origin = WorldToScreen(QPoint(0, 0), false);
    const QPoint radii = WorldToScreen(QPoint(half(topLeft.x(), bottomRight.x()), half(topLeft.y(), bottomRight.y())), false);
    const QPoint centre = WorldToScreen(QPoint(Mid(topLeft.x(), bottomRight.x()), Mid(topLeft.y(), bottomRight.y())), false);
    return {std::int64_t{radii.x()} - origin.x(), std::int64_t{radii.y()} - origin.y(), centre.x(), centre.y()};
}

// The point is turned back by the shape's rotation and tested against the ellipse shrunk and grown
// by the select margin. It hits when it is not well inside the inner ellipse (at least 0.95) and
// not well outside the outer one (at most 1.05). The turned point is passed out through unrotated
// when that pointer is given.
bool TBoxMapCom::HitRing(QPoint p, QPoint* unrotated) const
{
    const TBoxEllipse e = ScreenEllipse();
    const QPoint turned = RotatePoint(p, -RotateRadians());
    if (unrotated)
        *unrotated = turned;
    const std::int64_t m = GetSelectMargin();
    const double innerX = static_cast<double>(e.RX - m);
    const double innerY = static_cast<double>(e.RY - m);
    const double outerX = static_cast<double>(e.RX + m);
    const double outerY = static_cast<double>(e.RY + m);
    // A negative margin (a damaged file's pen) can make the grown ellipse
    // the degenerate one.
    if (innerX == 0 || innerY == 0 || outerX == 0 || outerY == 0)
        return false;
    const double dx = static_cast<double>(turned.x()) - static_cast<double>(e.CX);
    const double dy = static_cast<double>(turned.y()) - static_cast<double>(e.CY);
    const double inner = dx * dx / (innerX * innerX) + dy * dy / (innerY * innerY);
    const double outer = dx * dx / (outerX * outerX) + dy * dy / (outerY * outerY);
    return inner >= 0.95 && outer <= 1.05;
}

// The four edges of the unrotated screen rectangle are tried in turn. An edge counts only when p
// lies within its X and Y span, and a span of zero always passes, so the tolerance applies across
// an edge but never beyond its ends.
bool TBoxMapCom::HitOutline(QPoint p) const
{
    const QPoint topLeft = GetTopLeft();
    const QPoint bottomRight = GetBottomRight();
    const QPoint ring[5] = {
        WorldToScreen(topLeft, true),
        WorldToScreen(QPoint(bottomRight.x(), topLeft.y()), true),
        WorldToScreen(bottomRight, true),
        WorldToScreen(QPoint(topLeft.x(), bottomRight.y()), true),
        WorldToScreen(topLeft, true),
    };
    const double px = p.x();
    const double py = p.y();
    for (int i = 1; i < 5; ++i) {
        const QPoint s0 = ring[i - 1];
        const QPoint s1 = ring[i];
        const bool xIn = s1.x() == s0.x() || (std::min(s0.x(), s1.x()) <= p.x() && p.x() <= std::max(s0.x(), s1.x()));
        const bool yIn = s1.y() == s0.y() || (std::min(s0.y(), s1.y()) <= p.y() && p.y() <= std::max(s0.y(), s1.y()));
        if (!xIn || !yIn)
            continue;
        bool hits = false;
        if (s1 == s0) {
            // An edge of no length (a box of no width or height) is a point:
            // without extent it would catch a whole line of the screen.
            hits = platform::Round(std::hypot(px - s0.x(), py - s0.y())) < OutlineTolerance;
        } else if (s1.x() == s0.x()) {
            hits = std::abs(px - s0.x()) < OutlineTolerance;
        } else if (s1.y() == s0.y()) {
            hits = std::abs(py - s0.y()) < OutlineTolerance;
        } else {
            const float k = static_cast<float>(static_cast<double>(s1.y()) - s0.y())
                            / static_cast<float>(static_cast<double>(s1.x()) - s0.x());
            const float b = static_cast<float>(s0.y()) - static_cast<float>(s0.x()) * k;
            // Distance from p to the line y = kx + b.
            const double distance = std::abs(k * px - py + b) / std::sqrt(static_cast<double>(k) * k + 1);
            hits = platform::Round(distance) < OutlineTolerance;
        }
        if (hits)
            return true;
    }
    return false;
}

// Any mode other than Normal draws red with not-XOR for the rubber band; Normal copies the shape's
// own pen colour.
void TBoxMapCom::SetDrawPen(platform::Canvas& canvas, std::uint8_t mode) const
{
    canvas.Pen = OwnPen.DrawnValue();
    if (mode != drawmode::Normal) {
        canvas.Pen.Color = platform::clRed;
        canvas.Pen.Mode = platform::TPenMode::pmNotXor;
    } else {
        canvas.Pen.Mode = platform::TPenMode::pmCopy;
    }
}

// With normalised set, top-left is written before bottom-right; otherwise the corners go out in
// the order they are stored.
void TBoxMapCom::WriteCorners(QDataStream& stream, bool normalised) const
{
    const QPoint first = normalised ? GetTopLeft() : Corner1;
    const QPoint second = normalised ? GetBottomRight() : Corner2;
    const QPoint corners[2] = {first, second};
    WritePoints(stream, corners);
}

// When the stream fails while reading, both corners stay as they were.
void TBoxMapCom::ReadCorners(QDataStream& stream)
{
    QPoint corners[2];
    ReadPoints(stream, corners);
    if (stream.status() != QDataStream::Ok)
        return;
    Corner1 = corners[0];
    Corner2 = corners[1];
}

} // namespace siteplan
