#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/progress.h"
#include "resolution/section.h"

namespace qv {

class ResolutionCache;
class VisualModel;

// The resolution of the section below the surface electrodes for a protocol's measurements there,
// cell by cell: R_jj, the comprehensive set's R_jj and their ratio, the relative resolution.
struct SectionResolution {
    std::vector<Cell> cells;
    std::vector<double> resolution;
    std::vector<double> comprehensive;
    std::vector<double> relative;
    double meanRelative = 0.0;     // over the cells
    std::size_t measurements = 0;  // the configurations of the surface view
};

// For the configurations of the view's surface view as they stand; none when the surface has
// fewer than four electrodes, or when stopped.
std::optional<SectionResolution> surfaceResolution(const VisualModel& view,
                                                   ResolutionCache& cache,
                                                   Progress* progress = nullptr);

// One line per cell: its edges in model metres, R_jj, the comprehensive set's R_jj and the
// relative resolution, under a header line.
std::string resolutionCellsCsv(const SectionResolution& section);

}  // namespace qv
