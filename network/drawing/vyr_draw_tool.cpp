/*
 * Provides helpers for point lists, for axis-aligned segments (overlap, crossing, nearness) and
 * for drawing on a platform::Canvas: solid, dotted and wave lines, jump arcs, arrowheads and text
 * placed in a box. Coordinates that can leave the int range are summed in 64 bits and brought back
 * through ScreenCoordinate. Each drawing routine saves the pen or brush settings it changes,
 * draws, then restores some of them. Callers need not set the pen style, width or mode first.
 */
#include "network/drawing/vyr_draw_tool.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace network {

using platform::Canvas;

void AppendPoint(TPointList& list, QPoint p) { list.push_back(p); }

// The sum is taken in 64 bits, so an offset that would pass the int range goes through
// ScreenCoordinate instead of wrapping.
void TranslatePoints(TPointList& list, int dx, int dy)
{
    for (QPoint& p : list)
        p = QPoint(ScreenCoordinate(std::int64_t{p.x()} + dx), ScreenCoordinate(std::int64_t{p.y()} + dy));
}

// For an axis-aligned segment this puts the smaller coordinate first. Equal points are left as
// they are.
void OrderPoints(QPoint& a, QPoint& b)
{
    if (!(b.x() >= a.x() && b.y() >= a.y()))
        std::swap(a, b);
}

namespace {

// A zero-length segment is not vertical, so SegmentOverlap handles it as horizontal.
bool IsVertical(QPoint a, QPoint b) { return a.x() == b.x() && a.y() != b.y(); }

// Collinear segments along one axis: coordinates a1 <= a2 and b1 <= b2,
// turned back into points by at().
template <typename At>
bool CollinearOverlap(int a1, int a2, int b1, int b2, At at, TPointList& out)
{
    if (a2 < b1 || b2 < a1)
        return false;
    if (a2 == b1) {
        out.push_back(at(a2));
        return true;
    }
    if (b2 == a1) {
        out.push_back(at(a1));
        return true;
    }
    // a lies wholly inside b, so it overlaps with nothing left over and out stays empty.
    if (b1 <= a1 && a2 <= b2)
        return true;
    if (b1 <= a1) {
        out.insert(out.end(), {at(b2), at(a2)});
        return true;
    }
    if (a2 <= b2) {
        out.insert(out.end(), {at(a1), at(b1)});
        return true;
    }
    out.insert(out.end(), {at(a1), at(b1), at(b2), at(a2)});
    return true;
}

} // namespace

// out is cleared first. Parallel segments on one line go to CollinearOverlap. Parallel segments on
// different lines give false. Perpendicular segments give their crossing point, with both ends
// counted as inside.
bool SegmentOverlap(QPoint a1, QPoint a2, QPoint b1, QPoint b2, TPointList& out)
{
    out.clear();
    OrderPoints(a1, a2);
    OrderPoints(b1, b2);
    const bool aVertical = IsVertical(a1, a2);
    const bool bVertical = IsVertical(b1, b2);
    if (aVertical == bVertical) {
        if (aVertical) {
            if (a1.x() != b1.x())
                return false;
            const int x = a1.x();
            return CollinearOverlap(a1.y(), a2.y(), b1.y(), b2.y(), [x](int y) { return QPoint(x, y); }, out);
        }
        if (a1.y() != b1.y())
            return false;
        const int y = a1.y();
        return CollinearOverlap(a1.x(), a2.x(), b1.x(), b2.x(), [y](int x) { return QPoint(x, y); }, out);
    }
    // a is horizontal and b is vertical, so they can only meet at (b.x, a.y).
    if (!aVertical) {
        if (a1.x() <= b1.x() && b1.x() <= a2.x() && b1.y() <= a1.y() && a1.y() <= b2.y()) {
            out.push_back(QPoint(b1.x(), a1.y()));
            return true;
        }
        return false;
    }
    if (b1.x() <= a1.x() && a1.x() <= b2.x() && a1.y() <= b1.y() && b1.y() <= a2.y()) {
        out.push_back(QPoint(a1.x(), b1.y()));
        return true;
    }
    return false;
}

// tol is exclusive, so 0 never matches. A segment with equal x (a single point included) is tested
// as vertical, and any other as horizontal at a.y. Example: a = (0,0), b = (0,10), p = (2,5), tol
// 3 gives true.
bool PointNearSegment(QPoint p, QPoint a, QPoint b, int tol)
{
    OrderPoints(a, b);
    if (a.x() == b.x())
        return a.y() <= p.y() && p.y() <= b.y() && std::llabs(std::int64_t{p.x()} - a.x()) < tol;
    return a.x() <= p.x() && p.x() <= b.x() && std::llabs(std::int64_t{p.y()} - a.y()) < tol;
}

