// The design view with 50,000 data points on the surface view: drawing, the four click modes,
// a rubber band over everything, removing 10,000 points and a resize. Each case does what the
// window asks of the core for that step, up to handing the point layer to the canvas.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "design/pointremoval.h"
#include "spread/spread.h"
#include "view/axes.h"
#include "view/electrodestrips.h"
#include "view/pointdrawing.h"
#include "view/pointselection.h"
#include "view/visualmodel.h"

namespace {

constexpr std::size_t pointCount = 50000;
constexpr qv::ViewArea area{650.0, 1130.0};  // a 1280 x 800 window

qv::Spread longLine()
{
    qv::Spread spread;
    spread.electrodes = 32;
    spread.insertnewcable({.rightofQV = false});
    spread.insertnewcable({.rightofQV = true});
    // The main unit addresses 64 electrodes; the others go through selectors.
    for (int i = 0; i < 6; ++i)
        spread.insertnewcable({.rightofQV = false, .EScable = true});
    return spread;
}

// Dipole-dipole points of every spacing and separation, moved along 256 electrodes.
struct Fixture {
    qv::Spread spread = longLine();
    qv::VisualModel model{spread};

    Fixture()
    {
        model.rebuildElectrodeLists(spread);
        const std::vector<double>& p = model.singlespears;
        const std::size_t n = p.size();
        for (std::size_t a = 1; a <= 40 && model.spearconfigs.size() < pointCount; ++a) {
            for (std::size_t k = 1; k <= 12 && model.spearconfigs.size() < pointCount; ++k) {
                for (std::size_t s = 0; s + a * (k + 2) < n; ++s) {
                    model.spearconfigs.push_back(
                        {p[s + a], p[s + a + k * a], p[s + 2 * a + k * a], p[s]});
                    if (model.spearconfigs.size() == pointCount)
                        break;
                }
            }
        }
        model.computeearthcoords();
        model.computebounds();
        model.computegeomfactors();
        if (model.spearconfigs.size() != pointCount || model.singlespears.size() != 256) {
            std::fprintf(stderr, "%zu points on %zu electrodes\n", model.spearconfigs.size(),
                         model.singlespears.size());
            std::abort();
        }
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

void BM_DrawAllPoints(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        qv::PointLayer layer = qv::drawearthpoints(f.model, {.area = area});
        benchmark::DoNotOptimize(qv::drawdepthaxis(f.model, area));
        benchmark::DoNotOptimize(layer);
    }
    state.counters["points"] = static_cast<double>(f.model.spearconfigs.size());
}
BENCHMARK(BM_DrawAllPoints)->Unit(benchmark::kMillisecond);

// One click in the mode of the argument (0 ... 3) on a point in the middle of the line.
void BM_ClickInMode(benchmark::State& state)
{
    Fixture& f = fixture();
    qv::PointLayer layer = qv::drawearthpoints(f.model, {.area = area});
    const int mode = static_cast<int>(state.range(0));
    const qv::CanvasPoint at = layer.from[f.model.spearconfigs.size() / 2];
    // The point a click there lands on: the topmost of those drawn on the same spot.
    const int point = static_cast<int>(layer.pointAt(at).value_or(0));
    qv::PointSelection selection;
    std::size_t shown = 0;
    for (auto _ : state) {
        selection.activedatapoint = mode == 0 ? -1 : point;
        selection.activecycle = mode - 1;
        const std::optional<std::size_t> hit = layer.pointAt(at);
        const std::optional<qv::Highlight> highlight =
            selection.dataclick(f.model, static_cast<int>(hit.value_or(0)));
        qv::applyHighlight(layer, *highlight);
        shown = highlight->highlighted.size();
    }
    state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_ClickInMode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_RubberBandOverAll(benchmark::State& state)
{
    Fixture& f = fixture();
    qv::PointLayer layer = qv::drawearthpoints(f.model, {.area = area});
    qv::PointSelection selection;
    for (auto _ : state) {
        const std::optional<qv::Highlight> band = selection.selectdatainrect(
            f.model, layer, {-10, -10}, {area.earthw + 10, area.earthh + 10});
        qv::applyHighlight(layer, *band);
        benchmark::DoNotOptimize(selection.dataneighbours.size());
    }
}
BENCHMARK(BM_RubberBandOverAll)->Unit(benchmark::kMillisecond);

// Removing 10,000 points chosen by a rubber band over the left part, the partial rebuild and
// the redraw of the view.
void BM_RemoveTenThousandAndRedraw(benchmark::State& state)
{
    Fixture& f = fixture();
    qv::PointLayer layer = qv::drawearthpoints(f.model, {.area = area});
    std::vector<std::size_t> order(layer.size());
    for (std::size_t n = 0; n < order.size(); ++n)
        order[n] = n;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return layer.from[a].x < layer.from[b].x;
    });
    std::vector<qv::SelectedPoint> targets;
    for (std::size_t i = 0; i < 10000; ++i)
        targets.push_back({f.model.spearconfigs[order[i]], static_cast<int>(order[i])});
    std::sort(
        targets.begin(), targets.end(),
        [](const qv::SelectedPoint& a, const qv::SelectedPoint& b) { return a.number < b.number; });

    for (auto _ : state) {
        state.PauseTiming();
        qv::VisualModel model = f.model;
        state.ResumeTiming();
        benchmark::DoNotOptimize(qv::deletedatapoints(model, targets));
        qv::rebuildAfterRemoval(model);
        qv::PointLayer redrawn = qv::drawearthpoints(model, {.area = area});
        benchmark::DoNotOptimize(qv::drawdepthaxis(model, area));
        benchmark::DoNotOptimize(redrawn);
    }
}
BENCHMARK(BM_RemoveTenThousandAndRedraw)->Unit(benchmark::kMillisecond);

// A resize: the points, the depth axis, the strip and its metre axis at the new size.
void BM_ResizeRedraw(benchmark::State& state)
{
    Fixture& f = fixture();
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        const qv::ViewArea resized{area.earthh, wide ? area.earthw + 200 : area.earthw};
        benchmark::DoNotOptimize(qv::drawearthpoints(f.model, {.area = resized}));
        benchmark::DoNotOptimize(qv::drawdepthaxis(f.model, resized));
        benchmark::DoNotOptimize(qv::drawsinglespears(f.model, f.spread, resized));
    }
}
BENCHMARK(BM_ResizeRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
