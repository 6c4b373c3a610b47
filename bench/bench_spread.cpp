// The spread rules run on every click in the layout; these keep an eye on their cost for the
// largest spreads a user builds.
#include <benchmark/benchmark.h>

#include "common/xmltree.h"
#include "spread/spread.h"
#include "spread/spreadfile.h"

namespace {

qv::Spread fourFullCables(int electrodes)
{
    qv::Spread spread;
    spread.electrodes = electrodes;
    spread.insertnewcable({.rightofQV = false});
    spread.insertnewcable({.rightofQV = true});
    spread.insertnewcable({.rightofQV = true});
    spread.insertnewcable({.rightofQV = false});
    return spread;
}

void BM_FullReassignment(benchmark::State& state)
{
    qv::Spread spread = fourFullCables(16);
    for (auto _ : state)
        benchmark::DoNotOptimize(spread.computeswitchadd({.reordereverything = true}));
}
BENCHMARK(BM_FullReassignment);

void BM_EsGroupsOfTwentyCables(benchmark::State& state)
{
    qv::Spread spread = fourFullCables(32);
    for (int i = 0; i < 20; ++i)
        spread.insertnewcable({.rightofQV = false, .EScable = true});
    for (auto _ : state)
        benchmark::DoNotOptimize(spread.computeswitchadd());
}
BENCHMARK(BM_EsGroupsOfTwentyCables);

void BM_OverlapSwitchOnAndOff(benchmark::State& state)
{
    qv::Spread spread = fourFullCables(16);
    for (auto _ : state) {
        spread.cableoverlap();
        spread.cableoverlap();
    }
}
BENCHMARK(BM_OverlapSwitchOnAndOff);

// A Spread file of many two-electrode cables, parsed and read into a fresh spread: the time per
// cable must stay flat as the line grows.
void BM_ReadSpreadFileOfManyCables(benchmark::State& state)
{
    const auto cables = static_cast<int>(state.range(0));
    std::string text = "<Spread><Name>n</Name><Description>d</Description>";
    for (int c = 0; c < cables; ++c) {
        text += "<Cable>";
        for (int k = 1; k <= 2; ++k)
            text += "<Electrode><Id>" + std::to_string(2 * c + k) + "</Id><X>0.0</X><SwitchId>2"
                    "</SwitchId><SwitchAddress>" + std::to_string(2 * c + k)
                    + "</SwitchAddress></Electrode>";
        text += "</Cable>";
    }
    text += "</Spread>";
    int read = 0;
    for (auto _ : state) {
        qv::XmlDocument document;
        qv::Spread spread;
        if (qv::parseXml(text, document) && qv::readSpreadDocument(document, spread))
            read = spread.surfaceCableCount();
    }
    state.counters["cables"] = read;
    state.counters["us_per_cable"] = benchmark::Counter(
        cables / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadSpreadFileOfManyCables)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
