// The gap lists of large protocols, one full sweep of trial exchanges of the optimiser, and the
// split with its star marking, on well-ordered and on random protocols.
#include <algorithm>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "ordering/orderoptimizer.h"
#include "ordering/sequencequality.h"
#include "ordering/starmarking.h"

namespace {

constexpr int lineElectrodes = 400;

// A well-ordered dipole-dipole protocol on a line of 400 electrodes: sweeps along the line, one
// per dipole length, each injection reading on the seven electrodes beyond its C2. An electrode
// that injected is read again only in the next sweep, hundreds of injections later. No entry is
// starred, so both gap lists run over every entry.
qv::Dataset wellOrderedProtocol(int count, int firstId)
{
    qv::Dataset data;
    data.reserve(static_cast<std::size_t>(count));
    for (int sweep = 0; static_cast<int>(data.size()) < count; ++sweep) {
        const int dipole = 1 + sweep % 6;
        const int last = lineElectrodes - dipole - 7;
        for (int a = 0; a < last && static_cast<int>(data.size()) < count; ++a) {
            const int c1 = firstId + a;
            const int c2 = c1 + dipole;
            qv::DatasetEntry entry;
            entry.tx = {c1, c2};
            for (int k = 1; k < 7; ++k)
                entry.rxpairs.push_back({c2 + k, c2 + k + 1});
            for (int k = 1; k <= 7; ++k)
                entry.rxset.push_back(c2 + k);
            data.push_back(std::move(entry));
        }
    }
    return data;
}

// A random protocol on a line of 64 electrodes: each injection a random Tx pair with up to eight
// random Rx pairs, as an unordered All Combinations selection gives. Some entries repeat an
// earlier one whole cable segments (20 electrodes) further on, so the split stars them.
qv::Dataset randomProtocol(int count, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> electrode(1, 64);
    std::uniform_int_distribution<int> pairs(1, 8);
    std::uniform_int_distribution<int> percent(0, 99);
    qv::Dataset data;
    data.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        qv::DatasetEntry entry;
        if (!data.empty() && percent(random) < 10) {
            entry = data[static_cast<std::size_t>(random() % data.size())];
            for (int& id : entry.tx)
                id += 20;
            for (qv::IdPair& pair : entry.rxpairs.edit())
                pair = {pair[0] + 20, pair[1] + 20};
            for (int& id : entry.rxset)
                id += 20;
        } else {
            entry.tx = {electrode(random), electrode(random)};
            const int count = pairs(random);
            for (int p = 0; p < count; ++p) {
                const qv::IdPair pair{electrode(random), electrode(random)};
                entry.rxpairs.push_back(pair);
                for (int id : pair)
                    if (std::find(entry.rxset.begin(), entry.rxset.end(), id) == entry.rxset.end())
                        entry.rxset.push_back(id);
            }
        }
        data.push_back(std::move(entry));
    }
    return data;
}

void addGapCounters(benchmark::State& state, const qv::GapLists& lists)
{
    std::vector<int> sorted = lists.downset;
    std::sort(sorted.begin(), sorted.end());
    state.counters["shortest_gap"] = sorted.front();
    state.counters["median_gap"] = sorted[sorted.size() / 2];
    state.counters["gaps_up_to_6"] =
        static_cast<double>(std::upper_bound(sorted.begin(), sorted.end(), 6) - sorted.begin());
}

void BM_BothGapListsOf5000Entries(benchmark::State& state)
{
    const qv::Dataset data = wellOrderedProtocol(5000, 1);
    qv::GapCalculator calculator;
    qv::GapLists lists;
    for (auto _ : state) {
        calculator.compute(data, {}, lists);
        benchmark::DoNotOptimize(lists.downset.data());
        benchmark::DoNotOptimize(lists.downstarset.data());
    }
    addGapCounters(state, lists);
    state.counters["first_run"] = static_cast<double>(lists.downset.size());
    state.counters["second_run"] = static_cast<double>(lists.downstarset.size());
}
BENCHMARK(BM_BothGapListsOf5000Entries)->Unit(benchmark::kMillisecond);

void BM_BothGapListsOf20000RandomEntries(benchmark::State& state)
{
    qv::Dataset data = randomProtocol(20000, 7);
    auto [start, end] = qv::splitdata(data, 19);
    qv::GapCalculator calculator;
    qv::GapLists lists;
    for (auto _ : state) {
        calculator.compute(start, end, lists);
        benchmark::DoNotOptimize(lists.downset.data());
    }
    addGapCounters(state, lists);
    state.counters["second_run"] = static_cast<double>(lists.downstarset.size());
}
BENCHMARK(BM_BothGapListsOf20000RandomEntries)->Unit(benchmark::kMillisecond);

void BM_XmlqualityOf5000Entries(benchmark::State& state)
{
    const qv::Dataset data = wellOrderedProtocol(5000, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::xmlquality(data, {}));
}
BENCHMARK(BM_XmlqualityOf5000Entries)->Unit(benchmark::kMillisecond);

// One `moveentry` that finds no better exchange and so tries every other position of its part.
void moveEntryThroughEveryOffset(benchmark::State& state, int startEntries, int endEntries)
{
    qv::Dataset datastart = wellOrderedProtocol(startEntries, 1);
    qv::Dataset dataend = wellOrderedProtocol(endEntries, 1001);
    const qv::GapLists reference = qv::xmlquality(datastart, dataend);
    const int gapok = 6;
    const std::size_t e = dataend.size() / 2;
    {
        qv::Dataset start = datastart;
        qv::Dataset end = dataend;
        if (qv::moveentry(start, end, qv::OrderPart::End, e, reference, gapok, false)
            || end != dataend)
            throw std::logic_error("an exchange was accepted: not every offset is tried");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            qv::moveentry(datastart, dataend, qv::OrderPart::End, e, reference, gapok, false));
    }
    state.counters["trials"] = static_cast<double>(dataend.size() - 1);
    addGapCounters(state, reference);
}

