/*
 * Commits reciprocal measurements for the configurations a generation has just added to the
 * current view. Each reciprocal is built with `reciprocalOf` and filtered against what the view
 * stores, the spread's remote electrodes, the existing current pairs and, where it applies, the
 * channel capacity. The reciprocals that pass are placed in `databuild` and committed in one call
 * to `adddatabuildtoearth`.
 */
#include "design/reciprocals.h"

#include <optional>
#include <set>
#include <unordered_set>

#include "design/channelcapacity.h"
#include "spread/spread.h"
#include "view/visualmodel.h"

namespace qv {

Configuration reciprocalOf(const Configuration& configuration)
{
    // The four positions are read by role and written in a new slot order; `bringToNormalForm`
    // then puts the result in the same form as stored configurations, so the set look-up below can
    // match it.
    Configuration reciprocal{configuration[P1], configuration[C1], configuration[C2],
                             configuration[P2]};
    bringToNormalForm(reciprocal);
    return reciprocal;
}

std::size_t addreciprocals(VisualModel& view,
                           const SelectionContext& context,
                           const RestrictionRequest& request,
                           std::size_t added)
{
    ConfigurationList& stored = view.configsOf(view.curshow);
    // This guard keeps the subtraction below inside the list: zero or more than the stored count
    // gives nothing to do.
    if (added == 0 || added > stored.size())
        return 0;
    // The originals are copied out because the commit at the end grows the stored list.
    const std::vector<Configuration> originals(stored.end() - static_cast<std::ptrdiff_t>(added),
                                               stored.end());

    // This set also takes each accepted reciprocal, so two originals with the same reciprocal add
    // it only once.
    std::unordered_set<Configuration, ConfigurationHash> present(stored.begin(), stored.end());
    // Only the current pairs stored before this call count; accepted reciprocals add no pairs
    // here.
    std::set<std::array<double, 2>> storedTx;
    for (const Configuration& configuration : stored)
        storedTx.insert(currentPairOf(configuration));
    // The capacity test is built only where the selection itself applies the channel choice: a
    // channel type is set, and block limiting or existing Tx pairs only is on.
    const bool channelsApply =
        request.channeltype != 0 && (request.limitBlocks || request.existingTxOnly);
    std::optional<ChannelCapacity> capacity;
    if (channelsApply)
        capacity.emplace(view, context, request.channeltype);

    std::vector<Configuration> reciprocals;
    for (const Configuration& original : originals) {
        const Configuration reciprocal = reciprocalOf(original);
        if (present.contains(reciprocal))
            continue;
        if (isRemote(reciprocal[C2]) && !context.spread.spreadremotec2)
            continue;
        if (isRemote(reciprocal[P1]) && !context.spread.spreadremotep2)
            continue;
        if (request.existingTxOnly && !storedTx.contains(currentPairOf(reciprocal)))
            continue;
        if (capacity
            && !(request.existingTxOnly ? capacity->fitsExistingInjection(reciprocal)
                                        : capacity->fitsChannels(reciprocal)))
            continue;
        present.insert(reciprocal);
        reciprocals.push_back(reciprocal);
    }
    if (reciprocals.empty())
        return 0;
    const std::size_t before = stored.size();
    // Whatever `databuild` held is replaced by the reciprocals.
    view.databuild = std::move(reciprocals);
    // A reciprocal lies where its original lies in the pseudosection; the overlap rule of the
    // commit would take it for a duplicate.
    view.adddatabuildtoearth(request.arrayName, false);
    // The result is read from the list's growth, so it counts what the commit stored.
    return view.configsOf(view.curshow).size() - before;
}

}  // namespace qv