void DrawSolidLine(Canvas& canvas, QPoint p, QPoint q)
{
    const platform::TPenStyle style = canvas.Pen.Style;
    canvas.Pen.Style = platform::TPenStyle::psSolid;
    // Endpoints are put in one order for drawing. For example, a horizontal line given right to
    // left is swapped.
    if (p.x() >= q.x() && p.y() >= q.y())
        std::swap(p, q);
    const std::array<QPoint, 2> line{p, q};
    canvas.Polyline(line);
    canvas.Pen.Style = style;
}

void DrawDottedLine(Canvas& canvas, QPoint p, QPoint q)
{
    // With a pen wider than 1, a solid line in the brush colour is laid under the dots first, so
    // the dotted line of width 1 stands on a clean background.
    const platform::TPen saved = canvas.Pen;
    if (saved.Width != 1) {
        canvas.Pen.Color = canvas.Brush.Color;
        DrawSolidLine(canvas, p, q);
    }
    canvas.Pen.Mode = platform::TPenMode::pmCopy;
    canvas.Pen.Color = saved.Color;
    canvas.Pen.Style = platform::TPenStyle::psDot;
    canvas.Pen.Width = 1;
    const std::array<QPoint, 2> line{p, q};
    canvas.Polyline(line);
    canvas.Pen.Width = saved.Width;
    canvas.Pen.Mode = saved.Mode;
    canvas.Pen.Style = saved.Style;
}

void DrawWaveLine(Canvas& canvas, QPoint p, QPoint q)
{
    const QPoint left = p.x() <= q.x() ? p : q;
    const QPoint right = p.x() <= q.x() ? q : p;
    const std::int64_t x0 = left.x();
    // Vertex k (1 <= k <= last) lies at x0 + 5k; k = 0 is left and
    // last + 1 is right. Only vertices from the last one left of the clip
    // area to the first one right of it are drawn.
    const std::int64_t span = std::int64_t{right.x()} - x0;
    // Example: span 23 gives last = 4, so the vertices sit at x0+5 through x0+20 and the line ends
    // at right, x0+23.
    const std::int64_t last = span > 0 ? (span - 1) / 5 : 0;
    const QRect clip = canvas.ClipRect();
    const std::int64_t clipLeft = std::int64_t{clip.left()} - 2;
    const std::int64_t clipRight = std::int64_t{clip.right()} + 2;
    std::int64_t first = 0;
    if (clipLeft > x0)
        first = std::min(last + 1, (clipLeft - x0) / 5);
    std::int64_t end = last + 1;
    if (clipRight < x0 + 5 * end)
        end = std::max(first, (clipRight - x0 + 4) / 5);
    TPointList points;
    // The cap limits only the reservation. The loop still adds every vertex.
    points.reserve(std::size_t(std::min<std::int64_t>(end - first + 1, 1 << 20)));
    for (std::int64_t k = first; k <= end; ++k) {
        // Inner vertices zigzag one pixel about p.y: odd k below, even k above.
        if (k == 0)
            points.push_back(left);
        else if (k == last + 1)
            points.push_back(right);
        else
            points.push_back(QPoint(int(x0 + 5 * k), k % 2 ? p.y() + 1 : p.y() - 1));
    }
    const platform::TPen saved = canvas.Pen;
    canvas.Pen.Mode = platform::TPenMode::pmCopy;
    canvas.Pen.Style = platform::TPenStyle::psSolid;
    canvas.Pen.Width = 1;
    canvas.Polyline(points);
    canvas.Pen.Width = saved.Width;
    canvas.Pen.Color = saved.Color;
    canvas.Pen.Style = saved.Style;
}

// Draws an arc of radius r about x with a 1-pixel solid pen. A vertical line has its box moved 2
// pixels right and its ends at the top and bottom. Any other line has its box raised 1 pixel and
// its ends left and right on row cy+1.
void DrawJumpArc(Canvas& canvas, QPoint x, bool vertical, int r)
{
    const platform::TPen saved = canvas.Pen;
    canvas.Pen.Mode = platform::TPenMode::pmCopy;
    canvas.Pen.Style = platform::TPenStyle::psSolid;
    canvas.Pen.Width = 1;
    const std::int64_t cx = x.x();
    const std::int64_t cy = x.y();
    const std::int64_t radius = r;
    const auto c = [](std::int64_t v) { return ScreenCoordinate(v); };
    if (vertical)
        canvas.Arc(c(cx - radius + 2), c(cy - radius), c(cx + radius + 2), c(cy + radius), c(cx), c(cy + radius), c(cx),
                   c(cy - radius));
    else
        canvas.Arc(c(cx - radius), c(cy - radius - 1), c(cx + radius), c(cy + radius - 1), c(cx + radius), c(cy + 1),
                   c(cx - radius), c(cy + 1));
    canvas.Pen.Width = saved.Width;
    canvas.Pen.Style = saved.Style;
}

