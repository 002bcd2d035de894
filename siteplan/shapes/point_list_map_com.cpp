/*
 * Keeps a shape as a fixed array of world points, of which the first FPointCount are in use, and
 * builds the family's geometry on that used prefix. The bounds, band test, hit test and handles
 * read only the prefix and convert it to screen points as needed. DoMethod dispatches the three
 * point methods onto the add, insert and delete helpers, which fire Changed through SetPointCount.
 * During creation, SetCreatingPoint and AddCreatingPoint place vertices while DrawCreating
 * rubber-bands the last segments in not-XOR. ReadPointList commits a record's count and points
 * together, and only after both have read cleanly.
 */
#include "point_list_map_com.h"

#include "siteplan/plan_records.h"
#include "siteplan/plane_map.h"
#include "siteplan/segment_geometry.h"

#include "platform/numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace siteplan {

// The pen is copied before SetPen, so the shape draws with its own copy. With fewer than two
// creation points, both vertices stay at (0, 0).
TPointListMapCom::TPointListMapCom(TPlaneMap* map, std::span<const QPoint> points) : TVyrMapCom(map, points)
{
    OwnPen.Assign(map->DefaultPen);
    SetPen(&OwnPen);
    MethodCount = pointmethod::Count;
    if (points.size() >= 2) {
        Points[0] = ScreenToWorld(points[0], false);
        Points[1] = ScreenToWorld(points[1], false);
    }
}

void TPointListMapCom::SetPointCount(int value)
{
    // Out-of-range counts are clamped rather than refused: 150 becomes 100 and -3 becomes 0. An
    // unchanged count fires no Changed.
    value = std::clamp(value, 0, MaxPointCount);
    if (value == FPointCount)
        return;
    FPointCount = value;
    Changed();
}

TRect TPointListMapCom::GetBounds() const
{
    // No points give an empty rectangle without touching the kept box.
    if (FPointCount == 0)
        return {};
    // One pass: the plan asks for the bounds of every shape at each paint
    // and click.
    int minX = Points[0].x();
    int maxX = minX;
    int minY = Points[0].y();
    int maxY = minY;
    for (const QPoint& p : std::span<const QPoint>(Points.data() + 1, static_cast<std::size_t>(FPointCount - 1))) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // The world extent goes to the kept box, which yields the rectangle returned. For example,
    // (10, 5) and (3, 8) give (3, 5) to (10, 8).
    return FKeptBounds.Of(*PlaneMap(), QPoint(minX, minY), QPoint(maxX, maxY));
}

bool TPointListMapCom::HitSegment(QPoint p, int& segment, QPoint& hit) const
{
    // HitPolyline takes its outputs in the other order: hit, then segment.
    return HitPolyline(p, UsedPoints(), hit, segment);
}

bool TPointListMapCom::HitTest(QPoint p) const
{
    // HitTest discards which segment was hit and where.
    int segment = 0;
    QPoint hit;
    return HitSegment(p, segment, hit);
}

bool TPointListMapCom::InRect(const TRect& r) const
{
    // A single point forms no segment, so it never falls in a band, even though GetBounds gives it
    // a box.
    if (FPointCount < 2)
        return false;
    // Each vertex is converted once: b becomes the next segment's a at the end of the loop.
    QPoint a = WorldToScreen(Points[0], true);
    for (int i = 1; i < FPointCount; ++i) {
        const QPoint b = WorldToScreen(Points[static_cast<std::size_t>(i)], true);
        // This is a cheap reject: the segment's own box must meet r before the exact line test
        // runs.
        const bool overlaps = std::min(a.x(), b.x()) <= r.Right && std::max(a.x(), b.x()) >= r.Left
                              && std::min(a.y(), b.y()) <= r.Bottom && std::max(a.y(), b.y()) >= r.Top;
        if (overlaps) {
            // A zero-length segment whose box meets r lies inside r.
            if (a == b)
                return true;
            // The line through a and b as f(x, y) = 0: the segment touches r
            // unless all four corners lie strictly on one side.
            const auto f = [a, b](double x, double y) {
                // A vertical segment has no slope, so the signed side is just x - a.x.
                if (a.x() == b.x())
                    return x - a.x();
                const double m = (static_cast<double>(b.y()) - a.y()) / (static_cast<double>(b.x()) - a.x());
                return m * x - y + (a.y() - m * a.x());
            };
            // Take a = (0, 0), b = (10, 10) and r from (6, 0) to (8, 2). Then f = x - y gives 6
            // and 6 on one diagonal and 8 and 4 on the other. Both products are positive, so the
            // segment misses r even though its box meets r.
            const bool oneSide = f(r.Left, r.Top) * f(r.Right, r.Bottom) > 0
                                 && f(r.Right, r.Top) * f(r.Left, r.Bottom) > 0;
            if (!oneSide)
                return true;
        }
        a = b;
    }
    return false;
}

