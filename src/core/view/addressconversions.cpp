/*
 * Turns electrode positions and counters into switch addresses, switch addresses into electrode
 * ids, and configurations into current-pair clusters. Every position or counter lookup ends in one
 * template helper, which answers 0 for a remote key and otherwise reads the switch list at the
 * index of the first equal key. The view-level functions only choose whose lists to pass: the
 * current view, a given view, or the surface or a borehole picked by index. Clusters are found
 * through a hash map from the exact current pair to its index in the result, so they keep their
 * order of first appearance.
 */
#include "view/addressconversions.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <unordered_map>

#include "common/numbertext.h"
#include "spread/spread.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

// The remote check comes before the search, so a remote key gives 0 whatever the lists hold. Int
// counters are compared with the double key by value. A key that is not found, or whose index lies
// past the end of a shorter switch list, gives none.
template <typename Value>
std::optional<int> switchAtIndexOf(const std::vector<Value>& keys,
                                   const std::vector<int>& switches,
                                   double key)
{
    if (isRemote(key))
        return 0;
    const auto at = std::find(keys.begin(), keys.end(), key);
    // For a key that is not found this index equals keys.size(); the check on the next line
    // catches that case.
    const auto index = static_cast<std::size_t>(at - keys.begin());
    if (at == keys.end() || index >= switches.size())
        return std::nullopt;
    return switches[index];
}

// Hashes the pair by its two positions, first times 31 xor second; equality of the arrays still
// decides which pairs share a cluster.
struct CurrentPairHash {
    std::size_t operator()(const std::array<double, 2>& pair) const
    {
        // Adding 0.0 turns -0.0 into 0.0, which compares equal to it.
        const std::hash<double> hash;
        return hash(pair[0] + 0.0) * 31u ^ hash(pair[1] + 0.0);
    }
};

}  // namespace

std::optional<int> switchAtPosition(const std::vector<double>& positions,
                                    const std::vector<int>& switches,
                                    double position)
{
    return switchAtIndexOf(positions, switches, position);
}

std::optional<int> switchAtCounter(const std::vector<int>& counters,
                                   const std::vector<int>& switches,
                                   double counter)
{
    return switchAtIndexOf(counters, switches, counter);
}

std::optional<int> countertoswitch(const VisualModel& view, double counter)
{
    // The counter list and the switch list both come from the current view, so equal indices
    // match.
    return switchAtCounter(view.countersOf(view.curshow), view.switchesOf(view.curshow), counter);
}

std::optional<int> singletoswitch(const VisualModel& view,
                                  double position,
                                  std::optional<ViewAddress> show)
{
    const ViewAddress address = show.value_or(view.curshow);
    return switchAtPosition(view.positionsOf(address), view.switchesOf(address), position);
}

std::optional<int> singletoswitch(const VisualModel& view, const AllViewsPosition& electrode)
{
    // Tested first, so a remote electrode gives 0 even when its borehole index is out of range.
    if (isRemote(electrode.position))
        return 0;
    if (!electrode.borehole)
        return singletoswitch(view, electrode.position, ViewAddress::surface());
    // A borehole index outside the spread's boreholes gives none instead of reading some other
    // view's lists.
    if (*electrode.borehole < 0 || *electrode.borehole >= view.boreholeCount())
        return std::nullopt;
    return singletoswitch(view, electrode.position, ViewAddress::borehole(*electrode.borehole));
}

int switchtoid(const Spread& spread, int address)
{
    if (address < 1)
        return 0;
    for (const cableclass* cable : spread.borecabletabs) {
        for (int k = 0; k < cable->slotCount(); ++k) {
            if (cable->switchaddress(k) != address)
                continue;
            // A matching slot without an id is passed over, and the search goes on to later slots
            // and cables with the same address.
            if (const std::optional<int> id = cable->electrodeId(k))
                return *id;
        }
    }
    return 0;
}

std::string txClusterKey(double c1, double c2)
{
    return formatReal(c1) + formatReal(c2);
}

std::vector<TxCluster> fillTxclusters(const std::vector<Configuration>& configurations)
{
    std::vector<TxCluster> clusters;
    std::unordered_map<std::array<double, 2>, std::size_t, CurrentPairHash> indexOf;
    for (const Configuration& configuration : configurations) {
        const std::array<double, 2> currentPair{configuration[C1], configuration[C2]};
        // try_emplace stores the next cluster index only for a pair not seen before; a repeated
        // pair returns its earlier index. For currents (1, 2), (3, 4), (1, 2) this gives two
        // clusters, and the first of them holds two Rx pairs.
        const auto [at, isNew] = indexOf.try_emplace(currentPair, clusters.size());
        if (isNew) {
            clusters.push_back(
                {txClusterKey(currentPair[0], currentPair[1]), currentPair[0], currentPair[1], {}});
        }
        clusters[at->second].rxpairs.push_back({configuration[P1], configuration[P2]});
    }
    return clusters;
}

}  // namespace qv
