#pragma once

#include <cstddef>
#include <vector>

#include "protocol/datasettransfer.h"
#include "view/visualmodel.h"

namespace qv {

// The design view's configurations in the order the dataset takes them: the surface view, every
// borehole view, every borehole-pair view, each with its own positions and ids.
std::vector<ConfigurationGroup> configurationGroups(VisualModel& view);

// The number of configurations of all views.
std::size_t configurationCount(const VisualModel& view);

}  // namespace qv
