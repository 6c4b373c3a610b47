#pragma once

#include "common/displaylist.h"
#include "generation/blockgrid.h"
#include "view/viewcanvases.h"

namespace qv {

class VisualModel;

// The block grid on the current view's pseudosection canvas: one black outlined rectangle per
// block, through the mapping of the view's data points, each tagged "blocks".
DisplayList drawblockgrid(const VisualModel& model, const BlockGrid& grid, const ViewArea& area);

inline constexpr const char* blocksTag = "blocks";

}  // namespace qv
