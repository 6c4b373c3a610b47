#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "generation/configuration.h"
#include "protocol/dataset.h"
#include "view/showlist.h"

namespace qv {

class VisualModel;

// A measurement of the dataset as a data point of the design view: the view it belongs to and its
// configuration there, in normal form.
struct FiledMeasurement {
    ViewAddress view;
    Configuration configuration{};
};

// Where the measurements of a dataset go in the design view. A measurement whose electrodes all
// stand on the surface goes to the surface view, one whose electrodes are all in one borehole to
// that borehole's view, one spread over two boreholes to their pair view. A measurement that
// mixes surface and borehole electrodes, names an electrode no view has, or has no electrode on
// the line at all goes to no view. Reads the electrode lists of the model, which must outlive it.
class MeasurementFiling {
public:
    explicit MeasurementFiling(const VisualModel& model);

    std::optional<FiledMeasurement> file(const IdPair& tx, const IdPair& rx) const;

private:
    struct Place {
        int borehole = -1;  // -1: a surface electrode
        std::size_t index = 0;
    };
    const VisualModel& model_;
    std::unordered_map<int, Place> places_;
    std::vector<std::unordered_map<int, std::size_t>> pairIndex_;
};

}  // namespace qv
