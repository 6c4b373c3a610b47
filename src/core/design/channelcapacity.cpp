/*
 * Tracks, for each current pair of the current view, its receiver pairs as switch addresses, and
 * decides whether one more pair fits. The constructor maps electrode positions to switch addresses
 * and groups the stored configurations by current pair. The two fits methods then test a candidate
 * and, when it is taken, append it to its group through accept, which asks switchmatrix whether
 * the whole group can be connected at once.
 */
#include "design/channelcapacity.h"

#include <algorithm>
#include <functional>

#include "design/restrictedselection.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

// Adding 0.0 turns -0.0 into 0.0, which compares equal to it.
double canonical(double value)
{
    return value + 0.0;
}

}  // namespace

std::array<double, 2> currentPairOf(const Configuration& configuration)
{
    return {canonical(configuration[C1]), canonical(configuration[C2])};
}

std::size_t ChannelCapacity::CurrentPairHash::operator()(const CurrentPair& pair) const
{
    const std::hash<double> hash;
    // The pair is ordered, so (1, 2) and (2, 1) hash and compare as different keys.
    return hash(pair[0]) * 31u ^ hash(pair[1]);
}

ChannelCapacity::ChannelCapacity(const VisualModel& view,
                                 const SelectionContext& context,
                                 int channeltype)
    : context_(context), channeltype_(channeltype)
{
    // The switch address of each electrode position of the current view (the first electrode at
    // a position answers).
    const std::vector<double>& positions = view.positionsOf(view.curshow);
    const std::vector<int>& switches = view.switchesOf(view.curshow);
    // Positions and switches are paired index by index, up to the shorter list.
    for (std::size_t i = 0; i < positions.size() && i < switches.size(); ++i)
        switchOf_.try_emplace(canonical(positions[i]), switches[i]);
    for (const Configuration& configuration : view.configsOf(view.curshow))
        rxmap_[currentPairOf(configuration)].push_back(rxOf(configuration));
}

int ChannelCapacity::switchOf(double position) const
{
    // A remote position, like one not found in the view, gives switch 0.
    if (isRemote(position))
        return 0;
    const auto found = switchOf_.find(canonical(position));
    return found == switchOf_.end() ? 0 : found->second;
}

RxPair ChannelCapacity::rxOf(const Configuration& configuration) const
{
    return {switchOf(configuration[P1]), switchOf(configuration[P2])};
}

bool ChannelCapacity::accept(std::vector<RxPair>& entry, const RxPair& own)
{
    // The candidate is tried on a copy, so a refusal leaves the entry unchanged; only a status of
    // 0 appends it.
    std::vector<RxPair> pairs = entry;
    pairs.push_back(own);
    // Without a table for this channel type an empty list is passed to the switch matrix.
    static const ChannelTestList noTable;
    const ChannelTestList* table = context_.channels.tables.of(channeltype_);
    const SwitchMatrixResult result = switchmatrix(channeltype_, pairs, table ? *table : noTable);
    if (result.status != 0)
        return false;
    entry.push_back(own);
    return true;
}

bool ChannelCapacity::fitsExistingInjection(const Configuration& configuration)
{
    const CurrentPair tx = currentPairOf(configuration);
    std::vector<RxPair>& entry = rxmap_[tx];
    const RxPair own = rxOf(configuration);
    if (std::find(entry.begin(), entry.end(), own) != entry.end())
        return false;
    // channeltype_ also serves as the channel count: with 8, an injection that already holds 8
    // pairs is refused without calling the switch matrix.
    if (entry.size() >= static_cast<std::size_t>(channeltype_))
        return false;
    return accept(entry, own);
}

bool ChannelCapacity::fitsChannels(const Configuration& configuration)
{
    const CurrentPair tx = currentPairOf(configuration);
    const RxPair own = rxOf(configuration);
    const auto found = rxmap_.find(tx);
    if (found == rxmap_.end()) {
        // The first pair of a new current pair is taken without asking the switch matrix; for an
        // existing one, unlike fitsExistingInjection, neither repeats nor the count are checked
        // before accept.
        rxmap_.emplace(tx, std::vector<RxPair>{own});
        return true;
    }
    return accept(found->second, own);
}

}  // namespace qv
