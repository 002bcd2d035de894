/*
 * Keeps the square handles of one selected shape and turns mouse input on them into moves, turns
 * and reshapes. TGrabHandles holds one TGrabHandle per index, from -2 (move) and -1 (rotate) up to
 * the shape's last point, and keeps the union of their squares in FArea, so that hit-testing,
 * painting and repainting can skip a shape's handles at once. A press on a handle starts a drag
 * that hides the whole container and clips the cursor. Each move changes the shape, and the
 * release shows the container again with the point handles enabled. FPlacing records what decided
 * the last placing, so Reposition can skip handles that would not move.
 */
#include "grab_handles.h"

#include "plane_map.h"
#include "vyr_map_com.h"

#include "platform/prefetch.h"

#include <algorithm>

namespace siteplan {

// FHalfSize is 1/32 inch in control pixels, found by integer division: at 96 pixels per inch it is
// 3, a 6-pixel square.
TGrabHandle::TGrabHandle(TPlaneMap& map, TVyrMapCom& shape, TGrabHandles& handles, int index)
    : FPlaneMap(map), FMapCom(shape), FHandles(handles), FHandleIndex(index), FHalfSize(map.PixelsPerInch() / 32)
{
    // The move and rotate handles have fixed cursors, and a point handle asks the shape for its
    // point's cursor.
    if (index == handleindex::Move)
        FCursor = platform::cursor::kSizeAll;
    else if (index == handleindex::Rotate)
        FCursor = platform::cursor::kRevolver;
    else
        UpdateCursor();
    UpdatePosition();
}

QPoint TGrabHandle::GetAnchor() const
{
    // A non-negative index names one of the shape's points.
    if (FHandleIndex >= 0)
        return FMapCom.GetPointPos(FHandleIndex);
    if (FHandleIndex == handleindex::Move)
        return FMapCom.GetCenter();
    // Only the rotate handle is left here.
    return FrameAnchor(FMapCom.GetCenter(), FMapCom.GetBounds());
}

QPoint TGrabHandle::FrameAnchor(QPoint center, const TRect& bounds) const
{
    if (FHandleIndex == handleindex::Move)
        return center;
    // The rotate handle stands right of the bounds by FHalfSize + 25, at the centre's height,
    // turned with the shape: with Right 100, FHalfSize 3, centre (50, 40) and no turn, it is at
    // (128, 40).
    return FMapCom.RotatePointAbout(QPoint(bounds.Right + FHalfSize + 25, center.y()), FMapCom.RotateRadians(), center);
}

void TGrabHandle::UpdateCursor()
{
    FCursor = FMapCom.GetPointCursor(FHandleIndex);
}

// The handles' squares are repainted by their container, which knows
// whether they show.
void TGrabHandle::UpdatePosition()
{
    const QPoint a = GetAnchor();
    // The square spans the anchor plus and minus FHalfSize, with Right and Bottom as edges: anchor
    // (128, 40) gives {125, 37, 131, 43}.
    FBounds = {a.x() - FHalfSize, a.y() - FHalfSize, a.x() + FHalfSize, a.y() + FHalfSize};
}

void TGrabHandle::UpdatePosition(QPoint center, const TRect& bounds)
{
    // Point handles ignore the shared centre and bounds and take their own point.
    const QPoint a = FHandleIndex >= 0 ? FMapCom.GetPointPos(FHandleIndex) : FrameAnchor(center, bounds);
    FBounds = {a.x() - FHalfSize, a.y() - FHalfSize, a.x() + FHalfSize, a.y() + FHalfSize};
}

void TGrabHandle::SetEnabled(bool enabled)
{
    // An unchanged state costs no repaint.
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    // The colour follows FEnabled, so the square is repainted, but only while the container shows.
    if (FHandles.Visible())
        FPlaneMap.InvalidateRect(FBounds);
}

platform::TColor TGrabHandle::Color() const
{
    return FEnabled ? platform::clHighlight : platform::clBtnFace;
}

void TGrabHandle::MouseDown(TMouseButton button, QPoint p)
{
    // Dragging starts only with no edit method armed (-1); with one armed, the click is handled on
    // release.
    if (button == TMouseButton::mbLeft && FPlaneMap.EditMethod() == -1)
        BeginDrag(p);
}

void TGrabHandle::MouseMove(QPoint p)
{
    if (FDragging)
        DragTo(p);
}

void TGrabHandle::MouseUp(QPoint /*p*/)
{
    if (FDragging) {
        // A drag takes the whole release, and no method is applied after it.
        EndDrag();
        return;
    }
    if (FPlaneMap.EditMethod() != -1 && FHandleIndex >= 0) {
        // The method may remove this handle's point and with it this
        // handle: hand over to the plan and touch nothing afterwards.
        const int index = FHandleIndex;
        TPlaneMap& map = FPlaneMap;
        map.ApplyMethodToHandle(index);
    }
}

void TGrabHandle::BeginDrag(QPoint p)
{
    FPlaneMap.SetMouseState(mousestate::Moving);
    FDragging = true;
    // The offset is anchor minus press: a press at (130, 42) on an anchor at (128, 40) gives (-2,
    // -2), so the anchor keeps its distance from the cursor.
    FDragPos = GetAnchor();
    FDragOffset = FDragPos - p;
    // Hiding repaints the old area, and no squares are drawn during the drag.
    FHandles.Hide();
    FPlaneMap.ClipCursorToPaper();
}

void TGrabHandle::DragTo(QPoint mouse)
{
    const QPoint p = mouse + FDragOffset;
    // Invalidating before and after the change repaints both the old and the new place of the
    // shape.
    FMapCom.Invalidate();
    if (FHandleIndex >= 0)
        FMapCom.MovePoint(FHandleIndex, p);
    else if (FHandleIndex == handleindex::Move)
        FPlaneMap.MoveSelection(FDragPos, p);
    else
        FMapCom.RotateAngle = PointAngle(FMapCom.GetCenter(), p, FMapCom.RotateAngle);
    FMapCom.Invalidate();
    // Refreshed after each step, so the next MoveSelection starts where this one left the shape.
    FDragPos = GetAnchor();
}

void TGrabHandle::EndDrag()
{
    FPlaneMap.SetMouseState(mousestate::Idle);
    // The plan is marked modified at every drag's end, even when the mouse did not move.
    FPlaneMap.SetModified();
    FDragging = false;
    FPlaneMap.ReleaseCursorClip();
    if (FHandleIndex >= 0)
        FMapCom.EndMovePoint();
    // Show places every handle from the shape's new bounds and enables all of them.
    FHandles.Show(true);
}

TGrabHandles::TGrabHandles(TPlaneMap& map, TVyrMapCom& shape) : FPlaneMap(map), FMapCom(shape)
{
    // Position i holds index i - 2: position 0 is Move and position 1 is Rotate.
    const int count = shape.GetPointCount() + 2;
    for (int i = 0; i < count; ++i)
        FHandles.emplace_back(map, shape, *this, i - 2);
    // FVisible is still false here, so UpdateArea only computes and repaints nothing.
    UpdateArea();
}

TGrabHandles::~TGrabHandles()
{
    // Repaints the area if it shows, so the squares vanish with the container.
    InvalidateArea();
}

void TGrabHandles::InvalidateArea() const
{
    if (FVisible)
        FPlaneMap.InvalidateRect(FArea);
}

void TGrabHandles::UpdateArea(bool repaint)
{
    // With no handles FArea stays all zero, and HandleAt's test then fails for every point.
    FArea = {};
    for (std::size_t i = 0; i < FHandles.size(); ++i) {
        const TRect b = FHandles[i].Bounds();
        // The first square seeds the area, and each later one widens it to the union.
        FArea = i == 0 ? b
                       : TRect{std::min(FArea.Left, b.Left), std::min(FArea.Top, b.Top), std::max(FArea.Right, b.Right),
                               std::max(FArea.Bottom, b.Bottom)};
    }
    if (repaint)
        InvalidateArea();
}

void TGrabHandles::Hide()
{
    // InvalidateArea does nothing once hidden, so it has to run before FVisible is cleared.
    InvalidateArea();
    FVisible = false;
}

void TGrabHandles::UpdatePositions(const TRect& bounds)
{
    const QPoint center = TVyrMapCom::CenterOf(bounds);
    for (auto& handle : FHandles)
        handle.UpdatePosition(center, bounds);
    const std::optional<std::span<const QPoint>> points = FMapCom.HandleWorldPoints();
    // A shape that gives no world points is never known, and its handles are placed again at every
    // Reposition.
    FPlacing.Known = points.has_value();
    if (!points)
        return;
    FPlacing.Factor = FPlaneMap.ScaleFactor();
    FPlacing.Origin = FPlaneMap.Origin;
    FPlacing.Angle = FMapCom.RotateAngle;
    FPlacing.Bounds = bounds;
    FPlacing.Points.assign(points->begin(), points->end());
}

bool TGrabHandles::PlacedFor(const TRect& bounds) const
{
    if (!FPlacing.Known)
        return false;
    const std::optional<std::span<const QPoint>> points = FMapCom.HandleWorldPoints();
    // The factor is compared exactly: any change in scale or zoom places the handles again.
    return points && FPlacing.Factor == FPlaneMap.ScaleFactor() && FPlacing.Origin == FPlaneMap.Origin &&
           FPlacing.Angle == FMapCom.RotateAngle && FPlacing.Bounds == bounds &&
           std::ranges::equal(*points, FPlacing.Points);
}

void TGrabHandles::Prefetch() const
{
    platform::PrefetchBytes(this, sizeof(TGrabHandles));
}

void TGrabHandles::PrefetchPlacing() const
{
    platform::PrefetchBytes(FPlacing.Points.data(), FPlacing.Points.size() * sizeof(QPoint));
}

void TGrabHandles::Show(bool enablePoints)
{
    // Hide repaints the old area, and UpdateArea repaints the new one after FVisible is set.
    Hide();
    UpdatePositions(FMapCom.GetBounds());
    for (auto& handle : FHandles)
        handle.SetEnabled(enablePoints);
    FVisible = true;
    UpdateArea();
}

void TGrabHandles::Reposition(bool repaint)
{
    // Hidden handles are placed on the next Show.
    if (!FVisible)
        return;
    const TRect bounds = FMapCom.GetBounds();
    if (PlacedFor(bounds))
        return;
    // With repaint, both the old area (here) and the new one (UpdateArea) are repainted.
    if (repaint)
        InvalidateArea();
    UpdatePositions(bounds);
    UpdateArea(repaint);
}

void TGrabHandles::Resync()
{
    // The squares of removed handles are repainted with the old area.
    InvalidateArea();
    const std::size_t count = static_cast<std::size_t>(FMapCom.GetPointCount() + 2);
    // Handles are removed and added only at the end, so each remaining handle keeps index =
    // position - 2.
    while (FHandles.size() > count)
        FHandles.pop_back();
    while (FHandles.size() < count) {
        // A new handle copies the move handle's state, or is enabled when there is none.
        const bool enabled = FHandles.empty() || FHandles.front().Enabled();
        TGrabHandle& handle = FHandles.emplace_back(FPlaneMap, FMapCom, *this, static_cast<int>(FHandles.size()) - 2);
        // While hidden, the new handle keeps its default enabled state until Show sets every
        // handle.
        if (FVisible)
            handle.SetEnabled(enabled);
    }
    UpdatePositions(FMapCom.GetBounds());
    UpdateArea();
}

void TGrabHandles::SetVisible(bool show)
{
    if (show)
        Show(true);
    else
        Hide();
}

TGrabHandle* TGrabHandles::HandleAt(QPoint p) const
{
    const auto within = [p](const TRect& b) {
        // A half-open test, since Right and Bottom are edges.
        return p.x() >= b.Left && p.x() < b.Right && p.y() >= b.Top && p.y() < b.Bottom;
    };
    if (!FVisible || !within(FArea))
        return nullptr;
    // Searched from the back: Paint fills later handles over earlier ones, so the one on top wins.
    for (auto it = FHandles.rbegin(); it != FHandles.rend(); ++it) {
        TGrabHandle& h = *it;
        if (h.Enabled() && within(h.Bounds()))
            return &h;
    }
    return nullptr;
}

void TGrabHandles::Paint(platform::Canvas& canvas, const QRect& visible) const
{
    if (!FVisible || !FArea.ToQRect().intersects(visible))
        return;
    // The squares are drawn in control pixels, free of any turn left by the shapes.
    canvas.SetWorldTransform(QTransform());
    // The squares are filled in order, those of one colour in a row in one
    // call.
    thread_local std::vector<QRect> squares;
    squares.clear();
    // The first handle finds no run to flush, whatever colour it has.
    platform::TColor color = 0;
    const auto fill = [&] {
        if (squares.empty())
            return;
        canvas.Brush = platform::TBrush{color, platform::TBrushStyle::bsSolid};
        canvas.FillRects(squares);
        squares.clear();
    };
    for (const auto& handle : FHandles) {
        const QRect square = handle.Bounds().ToQRect();
        if (!square.intersects(visible))
            continue;
        // A change of colour flushes the run: colours A, A, B, B give two FillRects calls.
        if (handle.Color() != color)
            fill();
        color = handle.Color();
        squares.push_back(square);
    }
    // Flushes the last run.
    fill();
}

} // namespace siteplan
