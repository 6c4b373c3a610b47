// The spread rules run on every click in the layout; these keep an eye on their cost for the
// largest spreads a user builds.
#include <benchmark/benchmark.h>

#include "spread/spread.h"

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

}  // namespace
