#pragma once

#include <optional>

#include "generation/blockgrid.h"

namespace qv {

class VisualModel;

// The grid over the current view of `view`: down to `blockBottomDepth`, across to the view's
// largest electrode position; empty when there is no depth to reach.
BlockGrid blockGridOfView(const VisualModel& view, const BlockShape& shape);

// The depth the grid reaches down to: the deepest base configuration of the last generator run,
// or, without one, the deepest pending earth coordinate; none when neither exists.
std::optional<double> blockBottomDepth(const VisualModel& view);

}  // namespace qv
