// Unturned rectangle outlines and lines along rows and columns that the
// canvas mixes into its image itself show the pixels of mixing them through
// the layer, which the canvas does on an image of premultiplied pixels.
#include "platform/painter_canvas.h"

#include "pattern_image.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <QTransform>

#include <array>
#include <functional>
#include <ostream>
#include <string>

using namespace platform;

namespace {

struct MixedUprightCase {
    const char* Name;
    TPen Pen;
    TBrushStyle Brush;
    QTransform World;
    QRegion Clip;
};

// The drawing of a case in place and through the layer (see
// platform::MixedInPlaceAndThroughTheLayer).
std::array<QImage, 2> MixedInPlaceAndThroughTheLayer(const MixedUprightCase& c, const std::function<void(Canvas&)>& draw)
{
    return platform::MixedInPlaceAndThroughTheLayer(QSize(90, 70), [&](PainterCanvas& canvas) {
        canvas.Pen = c.Pen;
        canvas.Brush = TBrush{RGB(30, 200, 90), c.Brush};
        if (!c.Clip.isEmpty())
            canvas.SetClipRegion(c.Clip);
        canvas.SetWorldTransform(c.World);
        // Twice over part of the figures: not-XOR mixed twice restores.
        draw(canvas);
        draw(canvas);
        draw(canvas);
    });
}

void PrintTo(const MixedUprightCase& c, std::ostream* os)
{
    *os << c.Name;
}

class MixedUpright : public testing::TestWithParam<MixedUprightCase> {};

TEST_P(MixedUpright, RectanglesShowThePixelsOfMixingThemThroughTheLayer)
{
    const auto [inPlace, layered] = MixedInPlaceAndThroughTheLayer(GetParam(), [](Canvas& canvas) {
        // Sizes from none to larger than the longest pattern, both corner
        // orders, and rectangles near, across and beyond the image's edge.
        for (int w = 0; w <= 30; w += 1 + w / 6)
            for (int h = 0; h <= 26; h += 1 + h / 5) {
                const int x = 4 + (w * 7 + h * 3) % 50;
                const int y = 4 + (h * 5 + w) % 36;
                if ((w + h) % 2 == 0)
                    canvas.Rectangle(x, y, x + w, y + h);
                else
                    canvas.Rectangle(x + w, y + h, x, y);
            }
        canvas.Rectangle(-4, 10, 20, 30);
        canvas.Rectangle(60, 50, 95, 80);
        canvas.Rectangle(2, 2, 87, 67);
        canvas.Rectangle(3, 3, 86, 66);
    });
    EXPECT_EQ(inPlace, layered);
}

TEST_P(MixedUpright, LinesAlongRowsAndColumnsShowThePixelsOfMixingThemThroughTheLayer)
{
    const auto [inPlace, layered] = MixedInPlaceAndThroughTheLayer(GetParam(), [](Canvas& canvas) {
        // Both directions on both axes, of every length up to past the
        // longest pattern, and lines reaching the image's edge.
        for (int length = -30; length <= 30; ++length) {
            const int x = 35 + length % 7;
            const int y = 5 + (length + 30) % 58;
            canvas.MoveTo(x, y);
            canvas.LineTo(x + length, y);
            const std::array<QPoint, 2> down{QPoint(y + 10, x), QPoint(y + 10, x + length)};
            canvas.Polyline(down);
        }
        canvas.MoveTo(-5, 40);
        canvas.LineTo(95, 40);
        canvas.MoveTo(45, 68);
        canvas.LineTo(45, 2);
    });
    EXPECT_EQ(inPlace, layered);
}

const QRegion SeveralRectangles = QRegion(0, 0, 40, 70) + QRegion(46, 8, 30, 40) + QRegion(50, 55, 40, 15);

INSTANTIATE_TEST_SUITE_P(
    Canvas, MixedUpright,
    testing::Values(
        MixedUprightCase{"DotNotXor", {RGB(0, 0, 255), TPenStyle::psDot, 1, TPenMode::pmNotXor}, TBrushStyle::bsClear, {}, {}},
        MixedUprightCase{"DashXorShifted", {RGB(200, 40, 0), TPenStyle::psDash, 1, TPenMode::pmXor}, TBrushStyle::bsClear,
                         QTransform::fromTranslate(3, -5), {}},
        MixedUprightCase{"DashDotMaskPenNotClipped", {RGB(90, 90, 250), TPenStyle::psDashDot, 0, TPenMode::pmMaskPenNot},
                         TBrushStyle::bsClear, {}, SeveralRectangles},
        MixedUprightCase{"DashDotDotNotXorShiftedAndClipped",
                         {RGB(255, 0, 0), TPenStyle::psDashDotDot, 1, TPenMode::pmNotXor}, TBrushStyle::bsClear,
                         QTransform::fromTranslate(-6, 4), SeveralRectangles},
        MixedUprightCase{"SolidNotXorClipped", {RGB(255, 0, 0), TPenStyle::psSolid, 1, TPenMode::pmNotXor},
                         TBrushStyle::bsClear, {}, QRegion(10, 10, 50, 40)},
        MixedUprightCase{"InsideFrameXor", {RGB(0, 120, 0), TPenStyle::psInsideFrame, 1, TPenMode::pmXor},
                         TBrushStyle::bsHorizontal, {}, {}},
        MixedUprightCase{"DotOverSolidBrush", {RGB(0, 0, 255), TPenStyle::psDot, 1, TPenMode::pmNotXor},
                         TBrushStyle::bsSolid, {}, SeveralRectangles},
        MixedUprightCase{"DotHalfPixelShift", {RGB(0, 0, 255), TPenStyle::psDot, 1, TPenMode::pmNotXor},
                         TBrushStyle::bsClear, QTransform::fromTranslate(0.5, 1), {}},
        MixedUprightCase{"WidePen", {RGB(0, 0, 255), TPenStyle::psSolid, 3, TPenMode::pmNotXor}, TBrushStyle::bsClear, {}, {}}),
    [](const testing::TestParamInfo<MixedUprightCase>& info) { return std::string(info.param.Name); });

} // namespace
