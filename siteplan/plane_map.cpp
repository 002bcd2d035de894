/*
 * The site plan control: it holds the paper size in millimetres, margins, orientation, map scale
 * and zoom, and derives its pixel size and the world-to-pixel factor from them. Each setter
 * returns early on an unchanged value, marks the plan modified for document settings, and
 * recomputes the size, which repaints the control. Paint draws the paper marks and the grid, then
 * the shapes that can show, back to front, leaving out those hidden under opaque shapes on top of
 * them, and last the selected shapes' handles. Repaints, cursor changes and message boxes all go
 * through WindowServices.
 */
#include "plane_map.h"

#include "covered_cells.h"
#include "grab_handles.h"
#include "paint_frames.h"
#include "shape_walk.h"
#include "vyr_map_com.h"

#include "platform/numbers.h"

#include <QPolygon>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace siteplan {

namespace {

// The zoom limit in percent.
constexpr int MaxZoom = 1000000;

} // namespace

// A non-positive pixel density falls back to 96. FPixelsPer01mm is pixels per 0.1 mm: 96 / 254 is
// about 0.378.
TPlaneMap::TPlaneMap(platform::WindowServices& services, int pixelsPerInch)
    : FServices(services),
      FPixelsPerInch(pixelsPerInch > 0 ? pixelsPerInch : 96),
      FPixelsPer01mm(static_cast<float>(FPixelsPerInch / 254.0)),
      FSelection([this](TSelectMapComs& list, TVyrMapCom* shape, TListNotification action) {
          // Every change to the selection list is reported to SelectionNotify.
          SelectionNotify(list, shape, action);
      }),
      FCurPen(&DefaultPen),
      FCurBrush(&DefaultBrush),
      FCurTextShow(&DefaultTextShow)
{
    DefaultBrush.SetColor(platform::clWhite);
    DefaultBrush.SetStyle(platform::TBrushStyle::bsClear);
    SetCursor(platform::cursor::kHandPoint);
    // Each Update call goes through SetSize, which repaints the control when its size changes.
    UpdateHeight();
    UpdateWidth();
}

TPlaneMap::~TPlaneMap()
{
    // Set before the shapes are released.
    FDestroying = true;
    FCaptureHandle = nullptr;
    FDrawingMapCom = nullptr;
    FMapComs.clear();
}

// --- Paper, scale and zoom ---

bool TPlaneMap::GetPaperSize(int index, int& width, int& height)
{
    // Millimetres, width then height, for indexes 0 to 4.
    static constexpr int Sizes[5][2] = {{841, 1189}, {594, 841}, {420, 594}, {297, 420}, {210, 297}};
    // An index out of range leaves width and height untouched.
    if (index < 0 || index > 4)
        return false;
    width = Sizes[index][0];
    height = Sizes[index][1];
    return true;
}

void TPlaneMap::SetPlanmapSize(int value)
{
    if (value == FPlanmapSize)
        return;
    FPlanmapSize = value;
    SetModified();
    // The result is not checked: an unknown size index keeps the current width and height.
    GetPaperSize(value, FMapWidth, FMapHeight);
    UpdateWidth();
    UpdateHeight();
}

void TPlaneMap::SetMapHeight(int value)
{
    if (value == FMapHeight)
        return;
    FMapHeight = value;
    SetModified();
    UpdateHeight();
    UpdateWidth();
}

void TPlaneMap::SetMapWidth(int value)
{
    if (value == FMapWidth)
        return;
    FMapWidth = value;
    SetModified();
    UpdateWidth();
    UpdateHeight();
}

void TPlaneMap::SetOrientation(TPrinterOrientation value)
{
    if (value == FOrientation)
        return;
    FOrientation = value;
    SetModified();
    UpdateHeight();
    UpdateWidth();
}

void TPlaneMap::SetShowPaper(bool value)
{
    if (value == FShowPaper)
        return;
    FShowPaper = value;
    SetModified();
    UpdateHeight();
    UpdateWidth();
}

void TPlaneMap::SetLeftMargin(int value)
{
    if (value == FLeftMargin)
        return;
    FLeftMargin = value;
    SetModified();
    UpdateWidth();
}

void TPlaneMap::SetRightMargin(int value)
{
    if (value == FRightMargin)
        return;
    FRightMargin = value;
    SetModified();
    UpdateWidth();
}

void TPlaneMap::SetTopMargin(int value)
{
    if (value == FTopMargin)
        return;
    FTopMargin = value;
    SetModified();
    UpdateHeight();
}

