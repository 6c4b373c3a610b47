#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "common/sharedlist.h"

namespace qv {

using IdPair = std::array<int, 2>;  // two electrode ids; 0 is a remote electrode

// The pair with its smaller id first: how a channel knows its Rx pair, in either order.
inline IdPair ascendingPair(const IdPair& pair)
{
    return pair[0] <= pair[1] ? pair : IdPair{pair[1], pair[0]};
}

// One current injection of the protocol: the Tx pair (C1, C2), the distinct Rx electrode ids in
// order of first use, and the Rx pairs (P1, P2) in measuring order. The star marker is added
// only by the split into start and end part of the gap optimisation. Copies of an entry share
// its Rx pairs until one of them changes them.
struct DatasetEntry {
    IdPair tx{0, 0};
    std::vector<int> rxset;
    SharedList<IdPair> rxpairs;
    bool star = false;
    bool operator==(const DatasetEntry&) const = default;
};

using Dataset = std::vector<DatasetEntry>;

// The number of Rx pairs summed over all entries.
std::size_t rxPairCount(const Dataset& dataset);

// The memory the dataset takes, in bytes. Rx pairs shared with other copies count in full: the
// copy comes to hold them alone once the others change or go, and a budget that counts the
// dataset once (undo) must not be outgrown then.
std::size_t datasetMemory(const Dataset& dataset);

}  // namespace qv
