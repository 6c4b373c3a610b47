#pragma once

#include <string_view>

#include "design/injectionchannels.h"
#include "generation/custompattern.h"

namespace qv {

class VisualModel;

// The electrodes of the current view as a custom pattern sees them.
PatternGeometry patternGeometry(const VisualModel& model);

// `dopattern` on the design view: with "Custom Pattern" chosen, extends the view's
// `patternbuild` by the click, makes its configurations the pending list (with their earth
// coordinates, the factor range and the bounds), and commits a finished pattern as
// "Custom Pattern" without dropping points of equal earth coordinates. With another array
// chosen the pattern is emptied. `committed` tells whether configurations were added; the view is
// then reset by its caller. With `channels`, the injections that gained Rx pairs and have
// channels are assigned afresh.
struct PatternClickResult {
    PatternStep step;
    bool committed = false;
};
PatternClickResult dopattern(VisualModel& model,
                             std::string_view chosenArray,
                             const PatternClick& click,
                             const InjectionChannels* channels = nullptr);

}  // namespace qv
