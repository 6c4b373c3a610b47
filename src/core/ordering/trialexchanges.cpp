/*
 * Scores a trial exchange of two entries of an order by recomputing only short windows of gaps
 * around the exchanged places, keeping their effect as per-gap-value count differences. The
 * constructor computes the current gap lists once and counts their short gaps. It also turns every
 * entry's Tx and Rx electrodes into dense slots for fast conflict lookup. countChanges fills
 * delta_ with new minus old counts for both runs and records the changed windows and the
 * second-run change. compare reads the counts against the reference gap by gap. qualityBelow
 * rebuilds both gap lists from copies plus those windows. Both public methods call countChanges
 * first.
 */
#include "ordering/trialexchanges.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace qv {

namespace {

// Marks a slot with no later Rx use, and in newGaps an entry with no conflict found; it is above
// every position.
constexpr long long noUse = LLONG_MAX;

// Sums the counts of short gaps of both lists, values 0 .. `top`.
void countGaps(const std::vector<int>& first,
               const std::vector<int>& second,
               long long top,
               std::vector<int>& counts)
{
    // A negative `top` gives an empty count list, so nothing is counted.
    counts.assign(static_cast<std::size_t>(std::max(top, -1LL) + 1), 0);
    for (const std::vector<int>* list : {&first, &second})
        for (int gap : *list)
            if (gap >= 0 && gap <= top)
                ++counts[static_cast<std::size_t>(gap)];
}

}  // namespace

TrialExchanges::TrialExchanges(const Dataset& datastart,
                               const Dataset& dataend,
                               const GapLists& reference,
                               int gapok)
    : weights_(gapok), gapok_(gapok)
{
    const std::size_t startSize = datastart.size();
    // Positions 0 .. n_ - 1 run over the start part and then the end part; entryAt maps a position
    // to its entry, and that position is also the entry's index in the slot tables below.
    n_ = static_cast<long long>(startSize + dataend.size());
    const auto entryAt = [&](std::size_t i) -> const DatasetEntry& {
        return i < startSize ? datastart[i] : dataend[i - startSize];
    };

    GapLists current;
    GapCalculator().compute(datastart, dataend, current);
    firstrun_ = std::move(current.downset);
    secondrun_ = std::move(current.downstarset);

    // Gaps never exceed the length of the order, so counting stops there.
    scanDepth_ = gapok < 0 ? -1 : std::min<long long>(gapok, n_);
    int referenceLargest = INT_MIN;
    for (const std::vector<int>* list : {&reference.downset, &reference.downstarset})
        for (int gap : *list)
            referenceLargest = std::max(referenceLargest, gap);
    // An empty order gives a very negative largest, so limit_ is negative and compare answers 0.
    // Example: gapok 5, reference largest gap 2, n_ 3 give largest 3 and limit_ 2.
    const long long largest = std::max<long long>(referenceLargest, n_ > 0 ? n_ : LLONG_MIN / 2);
    limit_ = std::min<long long>(gapok, largest - 1);
    countGaps(reference.downset, reference.downstarset, limit_, referenceCounts_);
    countGaps(firstrun_, secondrun_, scanDepth_, currentCounts_);
    delta_.assign(currentCounts_.size(), 0);
    // The weight of gap g is (1 / (g / 2 + 0.1))^4, so gap 0 weighs 10^4 and gap 2 about 0.68. It
    // is kept in long double for the bound test in qualityBelow.
    for (long long gap = 0; gap <= std::min<long long>(scanDepth_, gapok); ++gap)
        weightOf_.push_back(static_cast<long double>(
            std::pow(1.0 / (static_cast<double>(gap) / 2.0 + 0.1), 4)));

    star_.resize(static_cast<std::size_t>(n_));
    // unstarredBefore_[i] counts the unstarred entries before position i, so
    // unstarred_[unstarredBefore_[i]] == i for an unstarred entry; stars 0, 1, 0 give 0, 1, 1, 2.
    unstarredBefore_.resize(static_cast<std::size_t>(n_) + 1, 0);
    for (std::size_t i = 0; i < static_cast<std::size_t>(n_); ++i) {
        const DatasetEntry& entry = entryAt(i);
        star_[i] = entry.star ? 1 : 0;
        unstarredBefore_[i + 1] = unstarredBefore_[i] + (entry.star ? 0 : 1);
        if (!entry.star)
            unstarred_.push_back(i);
    }
    if (n_ == 0)
        return;

    slots_.index(static_cast<std::size_t>(n_), entryAt);
    txSlots_.reserve(2 * static_cast<std::size_t>(n_));
    rxBegin_.reserve(static_cast<std::size_t>(n_) + 1);
    rxSlots_.reserve(slots_.uses());
    for (std::size_t i = 0; i < static_cast<std::size_t>(n_); ++i) {
        const DatasetEntry& entry = entryAt(i);
        txSlots_.push_back(slots_.slot(entry.tx[0]));
        txSlots_.push_back(slots_.slot(entry.tx[1]));
        rxBegin_.push_back(rxSlots_.size());
        for (int id : entry.rxset)
            rxSlots_.push_back(slots_.slot(id));
    }
    rxBegin_.push_back(rxSlots_.size());
    // newGaps only trusts a slot whose stamp equals currentStamp_, so these tables need no
    // clearing between scans.
    nextRxUse_.assign(slots_.count(), noUse);
    stamp_.assign(slots_.count(), 0);
}

