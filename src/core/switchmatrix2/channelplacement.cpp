/*
 * Tests whether Rx pairs can be connected to chosen receiver channels by laying them one by one
 * with put_new_rx on an empty matrix. It also maps a switch matrix answer back to the caller's
 * pair order. placesOnChannels checks its input, then tries up to three lay orders through
 * laysInOrder. channelsInPairOrder works only on a status-0 answer with one channel per pair.
 */
#include "switchmatrix2/channelplacement.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace qv {

namespace {

bool laysInOrder(const std::vector<RxPair>& pairs,
                 const std::vector<int>& channels,
                 const std::vector<std::size_t>& order)
{
    // Each call starts from a fresh matrix, so a failed order leaves nothing behind for the next
    // one.
    SwitchMatrix matrix{};
    for (std::size_t i : order) {
        // Channels count from 1, while channelInputs is indexed from 0.
        const ChannelInputs& inputs = channelInputs[static_cast<std::size_t>(channels[i] - 1)];
        if (!put_new_rx(matrix, pairs[i][0], pairs[i][1], inputs.input1, inputs.input2))
            return false;
    }
    return true;
}

// The places of the pairs in the order in which the switch matrix assigns them.
std::vector<std::size_t> assignmentOrder(const std::vector<RxPair>& pairs)
{
    // Repeats the preparation switchmatrix does, with each pair ascending and nodes in first-seen
    // order, so order_rx_pairs sees the same input.
    std::vector<RxPair> ascending = pairs;
    std::vector<int> nodes;
    for (RxPair& pair : ascending) {
        if (pair[0] > pair[1])
            std::swap(pair[0], pair[1]);
        for (int address : pair)
            if (std::find(nodes.begin(), nodes.end(), address) == nodes.end())
                nodes.push_back(address);
    }
    std::vector<std::size_t> order;
    std::vector<bool> taken(pairs.size(), false);
    // Duplicate pairs map to the first index not yet taken, so each index appears once. A pair
    // that order_rx_pairs leaves out makes the order shorter.
    for (const RxPair& pair : order_rx_pairs(ascending, nodes)) {
        for (std::size_t i = 0; i < ascending.size(); ++i) {
            if (!taken[i] && ascending[i] == pair) {
                taken[i] = true;
                order.push_back(i);
                break;
            }
        }
    }
    return order;
}

}  // namespace

bool placesOnChannels(const std::vector<RxPair>& pairs, const std::vector<int>& channels)
{
    if (pairs.size() != channels.size())
        return false;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (channels[i] < 1 || channels[i] > static_cast<int>(channelInputs.size()))
            return false;
        // Rejects a channel already used by an earlier entry.
        if (std::find(channels.begin(), channels.begin() + static_cast<std::ptrdiff_t>(i),
                      channels[i])
            != channels.begin() + static_cast<std::ptrdiff_t>(i))
            return false;
        // whatboard gives none for addresses below 1.
        for (int address : pairs[i])
            if (!whatboard(address))
                return false;
    }

    std::vector<std::size_t> given(pairs.size());
    std::iota(given.begin(), given.end(), std::size_t{0});
    // Example: channels {3, 1} give byChannel {1, 0}, so the channel-1 pair is laid first.
    std::vector<std::size_t> byChannel = given;
    std::stable_sort(byChannel.begin(), byChannel.end(), [&channels](std::size_t a, std::size_t b) {
        return channels[a] < channels[b];
    });
    const std::vector<std::size_t> assigned = assignmentOrder(pairs);
    // A short assignment order is skipped, and the call falls through to the other two orders.
    if (assigned.size() == pairs.size() && laysInOrder(pairs, channels, assigned))
        return true;
    return laysInOrder(pairs, channels, byChannel) || laysInOrder(pairs, channels, given);
}

std::optional<std::vector<int>> channelsInPairOrder(const std::vector<RxPair>& pairs,
                                                    const SwitchMatrixResult& result)
{
    if (result.status != 0 || !result.hasAssignment || result.pairs.size() != pairs.size()
        || result.channels.size() != pairs.size())
        return std::nullopt;
    std::vector<int> channels(pairs.size(), 0);
    std::vector<bool> taken(pairs.size(), false);
    for (std::size_t j = 0; j < result.pairs.size(); ++j) {
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            // Pairs match only by exact equality, orientation included. Example: pairs {A, B, A}
            // and answer pairs {A, A, B} with channels {5, 2, 7} give {5, 7, 2}.
            if (!taken[i] && pairs[i] == result.pairs[j]) {
                taken[i] = true;
                channels[i] = result.channels[j];
                break;
            }
        }
    }
    // Any pair left unmatched makes the answer none.
    if (std::find(taken.begin(), taken.end(), false) != taken.end())
        return std::nullopt;
    return channels;
}

}  // namespace qv
