/*
 * Merges the channel order of an appended protocol into the held one. For a Tx pair the held
 * dataset has, the held channel list is cut to the count of held Rx pairs and the appended
 * channels follow it.
 */
#include "protocol/appendedchannels.h"

#include <algorithm>
#include <cstddef>
#include <map>

namespace qv {

void appendChannelOrder(ChannelOrder& order, const Dataset& held, const ChannelOrder& appended)
{
    // Rx pairs are summed over all held entries with the same Tx pair.
    std::map<IdPair, std::size_t> heldPairs;
    for (const DatasetEntry& entry : held)
        heldPairs[entry.tx] += entry.rxpairs.size();
    std::map<IdPair, std::vector<int>> heldChannels;  // the last long enough item decides
    for (const ChannelOrderItem& item : order) {
        std::vector<int>& channels = heldChannels[item.tx];
        if (channels.size() < item.channels.size())
            channels.resize(item.channels.size(), 0);
        std::copy(item.channels.begin(), item.channels.end(), channels.begin());
    }
    for (const ChannelOrderItem& item : appended) {
        const auto pairs = heldPairs.find(item.tx);
        if (pairs == heldPairs.end() || item.channels.empty()) {
            order.push_back(item);
            continue;
        }
        std::vector<int> channels = heldChannels[item.tx];
        // For example, 6 held channels and 4 held Rx pairs keep the first 4; a Tx pair without a
        // held order item starts from an empty list.
        channels.resize(std::min(channels.size(), pairs->second));
        channels.insert(channels.end(), item.channels.begin(), item.channels.end());
        order.push_back({item.tx, std::move(channels)});
    }
}

}  // namespace qv
