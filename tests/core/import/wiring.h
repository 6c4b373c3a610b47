#pragma once

#include <algorithm>
#include <set>
#include <vector>

#include "import/injectionfitting.h"
#include "switchmatrix2/switchmatrix.h"

namespace qvtest {

// Whether every pair of the injection can be put on its own channel at once: the channels are
// distinct and within the instrument's, and the lines of the pairs, laid in the order in which
// the switch matrix takes them, all find room.
inline bool wiredOnChannels(const std::vector<qv::RxPair>& all,
                            const qv::FittedInjection& injection,
                            int channels)
{
    if (injection.channels.size() != injection.pairs.size())
        return false;
    const std::set<int> distinct(injection.channels.begin(), injection.channels.end());
    if (distinct.size() != injection.channels.size() || *distinct.begin() < 1
        || *distinct.rbegin() > channels)
        return false;

    std::vector<qv::RxPair> pairs;
    std::vector<qv::RxPair> ascending;
    std::vector<int> nodes;
    for (std::size_t place : injection.pairs) {
        const qv::RxPair pair = all[place];
        pairs.push_back(pair);
        ascending.push_back({std::min(pair[0], pair[1]), std::max(pair[0], pair[1])});
        for (int address : pair)
            if (std::find(nodes.begin(), nodes.end(), address) == nodes.end())
                nodes.push_back(address);
    }
    const std::vector<qv::RxPair> ordered =
        qv::resort_to_orig(qv::order_rx_pairs(ascending, nodes), pairs);
    qv::SwitchMatrix matrix{};
    for (const qv::RxPair& pair : ordered) {
        const auto at = std::find(pairs.begin(), pairs.end(), pair) - pairs.begin();
        const qv::ChannelInputs& inputs = qv::channelInputs[static_cast<std::size_t>(
            injection.channels[static_cast<std::size_t>(at)] - 1)];
        if (!qv::put_new_rx(matrix, pair[0], pair[1], inputs.input1, inputs.input2))
            return false;
    }
    return true;
}

}  // namespace qvtest
