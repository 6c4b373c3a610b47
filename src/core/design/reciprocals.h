#pragma once

#include <cstddef>

#include "design/restrictedselection.h"
#include "generation/configuration.h"

namespace qv {

class VisualModel;

// The reciprocal of a configuration: the current and the potential dipole exchanged, C1 and C2
// becoming the potential electrodes and P1 and P2 the current electrodes, in normal form. A
// remote current electrode becomes a remote potential electrode and the other way round.
Configuration reciprocalOf(const Configuration& configuration);

// "Add reciprocal measurements": after a generation was committed to the current view, commits
// the reciprocals of the `added` configurations it added (the last ones of the view), in their
// order. A reciprocal is skipped when the view holds it already (also as another added
// reciprocal), when it needs a remote electrode the spread lacks ("Remote C2" for a remote current
// electrode, "Remote P2" for a remote potential electrode), with "Add Rx pairs only to existing Tx
// pairs" when no configuration of the view has its current pair, and when its current injection
// would not fit the receiver channels wherever the selection applies the channel choice (with
// block limiting or with existing Tx pairs only). Returns how many were added.
std::size_t addreciprocals(VisualModel& view,
                           const SelectionContext& context,
                           const RestrictionRequest& request,
                           std::size_t added);

}  // namespace qv
