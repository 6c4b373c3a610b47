/*
 * Commits a chosen selection of configurations to the current view and reports what was added.
 * commitGeneration moves the selection into databuild and lets the view store it, optionally adds
 * reciprocals, and then reassigns receiver channels for the injections of everything stored after
 * the old count. assignedInstrument decides which instrument that assignment uses. selectionToAdd
 * gives the configurations that would be added, and reciprocalsOfCommit runs commitGeneration on
 * copies to count reciprocals beforehand.
 */
#include "design/generationcommit.h"

#include "design/reciprocals.h"
#include "generation/arraygenerators.h"
#include "view/visualmodel.h"

namespace qv {

int assignedInstrument(const RestrictionRequest& request)
{
    // Blocks, existing current pairs and the optimised sets fill injections to the channels.
    const bool channelsApply =
        request.limitBlocks || request.existingTxOnly || request.arrayName == optimisedArrayName;
    // A 4-channel choice yields 0, and so does any choice where the selection does not keep to the
    // channels; reassignment then uses each injection's own instrument.
    return channelsApply && (request.channeltype == 8 || request.channeltype == 12)
               ? request.channeltype
               : 0;
}

GenerationCommit commitGeneration(VisualModel& view,
                                  const SelectionContext& context,
                                  const RestrictionRequest& request,
                                  std::vector<Configuration> selection,
                                  bool withReciprocals)
{
    GenerationCommit commit;
    // The old count is both the base of the added count and the index from which reassignFrom
    // reads the new stored configurations.
    const std::size_t before = view.configsOf(view.curshow).size();
    view.databuild = std::move(selection);
    // An optimised set was chosen measurement by measurement: points that share a place in the
    // pseudosection with others still add to the resolution, so none is left out for its place.
    const bool deleteoverlaps = !request.existingTxOnly && request.arrayName != optimisedArrayName;
    view.adddatabuildtoearth(request.arrayName, deleteoverlaps);
    commit.added = view.configsOf(view.curshow).size() - before;
    // Reassignment runs after the reciprocals, so the injections of any reciprocals stored from
    // index `before` onward are included.
    if (withReciprocals)
        commit.reciprocals = addreciprocals(view, context, request, commit.added);
    commit.unassignable =
        context.channels.reassignFrom(view, view.curshow, before, assignedInstrument(request));
    return commit;
}

std::optional<std::vector<Configuration>> selectionToAdd(const VisualModel& view,
                                                         const RestrictionRequest& request,
                                                         std::vector<Configuration> selection,
                                                         Progress* progress)
{
    VisualModel::Additions additions =
        view.additionsOf(std::move(selection), !request.existingTxOnly, progress);
    if (additions.stopped)
        return std::nullopt;
    return std::move(additions.configurations);
}

std::size_t reciprocalsOfCommit(const VisualModel& view,
                                const SelectionContext& context,
                                const RestrictionRequest& request,
                                const std::vector<Configuration>& selection)
{
    // The trial context refers to the local copy of the assignment, so the reassignment inside
    // commitGeneration changes only that copy; of the result only the reciprocal count is kept.
    VisualModel trial = view;
    ChannelAssignment channels = context.channels.assignment;
    const SelectionContext trialContext{
        context.spread, {channels, context.channels.switchaddresses, context.channels.tables}};
    return commitGeneration(trial, trialContext, request, selection, true).reciprocals;
}

}  // namespace qv
