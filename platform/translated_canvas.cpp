/*
 * A canvas that draws onto another canvas shifted by an offset. Each drawing call first copies its
 * pen, brush and font to the target through Sync, then forwards the same arguments. The offset
 * reaches the target as a translation applied after this canvas's world transform. Clip regions
 * are shifted by the offset before they are handed on. SetOffset may change the offset between
 * calls and reapplies the kept transform.
 */
#include "translated_canvas.h"

namespace platform {

TranslatedCanvas::TranslatedCanvas(Canvas& target, QPoint offset) : target_(target), offset_(offset)
{
    Pen = target.Pen;
    Brush = target.Brush;
    Font = target.Font;
    // With no transform of its own yet, the target is left translated by the offset alone.
    SetWorldTransform(QTransform());
}

void TranslatedCanvas::SetOffset(QPoint offset)
{
    offset_ = offset;
    // The target's transform still holds the old offset, so setting the kept transform again
    // composes it with the new one.
    SetWorldTransform(world_);
}

Canvas& TranslatedCanvas::Sync()
{
    // Pen and brush are copied on every call, because they may have been changed on this canvas
    // since the last forwarded call.
    target_.Pen = Pen;
    target_.Brush = Brush;
    // A font mostly stays from call to call: comparing it costs less than
    // copying its name.
    if (!(target_.Font == Font))
        target_.Font = Font;
    // The target is returned so that each forwarding method can make its call right after the
    // copy.
    return target_;
}

void TranslatedCanvas::MoveTo(int x, int y) { Sync().MoveTo(x, y); }
void TranslatedCanvas::LineTo(int x, int y) { Sync().LineTo(x, y); }
void TranslatedCanvas::Polyline(std::span<const QPoint> points) { Sync().Polyline(points); }
void TranslatedCanvas::NamedPolyline(std::span<const QPoint> points, std::uint64_t id)
{
    Sync().NamedPolyline(points, id);
}
void TranslatedCanvas::Segments(std::span<const QPoint> ends) { Sync().Segments(ends); }
void TranslatedCanvas::PolyBezier(std::span<const QPoint> points) { Sync().PolyBezier(points); }
void TranslatedCanvas::Polygon(std::span<const QPoint> points) { Sync().Polygon(points); }
void TranslatedCanvas::Rectangle(int left, int top, int right, int bottom) { Sync().Rectangle(left, top, right, bottom); }
void TranslatedCanvas::Ellipse(int left, int top, int right, int bottom) { Sync().Ellipse(left, top, right, bottom); }

void TranslatedCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    Sync().RoundRect(left, top, right, bottom, cornerWidth, cornerHeight);
}

void TranslatedCanvas::Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY)
{
    Sync().Arc(left, top, right, bottom, startX, startY, endX, endY);
}

void TranslatedCanvas::FillRect(const QRect& rect) { Sync().FillRect(rect); }
void TranslatedCanvas::FillRects(std::span<const QRect> rects) { Sync().FillRects(rects); }
void TranslatedCanvas::FrameRect(const QRect& rect) { Sync().FrameRect(rect); }
void TranslatedCanvas::TextOut(int x, int y, const QString& text) { Sync().TextOut(x, y, text); }

void TranslatedCanvas::TextRect(const QRect& rect, int x, int y, const QString& text)
{
    Sync().TextRect(rect, x, y, text);
}

int TranslatedCanvas::DrawText(const QString& text, QRect& rect, unsigned flags)
{
    return Sync().DrawText(text, rect, flags);
}

int TranslatedCanvas::DrawKeptText(const QString& text, QRect& rect, unsigned flags, TextMemo& memo)
{
    return Sync().DrawKeptText(text, rect, flags, memo);
}

QSize TranslatedCanvas::TextExtent(const QString& text) { return Sync().TextExtent(text); }

QSize TranslatedCanvas::KeptTextExtent(const QString& text, TextMemo& memo)
{
    return Sync().KeptTextExtent(text, memo);
}

void TranslatedCanvas::KeptTextOut(int x, int y, const QString& text, TextMemo& memo)
{
    Sync().KeptTextOut(x, y, text, memo);
}

void TranslatedCanvas::SetWorldTransform(const QTransform& transform)
{
    world_ = transform;
    // The transform is applied first and the translation second, so with the identity transform
    // and offset (10, 5) the point (0, 0) lands at (10, 5) on the target.
    target_.SetWorldTransform(transform * QTransform::fromTranslate(offset_.x(), offset_.y()));
}

// With offset (10, 5), a region covering (0, 0, 4, 4) reaches the target as (10, 5, 4, 4).
void TranslatedCanvas::SetClipRegion(const QRegion& region) { target_.SetClipRegion(region.translated(offset_)); }
void TranslatedCanvas::ResetClipRegion() { target_.ResetClipRegion(); }
void TranslatedCanvas::Draw(int x, int y, const QImage& image) { Sync().Draw(x, y, image); }
void TranslatedCanvas::StretchDraw(const QRect& rect, const QImage& image) { Sync().StretchDraw(rect, image); }
void TranslatedCanvas::SetPixel(int x, int y, TColor color) { Sync().SetPixel(x, y, color); }

} // namespace platform
