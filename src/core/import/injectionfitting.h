#pragma once

#include <cstddef>
#include <vector>

#include "switchmatrix2/switchmatrix.h"

namespace qv {

// One current injection of an imported Tx pair: the places of its Rx pairs in the list the pair
// was given, in measuring order, and the receiver channel of each (none for 4 channels).
struct FittedInjection {
    std::vector<std::size_t> pairs;
    std::vector<int> channels;
    bool operator==(const FittedInjection&) const = default;
};

// The longest run of later pairs a filling injection looks through after a pair that did not fit.
inline constexpr std::size_t fittingLookahead = 64;

// Puts the Rx pairs of one Tx pair (switch addresses, each pair named once, all electrodes with
// an address) on the receiver channels of a 4-, 8- or 12-channel instrument, as the instrument
// runs them: an injection takes the pairs in order while they fit through the switch matrix, and
// a pair that does not fit waits for a further injection with the same Tx pair. With 4 channels
// every injection takes four pairs and records no channels. `table` is the channel order table
// of the count (unused for 4).
std::vector<FittedInjection> fitInjections(const std::vector<RxPair>& rxpairs,
                                           int channels,
                                           const ChannelTestList& table);

}  // namespace qv
