// The channel-optimised search for one injection and the steps of the movie view.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "spread/spread.h"
#include "switchmatrix2/channelorders.h"
#include "switchmatrix2/optimizepoint.h"
#include "view/movieview.h"
#include "view/visualmodel.h"

namespace {

const qv::ChannelTestList& twelve()
{
    static const qv::ChannelTestList table = qv::makeTwelveTestList();
    return table;
}

// 81 electrodes along the line: four cables on the main unit (addresses 17-32, 1-16, 33-48,
// 49-64), then 17 on an electrode selector (65-81). The injection is a dipole at electrodes 12 and
// 13 with Rx pairs to its right, chained on up to three board columns (electrodes 17-21, 33-37
// and 49-52): `pairs` of the eleven, which fit on twelve channels. With all eleven no further
// pair fits; with fewer the search builds the candidates it finds.
qv::PointSearch dipoleInjectionOn81(std::size_t pairs)
{
    qv::PointSearch search;
    search.channels = 12;
    search.table = &twelve();
    for (int counter = 1; counter <= 81; ++counter) {
        search.counters.push_back(counter);
        search.switches.push_back(counter <= 16   ? counter + 16
                                  : counter <= 32 ? counter - 16
                                                  : counter);
    }
    search.tx1Counter = 12;
    search.tx2Counter = 13;
    for (const auto& [from, count] : {std::pair{1, 4}, std::pair{33, 4}, std::pair{49, 3}})
        for (int p = from; p < from + count && search.existing.size() < pairs; ++p)
            search.existing.push_back({p, p + 1});
    return search;
}

void BM_OptimizePointTwelveChannels81(benchmark::State& state)
{
    const qv::PointSearch search = dipoleInjectionOn81(static_cast<std::size_t>(state.range(0)));
    if (qv::switchmatrix(12, search.existing, twelve()).status != 0)
        state.SkipWithError("the injection's pairs were expected to fit");
    std::size_t found = 0;
    for (auto _ : state) {
        const std::vector<qv::PointCandidate> candidates = qv::optimizepoint(search);
        found = candidates.size();
        benchmark::DoNotOptimize(candidates);
    }
    state.counters["pairs"] = static_cast<double>(search.existing.size());
    state.counters["candidates"] = static_cast<double>(found);
}
BENCHMARK(BM_OptimizePointTwelveChannels81)->Arg(4)->Arg(8)->Arg(11)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Four cables of 16 electrodes and a protocol of 2,016 injections (every current pair of the 64
// electrodes) with 25 chained Rx pairs each: 50,400 data points on the surface view.
struct FinalisedProtocol {
    FinalisedProtocol()
    {
        spread.electrodes = 16;
        // Left of the main unit, right of it, at the right end, at the left end.
        for (const bool right : {false, true, true, false})
            spread.insertnewcable({.rightofQV = right});
        spread.addcoordinatesToSurfaceCables();
        spread.updateborecabletabs();
        for (int c1 = 1; c1 <= 64; ++c1) {
            for (int c2 = c1 + 1; c2 <= 64; ++c2) {
                qv::DatasetEntry injection{{c1, c2}, {}, {}};
                for (int p = 1; p < 64 && injection.rxpairs.size() < 25; ++p) {
                    if (p != c1 && p != c2 && p + 1 != c1 && p + 1 != c2)
                        injection.rxpairs.push_back({p, p + 1});
                }
                dataset.push_back(injection);
            }
        }
        view.rebuildElectrodeLists(spread);
        view.computespearconfigs(dataset);
    }
    qv::Spread spread;
    qv::Dataset dataset;
    qv::VisualModel view{spread};
};

const FinalisedProtocol& protocol()
{
    static const FinalisedProtocol finalised;
    return finalised;
}

void BM_MovieIncrementalStep50k(benchmark::State& state)
{
    const FinalisedProtocol& finalised = protocol();
    qv::MovieView movie(finalised.view);
    const int steps = static_cast<int>(finalised.dataset.size());
    int n = 1;
    for (auto _ : state) {
        movie.curmoviestep = n - 1;
        benchmark::DoNotOptimize(movie.updatemovieview(n, finalised.dataset, 19));
        n = n % steps + 1;
    }
    state.counters["points"] = static_cast<double>(finalised.view.spearconfigs.size());
}
BENCHMARK(BM_MovieIncrementalStep50k)->Unit(benchmark::kMicrosecond);

void BM_MovieFullStep50k(benchmark::State& state)
{
    const FinalisedProtocol& finalised = protocol();
    qv::MovieView movie(finalised.view);
    const int steps = static_cast<int>(finalised.dataset.size());
    for (auto _ : state) {
        movie.curmoviestep.reset();
        benchmark::DoNotOptimize(movie.updatemovieview(steps, finalised.dataset, 19));
    }
}
BENCHMARK(BM_MovieFullStep50k)->Unit(benchmark::kMillisecond);

// Built once when the movie controls appear.
void BM_MovieLookUps50k(benchmark::State& state)
{
    const FinalisedProtocol& finalised = protocol();
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::MovieView(finalised.view));
}
BENCHMARK(BM_MovieLookUps50k)->Unit(benchmark::kMillisecond);

}  // namespace
