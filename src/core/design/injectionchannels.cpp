/*
 * Reassigns the receiver channels of injections after stored configurations change. IdsAtPositions
 * turns a configuration's electrode positions in one view into electrode ids, giving a Tx pair and
 * an Rx pair. reassignInjections collects, for each chosen Tx pair, the Rx pairs of the stored
 * configurations in the spear, borelog and borebore views. It hands them with their switch
 * addresses to assignInjection. reassignAround and reassignFrom take the Tx pairs from a span or
 * from the stored configurations after an index, and go through InjectionChannels::reassign, which
 * supplies the member state.
 */
#include "design/injectionchannels.h"

#include <algorithm>
#include <map>
#include <ranges>
#include <unordered_map>
#include <utility>

#include "generation/geometry.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

// Adding 0.0 turns -0.0 into 0.0, which compares equal to it.
double canonical(double value)
{
    return value + 0.0;
}

// Electrode ids by position in one view.
class IdsAtPositions {
public:
    IdsAtPositions(const std::vector<double>& positions, const std::vector<int>& ids)
    {
        // Positions and ids pair up by index up to the shorter list; for a repeated position the
        // first id stays.
        for (std::size_t i = 0; i < positions.size() && i < ids.size(); ++i)
            idAt_.try_emplace(canonical(positions[i]), ids[i]);
    }
    std::optional<int> operator()(double position) const
    {
        // Remote electrodes all share id 0; a position with no electrode gives no id.
        if (isRemote(position))
            return 0;
        const auto found = idAt_.find(canonical(position));
        if (found == idAt_.end())
            return std::nullopt;
        return found->second;
    }
    std::optional<ConfigurationIds> of(const Configuration& configuration) const
    {
        Configuration normal = configuration;
        // Normal form: a remote current electrode is C2, a remote potential electrode P1.
        if (isRemote(normal[C1]) && !isRemote(normal[C2]))
            std::swap(normal[C1], normal[C2]);
        if (isRemote(normal[P2]) && !isRemote(normal[P1]))
            std::swap(normal[P1], normal[P2]);
        const auto c1 = (*this)(normal[C1]);
        const auto c2 = (*this)(normal[C2]);
        const auto p1 = (*this)(normal[P1]);
        const auto p2 = (*this)(normal[P2]);
        // One unknown electrode leaves the whole configuration without ids, and every caller skips
        // it.
        if (!c1 || !c2 || !p1 || !p2)
            return std::nullopt;
        return ConfigurationIds{{*c1, *c2}, {*p1, *p2}};
    }

private:
    std::unordered_map<double, int> idAt_;
};

}  // namespace

std::optional<ConfigurationIds> configurationIds(const VisualModel& view,
                                                 const ViewAddress& show,
                                                 const Configuration& configuration)
{
    return IdsAtPositions(view.positionsOf(show), view.idsOf(show)).of(configuration);
}

