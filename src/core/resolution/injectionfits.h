#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "design/channelcapacity.h"
#include "generation/configuration.h"

namespace qv {

class VisualModel;
struct SelectionContext;

// Whether one more Rx pair fits an injection through the switch matrix (the channel capacity's
// answer), remembered for the injection as it stands. The answer for the Rx pairs an injection
// holds plus one more depends on the new pair only through its shape: for each of its two switch
// addresses (lower first), the address itself when the injection uses it already, otherwise its
// board column and how many of the injection's addresses lie below it. A search that asks about
// many pairs of one injection asks the switch matrix once per shape.
class InjectionFits {
public:
    InjectionFits(const VisualModel& view, const SelectionContext& context, int channeltype);

    // As ChannelCapacity::fitsChannels; the pair counts as taken when it fits.
    bool fits(const Configuration& configuration);

private:
    using CurrentPair = std::array<double, 2>;
    struct Held {
        std::vector<int> addresses;  // rising, each once
        std::unordered_map<std::uint64_t, bool> answers;
    };

    int switchOf(double position) const;
    static std::uint64_t shapeOf(const std::vector<int>& addresses, int low, int high);

    ChannelCapacity capacity_;
    std::unordered_map<double, int> switchOf_;
    std::map<CurrentPair, Held> held_;
};

}  // namespace qv
