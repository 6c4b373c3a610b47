#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "protocol/dataset.h"

namespace qv {

// Where each Rx pair stands in its current injection. All entries with the same Tx pair (in the
// same order) are one injection: its Rx pairs are counted over those entries in dataset order,
// and a repeated pair takes the place of its first appearance. The channel order gives the
// channel of the pair at place k of an injection, whichever entry holds it.
class InjectionPositions {
public:
    explicit InjectionPositions(const Dataset& dataset);

    // The places of the entry's Rx pairs in its injection. Call it for the entries in dataset
    // order; an entry whose Tx pair no other entry has is counted from 0 on its own.
    const std::vector<std::size_t>& next(const DatasetEntry& entry);

private:
    struct Injection {
        std::size_t counted = 0;
        std::map<IdPair, std::size_t> firstPlace;
    };
    std::map<IdPair, int> entriesOf_;
    std::map<IdPair, Injection> shared_;  // the injections spread over several entries
    Injection single_;
    std::vector<std::size_t> places_;
};

}  // namespace qv
