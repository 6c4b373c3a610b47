#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <vector>

#include "protocol/dataset.h"

namespace qv {

// The electrodes of an order as slots 0 .. count() - 1 of a table, so that per-electrode
// bookkeeping is an array look-up. Electrode ids are positions along the spread, so a table over
// their range is small; ids read untranslated from a file may be spread too thinly for one, and
// then a slot is the id's rank among the distinct ids.
class ElectrodeSlots {
public:
    // Indexes the Tx and Rx-set electrodes of the entries 0 .. n - 1, `entryAt(i)` giving entry i.
    template <class EntryAt>
    void index(std::size_t n, const EntryAt& entryAt);

    int slot(int id) const
    {
        if (dense_)
            return id - lowestId_;
        return static_cast<int>(std::lower_bound(sparseIds_.begin(), sparseIds_.end(), id)
                                - sparseIds_.begin());
    }

    std::size_t count() const { return count_; }
    // Electrode uses counted: two Tx electrodes and the Rx set of every entry.
    std::size_t uses() const { return uses_; }

private:
    int lowestId_ = 0;
    bool dense_ = true;
    std::vector<int> sparseIds_;  // sorted distinct ids when they are spread too thinly
    std::size_t count_ = 0;
    std::size_t uses_ = 0;
};

template <class EntryAt>
void ElectrodeSlots::index(std::size_t n, const EntryAt& entryAt)
{
    long long lowest = LLONG_MAX;
    long long highest = LLONG_MIN;
    uses_ = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const DatasetEntry& entry = entryAt(i);
        for (int id : entry.tx) {
            lowest = std::min<long long>(lowest, id);
            highest = std::max<long long>(highest, id);
        }
        for (int id : entry.rxset) {
            lowest = std::min<long long>(lowest, id);
            highest = std::max<long long>(highest, id);
        }
        uses_ += 2 + entry.rxset.size();
    }
    if (n == 0) {
        dense_ = true;
        count_ = 0;
        return;
    }
    const long long range = highest - lowest + 1;
    dense_ = range <= 8 * static_cast<long long>(uses_) + 4096;
    if (dense_) {
        lowestId_ = static_cast<int>(lowest);
        count_ = static_cast<std::size_t>(range);
        return;
    }
    sparseIds_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const DatasetEntry& entry = entryAt(i);
        sparseIds_.insert(sparseIds_.end(), entry.tx.begin(), entry.tx.end());
        sparseIds_.insert(sparseIds_.end(), entry.rxset.begin(), entry.rxset.end());
    }
    std::sort(sparseIds_.begin(), sparseIds_.end());
    sparseIds_.erase(std::unique(sparseIds_.begin(), sparseIds_.end()), sparseIds_.end());
    count_ = sparseIds_.size();
}

}  // namespace qv