// The final gaps, in the order of `length` entries whose entry at position i is `at(i)`, of the
// positions of `interval`: each entry's first conflict within the next scanDepth_ + 1 entries,
// or, near the end of the order, the whole rest with the trailing block. `record(i, gap)` gets
// -1 for a gap known to be above scanDepth_.
template <class At, class Record>
void TrialExchanges::newGaps(long long length, const At& at, Interval interval, const Record& record)
{
    // Clamping lets callers pass windows that start before 0 or end past the order, as
    // countChanges does with pa - depth - 1.
    interval.from = std::max(interval.from, 0LL);
    interval.to = std::min(interval.to, length - 1);
    if (interval.from > interval.to)
        return;
    // Scanning scanDepth_ + 1 places past the interval finds every gap up to scanDepth_ of the
    // interval's entries. When the scan reaches the end of the order, toEnd holds and the whole
    // rest is seen.
    long long last = interval.to + scanDepth_ + 1;
    const bool toEnd = last >= length - 1;
    if (toEnd)
        last = length - 1;
    // A wrapped counter could match stale stamps, so on wrap all stamps are zeroed and counting
    // restarts at 1.
    if (++currentStamp_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        currentStamp_ = 1;
    }
    bool trailing = toEnd;
    // Going backwards, every later scanned entry has registered its Rx slots when entry i is
    // reached, each slot holding its nearest later use. The conflict is therefore the first later
    // entry whose Rx set uses one of i's Tx electrodes.
    for (long long i = last; i >= interval.from; --i) {
        const std::size_t entry = at(i);
        long long conflict = noUse;
        for (int k = 0; k < 2; ++k) {
            const auto slot = static_cast<std::size_t>(txSlots_[2 * entry + static_cast<std::size_t>(k)]);
            if (stamp_[slot] == currentStamp_)
                conflict = std::min(conflict, nextRxUse_[slot]);
        }
        // trailing stays true only while the scan reached the end and no entry from `last` down to
        // i has found a conflict.
        trailing = trailing && conflict == noUse;
        if (i <= interval.to) {
            // A conflict gives the count of entries between, e.g. i 3 and conflict 5 give 1. With
            // the end in reach, a trailing entry gets length and another conflict-free entry gets
            // the count of entries after it. Otherwise the gap is only known to be above
            // scanDepth_.
            long long gap = -1;
            if (trailing)
                gap = length;
            else if (conflict != noUse)
                gap = conflict - i - 1;
            else if (toEnd)
                gap = length - 1 - i;
            record(i, gap <= scanDepth_ ? gap : -1);
        }
        // The Rx slots are registered only after i is judged, so an entry never conflicts with its
        // own Rx set.
        for (std::size_t r = rxBegin_[entry]; r < rxBegin_[entry + 1]; ++r) {
            const auto slot = static_cast<std::size_t>(rxSlots_[r]);
            stamp_[slot] = currentStamp_;
            nextRxUse_[slot] = i;
        }
    }
}

// Removes the old gaps of the interval from delta_; with newGaps adding the new ones, delta_ ends
// as new minus old counts per gap value.
void TrialExchanges::subtractOld(const std::vector<int>& gaps, Interval interval)
{
    const long long from = std::max(interval.from, 0LL);
    const long long to = std::min(interval.to, static_cast<long long>(gaps.size()) - 1);
    for (long long i = from; i <= to; ++i) {
        const int gap = gaps[static_cast<std::size_t>(i)];
        // Gaps of -1 or above scanDepth_ were never in currentCounts_, so they are not subtracted
        // either.
        if (gap >= 0 && gap <= scanDepth_)
            --delta_[static_cast<std::size_t>(gap)];
    }
}

