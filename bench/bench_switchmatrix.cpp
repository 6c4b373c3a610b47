// The switch matrix assignment and the statistics recount that runs it once per injection.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/guidata.h"
#include "app/statistics.h"
#include "switchmatrix2/channelorders.h"
#include "switchmatrix2/switchmatrix.h"

namespace {

const qv::ChannelTestList& twelve()
{
    static const qv::ChannelTestList table = qv::makeTwelveTestList();
    return table;
}

const std::vector<qv::RxPair> fittingPairs{{1, 40}, {2, 40}, {3, 40}, {4, 40}};

// Thirteen pairs, at most six addresses on any board column: past the quick exits, and more
// pairs than channels, so every one of the 643 orders is tried.
const std::vector<qv::RxPair> failingPairs{{1, 33},  {2, 34},  {3, 35},  {4, 36},  {5, 37},
                                           {6, 38},  {17, 49}, {18, 50}, {19, 51}, {20, 52},
                                           {21, 65}, {22, 66}, {67, 68}};

void BM_SwitchmatrixFits(benchmark::State& state)
{
    if (qv::switchmatrix(12, fittingPairs, twelve()).status != 0)
        state.SkipWithError("the pairs were expected to fit");
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::switchmatrix(12, fittingPairs, twelve()));
}
BENCHMARK(BM_SwitchmatrixFits)->Unit(benchmark::kMicrosecond);

void BM_SwitchmatrixTriesEveryOrder(benchmark::State& state)
{
    const qv::SwitchMatrixResult result = qv::switchmatrix(12, failingPairs, twelve());
    if (result.status != 1 || !result.hasAssignment)
        state.SkipWithError("the pairs were expected to reach the search and fail");
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::switchmatrix(12, failingPairs, twelve()));
}
BENCHMARK(BM_SwitchmatrixTriesEveryOrder)->Unit(benchmark::kMicrosecond);

// Electrode k (from 0) at 2k m with switch address k + 1.
double positionOf(int address)
{
    return 2.0 * (address - 1);
}

int addressOf(double position)
{
    return std::isinf(position) ? 0 : static_cast<int>(position / 2.0) + 1;
}

// 2,000 injections with distinct current pairs, every second one with the fitting pairs and the
// others with the pairs that need every order.
std::vector<qv::Configuration> recountProtocol()
{
    std::vector<qv::Configuration> configurations;
    int injection = 0;
    for (int c1 = 70; injection < 2000; ++c1) {
        for (int c2 = 70; c2 < 130 && injection < 2000; ++c2) {
            if (c1 == c2)
                continue;
            const auto& pairs = injection % 2 == 0 ? fittingPairs : failingPairs;
            for (const qv::RxPair& pair : pairs)
                configurations.push_back(
                    {positionOf(c1), positionOf(pair[0]), positionOf(pair[1]), positionOf(c2)});
            ++injection;
        }
    }
    return configurations;
}

void BM_StatisticsRecountTwelveChannels(benchmark::State& state)
{
    qv::GUIdata data("unused-settings.ini");
    data.loadchanneltestlists();
    data.channeltype = 12;
    const std::vector<qv::Configuration> configurations = recountProtocol();
    qv::writemasterstats(data, configurations, addressOf);
    if (data.statistics.currentinjectionstats != "3000")
        state.SkipWithError("expected 2,000 injections plus 1,000 that do not fit");
    for (auto _ : state) {
        qv::writemasterstats(data, configurations, addressOf);
        benchmark::DoNotOptimize(data.statistics);
    }
}
BENCHMARK(BM_StatisticsRecountTwelveChannels)->Unit(benchmark::kMillisecond);

}  // namespace
