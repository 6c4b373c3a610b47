#pragma once

#include <cstddef>

#include "common/progress.h"
#include "design/restrictedselection.h"

namespace qv {

class ResolutionCache;
class VisualModel;

// The progress units of `optimisedSelection`: the resolution of the line (unless the cache keeps
// it), the candidates, the search.
int optimisedSelectionUnits(const VisualModel& view,
                            const RestrictionRequest& request,
                            std::size_t count,
                            const ResolutionCache& cache);

// The selection of "Optimised (resolution)" on the current view, a surface view: the `count`
// configurations of "All Combinations" of its electrodes that add most to the resolution of the
// section (the modified "Compare R" search), among those the dialog's choices leave: not held by
// the view already (in any slot order), within the geometric-factor thresholds and the cables,
// only for current pairs the view holds when asked. The view's stored configurations are the
// base set. With 4, 8 or 12 channels each injection stays within them and the switch matrix, its
// channel list written into the channel order as the other arrays do, and injections are filled
// before new ones are opened. The configurations come in the order they were chosen. Other views
// give nothing.
RestrictionResult optimisedSelection(VisualModel& view,
                                     const SelectionContext& context,
                                     const RestrictionRequest& request,
                                     std::size_t count,
                                     ResolutionCache& cache,
                                     Progress* progress = nullptr);

}  // namespace qv
