/*
 * Draws a smooth curve through the clicked points. The points are kept as snapped world points,
 * turned into unrotated screen pixels, interpolated by TBSpline and sampled at SampleCount even
 * parameters into Samples, which Draw, DrawCreating and the hit tests all use. Recalculate must
 * run after any change of points, position or zoom, and every editing path here ends in it.
 * sampleBounds_ and samplesId_ are refreshed together with Samples, so a frame or canvas name
 * never outlives the samples it describes.
 */
#include "vyr_b_splines.h"

#include "b_spline.h"

#include "siteplan/plan_records.h"
#include "siteplan/plane_map.h"
#include "siteplan/shape_property_editor.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace siteplan {

namespace {

using SampleWeightTable = std::array<TSplineWeights, TVYRBSplines::SampleCount>;

// The weights of every sample on a curve through count (two or more)
// points, worked out once per count: a plan of many splines of a few
// lengths samples each from the same table.
const SampleWeightTable& SampleWeights(int count)
{
    // The lock makes the check and the fill of a table one step, so callers on different threads
    // build a given count's table only once.
    static std::mutex guard;
    // One slot per point count from 0 to TBSpline::MaxCount, indexed by count directly. A table is
    // built on first use and never replaced, so the returned reference stays valid.
    static std::array<std::unique_ptr<const SampleWeightTable>, TBSpline::MaxCount + 1> tables;
    const std::lock_guard lock(guard);
    std::unique_ptr<const SampleWeightTable>& table = tables[static_cast<std::size_t>(count)];
    if (!table) {
        auto made = std::make_unique<SampleWeightTable>();
        // Sample j sits at parameter j / (SampleCount - 1): with 201 samples, j = 0 gives 0, j =
        // 100 gives 0.5 and j = 200 gives 1, so both ends of the curve are sampled.
        for (int j = 0; j < TVYRBSplines::SampleCount; ++j)
            (*made)[static_cast<std::size_t>(j)] =
                TBSpline::Weights(count, static_cast<float>(j) / (TVYRBSplines::SampleCount - 1));
        table = std::move(made);
    }
    return *table;
}

} // namespace

TVYRBSplines::TVYRBSplines(TPlaneMap* map, std::span<const QPoint> points) : TPointListMapCom(map, points)
{
    MapID = Kind;
}

void TVYRBSplines::Recalculate()
{
    TBSpline spline;
    // The points go through unrotated: Draw turns the canvas itself, so Samples stay unrotated
    // screen pixels.
    for (const QPoint& w : UsedPoints()) {
        const QPoint s = WorldToScreen(w, false);
        spline.AddPoint({static_cast<float>(s.x()), static_cast<float>(s.y()), 0});
    }
    spline.Interpolate();
    const auto store = [this](int j, const TSplinePoint& v) {
        Samples[static_cast<std::size_t>(j)] = QPoint(ScreenCoordinate(v.X), ScreenCoordinate(v.Y));
    };
    // Below two points there is no shared table, so each sample is evaluated directly. Otherwise
    // the weights depend only on the count, and EvaluatePlane combines them with this spline's
    // points.
    if (spline.Count() < 2) {
        for (int j = 0; j < SampleCount; ++j)
            store(j, spline.Evaluate(static_cast<float>(j) / (SampleCount - 1)));
    } else {
        const SampleWeightTable& weights = SampleWeights(spline.Count());
        for (int j = 0; j < SampleCount; ++j) {
            const QPointF v = spline.EvaluatePlane(weights[static_cast<std::size_t>(j)]);
            Samples[static_cast<std::size_t>(j)] = QPoint(ScreenCoordinate(v.x()), ScreenCoordinate(v.y()));
        }
    }
    // The frame is taken from the samples, so it follows the curve as drawn rather than the
    // clicked points.
    const auto [minX, maxX] = std::minmax_element(Samples.begin(), Samples.end(),
                                                  [](QPoint a, QPoint b) { return a.x() < b.x(); });
    const auto [minY, maxY] = std::minmax_element(Samples.begin(), Samples.end(),
                                                  [](QPoint a, QPoint b) { return a.y() < b.y(); });
    sampleBounds_ = {minX->x(), minY->y(), maxX->x(), maxY->y()};
    // A new id tells NamedPolyline that the samples have changed.
    samplesId_ = platform::NewPointsId();
}

TRect TVYRBSplines::GetBounds() const
{
    // Without points, an empty rectangle is returned instead of a frame left over from earlier
    // samples.
    if (PointCount() == 0)
        return {};
    return sampleBounds_;
}

std::vector<QPoint> TVYRBSplines::SampleWorldPoints() const
{
    std::vector<QPoint> world;
    world.reserve(Samples.size());
    // Each sample goes back through ScreenToWorld, so the hit test sees snapped world points,
    // which HitPolyline turns into rotated screen points again.
    for (const QPoint& s : Samples)
        world.push_back(ScreenToWorld(s, false));
    return world;
}

bool TVYRBSplines::HitTest(QPoint p) const
{
    if (PointCount() == 0)
        return false;
    QPoint hit;
    int segment = 0;
    return HitPolyline(p, SampleWorldPoints(), hit, segment);
}

