#pragma once

#include <set>
#include <utility>
#include <vector>

#include "import/injectionfitting.h"
#include "switchmatrix2/switchmatrix.h"

namespace qvtest {

// Whether every pair of the injection can be put on its own channel at once: the channels are
// distinct and within the instrument's, and the lines of the pairs, laid through the switch
// matrix in measuring order (each pair with its lower address first, as a Protocol file names
// it), all find room.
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
    qv::SwitchMatrix matrix{};
    for (std::size_t k = 0; k < injection.pairs.size(); ++k) {
        qv::RxPair pair = all[injection.pairs[k]];
        if (pair[1] < pair[0])
            std::swap(pair[0], pair[1]);
        const qv::ChannelInputs& inputs =
            qv::channelInputs[static_cast<std::size_t>(injection.channels[k] - 1)];
        if (!qv::put_new_rx(matrix, pair[0], pair[1], inputs.input1, inputs.input2))
            return false;
    }
    return true;
}

}  // namespace qvtest
