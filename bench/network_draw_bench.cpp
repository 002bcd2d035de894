// Times the network drawing: a full draw of the whole diagram into a
// bitmap, warm (repeated) and cold (from empty caches), and a repaint of one screen-sized view (1280 x 800) in the middle
// of it, on layered and flow-grid networks of 1,000 and 10,000 works with
// nodes on rows and some node offsets. Prints the figures against the goals
// after the benchmark output: a view repaint of 10,000 works under 16 ms,
// and a cold full draw growing at most 12 times from 1,000 to 10,000 works.
#include "bench/view_paint.h"
#include "network/drawing/network_add_draw.h"
#include "platform/painter_canvas.h"
#include "platform/recording_canvas.h"
#include "tests/support/generated_networks.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using network::TVYRNetworkAddDraw;
using network::TWorkItem;

namespace {

using generated::Placement;
using generated::Shape;
using generated::SilentServices;

// One node in 20 of the layered network has an offset.
Shape Layered(int works) { return generated::Layered(works, Placement::RowsAndOffsets); }
Shape FlowGrid(int works) { return generated::FlowGrid(works, Placement::Rows); }

std::unique_ptr<TVYRNetworkAddDraw> BuildNetwork(platform::WindowServices& services, const Shape& shape)
{
    auto net = generated::BuildNetwork<TVYRNetworkAddDraw>(services, shape);
    net->BuildOffsetColumns();
    return net;
}

// The size of the whole diagram.
QSize DiagramSize(TVYRNetworkAddDraw& net)
{
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < net.Nodes().Count(); ++i) {
        const QPoint p = net.GetNodePosition(net.Nodes().Items(i));
        right = std::max(right, p.x());
        bottom = std::max(bottom, p.y());
    }
    const QPoint origin = net.GetOrigin();
    return QSize(origin.x() + right + 200, origin.y() + bottom + 100);
}

// Writes over a block larger than any processor cache, so that nothing of
// the diagram, its bitmap or its kept texts is cached afterwards.
void EvictCaches()
{
    static std::vector<char> block(std::size_t{128} << 20, 1);
    for (std::size_t i = 0; i < block.size(); i += 64)
        block[i] = static_cast<char>(block[i] + 1);
    benchmark::DoNotOptimize(block.data());
}

// Counts the arrows and texts that one drawing into a surface of the size
// makes. The full draws count them as the views do: a CSV report needs the
// first case to name every counter that any later case names.
template <typename Draw>
void CountCalls(benchmark::State& state, Draw draw, QSize surface)
{
    platform::RecordingCanvas record(surface);
    draw(record);
    state.counters["arrows"] = double(record.Log(platform::CanvasOp::Polygon).size());
    state.counters["texts"] = double(record.Log(platform::CanvasOp::DrawText).size());
}

// Times a full draw of the diagram into a bitmap. Warm, the same draw is
// repeated over the same bitmap, which stays in the cache when it is small;
// cold, the caches are emptied before each draw (untimed), as for an export
// or a print, which draws the diagram once.
void FullDraw(benchmark::State& state, platform::WindowServices& services, const Shape& shape, bool cold)
{
    auto net = BuildNetwork(services, shape);
    // The bitmap is cleared once: each round draws the same picture over
    // it, so the time is the drawing alone.
    QImage image(DiagramSize(*net), QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto draw = [&] {
        platform::PainterCanvas canvas(image);
        canvas.Brush.Color = platform::clWhite;
        const QPoint origin = net->GetOrigin();
        net->DrawWorks(canvas, origin);
        net->DrawNodes(canvas, origin);
    };
    // Two untimed rounds first: a text is kept as an image from its second
    // drawing on, so each timed round draws as every later draw does,
    // whether the run has one round or many.
    draw();
    draw();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            EvictCaches();
            state.ResumeTiming();
        }
        draw();
    }
    state.counters["works"] = double(net->Works().Count());
    state.counters["pixels"] = double(image.width()) * image.height();
    CountCalls(state, [&](platform::Canvas& record) {
        net->DrawWorks(record, net->GetOrigin());
        net->DrawNodes(record, net->GetOrigin());
    }, image.size());
}

