// The gap optimisation recomputes both gap lists for every trial exchange; these keep an eye on
// the gap lists of large protocols and on one full sweep of trial exchanges.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include <benchmark/benchmark.h>

#include "ordering/orderoptimizer.h"
#include "ordering/sequencequality.h"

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

}  // namespace