void BM_MoveEntryEveryOffsetOf2000EntryPart(benchmark::State& state)
{
    moveEntryThroughEveryOffset(state, 0, 2000);
}
BENCHMARK(BM_MoveEntryEveryOffsetOf2000EntryPart)->Unit(benchmark::kMillisecond);

void BM_MoveEntryEveryOffsetOf2000EntryPartIn5000(benchmark::State& state)
{
    moveEntryThroughEveryOffset(state, 3000, 2000);
}
BENCHMARK(BM_MoveEntryEveryOffsetOf2000EntryPartIn5000)->Unit(benchmark::kMillisecond);

void BM_MoveEntryEveryOffsetOf20000EntryPart(benchmark::State& state)
{
    moveEntryThroughEveryOffset(state, 0, 20000);
}
BENCHMARK(BM_MoveEntryEveryOffsetOf20000EntryPart)->Unit(benchmark::kMillisecond);

// A random protocol, whose exchanges change many short gaps, judged against an order without
// short gaps, so that no exchange is accepted and every offset is tried.
void moveEntryOfRandomPartThroughEveryOffset(benchmark::State& state, int entries, int gapok)
{
    // One part of `entries`, a sixth of them starred.
    const qv::Dataset datastart;
    qv::Dataset dataend = randomProtocol(entries, 11);
    for (std::size_t i = 0; i < dataend.size(); i += 6)
        dataend[i].star = true;
    const std::size_t n = dataend.size();
    qv::GapLists unbeatable = qv::xmlquality(datastart, dataend);
    std::fill(unbeatable.downset.begin(), unbeatable.downset.end(), static_cast<int>(n));
    std::fill(unbeatable.downstarset.begin(), unbeatable.downstarset.end(), static_cast<int>(n));
    const std::size_t e = dataend.size() / 2;
    for (auto _ : state) {
        qv::Dataset start = datastart;
        benchmark::DoNotOptimize(
            qv::moveentry(start, dataend, qv::OrderPart::End, e, unbeatable, gapok, false));
    }
    state.counters["trials"] = static_cast<double>(dataend.size() - 1);
    addGapCounters(state, qv::xmlquality(datastart, dataend));
}

void BM_MoveEntryEveryOffsetOfRandom2000(benchmark::State& state)
{
    moveEntryOfRandomPartThroughEveryOffset(state, 2000, 6);
}
BENCHMARK(BM_MoveEntryEveryOffsetOfRandom2000)->Unit(benchmark::kMillisecond);

void BM_MoveEntryEveryOffsetOfRandom20000(benchmark::State& state)
{
    moveEntryOfRandomPartThroughEveryOffset(state, 20000, 6);
}
BENCHMARK(BM_MoveEntryEveryOffsetOfRandom20000)->Unit(benchmark::kMillisecond);

void BM_MoveEntryEveryOffsetOfRandom20000Gapok120(benchmark::State& state)
{
    moveEntryOfRandomPartThroughEveryOffset(state, 20000, 120);
}
BENCHMARK(BM_MoveEntryEveryOffsetOfRandom20000Gapok120)->Unit(benchmark::kMillisecond);

void BM_FindBestStepOf5000WithHalfTried(benchmark::State& state)
{
    qv::Dataset data = wellOrderedProtocol(5000, 1);
    const qv::GapLists lists = qv::xmlquality(data, {});
    qv::TriedList tried;
    for (std::size_t i = 0; i < data.size(); i += 2)
        tried.emplace_back(data[i]);
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::findbeststep(data, lists.downset, lists.downstarset, tried));
}
BENCHMARK(BM_FindBestStepOf5000WithHalfTried)->Unit(benchmark::kMillisecond);

void BM_SplitdataOf5000Entries(benchmark::State& state)
{
    const qv::Dataset protocol = wellOrderedProtocol(5000, 1);
    for (auto _ : state) {
        qv::Dataset data = protocol;
        benchmark::DoNotOptimize(qv::splitdata(data, 19));
    }
}
BENCHMARK(BM_SplitdataOf5000Entries)->Unit(benchmark::kMillisecond);

// The split of a random protocol, most of whose work is the star marking. Only the call is
// timed: the fresh copy of the protocol before it and the freeing of its parts after it are not.
void BM_SplitdataWithStarsOf100000RandomEntries(benchmark::State& state)
{
    const qv::Dataset protocol = randomProtocol(100000, 3);
    qv::Dataset data;
    std::pair<qv::Dataset, qv::Dataset> parts;
    std::size_t stars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        data = protocol;
        parts = {};
        state.ResumeTiming();
        parts = qv::splitdata(data, 19);
        benchmark::DoNotOptimize(parts.first.data());
    }
    stars = static_cast<std::size_t>(
        std::count_if(data.begin(), data.end(), [](const auto& entry) { return entry.star; }));
    state.counters["stars"] = static_cast<double>(stars);
}
BENCHMARK(BM_SplitdataWithStarsOf100000RandomEntries)->Unit(benchmark::kMillisecond);

// The star marking alone, on a fresh copy of the protocol each time.
void BM_StarMarkingOf100000RandomEntries(benchmark::State& state)
{
    const qv::Dataset protocol = randomProtocol(100000, 3);
    qv::Dataset data;
    for (auto _ : state) {
        state.PauseTiming();
        data = protocol;
        state.ResumeTiming();
        qv::markstars(data, 19);
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(BM_StarMarkingOf100000RandomEntries)->Unit(benchmark::kMillisecond);

}  // namespace