// Mean CPU seconds per iteration by benchmark name: the drawing runs on one
// thread, and CPU time stays steady on a machine that others share.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.iterations > 0)
                seconds[run.benchmark_name()] = run.cpu_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    static SilentServices services;
    const std::vector<std::pair<std::string, std::function<Shape(int)>>> shapes{{"layered", Layered},
                                                                                {"flowgrid", FlowGrid}};
    const int sizes[] = {1000, 10000};

    for (const auto& [name, make] : shapes)
        for (const int size : sizes) {
            const std::string suffix = "/" + name + "/" + std::to_string(size);
            const Shape shape = make(size);
            benchmark::RegisterBenchmark(("full" + suffix).c_str(), [shape](benchmark::State& state) {
                FullDraw(state, services, shape, false);
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("cold" + suffix).c_str(), [shape](benchmark::State& state) {
                FullDraw(state, services, shape, true);
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("empty" + suffix).c_str(), [shape](benchmark::State& state) {
                // A view below the diagram: what the works that do not show
                // cost a repaint.
                auto net = BuildNetwork(services, shape);
                QImage buffer(1280, 800, QImage::Format_RGB32);
                const QPoint scroll(0, DiagramSize(*net).height() + 400);
                for (auto _ : state) {
                    platform::PainterCanvas target(buffer);
                    bench::PaintView(*net, target, scroll);
                }
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("view" + suffix).c_str(), [shape](benchmark::State& state) {
                auto net = BuildNetwork(services, shape);
                const QSize diagram = DiagramSize(*net);
                QImage buffer(1280, 800, QImage::Format_RGB32);
                const QPoint scroll(std::max(0, diagram.width() / 2 - 640), std::max(0, diagram.height() / 2 - 400));
                // How much the view holds: the calls of one repaint.
                CountCalls(state, [&](platform::Canvas& record) { bench::PaintView(*net, record, scroll); },
                           buffer.size());
                const auto repaint = [&] {
                    buffer.fill(Qt::black);
                    platform::PainterCanvas target(buffer);
                    bench::PaintView(*net, target, scroll);
                };
                // Two untimed repaints first, as for the full draw: the
                // first lays the texts out and the second keeps their
                // images, which every later repaint of the view places.
                repaint();
                repaint();
                for (auto _ : state)
                    repaint();
            })->Unit(benchmark::kMillisecond);
        }

    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-9s %7s %12s %12s %12s %12s %12s %12s %8s\n", "network", "works", "full draw", "growth",
                "cold draw", "cold growth", "view", "empty view", "goal");
    for (const auto& [name, make] : shapes) {
        double previous = 0.0;
        double previousCold = 0.0;
        for (const int size : sizes) {
            const std::string suffix = "/" + name + "/" + std::to_string(size);
            const double full = reporter.seconds["full" + suffix] * 1e3;
            const double cold = reporter.seconds["cold" + suffix] * 1e3;
            const double view = reporter.seconds["view" + suffix] * 1e3;
            const double empty = reporter.seconds["empty" + suffix] * 1e3;
            if (full == 0.0 && cold == 0.0)
                continue;
            const auto growthOf = [](double now, double before) {
                char text[16] = "";
                if (now > 0.0 && before > 0.0)
                    std::snprintf(text, sizeof text, "%.1fx", now / before);
                return std::string(text);
            };
            const char* goal = "";
            if (size == 10000)
                goal = view < 16.0 && (previousCold == 0.0 || cold / previousCold <= 12.0) ? "met" : "MISSED";
            std::printf("%-9s %7d %9.2f ms %12s %9.2f ms %12s %9.2f ms %9.2f ms %8s\n", name.c_str(), size, full,
                        growthOf(full, previous).c_str(), cold, growthOf(cold, previousCold).c_str(), view, empty, goal);
            previous = full;
            previousCold = cold;
        }
    }
    std::printf("CPU time per draw; full: the same draw repeated over one bitmap, cold: each draw after the caches\n"
                "were emptied, as an export or a print draws; view: 1280 x 800 in the middle of the diagram,\n"
                "empty view: below it\n");
    std::printf("goals: view repaint of 10,000 works under 16 ms; a cold full draw at most 12x from 1,000 to 10,000\n");
    benchmark::Shutdown();
    return 0;
}