void TrialExchanges::countChanges(std::size_t a, std::size_t b)
{
    std::fill(delta_.begin(), delta_.end(), 0);
    firstNew_.clear();
    secondNew_.clear();
    change_ = SecondRunChange::None;
    // For the same place, or when no gap is counted, delta_ stays zero and both window lists stay
    // empty, so the trial equals the current order.
    if (a == b || scanDepth_ < 0)
        return;
    if (b < a)
        std::swap(a, b);
    const long long depth = scanDepth_;
    const auto count = [this](long long, long long gap) {
        if (gap >= 0)
            ++delta_[static_cast<std::size_t>(gap)];
    };

    // First run: the gaps at and up to depth + 1 places before both exchanged places.
    const auto pa = static_cast<long long>(a);
    const auto pb = static_cast<long long>(b);
    // Windows merge when they overlap or touch. With depth 2, a 5 and b 8 give 8 - 3 = 5 <= 6, so
    // one window 2 .. 8; b 12 keeps 2 .. 5 and 9 .. 12.
    if (pb - depth - 1 <= pa + 1)
        firstNew_ = {{pa - depth - 1, pb}};
    else
        firstNew_ = {{pa - depth - 1, pa}, {pb - depth - 1, pb}};
    // Position to entry in the exchanged order: place a shows b's entry and place b shows a's.
    const auto atFirst = [a, b](long long i) {
        const auto p = static_cast<std::size_t>(i);
        return p == a ? b : (p == b ? a : p);
    };
    // First-run places are the same before and after, so each window adds new gaps and subtracts
    // old ones at the same positions.
    for (const Interval& interval : firstNew_) {
        newGaps(n_, atFirst, interval, count);
        subtractOld(firstrun_, interval);
    }

    // Second run.
    const bool starredA = star_[a] != 0;
    const bool starredB = star_[b] != 0;
    // Two starred entries leave the second run untouched, and change_ stays None.
    if (starredA && starredB)
        return;
    const auto m = static_cast<long long>(unstarred_.size());
    std::vector<Interval> oldIntervals;
    if (!starredA && !starredB) {
        change_ = SecondRunChange::Exchange;
        u1_ = static_cast<long long>(unstarredBefore_[a]);
        u2_ = static_cast<long long>(unstarredBefore_[b]);
        if (u2_ - depth - 1 <= u1_ + 1)
            secondNew_ = {{u1_ - depth - 1, u2_}};
        else
            secondNew_ = {{u1_ - depth - 1, u1_}, {u2_ - depth - 1, u2_}};
        oldIntervals = secondNew_;
    } else {
        // One unstarred entry moves past the unstarred entries between the two places; those
        // keep their gaps, shifted by one place, except near the ends of the shifted block.
        u1_ = static_cast<long long>(unstarredBefore_[a]);
        const long long low = u1_ - depth - 1;
        if (!starredA) {
            // a is unstarred and b starred. a's entry ends after every unstarred entry before b,
            // at rank u2, and ranks u1 + 1 .. u2 move down by one. New and old windows are offset
            // by that shift, so the shifted entries' unchanged gaps are not recounted.
            change_ = SecondRunChange::MoveRight;
            u2_ = static_cast<long long>(unstarredBefore_[b]) - 1;
            secondNew_ = {{low, u1_ - 1}, {std::max(u1_, u2_ - depth - 1), u2_}};
            oldIntervals = {{low, u1_}, {std::max(u1_ + 1, u2_ - depth), u2_}};
        } else {
            // b is unstarred and a starred. b's entry takes rank u1, the count of unstarred
            // entries before a, and ranks u1 .. u2 - 1 move up by one.
            change_ = SecondRunChange::MoveLeft;
            u2_ = static_cast<long long>(unstarredBefore_[b]);
            secondNew_ = {{low, u1_}, {std::max(u1_ + 1, u2_ - depth), u2_}};
            oldIntervals = {{low, u1_ - 1}, {std::max(u1_, u2_ - depth - 1), u2_}};
        }
    }
    const SecondRunChange change = change_;
    const long long u1 = u1_;
    const long long u2 = u2_;
    // Maps a rank of the changed second run to an entry position through its old rank; MoveRight
    // with u1 2, u2 5 maps ranks 2 .. 4 to old 3 .. 5 and 5 to old 2.
    const auto atSecond = [this, change, u1, u2](long long i) {
        long long k = i;
        if (change == SecondRunChange::Exchange)
            k = i == u1 ? u2 : (i == u2 ? u1 : i);
        else if (change == SecondRunChange::MoveRight && i >= u1 && i <= u2)
            k = i == u2 ? u1 : i + 1;
        else if (change == SecondRunChange::MoveLeft && i >= u1 && i <= u2)
            k = i == u1 ? u2 : i - 1;
        return unstarred_[static_cast<std::size_t>(k)];
    };
    for (const Interval& interval : secondNew_)
        newGaps(m, atSecond, interval, count);
    for (const Interval& interval : oldIntervals)
        subtractOld(secondrun_, interval);
}

int TrialExchanges::newCount(long long gap) const
{
    // Values above scanDepth_ were never counted and give 0.
    if (gap > scanDepth_)
        return 0;
    const auto g = static_cast<std::size_t>(gap);
    return currentCounts_[g] + delta_[g];
}

