#pragma once

#include <optional>
#include <vector>

#include "switchmatrix2/switchmatrix.h"

namespace qv {

// Whether the switch boards connect every Rx pair (switch addresses) to its own receiver channel
// (counted from 1) in one injection. The lines of each pair are laid through the matrix pair by
// pair; since a line laid early can block or carry a later one, the pairs are laid in the order
// in which the switch matrix assigns them, then by ascending channel, then as given, and the first
// order that connects them all answers. False when the lists differ in length, a channel lies
// outside 1 to 12 or two pairs share a channel.
bool placesOnChannels(const std::vector<RxPair>& pairs, const std::vector<int>& channels);

// The channel of each of `pairs` from the switch matrix's answer for them, which lists the pairs
// in the order in which it assigned them; none when the answer is not a full assignment.
std::optional<std::vector<int>> channelsInPairOrder(const std::vector<RxPair>& pairs,
                                                    const SwitchMatrixResult& result);

}  // namespace qv
