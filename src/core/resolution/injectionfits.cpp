/*
 * Answers whether a configuration's potential pair still fits its current pair's injection through
 * the switch matrix, calling ChannelCapacity only for shapes not yet answered since the injection
 * last changed. The constructor maps each position to a switch address and gathers, for each
 * current pair, the sorted addresses its shown configurations already use. fits answers from that
 * cache by shape and, on a yes, adds the pair's addresses and drops the cache. Only "no" answers
 * are cached.
 */
#include "resolution/injectionfits.h"

#include <algorithm>

#include "switchmatrix2/switchmatrix.h"
#include "view/visualmodel.h"

namespace qv {

InjectionFits::InjectionFits(const VisualModel& view,
                             const SelectionContext& context,
                             int channeltype)
    : capacity_(view, context, channeltype)
{
    // The same switch address of each position as the channel capacity takes: the first
    // electrode at a position answers.
    const std::vector<double>& positions = view.positionsOf(view.curshow);
    const std::vector<int>& switches = view.switchesOf(view.curshow);
    for (std::size_t i = 0; i < positions.size() && i < switches.size(); ++i)
        switchOf_.try_emplace(positions[i] + 0.0, switches[i]);
    for (const Configuration& configuration : view.configsOf(view.curshow)) {
        std::vector<int>& addresses = held_[currentPairOf(configuration)].addresses;
        for (const double position : {configuration[P1], configuration[P2]})
            addresses.push_back(switchOf(position));
    }
    for (auto& [current, held] : held_) {
        std::sort(held.addresses.begin(), held.addresses.end());
        held.addresses.erase(std::unique(held.addresses.begin(), held.addresses.end()),
                             held.addresses.end());
    }
}

int InjectionFits::switchOf(double position) const
{
    // Remote positions and positions without an electrode both give address 0.
    if (isRemote(position))
        return 0;
    const auto found = switchOf_.find(position + 0.0);
    return found == switchOf_.end() ? 0 : found->second;
}

// A held address is its own part with bit 31 clear; any other gets bit 31 set, the count of held
// addresses below it from bit 8, and its board plus one (0 without a board) in the low byte. With
// held {3, 7}, address 5 on board 0 gives 2^31 | 1<<8 | 1.
std::uint64_t InjectionFits::shapeOf(const std::vector<int>& addresses, int low, int high)
{
    const auto part = [&](int address) -> std::uint64_t {
        const auto at = std::lower_bound(addresses.begin(), addresses.end(), address);
        if (at != addresses.end() && *at == address)
            return static_cast<std::uint32_t>(address);
        const std::optional<int> board = whatboard(address);
        const auto below = static_cast<std::uint64_t>(at - addresses.begin());
        return (std::uint64_t{1} << 31) | (below << 8)
               | static_cast<std::uint64_t>(board ? *board + 1 : 0);
    };
    return (part(low) << 32) | part(high);
}

bool InjectionFits::fits(const Configuration& configuration)
{
    Held& held = held_[currentPairOf(configuration)];
    const int a = switchOf(configuration[P1]);
    const int b = switchOf(configuration[P2]);
    const std::uint64_t shape = shapeOf(held.addresses, std::min(a, b), std::max(a, b));
    // An injection holding no addresses yet neither reads nor stores answers.
    const bool known = !held.addresses.empty();
    if (known) {
        const auto found = held.answers.find(shape);
        if (found != held.answers.end() && !found->second)
            return false;
    }
    if (!capacity_.fitsChannels(configuration)) {
        if (known)
            held.answers.emplace(shape, false);
        return false;
    }
    // The injection changed: what was known of it holds no longer.
    held.answers.clear();
    // Kept rising and each once, so that lower_bound in shapeOf counts the addresses below
    // correctly.
    for (const int address : {a, b}) {
        const auto at = std::lower_bound(held.addresses.begin(), held.addresses.end(), address);
        if (at == held.addresses.end() || *at != address)
            held.addresses.insert(at, address);
    }
    return true;
}

}  // namespace qv