std::vector<IdPair> reassignInjections(const VisualModel& view,
                                       const std::vector<int>& switchaddresses,
                                       ChannelAssignment& assignment,
                                       const std::vector<IdPair>& txs,
                                       int instrument,
                                       const ChannelTables& tables)
{
    std::map<IdPair, std::vector<IdPair>> rxOf;
    // An injection is reassigned only when an instrument is given or it already has channels;
    // duplicates in txs collapse into one key.
    for (const IdPair& tx : txs)
        if (instrument != 0 || assignment.hasChannels(tx))
            rxOf.try_emplace(tx);
    if (rxOf.empty())
        return {};
    const auto collect = [&rxOf](const ConfigurationList& configurations,
                                 const std::vector<double>* positions,
                                 const std::vector<int>* ids) {
        // A view lacking its position or id list contributes nothing.
        if (configurations.empty() || !positions || !ids)
            return;
        const IdsAtPositions idsAt(*positions, *ids);
        for (const Configuration& configuration : configurations) {
            const std::optional<ConfigurationIds> named = idsAt.of(configuration);
            if (!named)
                continue;
            const auto injection = rxOf.find(named->tx);
            if (injection != rxOf.end())
                injection->second.push_back(named->rx);
        }
    };
    const auto at = [](const auto& lists, std::size_t i) {
        // The borelog and borebore position and id lists may be shorter than their configuration
        // lists; an index past the end gives nullptr.
        return i < lists.size() ? &lists[i] : nullptr;
    };
    // Rx pairs come from every view, not only the one whose configurations changed, so each Tx
    // pair gathers the Rx pairs of all views where its ids occur.
    collect(view.spearconfigs, &view.singlespears, &view.spearids);
    for (std::size_t i = 0; i < view.borelogconfigs.size(); ++i)
        collect(view.borelogconfigs[i], at(view.borelogsingles, i), at(view.borelogspearids, i));
    for (std::size_t j = 0; j < view.boreboreconfigs.size(); ++j)
        collect(view.boreboreconfigs[j], at(view.boreboresingles, j), at(view.boreborespearids, j));

    std::vector<IdPair> unassignable;
    // std::map visits the Tx pairs in ascending order, which is also the order of the returned
    // list.
    for (const auto& [tx, rx] : rxOf) {
        // Without a given instrument, each injection keeps the instrument its channels are for.
        const int count = instrument != 0 ? instrument : assignment.instrumentOf(tx);
        if (rx.empty()) {
            // No stored configuration uses this injection any more, so its channels are dropped
            // and it is not reported.
            assignment.forget(tx);
            continue;
        }
        std::vector<RxPair> addresses;
        addresses.reserve(rx.size());
        for (const IdPair& pair : rx)
            addresses.push_back({switchAddressOf(switchaddresses, pair[0]),
                                 switchAddressOf(switchaddresses, pair[1])});
        // A failed assignment reports the Tx pair.
        if (!assignInjection(assignment, tx, rx, addresses, count, tables))
            unassignable.push_back(tx);
    }
    return unassignable;
}

std::vector<IdPair> InjectionChannels::reassign(const VisualModel& view,
                                                const std::vector<IdPair>& txs,
                                                int instrument) const
{
    return reassignInjections(view, switchaddresses, assignment, txs, instrument, tables);
}

namespace {

// The Tx pairs of the configurations, each once, in ascending order.
template <class Configurations>
std::vector<IdPair> txPairsOf(const IdsAtPositions& ids, const Configurations& configurations)
{
    std::vector<IdPair> txs;
    for (const Configuration& configuration : configurations)
        if (const std::optional<ConfigurationIds> named = ids.of(configuration))
            txs.push_back(named->tx);
    std::sort(txs.begin(), txs.end());
    // Sorting first lets std::unique remove every duplicate, not only neighbouring ones.
    txs.erase(std::unique(txs.begin(), txs.end()), txs.end());
    return txs;
}

}  // namespace

std::vector<IdPair> InjectionChannels::reassignAround(const VisualModel& view,
                                                      const ViewAddress& show,
                                                      std::span<const Configuration> configurations,
                                                      int instrument) const
{
    // Without channels anywhere and none to give, nothing is assigned.
    if (instrument == 0 && assignment.empty())
        return {};
    const IdsAtPositions ids(view.positionsOf(show), view.idsOf(show));
    return reassign(view, txPairsOf(ids, configurations), instrument);
}

std::vector<IdPair> InjectionChannels::reassignFrom(const VisualModel& view,
                                                    const ViewAddress& show,
                                                    std::size_t from,
                                                    int instrument) const
{
    if (instrument == 0 && assignment.empty())
        return {};
    const ConfigurationList& stored = view.configsOf(show);
    const IdsAtPositions ids(view.positionsOf(show), view.idsOf(show));
    // `from` must not exceed the number of stored configurations; a `from` equal to that number
    // gives no Tx pairs, so nothing is reassigned.
    return reassign(
        view,
        txPairsOf(ids, std::ranges::subrange(stored.begin() + static_cast<std::ptrdiff_t>(from),
                                             stored.end())),
        instrument);
}

}  // namespace qv
