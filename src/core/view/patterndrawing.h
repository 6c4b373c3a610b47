#pragma once

#include "view/pointlayer.h"
#include "view/viewcanvases.h"

namespace qv {

class VisualModel;

// The pending configurations of the current pair view as lines across its main canvas, from the
// depth in the left hole to the depth in the right hole, in the factor colours that follow the
// stored points (tag "tempdata"): a cross-hole pattern is seen while it is clicked. The earth
// coordinates `tempcoord` must be those of `databuild`.
PointLayer pendingPairLines(VisualModel& model, const ViewArea& area);

}  // namespace qv
