/*
 * Splits a dataset into start and end parts, computes the gap lists of an order and turns them
 * into a quality number or an accept/reject verdict. `splitdata` star-marks the entries first, so
 * both parts carry the stars that decide which entries join the second run. `GapCalculator`
 * indexes the electrodes once per order, then walks the whole order and the unstarred entries
 * backwards. The resulting gap lists feed either the weighted sum of `qualitynumber` or the
 * short-gap counts of `comparequality`. `GapCountComparison` counts the reference once and reuses
 * its buffers for each trial.
 */
#include "ordering/sequencequality.h"

#include "ordering/starmarking.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace qv {

namespace {

// INT_MAX, so that the `std::min` over two electrodes picks any real later position over this
// mark.
constexpr int noLaterUse = INT_MAX;

// Gaps above this are looked up no more; they are rare enough to be weighed one by one.
constexpr int weightTableLimit = 1 << 16;

double gapWeight(int gap)
{
    // Example: gap 0 weighs (1/0.1)^4 = 10000, gap 2 weighs (1/1.1)^4 ≈ 0.683, so the shortest
    // gaps dominate the sum.
    return std::pow(1.0 / (static_cast<double>(gap) / 2.0 + 0.1), 4);
}

// A remote electrode 0 is always <= a non-negative `Txsep`, so using it places an entry in the
// start part.
bool startsBelowSeparator(const DatasetEntry& entry, int Txsep)
{
    if (entry.tx[0] <= Txsep || entry.tx[1] <= Txsep)
        return true;
    return std::any_of(entry.rxset.begin(), entry.rxset.end(),
                       [Txsep](int id) { return id <= Txsep; });
}

}  // namespace

bool repulse(const DatasetEntry& earlier, const DatasetEntry& later)
{
    return std::any_of(later.rxset.begin(), later.rxset.end(),
                       [&earlier](int id) { return id == earlier.tx[0] || id == earlier.tx[1]; });
}

namespace {

template <class Take>
std::pair<Dataset, Dataset> splitInto(Dataset& data, int Txsep, const Take& take)
{
    // Marked before the split, so the copied or moved entries already carry their stars.
    markstars(data, Txsep);
    std::size_t startCount = 0;
    // A first pass counts the start entries so that both parts are reserved at their exact sizes.
    for (const DatasetEntry& entry : data)
        startCount += startsBelowSeparator(entry, Txsep) ? 1 : 0;
    Dataset start;
    Dataset end;
    start.reserve(startCount);
    end.reserve(data.size() - startCount);
    for (DatasetEntry& entry : data)
        (startsBelowSeparator(entry, Txsep) ? start : end).push_back(take(entry));
    return {std::move(start), std::move(end)};
}

}  // namespace

std::pair<Dataset, Dataset> splitdata(Dataset& data, int Txsep)
{
    return splitInto(data, Txsep, [](const DatasetEntry& entry) { return entry; });
}

std::pair<Dataset, Dataset> splitdata(Dataset&& data, int Txsep)
{
    auto parts = splitInto(data, Txsep, [](DatasetEntry& entry) { return std::move(entry); });
    data.clear();
    // Frees the storage of the moved-from entries.
    data.shrink_to_fit();
    return parts;
}

// --- Gap lists ------------------------------------------------------------------------------

template <class EntryAt>
void GapCalculator::gaps(std::size_t count, const EntryAt& entryAt, std::vector<int>& out)
{
    out.resize(count);
    // The buffer is shared between calls and between the two runs, so it must be reset each time.
    std::fill(nextRxUse_.begin(), nextRxUse_.end(), noLaterUse);
    const int n = static_cast<int>(count);
    // Walking backwards, the index holds for every electrode the nearest later position whose
    // Rx set uses it, so each entry's first conflict is two look-ups away.
    for (int i = n - 1; i >= 0; --i) {
        const DatasetEntry& entry = entryAt(i);
        const int next =
            std::min(nextRxUse_[slots_.slot(entry.tx[0])], nextRxUse_[slots_.slot(entry.tx[1])]);
        // Example with n = 4: if entry 1's Tx electrode is in entry 3's Rx set, the gap is 3 - 1 -
        // 1 = 1.
        out[i] = next == noLaterUse ? n - 1 - i : next - i - 1;
        // The Rx set is recorded only after the gap is taken, so an entry never conflicts with
        // itself.
        for (int id : entry.rxset)
            nextRxUse_[slots_.slot(id)] = i;
    }
    // A real conflict gives at most n - 2 - i, so only entries without one match n - 1 - i. The
    // loop stops at the first conflicting entry from the end, and earlier entries without a
    // conflict keep n - 1 - i.
    for (int i = n - 1; i >= 0 && out[i] == n - 1 - i; --i)
        out[i] = n;
}

void GapCalculator::compute(const Dataset& datastart, const Dataset& dataend, GapLists& lists)
{
    const std::size_t startSize = datastart.size();
    const std::size_t n = startSize + dataend.size();
    const auto entryAt = [&](std::size_t i) -> const DatasetEntry& {
        return i < startSize ? datastart[i] : dataend[i - startSize];
    };

    unstarred_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        // These pointers are valid only while both parts are unchanged, which holds within this
        // call.
        if (!entryAt(i).star)
            unstarred_.push_back(&entryAt(i));
    }
    // The slots are indexed over all n entries, so the second run's subset finds every electrode
    // it uses.
    slots_.index(n, entryAt);
    nextRxUse_.resize(slots_.count());

    gaps(n, entryAt, lists.downset);
    gaps(
        unstarred_.size(), [this](std::size_t k) -> const DatasetEntry& { return *unstarred_[k]; },
        lists.downstarset);
}

