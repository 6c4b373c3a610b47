/*
 * Counts once how many entries share each Tx pair; next numbers an entry's Rx pairs, continuing a
 * per-Tx count across calls for shared Tx pairs, else starting from 0.
 */
#include "protocol/injectionpositions.h"

namespace qv {

InjectionPositions::InjectionPositions(const Dataset& dataset)
{
    for (const DatasetEntry& entry : dataset)
        ++entriesOf_[entry.tx];
}

const std::vector<std::size_t>& InjectionPositions::next(const DatasetEntry& entry)
{
    // Only injections spread over several entries keep their pairs beyond the entry.
    const auto entries = entriesOf_.find(entry.tx);
    const bool shared = entries != entriesOf_.end() && entries->second > 1;
    Injection& injection = shared ? shared_[entry.tx] : single_;
    if (!shared)
        injection = {};
    places_.clear();
    places_.reserve(entry.rxpairs.size());
    for (const IdPair& pair : entry.rxpairs)
        places_.push_back(injection.firstPlace.emplace(pair, injection.counted++).first->second);
    return places_;
}

}  // namespace qv