QPoint TPointListMapCom::GetPointPos(int index) const
{
    // Out-of-range handle indices give (0, 0).
    if (index < 0 || index >= FPointCount)
        return {};
    return WorldToScreen(Points[static_cast<std::size_t>(index)], true);
}

int TPointListMapCom::GetPointCursor(int /*index*/) const
{
    // Every vertex handle takes the size-all cursor.
    return platform::cursor::kSizeAll;
}

void TPointListMapCom::MovePoint(int index, QPoint p)
{
    // Out-of-range indices are ignored without firing Changed.
    if (index < 0 || index >= FPointCount)
        return;
    Points[static_cast<std::size_t>(index)] = ScreenToWorld(p, true);
    Changed();
}

QString TPointListMapCom::GetMethodBitmap(int method) const
{
    // An unknown method number gives an empty name, as GetMethodHint does below.
    switch (method) {
    case pointmethod::Add:
        return QStringLiteral("ADD");
    case pointmethod::Insert:
        return QStringLiteral("INSERT");
    case pointmethod::Delete:
        return QStringLiteral("DELETE");
    default:
        return {};
    }
}

QString TPointListMapCom::GetMethodHint(int method) const
{
    switch (method) {
    case pointmethod::Add:
        return QStringLiteral("增加点");
    case pointmethod::Insert:
        return QStringLiteral("插入点");
    case pointmethod::Delete:
        return QStringLiteral("删除点");
    default:
        return {};
    }
}

bool TPointListMapCom::HasRoomForPoint() const
{
    // Without a plan the refusal is silent; the return value is false either way.
    if (FPointCount < MaxPointCount)
        return true;
    if (PlaneMap())
        PlaneMap()->Services().ShowMessage(QStringLiteral("线段太多"));
    return false;
}

void TPointListMapCom::InsertPoint(int index, QPoint world)
{
    // This needs room for one more point and index in 0..PointCount. Copying backwards shifts the
    // vertices from index on up one place without overwriting any: A, B, C with index 2 become A,
    // B, H, C.
    std::copy_backward(Points.begin() + index, Points.begin() + FPointCount, Points.begin() + FPointCount + 1);
    Points[static_cast<std::size_t>(index)] = world;
    SetPointCount(FPointCount + 1);
}

void TPointListMapCom::DeletePoint(int index)
{
    // The vertices after index shift down one place. The old last slot keeps its value but falls
    // outside the count.
    std::copy(Points.begin() + index + 1, Points.begin() + FPointCount, Points.begin() + index);
    SetPointCount(FPointCount - 1);
}

void TPointListMapCom::DoMethod(int method, int kind, QPoint p)
{
    switch (method) {
    case pointmethod::Add:
        // The room check runs only for map clicks, so other clicks never show its message.
        if (kind != methodkind::MapClick || !HasRoomForPoint())
            return;
        AddCreatingPoint(p);
        break;
    case pointmethod::Insert: {
        if (kind != methodkind::MapClick)
            return;
        // HitSegment reports the index of the segment's end vertex, so inserting there puts the
        // hit point between the segment's two ends.
        int segment = 0;
        QPoint hit;
        // Room is checked only after a hit, so a miss shows no message.
        if (!HitSegment(p, segment, hit) || !HasRoomForPoint())
            return;
        InsertPoint(segment, hit);
        break;
    }
    case pointmethod::Delete:
        // A shape keeps two vertices at least: with fewer it would show
        // nothing and could never be hit or selected again.
        if (kind != methodkind::HandleClick || p.x() < 0 || p.x() >= FPointCount || FPointCount <= 2)
            return;
        // For a handle click, p.x() carries the vertex index, checked above.
        DeletePoint(p.x());
        break;
    default:
        break;
    }
    // This is reached only when a method took effect or its number is unknown; each refusal above
    // returns before the base call.
    TVyrMapCom::DoMethod(method, kind, p);
}

void TPointListMapCom::DrawCreating(platform::Canvas& canvas, int pointCount)
{
    // Fewer than two vertices leave nothing to draw.
    if (FPointCount < 2)
        return;
    canvas.Pen = OwnPen.Value();
    canvas.Pen.Color = platform::clRed;
    canvas.Pen.Mode = platform::TPenMode::pmNotXor;
    canvas.Brush.Style = platform::TBrushStyle::bsClear;
    const auto screen = [this](int index) { return WorldToScreen(Points[static_cast<std::size_t>(index)], false); };
    // Once every vertex is placed, only the last segment is drawn. Otherwise vertex pointCount - 1
    // lies between two segments, and the bound below keeps index pointCount inside the array.
    if (pointCount == FPointCount) {
        const QPoint from = screen(pointCount - 2);
        const QPoint to = screen(pointCount - 1);
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
    } else if (pointCount > 1 && pointCount < MaxPointCount) {
        const QPoint band[3] = {screen(pointCount - 2), screen(pointCount - 1), screen(pointCount)};
        canvas.Polyline(band);
    }
}

