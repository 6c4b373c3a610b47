#include "generation/generationcommit.h"

#include "generation/reciprocals.h"
#include "view/visualmodel.h"

namespace qv {

GenerationCommit commitGeneration(VisualModel& view,
                                  const SelectionContext& context,
                                  const RestrictionRequest& request,
                                  std::vector<Configuration> selection,
                                  bool withReciprocals)
{
    GenerationCommit commit;
    const std::size_t before = view.configsOf(view.curshow).size();
    view.databuild = std::move(selection);
    // An optimised set was chosen measurement by measurement: points that share a place in the
    // pseudosection with others still add to the resolution, so none is left out for its place.
    const bool deleteoverlaps = !request.existingTxOnly && request.arrayName != optimisedArrayName;
    view.adddatabuildtoearth(request.arrayName, deleteoverlaps);
    commit.added = view.configsOf(view.curshow).size() - before;
    if (withReciprocals)
        commit.reciprocals = addreciprocals(view, context, request, commit.added);
    return commit;
}

std::size_t reciprocalsOfCommit(const VisualModel& view,
                                const SelectionContext& context,
                                const RestrictionRequest& request,
                                const std::vector<Configuration>& selection)
{
    VisualModel trial = view;
    ChannelOrder channelorder = context.channelorder;
    const SelectionContext trialContext{context.spread, channelorder, context.channeltable};
    return commitGeneration(trial, trialContext, request, selection, true).reciprocals;
}

}  // namespace qv