void TPlaneMap::SetBottomMargin(int value)
{
    if (value == FBottomMargin)
        return;
    FBottomMargin = value;
    SetModified();
    UpdateHeight();
}

void TPlaneMap::SetMapScale(int value)
{
    // Scales below 1 are taken as 1.
    value = std::max(value, 1);
    if (value == FMapScale)
        return;
    FMapScale = value;
    SetModified();
    // Shapes are told of the new scale before RefreshAll places handles and repaints.
    ScaleChangedAll();
    RefreshAll();
}

void TPlaneMap::SetShowGrid(bool value)
{
    if (value == FShowGrid)
        return;
    FShowGrid = value;
    SetModified();
    InvalidateRect({0, 0, FWidth, FHeight});
}

void TPlaneMap::SetGridColor(platform::TColor value)
{
    if (value == FGridColor)
        return;
    FGridColor = value;
    // Unlike SetShowGrid, this does not mark the plan modified.
    InvalidateRect({0, 0, FWidth, FHeight});
}

void TPlaneMap::SetZoom(int percent)
{
    // The zoom is held within 1 to MaxZoom percent.
    percent = std::clamp(percent, 1, MaxZoom);
    if (percent == FZoom)
        return;
    FZoom = percent;
    UpdateHeight();
    UpdateWidth();
    ScaleChangedAll();
    RefreshAll();
}

void TPlaneMap::ScaleChangedAll()
{
    for (auto& shape : FMapComs)
        shape->ScaleChanged();
}

// --- Sizing and coordinates ---

int TPlaneMap::MmToPixels(double mm, int zoom) const
{
    // Pixels = ppi * mm / 25.4 * zoom / 100: 210 mm at 96 ppi and 100% is 793.7, which rounds to
    // 794.
    return platform::RoundInt(FPixelsPerInch * mm / 25.4 * zoom / 100);
}

void TPlaneMap::UpdateHeight()
{
    const bool landscape = FOrientation == TPrinterOrientation::poLandscape;
    // In landscape the sheet's width gives the control's height.
    double mm = landscape ? FMapWidth : FMapHeight;
    // With the paper hidden, the control covers only the area inside the margins.
    if (!FShowPaper)
        mm -= static_cast<double>(FTopMargin) + FBottomMargin;
    // Margins wider than the sheet give 0, not a negative size.
    SetSize(FWidth, std::max(0, MmToPixels(mm, FZoom)));
}

void TPlaneMap::UpdateWidth()
{
    const bool landscape = FOrientation == TPrinterOrientation::poLandscape;
    double mm = landscape ? FMapHeight : FMapWidth;
    if (!FShowPaper)
        mm -= static_cast<double>(FLeftMargin) + FRightMargin;
    SetSize(std::max(0, MmToPixels(mm, FZoom)), FHeight);
}

void TPlaneMap::SetSize(int width, int height)
{
    // An unchanged size costs no repaint.
    if (width == FWidth && height == FHeight)
        return;
    FWidth = width;
    FHeight = height;
    InvalidateRect({0, 0, FWidth, FHeight});
}

void TPlaneMap::UpdateScaleFactor() const
{
    // A scale or zoom read from a file may be 0 or negative: treat it as 1.
    const int scale = std::max(FMapScale, 1);
    const int zoom = std::max(FZoom, 1);
    // Pixels per world unit: 0.378 pixels per 0.1 mm at scale 100 and zoom 100% give about
    // 0.00378.
    FFactor = static_cast<float>(static_cast<double>(FPixelsPer01mm) / scale * zoom / 100);
    // Records the scale and zoom the factor was worked out from.
    FFactorScale = scale;
    FFactorZoom = zoom;
}

QPoint TPlaneMap::ScreenToWorld(QPoint screen) const
{
    const double k = ScaleFactor();
    // The inverse of the world-to-screen mapping: the origin is removed, then the result is
    // divided by the factor.
    return {platform::RoundInt((static_cast<double>(screen.x()) - Origin.x()) / k),
            platform::RoundInt((static_cast<double>(screen.y()) - Origin.y()) / k)};
}

QPoint TPlaneMap::SnappedWorld(QPoint screen) const
{
    const double k = ScaleFactor();
    // The pixel is divided by the factor and rounded to 100 world units, with no origin taken off:
    // with k = 0.5, 123 becomes 246, then 200.
    const auto snap = [k](int v) { return platform::SaturateInt(platform::Round(platform::Round(v / k) / 100.0) * 100); };
    return {snap(screen.x()), snap(screen.y())};
}