void TPointListMapCom::SetCreatingPoint(int index, QPoint p)
{
    if (index < 0 || index >= FPointCount)
        return;
    // Unlike MovePoint and AddCreatingPoint, this fires no Changed and converts with the false
    // flag.
    Points[static_cast<std::size_t>(index)] = ScreenToWorld(p, false);
    ShowSegmentReadout(index);
}

void TPointListMapCom::ShowSegmentReadout(int index)
{
    // Vertex 0 ends no segment, so it shows no readout.
    if (index < 1)
        return;
    const QPoint from = Points[static_cast<std::size_t>(index - 1)];
    const QPoint to = Points[static_cast<std::size_t>(index)];
    // World units are 0.1 mm: the length in mm, to whole 100 mm.
    const std::int64_t length = platform::Round(SegmentLength(to, from) / 1000.0) * 100;
    // For a length of 12345 units (1234.5 mm), dividing gives 12.345, which rounds to 12 and shows
    // as 1200 mm. The angle goes from radians to whole degrees.
    const std::int64_t degrees = platform::Round(SegmentAngle(from, to) * 180 / std::numbers::pi);
    DoMapHint(QStringLiteral("当前线段长度：%1mm, 角度：%2 度").arg(length).arg(degrees));
}

void TPointListMapCom::AddCreatingPoint(QPoint p)
{
    // A full list drops the point with no message, unlike HasRoomForPoint.
    if (FPointCount >= MaxPointCount)
        return;
    Points[static_cast<std::size_t>(FPointCount)] = ScreenToWorld(p, true);
    SetPointCount(FPointCount + 1);
}

void TPointListMapCom::MoveWorld(QPoint delta)
{
    // Points read from a file may lie anywhere: they stop at the edge of
    // the coordinate range instead of wrapping round.
    for (QPoint& p : std::span<QPoint>(Points.data(), static_cast<std::size_t>(FPointCount)))
        p = {platform::SaturateInt(std::int64_t{p.x()} + delta.x()), platform::SaturateInt(std::int64_t{p.y()} + delta.y())};
}

bool TPointListMapCom::IsValid()
{
    // std::unique drops only consecutive repeats within the used prefix: A, A, B, B, A become A,
    // B, A with a count of 3. SetPointCount then fires Changed only if something was removed.
    const auto end = std::unique(Points.begin(), Points.begin() + FPointCount);
    SetPointCount(static_cast<int>(end - Points.begin()));
    return FPointCount > 1;
}

int TPointListMapCom::GetSelectMargin() const
{
    // A damaged file's pen counts as drawn, at most MaxDrawnWidth either way,
    // so that frames around points at the edge of the range stay in range.
    const int width = std::clamp(OwnPen.Width(), -TMapPen::MaxDrawnWidth, TMapPen::MaxDrawnWidth);
    // For a positive width this is half the width rounded up: 5 gives 3 and 4 gives 2.
    return width / 2 + (width % 2 != 0 ? 1 : 0);
}

std::span<const QPoint> TPointListMapCom::ScreenPoints() const
{
    return FKeptScreen.Of(*PlaneMap(), UsedPoints());
}

void TPointListMapCom::SetDrawPen(platform::Canvas& canvas, std::uint8_t mode) const
{
    canvas.Pen = OwnPen.Value();
    canvas.Brush.Style = platform::TBrushStyle::bsClear;
    // The normal mode copies the pen; any other mode draws red not-XOR, as during creation.
    if (mode != drawmode::Normal) {
        canvas.Pen.Color = platform::clRed;
        canvas.Pen.Mode = platform::TPenMode::pmNotXor;
    } else {
        canvas.Pen.Mode = platform::TPenMode::pmCopy;
    }
}

void TPointListMapCom::WritePointList(QDataStream& stream) const
{
    // The count goes first, so ReadPointList knows how many pairs follow.
    stream << qint32(FPointCount);
    WritePoints(stream, UsedPoints());
}

void TPointListMapCom::ReadPointList(QDataStream& stream)
{
    qint32 count = 0;
    stream >> count;
    // A failed count read leaves the shape untouched.
    if (stream.status() != QDataStream::Ok)
        return;
    // A negative or too large count refuses the record before any point is read, so no read runs
    // past the array.
    if (count < 0 || count > MaxPointCount) {
        RefuseRecord(stream);
        return;
    }
    // The points go into a scratch array, so a stream that ends mid-list leaves Points and the
    // count as they were.
    std::array<QPoint, MaxPointCount> read{};
    ReadPoints(stream, std::span<QPoint>(read.data(), static_cast<std::size_t>(count)));
    if (stream.status() != QDataStream::Ok)
        return;
    // The points and count commit together. The count is set directly, so no Changed fires while
    // loading.
    Points = read;
    FPointCount = count;
}

} // namespace siteplan