// The tip lies back+1 pixels from p, and the base lies back+w pixels away with half-height h. dir
// 0 sits left of p, 1 right, 2 above, and any other value below. Example: p = (100,50), back 2, w
// 8, h 4, dir 0 gives (90,46), (97,50), (90,54).
void DrawArrowHead(Canvas& canvas, QPoint p, int dir, int h, int w, int back)
{
    const std::int64_t x = p.x();
    const std::int64_t y = p.y();
    const std::int64_t far = std::int64_t{back} + w;
    const std::int64_t near = std::int64_t{back} + 1;
    const auto at = [](std::int64_t px, std::int64_t py) { return QPoint(ScreenCoordinate(px), ScreenCoordinate(py)); };
    std::array<QPoint, 3> corners;
    switch (dir) {
    case 0:
        corners = {at(x - far, y - h), at(x - near, y), at(x - far, y + h)};
        break;
    case 1:
        corners = {at(x + far, y - h), at(x + near, y), at(x + far, y + h)};
        break;
    case 2:
        corners = {at(x - h, y - far), at(x, y - near), at(x + h, y - far)};
        break;
    default:
        corners = {at(x - h, y + far), at(x, y + near), at(x + h, y + far)};
        break;
    }
    const platform::TPen saved = canvas.Pen;
    const platform::TColor brushColor = canvas.Brush.Color;
    canvas.Pen.Mode = platform::TPenMode::pmCopy;
    // The brush takes the pen colour, so the triangle is filled in the line's colour.
    canvas.Brush.Color = canvas.Pen.Color;
    canvas.Pen.Style = platform::TPenStyle::psSolid;
    canvas.Pen.Width = 1;
    canvas.Polygon(corners);
    canvas.Pen.Width = saved.Width;
    canvas.Pen.Style = saved.Style;
    canvas.Brush.Color = brushColor;
}

namespace {

// hAlign 1 aligns right, 2 centres and anything else aligns left. vAlign 0 aligns to the bottom, 1
// to the middle and anything else to the top. Example: left 10, width 50 and a text 20 wide
// centred give x = (10+60-20)/2 = 25.
QPoint TextPlace(Canvas& canvas, const QRect& rect, const QString& text, int hAlign, int vAlign)
{
    // In 64 bits: a rectangle at the ends of the int range places its text
    // at the screen limit instead of overflowing.
    const QSize size = canvas.TextExtent(text);
    const std::int64_t left = rect.left();
    const std::int64_t top = rect.top();
    const std::int64_t right = left + rect.width();
    const std::int64_t bottom = top + rect.height();
    std::int64_t x = left;
    if (hAlign == 1)
        x = right - size.width();
    else if (hAlign == 2)
        x = (left + right - size.width()) / 2;
    std::int64_t y = top;
    if (vAlign == 0)
        y = bottom - size.height();
    else if (vAlign == 1)
        y = (top + bottom - size.height()) / 2;
    return QPoint(ScreenCoordinate(x), ScreenCoordinate(y));
}

} // namespace

void DrawTextInRect(Canvas& canvas, const QRect& rect, const QString& text, int hAlign, int vAlign,
                    platform::TColor frameColor)
{
    const QPoint at = TextPlace(canvas, rect, text, hAlign, vAlign);
    canvas.TextRect(rect, at.x(), at.y(), text);
    // A frameColor of -1 draws no frame. The frame is one pixel larger to the right and bottom
    // than rect.
    if (frameColor != -1) {
        const platform::TColor brushColor = canvas.Brush.Color;
        canvas.Brush.Color = frameColor;
        canvas.FrameRect(rect.adjusted(0, 0, 1, 1));
        canvas.Brush.Color = brushColor;
    }
}

void DrawTextInRectClear(Canvas& canvas, const QRect& rect, const QString& text, int hAlign, int vAlign,
                         platform::TColor)
{
    const QPoint at = TextPlace(canvas, rect, text, hAlign, vAlign);
    const platform::TBrushStyle style = canvas.Brush.Style;
    // The clear brush leaves the background behind the text as it is.
    canvas.Brush.Style = platform::TBrushStyle::bsClear;
    canvas.TextRect(rect, at.x(), at.y(), text);
    canvas.Brush.Style = style;
}

void DrawTextCentered(Canvas& canvas, QPoint p, const QString& text)
{
    const QSize size = canvas.TextExtent(text);
    const platform::TBrushStyle style = canvas.Brush.Style;
    canvas.Brush.Style = platform::TBrushStyle::bsClear;
    // The text is centred on p with a 1-pixel shift to the right.
    canvas.TextOut(ScreenCoordinate(std::int64_t{p.x()} - size.width() / 2 + 1),
                   ScreenCoordinate(std::int64_t{p.y()} - size.height() / 2), text);
    canvas.Brush.Style = style;
}

} // namespace network