// --- Grid ---

void TPlaneMap::UpdateGridUnit()
{
    const double k = ScaleFactor();
    const float pixelsPerMm = static_cast<float>(FPixelsPerInch / 25.4);
    // The world length of one screen centimetre; at least 1, so that the
    // step never becomes 0 however far the plan is zoomed in.
    std::int64_t d = std::max<std::int64_t>(1, platform::Round(pixelsPerMm * 10 / k));
    std::int64_t p = 1;
    // d is split into a leading digit and a power of ten: 378 gives d = 3 and p = 100, so e = 300.
    while (d > 9) {
        d /= 10;
        p *= 10;
    }
    const std::int64_t e = d * p;
    // Rounds up to a multiple of 5, which changes only single-digit steps: 7 becomes 10.
    const std::int64_t f = e % 5 == 0 ? e : (e / 5) * 5 + 5;
    // The grid step in pixels.
    FUnitPixel = static_cast<float>(f * k);
    // FUnitValue is e in the label's unit: 10000 world units per metre, 100 per centimetre and 10
    // per millimetre.
    if (p >= 10000) {
        FShowUnit = QStringLiteral("米");
        FUnitValue = platform::SaturateInt(e / 10000);
    } else if (p >= 100) {
        FShowUnit = QStringLiteral("厘米");
        FUnitValue = platform::SaturateInt(e / 100);
    } else if (p >= 10) {
        FShowUnit = QStringLiteral("mm");
        FUnitValue = platform::SaturateInt(e / 10);
    } else {
        FShowUnit = QStringLiteral("0.1mm");
        FUnitValue = platform::SaturateInt(f);
    }
}

// --- Painting ---

void TPlaneMap::PaintPaperMarks(platform::Canvas& canvas) const
{
    const bool landscape = FOrientation == TPrinterOrientation::poLandscape;
    const double sheetWidth = landscape ? FMapHeight : FMapWidth;
    const double sheetHeight = landscape ? FMapWidth : FMapHeight;
    // The corners of the printable area, in control pixels at the current zoom.
    const int x1 = MmToPixels(FLeftMargin, FZoom);
    const int y1 = MmToPixels(FTopMargin, FZoom);
    const int x2 = MmToPixels(sheetWidth - FRightMargin, FZoom);
    const int y2 = MmToPixels(sheetHeight - FBottomMargin, FZoom);
    // Each arm is 20 pixels at 100% zoom.
    const int g = platform::RoundInt(20.0 * FZoom / 100);
    canvas.Pen = platform::TPen{platform::clBtnFace, platform::TPenStyle::psSolid, 1, platform::TPenMode::pmCopy};
    // Each mark is an L that comes in from outside the area, meets its corner and leaves again
    // outward.
    const QPoint marks[4][3] = {
        {{x1 - g, y1}, {x1, y1}, {x1, y1 - g}},
        {{x2 + g, y1}, {x2, y1}, {x2, y1 - g}},
        {{x1 - g, y2}, {x1, y2}, {x1, y2 + g}},
        {{x2 + g, y2}, {x2, y2}, {x2, y2 + g}},
    };
    for (const auto& mark : marks)
        canvas.Polyline(mark);
    canvas.Pen.Style = platform::TPenStyle::psDot;
    canvas.Brush.Style = platform::TBrushStyle::bsClear;
    // A dotted outline of the printable area, with no fill.
    canvas.Rectangle(x1, y1, x2, y2);
}

void TPlaneMap::PaintGrid(platform::Canvas& canvas) const
{
    canvas.Pen = platform::TPen{platform::clBtnFace, platform::TPenStyle::psDot, 1, platform::TPenMode::pmCopy};
    // The gaps of the dots show the paper, whatever brush the canvas holds
    // from earlier drawing.
    canvas.Brush.Style = platform::TBrushStyle::bsClear;
    // Only the lines that the canvas can show are drawn: a huge plan zoomed
    // in would otherwise draw millions of lines outside the view.
    const QRect visible = canvas.ClipRect();
    const double step = FUnitPixel;
    const auto first = [step](int from) { return std::max<std::int64_t>(1, platform::Trunc(from / step)); };
    const auto last = [step](int to, int size) {
        return std::min(platform::Trunc(size / step), platform::Trunc(to / step) + 1);
    };
    for (std::int64_t i = first(visible.left()), n = last(visible.right(), FWidth); i <= n; ++i) {
        const int x = platform::RoundInt(i * step);
        canvas.MoveTo(x, 0);
        canvas.LineTo(x, FHeight);
    }
    for (std::int64_t i = first(visible.top()), n = last(visible.bottom(), FHeight); i <= n; ++i) {
        const int y = platform::RoundInt(i * step);
        canvas.MoveTo(0, y);
        canvas.LineTo(FWidth, y);
    }
}