void TVYRBSplines::Draw(platform::Canvas& canvas, std::uint8_t mode)
{
    if (PointCount() == 0)
        return;
    // The base turns the canvas about the centre first, so the unrotated Samples appear rotated.
    TVyrMapCom::Draw(canvas, mode);
    SetDrawPen(canvas, mode);
    canvas.NamedPolyline(Samples, samplesId_);
}

void TVYRBSplines::EditProperty()
{
    TShapePropertyEditor* editor = PropertyEditor();
    if (editor && editor->EditPen(OwnPen, QString()))
        PropertiesEdited();
}

void TVYRBSplines::MovePoint(int index, QPoint p)
{
    if (index < 0 || index >= PointCount())
        return;
    // p is a rotated screen point: the turn is taken off before the point is stored. Recalculate
    // runs before Changed, so listeners see the new curve.
    Points[static_cast<std::size_t>(index)] = ScreenToWorld(p, true);
    Recalculate();
    Changed();
}

void TVYRBSplines::DoMethod(int method, int kind, QPoint p)
{
    switch (method) {
    case pointmethod::Add:
        // Only a map click adds a point, and only while there is room for one.
        if (kind != methodkind::MapClick || !HasRoomForPoint())
            return;
        // The old curve may lie outside the new one's frame.
        Invalidate();
        AddCreatingPoint(p);
        break;
    case pointmethod::Insert: {
        // Below two points the clicked points have no parameters.
        if (kind != methodkind::MapClick || PointCount() < 2)
            return;
        QPoint hit;
        int piece = 0;
        if (!HitPolyline(p, SampleWorldPoints(), hit, piece) || !HasRoomForPoint())
            return;
        // The first clicked point at or past the end of the hit piece.
        const long double end = static_cast<long double>(piece) / (SampleCount - 1);
        int index = PointCount();
        for (int j = 0; j < PointCount(); ++j) {
            if (end <= static_cast<long double>(j) / (PointCount() - 1)) {
                index = j;
                break;
            }
        }
        // The old curve's area is invalidated before the insert changes it.
        Invalidate();
        InsertPoint(index, hit);
        break;
    }
    case pointmethod::Delete:
        // Two clicked points stay: below that there is no curve.
        if (kind != methodkind::HandleClick || p.x() < 0 || p.x() >= PointCount() || PointCount() <= 2)
            return;
        Invalidate();
        DeletePoint(p.x());
        break;
    default:
        break;
    }
    // Every method that gets this far, including unknown ones, recalculates. The base then resyncs
    // the handles, repaints and marks the plan modified. The early returns above skip all of this.
    Recalculate();
    TVyrMapCom::DoMethod(method, kind, p);
}

// Red not-XOR means a second identical draw restores the pixels, which is how AddCreatingPoint
// erases the old band. The whole sample curve is drawn, whatever pointCount is.
void TVYRBSplines::DrawCreating(platform::Canvas& canvas, int /*pointCount*/)
{
    if (PointCount() < 2)
        return;
    canvas.Pen = OwnPen.Value();
    canvas.Pen.Color = platform::clRed;
    canvas.Pen.Mode = platform::TPenMode::pmNotXor;
    canvas.Brush.Style = platform::TBrushStyle::bsClear;
    canvas.Polyline(Samples);
}

void TVYRBSplines::SetCreatingPoint(int index, QPoint p)
{
    if (index < 0 || index >= PointCount())
        return;
    // During creation the point is stored unrotated, unlike MovePoint.
    Points[static_cast<std::size_t>(index)] = ScreenToWorld(p, false);
    Recalculate();
    ShowSegmentReadout(index);
}

void TVYRBSplines::AddCreatingPoint(QPoint p)
{
    if (PointCount() >= MaxPointCount)
        return;
    // The old curve's rubber band goes first. On a turned spline (ADD on a
    // finished one) it stands turned, as the curve was drawn.
    if (PlaneMap() && PlaneMap()->Canvas()) {
        platform::Canvas& canvas = *PlaneMap()->Canvas();
        const QTransform before = canvas.WorldTransform();
        if (RotateAngle != 0)
            ApplyRotation(canvas);
        DrawCreating(canvas, PointCount() - 1);
        canvas.SetWorldTransform(before);
    }
    TPointListMapCom::AddCreatingPoint(p);
    // The samples are rebuilt after the point is added, so the next band matches the new curve.
    Recalculate();
}

void TVYRBSplines::MoveWorld(QPoint delta)
{
    TPointListMapCom::MoveWorld(delta);
    Recalculate();
}

bool TVYRBSplines::IsValid()
{
    const bool valid = TPointListMapCom::IsValid();
    // The base check may change the point list, so the curve is recomputed even when the shape is
    // invalid.
    Recalculate();
    return valid;
}

// Samples are never stored: LoadFromStream reads base, pen and points in this order and rebuilds
// the curve.
void TVYRBSplines::SaveToStream(QDataStream& stream) const
{
    TVyrMapCom::SaveToStream(stream);
    WritePen(stream, OwnPen);
    WritePointList(stream);
}

void TVYRBSplines::LoadFromStream(QDataStream& stream)
{
    TVyrMapCom::LoadFromStream(stream);
    ReadPen(stream, OwnPen);
    ReadPointList(stream);
    // On a failed stream the samples are left as they were.
    if (stream.status() == QDataStream::Ok)
        Recalculate();
}

} // namespace siteplan
