#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "ordering/electrodeslots.h"
#include "ordering/sequencequality.h"
#include "protocol/dataset.h"

namespace qv {

// Judges exchanges of two entries of an order without building the changed order. A gap of at
// most `gapok` only depends on the next `gapok` + 1 entries, so an exchange changes the short
// gaps only just before and at the two exchanged places, and, in the second run, where the
// unstarred entries between them shift by one. Only those gaps are computed again: a trial costs
// what those windows cost, not a computation of both gap lists. Every answer equals what the
// gap lists of the changed order give.
class TrialExchanges {
public:
    // `reference`: the gap lists the trials are compared against.
    TrialExchanges(const Dataset& datastart,
                   const Dataset& dataend,
                   const GapLists& reference,
                   int gapok);

    // `comparequality(reference, gap lists of the order with the entries at positions a and b
    // exchanged, gapok, swapok)`; positions count over the start part followed by the end part.
    int compare(std::size_t a, std::size_t b, bool swapok);

    // The quality number of the order with a and b exchanged, summed in the order of its gap
    // lists (so to the last bit what `qualitynumber` gives), when it is below `bound`;
    // nothing otherwise. Without a bound the number is always given.
    std::optional<double> qualityBelow(std::size_t a, std::size_t b, std::optional<double> bound);

private:
    struct Interval {
        long long from;
        long long to;  // included
    };
    // Where the second run changes: the unstarred entry at `u1` moves to `u2`, or the other way
    // round, or two unstarred entries exchange places.
    enum class SecondRunChange { None, Exchange, MoveRight, MoveLeft };

    void countChanges(std::size_t a, std::size_t b);
    template <class At, class Record>
    void newGaps(long long length, const At& at, Interval interval, const Record& record);
    void subtractOld(const std::vector<int>& gaps, Interval interval);
    int newCount(long long gap) const;

    long long n_ = 0;
    long long scanDepth_ = -1;  // gaps up to this are counted: min(gapok, n), -1 for none
    long long limit_ = -1;      // the comparison's last gap value
    std::vector<int> referenceCounts_;
    std::vector<int> currentCounts_;
    std::vector<int> delta_;
    GapWeights weights_;
    std::vector<long double> weightOf_;
    int gapok_;

    std::vector<int> firstrun_;   // gaps of the order as it is
    std::vector<int> secondrun_;
    std::vector<std::uint8_t> star_;
    std::vector<std::size_t> unstarredBefore_;  // per position, n + 1 values
    std::vector<std::size_t> unstarred_;        // positions of the unstarred entries

    // Electrodes as dense slots: two Tx slots per entry, the Rx slots of entry i from
    // rxBegin_[i] to rxBegin_[i + 1].
    std::vector<int> txSlots_;
    std::vector<std::size_t> rxBegin_;
    std::vector<int> rxSlots_;
    ElectrodeSlots slots_;

    // Per slot, the nearest later position of the window scanned last whose Rx set uses it; a
    // slot counts only when its stamp is the current one.
    std::vector<long long> nextRxUse_;
    std::vector<std::uint32_t> stamp_;
    std::uint32_t currentStamp_ = 0;

    // The last exchange counted, for the quality number that follows it.
    SecondRunChange change_ = SecondRunChange::None;
    long long u1_ = 0;
    long long u2_ = 0;
    std::vector<Interval> firstNew_;
    std::vector<Interval> secondNew_;
    std::vector<int> scratchFirst_;
    std::vector<int> scratchSecond_;
};

}  // namespace qv