void TPlaneMap::Paint(platform::Canvas& canvas)
{
    // Cleared, as a transform may remain from earlier drawing.
    canvas.SetWorldTransform(QTransform());
    if (FShowPaper)
        PaintPaperMarks(canvas);
    // Worked out again at every paint, so changes of scale or zoom show at once.
    UpdateGridUnit();
    PaintGrid(canvas);
    // A shape draws nothing outside its repaint frame: the shapes whose
    // frame misses the area the canvas can show are left out.
    const QRect visible = canvas.ClipRect();
    // Where only the pixels count, a shape in the normal mode whose frame
    // lies wholly under the opaque areas of shapes drawn after it in the
    // normal mode would be painted over: it is left out too. Found back to
    // front, before anything is drawn. A shape that is left out for its
    // frame has no opaque area within the canvas either: its pixels lie in
    // its frame.
    const bool onlyPixels = canvas.KeepsOnlyPixels();
    TCoveredCells covered(onlyPixels ? visible : QRect());
    FPaintList.clear();
    const std::size_t count = FMapComs.size();
    // k = 0 is the last shape in the list, the one drawn on top.
    const auto backwards = [&](std::size_t k) -> const TVyrMapCom& { return *FMapComs[count - 1 - k]; };
    WalkShapes(count, TWalkReads::Shape, backwards, [&](std::size_t k) {
        TVyrMapCom& shape = *FMapComs[count - 1 - k];
        // The shape being drawn interactively is left out.
        if (&shape == FDrawingMapCom)
            return;
        const TPaintFrames frames = PaintFramesOf(shape);
        if (!frames.Paint.intersects(visible))
            return;
        const bool selected = IsSelected(&shape);
        // Selected shapes are always drawn and hide nothing.
        if (onlyPixels && !selected) {
            // Tested before its own opaque areas are added, so a shape is never hidden by itself.
            if (covered.Covers(frames.Cover))
                return;
            for (const QRect& opaque : shape.OpaqueAreas())
                covered.Cover(opaque);
        }
        // Collected front to back.
        FPaintList.push_back({&shape, selected});
    });
    // Drawn in reverse order, back to front, so later shapes paint over earlier ones.
    for (auto it = FPaintList.rbegin(); it != FPaintList.rend(); ++it)
        it->Shape->Draw(canvas, it->Selected ? drawmode::SelectedRotating : drawmode::Normal);
    // Shapes may leave their turn on the canvas, and the handles are drawn unturned.
    canvas.SetWorldTransform(QTransform());
    const std::vector<TVyrMapCom*>& list = FSelection.List();
    // Handles are painted after every shape, so they stay on top.
    WalkShapes(list.size(), TWalkReads::Handles, [&](std::size_t k) -> const TVyrMapCom& { return *list[k]; },
               [&](std::size_t k) {
                   if (const TGrabHandles* handles = list[k]->GrabHandles())
                       handles->Paint(canvas, visible);
               });
    canvas.SetWorldTransform(QTransform());
}

QSize TPlaneMap::PrintableSize() const
{
    // At 100% zoom, whatever the current zoom is.
    int h = MmToPixels(FMapHeight, 100);
    int w = MmToPixels(FMapWidth, 100);
    if (FOrientation == TPrinterOrientation::poLandscape)
        std::swap(h, w);
    // Worked in 64 bits, then held at 0 or more and within int.
    const std::int64_t width = static_cast<std::int64_t>(w) - MmToPixels(FLeftMargin, 100) - MmToPixels(FRightMargin, 100);
    const std::int64_t height = static_cast<std::int64_t>(h) - MmToPixels(FTopMargin, 100) - MmToPixels(FBottomMargin, 100);
    return {platform::SaturateInt(std::max<std::int64_t>(width, 0)), platform::SaturateInt(std::max<std::int64_t>(height, 0))};
}

// --- Invalidation ---

