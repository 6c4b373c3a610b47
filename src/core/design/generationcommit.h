#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "design/restrictedselection.h"
#include "generation/configuration.h"

namespace qv {

class VisualModel;

// What "Apply" of the generation dialog added to the current view.
struct GenerationCommit {
    std::size_t added = 0;        // configurations of the selection
    std::size_t reciprocals = 0;  // their reciprocals ("Add reciprocal measurements")
    // The injections with channels whose Rx pairs no longer fit the instrument at once.
    std::vector<IdPair> unassignable;
};

// Whether a generation request assigns receiver channels: a channel choice of 8 or 12 where the
// selection keeps the injections within the channels (with block limiting, with Rx pairs only for
// existing Tx pairs, or an optimised set). 8 or 12 then, otherwise 0.
int assignedInstrument(const RestrictionRequest& request);

// "Apply": commits the selection to the current view as the request's array (points that overlap
// stored ones are left out unless Rx pairs are added only to existing Tx pairs), then, with
// `withReciprocals`, the reciprocals of what it added (`addreciprocals`). Every injection that
// gained Rx pairs is then assigned afresh through the switch matrix: for the request's instrument
// when it assigns channels, otherwise for the instrument the injection has channels for.
GenerationCommit commitGeneration(VisualModel& view,
                                  const SelectionContext& context,
                                  const RestrictionRequest& request,
                                  std::vector<Configuration> selection,
                                  bool withReciprocals);

// The configurations of the selection that "Apply" adds to the current view: what "Show"
// shows and counts. Nothing when `progress` (three steps per configuration) asks to stop.
std::optional<std::vector<Configuration>> selectionToAdd(const VisualModel& view,
                                                         const RestrictionRequest& request,
                                                         std::vector<Configuration> selection,
                                                         Progress* progress = nullptr);

// How many reciprocals "Apply" would add for the selection, found on copies of the view and the
// channels, which stay as they are.
std::size_t reciprocalsOfCommit(const VisualModel& view,
                                const SelectionContext& context,
                                const RestrictionRequest& request,
                                const std::vector<Configuration>& selection);

}  // namespace qv
