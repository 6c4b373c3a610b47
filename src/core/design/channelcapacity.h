#pragma once

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "generation/configuration.h"
#include "switchmatrix2/switchmatrix.h"

namespace qv {

class VisualModel;
struct SelectionContext;

// The receiver-channel capacity of the current injections of the current view while a selection
// adds to it: for each ordered current pair, its Rx pairs as switch addresses (the stored ones
// first, then those accepted since), and whether one more fits through the switch matrix.
class ChannelCapacity {
public:
    // Built from the stored configurations of the current view; reads the view's electrode lists,
    // which must outlive it.
    ChannelCapacity(const VisualModel& view, const SelectionContext& context, int channeltype);

    // A pair for a current pair that has Rx pairs already: refused when the same pair is there or
    // the injection holds as many pairs as there are channels, or when the switch matrix cannot
    // connect them all at once. (Without an entry yet the current pair starts an empty one.)
    bool fitsExistingInjection(const Configuration& configuration);
    // Any pair: a current pair without Rx pairs takes it; otherwise the switch matrix decides.
    bool fitsChannels(const Configuration& configuration);

private:
    using CurrentPair = std::array<double, 2>;
    struct CurrentPairHash {
        std::size_t operator()(const CurrentPair& pair) const;
    };

    RxPair rxOf(const Configuration& configuration) const;
    int switchOf(double position) const;
    bool accept(std::vector<RxPair>& entry, const RxPair& own);

    const SelectionContext& context_;
    int channeltype_;
    std::unordered_map<double, int> switchOf_;
    std::unordered_map<CurrentPair, std::vector<RxPair>, CurrentPairHash> rxmap_;
};

// The ordered current pair of a configuration, with -0.0 taken as 0.0.
std::array<double, 2> currentPairOf(const Configuration& configuration);

}  // namespace qv
