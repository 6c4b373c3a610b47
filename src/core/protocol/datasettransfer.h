#pragma once

#include <optional>
#include <vector>

#include "generation/configuration.h"
#include "generation/configurationlist.h"
#include "protocol/dataset.h"

namespace qv {

// The configurations of one group of the design view (the surface, one borehole, one borehole
// pair) with the positions and electrode ids of that group's electrodes, side by side.
struct ConfigurationGroup {
    ConfigurationList* configurations = nullptr;
    const std::vector<double>* positions = nullptr;
    const std::vector<int>* ids = nullptr;
};

// Takes the design view's configurations into the dataset: the surface group first, then the
// borehole groups, then the borehole pairs. Each configuration is brought into normal form in
// place; configurations with one Tx pair (in that order) share an entry. A dataset that holds
// the same measurements as the view is kept as it is, so an order the optimiser found survives;
// otherwise it is rebuilt. Returns false, changing nothing, when there are no configurations.
bool transfervisualtodataset(std::optional<Dataset>& dataset,
                             const std::vector<ConfigurationGroup>& groups);

}  // namespace qv
