#pragma once

#include <cstddef>
#include <vector>

#include "generation/configuration.h"
#include "generation/restrictedselection.h"

namespace qv {

class VisualModel;

// What "Apply" of the generation dialog added to the current view.
struct GenerationCommit {
    std::size_t added = 0;        // configurations of the selection
    std::size_t reciprocals = 0;  // their reciprocals ("Add reciprocal measurements")
};

// "Apply": commits the selection to the current view as the request's array (points that overlap
// stored ones are left out unless Rx pairs are added only to existing Tx pairs), then, with
// `withReciprocals`, the reciprocals of what it added (`addreciprocals`).
GenerationCommit commitGeneration(VisualModel& view,
                                  const SelectionContext& context,
                                  const RestrictionRequest& request,
                                  std::vector<Configuration> selection,
                                  bool withReciprocals);

// How many reciprocals "Apply" would add for the selection, found on copies of the view and the
// channel order, which stay as they are.
std::size_t reciprocalsOfCommit(const VisualModel& view,
                                const SelectionContext& context,
                                const RestrictionRequest& request,
                                const std::vector<Configuration>& selection);

}  // namespace qv
