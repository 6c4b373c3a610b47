// The generation dialog's work: opening it (the generation without limits and the controls),
// "Show" with channel capacity and blocks, the longest stretch of a Show without a stop request,
// and the commit of a large selection.
#include <benchmark/benchmark.h>

#include <ctime>

#include "benchspreads.h"

#include "design/generationdialogmodel.h"
#include "design/restrictedselection.h"
#include "protocol/protocolfile.h"
#include "spread/spread.h"
#include "switchmatrix2/channelorders.h"
#include "view/pointdrawing.h"
#include "view/visualmodel.h"

namespace {

const qv::Spread& line81()
{
    static const qv::Spread spread = benchspreads::line81();
    return spread;
}

// 64 electrodes: four cables of 16.
const qv::Spread& line64()
{
    static const qv::Spread spread = benchspreads::addressedLine(16, 4, false);
    return spread;
}

void openDialog(benchmark::State& state, const char* array)
{
    qv::VisualModel view(line81());
    view.rebuildElectrodeLists(line81());
    for (auto _ : state) {
        qv::openingGeneration(view, array);
        qv::GenerationDialogModel model(view, array, line81().surfaceCableCount(), 0);
        benchmark::DoNotOptimize(model);
    }
    state.counters["candidates"] = static_cast<double>(view.databuild.size());
}

void BM_OpenDialog81(benchmark::State& state)
{
    static const char* arrays[] = {"Wenner",
                                   "Schlumberger",
                                   "Dipole Dipole",
                                   "Restricted Gradient",
                                   "Multiple Gradient",
                                   "All Combinations",
                                   "Pole Dipole",
                                   "Pole Pole"};
    state.SetLabel(arrays[state.range(0)]);
    openDialog(state, arrays[state.range(0)]);
}
BENCHMARK(BM_OpenDialog81)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void show(benchmark::State& state, const qv::Spread& spread, const char* array, int channels)
{
    qv::VisualModel view(spread);
    view.rebuildElectrodeLists(spread);
    qv::openingGeneration(view, array);
    qv::GenerationDialogModel model(view, array, spread.surfaceCableCount(), channels);
    model.setLimitBlocks(true);
    const qv::RestrictionRequest request = model.request();
    const qv::ChannelTestList twelve = qv::makeTwelveTestList();
    std::size_t selected = 0;
    for (auto _ : state) {
        qv::ChannelAssignment assignment;
        const qv::SelectionContext context{
            spread, {assignment, qv::switchAddressTable(spread), {nullptr, &twelve}}};
        selected = qv::getrestricted(view, context, request).selection.size();
    }
    state.counters["candidates"] = static_cast<double>(view.databuild.size());
    state.counters["selected"] = static_cast<double>(selected);
}

void BM_ShowDipoleDipole81Channels12Blocks(benchmark::State& state)
{
    show(state, line81(), "Dipole Dipole", 12);
}
BENCHMARK(BM_ShowDipoleDipole81Channels12Blocks)->Unit(benchmark::kMillisecond);

void BM_ShowAllCombinations64Blocks(benchmark::State& state)
{
    show(state, line64(), "All Combinations", 0);
}
BENCHMARK(BM_ShowAllCombinations64Blocks)->Unit(benchmark::kMillisecond)->Iterations(3);

// The window serves its events, and so reads "Stop", only when the selection reports progress:
// the longest stretch of processor time between two reports over three Shows, and where in its
// run it ended (progress units: 50 the generation, 150 the duplicates, then the factor sort
// until the walk moves on, 1150 the walk, then the blocks up to 11150).
class GapProbe final : public qv::Progress {
public:
    void advance(int steps) override
    {
        const double now = threadCpuMs();
        const double gap = now - last_;
        units_ += steps;
        ++reports;
        if (gap > worstMs) {
            worstMs = gap;
            worstAt = units_;
        }
        last_ = now;
    }
    bool stopRequested() override { return false; }
    void start()
    {
        last_ = threadCpuMs();
        units_ = 0;
    }
    void end() { advance(0); }

    double worstMs = 0.0;
    long long worstAt = 0;
    long long reports = 0;

private:
    // The thread's processor time: the other work of a loaded machine does not count.
    static double threadCpuMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    }
    double last_ = 0.0;
    long long units_ = 0;
};

void BM_StopGapShowAllCombinations64Blocks(benchmark::State& state)
{
    qv::VisualModel view(line64());
    view.rebuildElectrodeLists(line64());
    qv::openingGeneration(view, "All Combinations");
    qv::GenerationDialogModel model(view, "All Combinations", line64().surfaceCableCount(), 0);
    model.setLimitBlocks(true);
    // With cables chosen, the walk asks each candidate's cables.
    if (state.range(0) == 1)
        model.setUseCable(1, false);
    state.SetLabel(state.range(0) == 1 ? "cable 1 of 4" : "every cable");
    const qv::RestrictionRequest request = model.request();
    GapProbe probe;
    std::size_t selected = 0;
    for (auto _ : state) {
        qv::ChannelAssignment assignment;
        const qv::SelectionContext context{
            line64(), {assignment, qv::switchAddressTable(line64()), {nullptr, nullptr}}};
        probe.start();
        selected = qv::getrestricted(view, context, request, &probe).selection.size();
        probe.end();
    }
    state.counters["selected"] = static_cast<double>(selected);
    state.counters["reports"] = static_cast<double>(probe.reports);
    state.counters["worst_gap_ms"] = probe.worstMs;
    state.counters["worst_gap_at"] = static_cast<double>(probe.worstAt);
}
BENCHMARK(BM_StopGapShowAllCombinations64Blocks)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The commit of 100,000 configurations of "All Combinations" into an empty view, with the point
// layer the redraw paints.
void BM_Apply100k(benchmark::State& state)
{
    qv::VisualModel prepared(line64());
    prepared.rebuildElectrodeLists(line64());
    prepared.generate("All Combinations");
    prepared.databuild.resize(100000);
    for (auto _ : state) {
        state.PauseTiming();
        qv::VisualModel view = prepared;
        state.ResumeTiming();
        view.adddatabuildtoearth("All Combinations", true);
        view.computebounds();
        const qv::PointLayer layer = qv::drawearthpoints(view, {.area = {618, 1216}});
        benchmark::DoNotOptimize(layer);
    }
}
BENCHMARK(BM_Apply100k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
