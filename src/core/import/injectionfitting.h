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
inline constexpr std::size_t fittingLookahead = 16;
// The channel orders of the table an injection is laid out in, from its start.
inline constexpr std::size_t fittingOrders = 8;

// Puts the Rx pairs of one Tx pair (switch addresses, each pair named once) on the receiver
// channels of a 4-, 8- or 12-channel instrument, as the instrument runs them. The pairs are
// connected through the switch matrix one by one in the order given, each with its lower address
// first, each on the next channel
// of a channel order it can reach, as the switch matrix assignment connects them; the first
// orders of the table are followed side by side and an order that cannot take a pair is given
// up. A pair that no order can take waits for a further injection with the same Tx pair; the
// injection looks at most `fittingLookahead` pairs past the first that waits. With 4 channels
// every injection takes four pairs and records no channels.
//
// Unlike `switchmatrix`, the pairs are not chained first and a set that does not fit is not
// tried against every order: a million imported measurements would otherwise take minutes.
std::vector<FittedInjection> fitInjections(const std::vector<RxPair>& rxpairs,
                                           int channels,
                                           const ChannelTestList& table);

}  // namespace qv