GapLists xmlquality(const Dataset& data1, const Dataset& data2)
{
    GapLists lists;
    // A fresh calculator is used, so no buffers are reused; `GapCalculator` avoids that cost in
    // loops.
    GapCalculator().compute(data1, data2, lists);
    return lists;
}

// --- Quality number and comparison ----------------------------------------------------------

double qualitynumber(const std::vector<int>& firstrun, const std::vector<int>& secondrun, int gapok)
{
    double quality = 0.0;
    for (int gap : firstrun) {
        // Trailing-block gaps equal the order's length, so they only count when that length is <=
        // `gapok`.
        if (gap <= gapok)
            quality += gapWeight(gap);
    }
    for (int gap : secondrun) {
        if (gap <= gapok)
            quality += gapWeight(gap);
    }
    return quality;
}

GapWeights::GapWeights(int gapok) : gapok_(gapok)
{
    // With a negative `gapok` the table stays empty and every gap is skipped by `add`.
    const int tableTop = std::min(gapok, weightTableLimit);
    for (int gap = 0; gap <= tableTop; ++gap)
        weights_.push_back(gapWeight(gap));
}

double GapWeights::qualitynumber(const std::vector<int>& firstrun,
                                 const std::vector<int>& secondrun) const
{
    // The same sum in the same order as the free function, with the weights looked up.
    double quality = 0.0;
    const auto add = [this, &quality](int gap) {
        if (gap > gapok_)
            return;
        if (gap >= 0 && static_cast<std::size_t>(gap) < weights_.size())
            quality += weights_[static_cast<std::size_t>(gap)];
        else
            quality += gapWeight(gap);
    };
    for (int gap : firstrun)
        add(gap);
    for (int gap : secondrun)
        add(gap);
    return quality;
}

namespace {

// The number of gaps of each value 0 .. the smaller of `gapok` and the largest gap, over both
// lists; returns the largest gap (-1 when both lists are empty).
int countShortGaps(const std::vector<int>& first,
                   const std::vector<int>& second,
                   int gapok,
                   std::vector<int>& counts)
{
    int largest = -1;
    for (const std::vector<int>* list : {&first, &second}) {
        for (int gap : *list)
            largest = std::max(largest, gap);
    }
    // Example: `gapok` 3 and largest gap 10 give four counters for gaps 0..3; empty lists give
    // none.
    counts.assign(static_cast<std::size_t>(std::max(std::min(gapok, largest), -1) + 1), 0);
    for (const std::vector<int>* list : {&first, &second}) {
        for (int gap : *list) {
            if (gap >= 0 && static_cast<std::size_t>(gap) < counts.size())
                ++counts[static_cast<std::size_t>(gap)];
        }
    }
    return largest;
}

int countAt(const std::vector<int>& counts, int gap)
{
    // A negative gap casts to a huge size and reads as a count of 0.
    return static_cast<std::size_t>(gap) < counts.size() ? counts[static_cast<std::size_t>(gap)]
                                                         : 0;
}

// Walks the gap values 0 .. `limit` upwards; the first value whose count differs decides.
int decideByCounts(const std::vector<int>& origCounts,
                   const std::vector<int>& newCounts,
                   long long limit,
                   bool swapok)
{
    for (int i = 0; i <= limit; ++i) {
        const int orig = countAt(origCounts, i);
        const int changed = countAt(newCounts, i);
        // Example: counts [0,2] then [0,1]: gap 0 ties and gap 1 has fewer, so 1. With `swapok`
        // the tie at 0 already returns 1, so only the number of zeros decides.
        if (changed < orig || (swapok && changed == orig))
            return 1;
        if (changed > orig)
            return -1;
    }
    return 0;
}

}  // namespace

int comparequality(const std::vector<int>& orig,
                   const std::vector<int>& neworder,
                   int gapok,
                   bool swapok)
{
    if (orig.empty() && neworder.empty())
        return 0;
    int largest = INT_MIN;
    for (int gap : orig)
        largest = std::max(largest, gap);
    for (int gap : neworder)
        largest = std::max(largest, gap);
    // The largest gap itself is left out of the comparison. `long long` keeps largest - 1 from
    // overflowing when a side is INT_MIN.
    const long long limit = std::min<long long>(gapok, static_cast<long long>(largest) - 1);
    const std::vector<int> none;
    std::vector<int> origCounts;
    std::vector<int> newCounts;
    countShortGaps(orig, none, gapok, origCounts);
    countShortGaps(neworder, none, gapok, newCounts);
    return decideByCounts(origCounts, newCounts, limit, swapok);
}

GapCountComparison::GapCountComparison(const std::vector<int>& firstrun,
                                       const std::vector<int>& secondrun,
                                       int gapok)
    : gapok_(gapok), origEmpty_(firstrun.empty() && secondrun.empty())
{
    origMax_ = countShortGaps(firstrun, secondrun, gapok, origCounts_);
}

int GapCountComparison::compare(const GapLists& neworder, bool swapok)
{
    const int newMax = countShortGaps(neworder.downset, neworder.downstarset, gapok_, newCounts_);
    const bool newEmpty = neworder.downset.empty() && neworder.downstarset.empty();
    if (origEmpty_ && newEmpty)
        return 0;
    // An empty side counts as -1 in `countShortGaps`; INT_MIN keeps it from raising `largest`, as
    // in `comparequality`.
    const int largest = std::max(origEmpty_ ? INT_MIN : origMax_, newEmpty ? INT_MIN : newMax);
    const long long limit = std::min<long long>(gapok_, static_cast<long long>(largest) - 1);
    return decideByCounts(origCounts_, newCounts_, limit, swapok);
}

}  // namespace qv
