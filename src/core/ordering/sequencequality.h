#pragma once

#include <utility>
#include <vector>

#include "ordering/electrodeslots.h"
#include "protocol/dataset.h"

namespace qv {

// True when an electrode of `later`'s Rx electrode set is one of `earlier`'s two Tx electrodes:
// measuring `later` soon after `earlier` reads a potential on an electrode that has just carried
// current.
bool repulse(const DatasetEntry& earlier, const DatasetEntry& later);

// Splits `data` into the start part (entries using an electrode id up to `Txsep`, a remote
// electrode 0 included) and the end part, both in dataset order. As a side effect, entries of
// `data` whose measurement, moved along the line by whole cable segments of `Txsep` + 1
// electrodes, is already made by another entry get the star marker; stars are only ever added.
// The returned parts carry the stars. An empty dataset gives two empty parts.
std::pair<Dataset, Dataset> splitdata(Dataset& data, int Txsep);
// The same, the entries moved out of `data` rather than copied (`data` is left empty).
std::pair<Dataset, Dataset> splitdata(Dataset&& data, int Txsep);

// The gap lists of an order: for every entry the number of entries measured after it before
// one of its current electrodes is used as a potential electrode, with the entries that meet no
// such conflict up to the end of the order (the trailing block) counted as the length of the
// order.
struct GapLists {
    std::vector<int> downset;      // first run: every entry, start part then end part
    std::vector<int> downstarset;  // second run: the unstarred entries alone, in the same order
    bool operator==(const GapLists&) const = default;
};

// Computes gap lists through an electrode index, in time linear in the number of electrode uses.
// Keeps its buffers between calls, so one calculator serves many trial orders.
class GapCalculator {
public:
    void compute(const Dataset& datastart, const Dataset& dataend, GapLists& lists);

private:
    template <class EntryAt>
    void gaps(std::size_t count, const EntryAt& entryAt, std::vector<int>& out);

    ElectrodeSlots slots_;
    std::vector<int>
        nextRxUse_;  // per electrode: the nearest later position using it in its Rx set
    std::vector<const DatasetEntry*> unstarred_;
};

// The gap lists of the start part `data1` followed by the end part `data2`.
GapLists xmlquality(const Dataset& data1, const Dataset& data2);

// The quality number of an order, lower is better: each gap g of the first run and then of the
// second run with g <= `gapok` adds (1 / (g / 2 + 0.1))^4.
double qualitynumber(const std::vector<int>& firstrun,
                     const std::vector<int>& secondrun,
                     int gapok);

// Compares the counts of short gaps before (`orig`) and after (`neworder`) a change, both the
// first-run gap list followed by the second-run gap list: 1 accepts the change, -1 rejects it as
// worse, 0 leaves it undecided. With `swapok` a change that adds no gap of 0 is accepted.
int comparequality(const std::vector<int>& orig,
                   const std::vector<int>& neworder,
                   int gapok,
                   bool swapok);

// The same comparison with a precounted reference: the short gaps of the first run followed by
// the second run before the change.
class GapCountComparison {
public:
    GapCountComparison(const std::vector<int>& firstrun,
                       const std::vector<int>& secondrun,
                       int gapok);
    int compare(const GapLists& neworder, bool swapok);

private:
    int gapok_;
    bool origEmpty_;
    int origMax_ = -1;
    std::vector<int> origCounts_;
    std::vector<int> newCounts_;
};

// The contribution of one gap to the quality number, looked up for gaps up to `gapok`.
class GapWeights {
public:
    explicit GapWeights(int gapok);
    double qualitynumber(const std::vector<int>& firstrun, const std::vector<int>& secondrun) const;

private:
    int gapok_;
    std::vector<double> weights_;
};

}  // namespace qv
