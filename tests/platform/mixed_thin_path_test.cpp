// One-pixel solid paths that the canvas mixes into its image itself show
// the pixels of mixing them through the layer, which the canvas does on an
// image of premultiplied pixels: each pixel the stroke sets is mixed once,
// however often the path crosses or runs back over it.
#include "platform/painter_canvas.h"

#include "pattern_image.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <QTransform>

#include <array>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct MixedThinCase {
    const char* Name;
    TPen Pen;
    QTransform World;
    QRegion Clip;
};

void PrintTo(const MixedThinCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The drawing of a case in place and through the layer (see
// platform::MixedInPlaceAndThroughTheLayer).
std::array<QImage, 2> MixedInPlaceAndThroughTheLayer(const MixedThinCase& c, const std::function<void(Canvas&)>& draw)
{
    return platform::MixedInPlaceAndThroughTheLayer(QSize(120, 90), [&](PainterCanvas& canvas) {
        canvas.Pen = c.Pen;
        canvas.Brush = TBrush{RGB(30, 200, 90), TBrushStyle::bsSolid};
        if (!c.Clip.isEmpty())
            canvas.SetClipRegion(c.Clip);
        canvas.SetWorldTransform(c.World);
        draw(canvas);
    });
}

class MixedThinPath : public testing::TestWithParam<MixedThinCase> {};

// Paths that cross themselves, run back along their own pieces, close on
// their first point, repeat points and leave the image on every side.
TEST_P(MixedThinPath, PathsShowThePixelsOfMixingThemThroughTheLayer)
{
    const std::vector<std::vector<QPoint>> paths = {
        {{10, 10}, {60, 40}, {10, 40}, {60, 10}},
        {{20, 70}, {90, 70}, {40, 70}, {100, 70}},
        {{30, 20}, {30, 80}, {30, 50}, {30, 5}},
        {{15, 15}, {70, 25}, {40, 60}, {15, 15}},
        {{50, 50}, {50, 50}, {80, 52}, {80, 52}, {81, 85}},
        {{-20, 30}, {130, 45}, {60, -15}, {60, 110}, {-5, -5}},
        {{5, 5}, {6, 7}, {8, 6}, {7, 9}, {5, 5}, {6, 7}},
        {{100, 10}, {40, 11}, {100, 12}, {40, 13}, {100, 14}},
        {{70, 30}, {71, 80}},
        {{112, 3}, {119, 88}, {0, 89}},
    };
    const auto [inPlace, layered] = MixedInPlaceAndThroughTheLayer(GetParam(), [&](Canvas& canvas) {
        for (const std::vector<QPoint>& path : paths)
            canvas.Polyline(path);
        for (std::size_t i = 0; i + 1 < paths.size(); ++i) {
            canvas.MoveTo(paths[i][0].x(), paths[i][0].y());
            canvas.LineTo(paths[i + 1][1].x(), paths[i + 1][1].y());
        }
    });
    EXPECT_EQ(inPlace, layered);
}

TEST_P(MixedThinPath, RandomPathsShowThePixelsOfMixingThemThroughTheLayer)
{
    std::mt19937 random(29);
    std::uniform_int_distribution<int> coordinate(-30, 150);
    std::uniform_int_distribution<int> step(-6, 6);
    std::vector<std::vector<QPoint>> paths;
    for (int i = 0; i < 60; ++i) {
        std::vector<QPoint> path;
        const int count = 2 + i % 23;
        for (int k = 0; k < count; ++k) {
            // Every third path takes short steps: many crossings and pixels
            // set twice.
            if (i % 3 == 0 && k > 0)
                path.push_back(path.back() + QPoint(step(random), step(random)));
            else
                path.emplace_back(coordinate(random), coordinate(random));
        }
        paths.push_back(std::move(path));
    }
    const auto [inPlace, layered] = MixedInPlaceAndThroughTheLayer(GetParam(), [&](Canvas& canvas) {
        for (const std::vector<QPoint>& path : paths)
            canvas.Polyline(path);
    });
    EXPECT_EQ(inPlace, layered);
}

const QRegion SeveralRectangles = QRegion(0, 0, 50, 90) + QRegion(56, 8, 40, 50) + QRegion(60, 70, 60, 20);

INSTANTIATE_TEST_SUITE_P(
    Canvas, MixedThinPath,
    testing::Values(MixedThinCase{"NotXor", {RGB(255, 0, 0), TPenStyle::psSolid, 1, TPenMode::pmNotXor}, {}, {}},
                    MixedThinCase{"XorShifted", {RGB(200, 40, 0), TPenStyle::psSolid, 0, TPenMode::pmXor},
                                  QTransform::fromTranslate(7, -4), {}},
                    MixedThinCase{"MaskPenNotClipped", {RGB(90, 90, 250), TPenStyle::psSolid, 1, TPenMode::pmMaskPenNot},
                                  {}, SeveralRectangles},
                    MixedThinCase{"InsideFrameNotXorShiftedAndClipped",
                                  {RGB(0, 120, 0), TPenStyle::psInsideFrame, 1, TPenMode::pmNotXor},
                                  QTransform::fromTranslate(-5, 6), QRegion(8, 6, 90, 70)},
                    MixedThinCase{"DottedNotXor", {RGB(0, 0, 255), TPenStyle::psDot, 1, TPenMode::pmNotXor}, {}, {}},
                    MixedThinCase{"HalfPixelShift", {RGB(255, 0, 0), TPenStyle::psSolid, 1, TPenMode::pmNotXor},
                                  QTransform::fromTranslate(0.5, 1), {}},
                    MixedThinCase{"WidePen", {RGB(255, 0, 0), TPenStyle::psSolid, 3, TPenMode::pmNotXor}, {}, {}}),
    [](const testing::TestParamInfo<MixedThinCase>& info) { return std::string(info.param.Name); });

} // namespace