// Gap values 0 .. limit_ are compared in turn with the reference, counts past the reference list
// taken as 0. The first value that decides ends the loop; 0 means none did.
int TrialExchanges::compare(std::size_t a, std::size_t b, bool swapok)
{
    if (limit_ < 0)
        return 0;
    countChanges(a, b);
    for (long long i = 0; i <= limit_; ++i) {
        const int orig = static_cast<std::size_t>(i) < referenceCounts_.size()
                             ? referenceCounts_[static_cast<std::size_t>(i)]
                             : 0;
        const int changed = newCount(i);
        if (changed < orig || (swapok && changed == orig))
            return 1;
        if (changed > orig)
            return -1;
    }
    return 0;
}

std::optional<double> TrialExchanges::qualityBelow(std::size_t a,
                                                   std::size_t b,
                                                   std::optional<double> bound)
{
    // countChanges sets delta_, the windows, change_, u1_ and u2_, which the rebuilt lists below
    // rely on.
    countChanges(a, b);
    if (bound) {
        // The sum in order differs from the exact sum of the counted weights by at most one
        // rounding per term; an exchange clearly above the bound is not summed in order.
        long double exact = 0.0L;
        for (std::size_t g = 0; g < weightOf_.size(); ++g)
            exact += static_cast<long double>(newCount(static_cast<long long>(g))) * weightOf_[g];
        const long double terms = static_cast<long double>(firstrun_.size() + secondrun_.size());
        // With 100 gaps in both lists the relative slack is 4 * 108 * 2^-52, about 1e-13.
        const long double slack = 4.0L * (terms + 8.0L) * std::ldexp(1.0L, -52);
        if (exact * (1.0L - slack) > static_cast<long double>(*bound) * (1.0L + slack))
            return std::nullopt;
    }

    // The gap lists of the changed order, with gaps above the counted ones left out.
    const auto record = [](std::vector<int>& list) {
        return [&list](long long i, long long gap) {
            list[static_cast<std::size_t>(i)] = gap < 0 ? INT_MAX : static_cast<int>(gap);
        };
    };
    // countChanges ordered a and b only in its own copies, so the order is taken again here.
    const std::size_t lo = std::min(a, b);
    const std::size_t hi = std::max(a, b);
    // Places outside firstNew_ keep their gaps, so only the windows are overwritten in a copy of
    // the current list.
    scratchFirst_ = firstrun_;
    const auto atFirst = [lo, hi](long long i) {
        const auto p = static_cast<std::size_t>(i);
        return p == lo ? hi : (p == hi ? lo : p);
    };
    for (const Interval& interval : firstNew_)
        newGaps(n_, atFirst, interval, record(scratchFirst_));

    scratchSecond_ = secondrun_;
    const auto u1 = static_cast<std::size_t>(u1_);
    const auto u2 = static_cast<std::size_t>(u2_);
    // The rotation moves the old gaps of the shifted ranks to their new ranks, down by one for
    // MoveRight and up by one for MoveLeft. The moved entry's old gap lands at its new rank,
    // inside a recomputed window.
    if (change_ == SecondRunChange::MoveRight)
        std::rotate(scratchSecond_.begin() + static_cast<std::ptrdiff_t>(u1),
                    scratchSecond_.begin() + static_cast<std::ptrdiff_t>(u1) + 1,
                    scratchSecond_.begin() + static_cast<std::ptrdiff_t>(u2) + 1);
    else if (change_ == SecondRunChange::MoveLeft)
        std::rotate(scratchSecond_.begin() + static_cast<std::ptrdiff_t>(u1),
                    scratchSecond_.begin() + static_cast<std::ptrdiff_t>(u2),
                    scratchSecond_.begin() + static_cast<std::ptrdiff_t>(u2) + 1);
    const SecondRunChange change = change_;
    const auto atSecond = [this, change, u1, u2](long long i) {
        auto k = static_cast<std::size_t>(i);
        if (change == SecondRunChange::Exchange)
            k = k == u1 ? u2 : (k == u2 ? u1 : k);
        else if (change == SecondRunChange::MoveRight && k >= u1 && k <= u2)
            k = k == u2 ? u1 : k + 1;
        else if (change == SecondRunChange::MoveLeft && k >= u1 && k <= u2)
            k = k == u1 ? u2 : k - 1;
        return unstarred_[k];
    };
    for (const Interval& interval : secondNew_)
        newGaps(static_cast<long long>(unstarred_.size()), atSecond, interval,
                record(scratchSecond_));

    const double quality = weights_.qualitynumber(scratchFirst_, scratchSecond_);
    // The negated test also turns a NaN quality into nothing.
    if (bound && !(quality < *bound))
        return std::nullopt;
    return quality;
}

}  // namespace qv
