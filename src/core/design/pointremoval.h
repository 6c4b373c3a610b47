#pragma once

#include <cstddef>
#include <vector>

#include "design/injectionchannels.h"
#include "view/pointselection.h"

namespace qv {

class VisualModel;

// `deletedatapoints`: for each target, from the end of the list, removes the last configuration of
// the current view equal to the target's, with its earth coordinate; absent targets are skipped.
// Returns how many were removed. The view then needs the partial rebuild (`rebuildAfterRemoval`).
// With `channels`, every injection that lost Rx pairs and has channels is assigned afresh.
std::size_t deletedatapoints(VisualModel& model,
                             const std::vector<SelectedPoint>& targets,
                             const InjectionChannels* channels = nullptr);
// What the partial rebuild recomputes after points were removed from the current view: bounds and
// geometric factors (the earth coordinates left stay those of the configurations left).
void rebuildAfterRemoval(VisualModel& model);

}  // namespace qv
