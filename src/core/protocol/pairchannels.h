#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "protocol/dataset.h"

namespace qv {

// The channels of one injection's Rx pairs, by the pair's ids in ascending order: a sorted flat
// list of (pair, channel), looked up by halving. An injection of a thousand pairs takes one block
// of memory instead of a thousand tree nodes, and many pairs set at once are sorted once.
class PairChannels {
public:
    using value_type = std::pair<IdPair, int>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = std::vector<value_type>::iterator;

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    const_iterator find(const IdPair& rx) const
    {
        const auto at = lowerBound(entries_, rx);
        return at != entries_.end() && at->first == rx ? at : entries_.end();
    }

    // The channel of `rx`, added with 0 when the pair has none yet.
    int& operator[](const IdPair& rx)
    {
        auto at = lowerBound(entries_, rx);
        if (at == entries_.end() || at->first != rx)
            at = entries_.insert(at, {rx, 0});
        return at->second;
    }

    std::size_t erase(const IdPair& rx)
    {
        const auto at = lowerBound(entries_, rx);
        if (at == entries_.end() || at->first != rx)
            return 0;
        entries_.erase(at);
        return 1;
    }

    // Removes the channels of many pairs at once.
    void eraseAll(std::vector<IdPair> pairs)
    {
        std::sort(pairs.begin(), pairs.end());
        std::erase_if(entries_, [&pairs](const value_type& entry) {
            return std::binary_search(pairs.begin(), pairs.end(), entry.first);
        });
    }

    // Sets the channels of many pairs at once (keys ascending already); where a pair is given more
    // than once, or is here already, the last given channel holds.
    void setAll(std::vector<value_type> given)
    {
        const auto byPair = [](const value_type& a, const value_type& b) {
            return a.first < b.first;
        };
        // A file names its pairs in order, mostly: then nothing is sorted.
        if (!std::is_sorted(given.begin(), given.end(), byPair))
            std::stable_sort(given.begin(), given.end(), byPair);
        // Of equal pairs the last one given stands last among them: keep it.
        std::vector<value_type> unique;
        unique.reserve(given.size());
        for (std::size_t k = 0; k < given.size(); ++k)
            if (k + 1 == given.size() || given[k + 1].first != given[k].first)
                unique.push_back(given[k]);
        if (entries_.empty()) {
            entries_ = std::move(unique);
            return;
        }
        std::vector<value_type> merged;
        merged.reserve(entries_.size() + unique.size());
        auto old = entries_.begin();
        for (const value_type& entry : unique) {
            for (; old != entries_.end() && old->first < entry.first; ++old)
                merged.push_back(*old);
            if (old != entries_.end() && old->first == entry.first)
                ++old;
            merged.push_back(entry);
        }
        merged.insert(merged.end(), old, entries_.end());
        entries_ = std::move(merged);
    }

    bool operator==(const PairChannels&) const = default;

private:
    // The first entry whose pair is not below `rx`, in a list of either constness.
    template <class Entries>
    static auto lowerBound(Entries& entries, const IdPair& rx) -> decltype(entries.begin())
    {
        return std::lower_bound(
            entries.begin(), entries.end(), rx,
            [](const value_type& entry, const IdPair& key) { return entry.first < key; });
    }

    std::vector<value_type> entries_;
};

}  // namespace qv