void TPlaneMap::RefreshAll()
{
    // The whole sheet is repainted: the handles move without repainting
    // their old and new places one by one.
    WalkShapes(FMapComs.size(), TWalkReads::Placing, [this](std::size_t k) -> TVyrMapCom& { return *FMapComs[k]; },
               [this](std::size_t k) {
                   // Reposition(false) repaints nothing itself; the repaint of the whole control
                   // that follows covers the old and new places.
                   if (TGrabHandles* handles = FMapComs[k]->GrabHandles())
                       handles->Reposition(false);
               });
    InvalidateRect({0, 0, FWidth, FHeight});
}

TRect TPlaneMap::MapComFrame(const TVyrMapCom& shape) const
{
    return FrameAround(shape.GetBounds(), shape.GetPaintMargin());
}

QPolygon TPlaneMap::TurnedFrame(const TVyrMapCom& shape) const
{
    return TurnedCorners(shape, MapComFrame(shape), shape.GetCenter());
}

QRegion TPlaneMap::GetMapComRegion(const TVyrMapCom& shape) const
{
    // An unturned shape's region is its frame.
    if (shape.RotateAngle == 0)
        return QRegion(MapComFrame(shape).ToQRect());
    return QRegion(TurnedFrame(shape));
}

QRect TPlaneMap::PaintFrame(const TVyrMapCom& shape) const
{
    // A turned shape counts with the bounds of its turned frame: building
    // the region of a polygon far off the sheet costs much and is not needed.
    return PaintFramesOf(shape).Paint;
}

void TPlaneMap::InvalidateMapCom(const TVyrMapCom& shape)
{
    FServices.InvalidateRect(PaintFrame(shape));
}

void TPlaneMap::InvalidateRect(const TRect& rect)
{
    // Empty or inverted rectangles are ignored.
    if (rect.Right > rect.Left && rect.Bottom > rect.Top)
        FServices.InvalidateRect(rect.ToQRect());
}

void TPlaneMap::MapComChanged(TVyrMapCom* /*shape*/)
{
    SetModified();
}

int TPlaneMap::IndexOfMapCom(const TVyrMapCom* shape) const
{
    // A linear search; -1 when the shape is not held.
    for (std::size_t i = 0; i < FMapComs.size(); ++i)
        if (FMapComs[i].get() == shape)
            return static_cast<int>(i);
    return -1;
}

// --- Events ---

void TPlaneMap::DoSelectChanged()
{
    if (onSelectChanged)
        onSelectChanged(this, FSelection);
}

void TPlaneMap::DoCurPenChanged(TMapPen* pen)
{
    if (onCurPenChanged)
        onCurPenChanged(this, pen);
}

void TPlaneMap::DoCurBrushChanged(TMapBrush* brush)
{
    if (onCurBrushChanged)
        onCurBrushChanged(this, brush);
}

void TPlaneMap::DoCurTextShowChanged(TTextShowSet* textShow)
{
    if (onCurTextShowChanged)
        onCurTextShowChanged(this, textShow);
}

void TPlaneMap::DoAddMapAfter()
{
    if (OnAddMapAfter)
        OnAddMapAfter(this);
}

// --- Window services ---

bool TPlaneMap::ConfirmWarning(const QString& text) const
{
    using platform::MessageButton;
    // Any answer other than No counts as going ahead.
    return FServices.MessageBox(text, platform::MessageIcon::Warning, MessageButton::Yes | MessageButton::No, {}) !=
           MessageButton::No;
}

void TPlaneMap::SetCursor(int cursor)
{
    FCursor = cursor;
    FServices.SetCursor(cursor);
}

void TPlaneMap::ClipCursorToPaper()
{
    // With the paper hidden, the cursor may reach the whole control; with it shown, only the
    // printable area.
    TRect clip{0, 0, FWidth, FHeight};
    if (FShowPaper) {
        const bool landscape = FOrientation == TPrinterOrientation::poLandscape;
        const double sheetWidth = landscape ? FMapHeight : FMapWidth;
        const double sheetHeight = landscape ? FMapWidth : FMapHeight;
        clip = TRect{MmToPixels(FLeftMargin, FZoom), MmToPixels(FTopMargin, FZoom),
                     MmToPixels(sheetWidth - FRightMargin, FZoom), MmToPixels(sheetHeight - FBottomMargin, FZoom)};
    }
    FServices.ClipCursor(clip.ToQRect());
}

void TPlaneMap::ReleaseCursorClip()
{
    // An empty rectangle is passed to lift the clip.
    FServices.ClipCursor(QRect());
}

} // namespace siteplan
