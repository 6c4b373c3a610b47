#pragma once

#include <memory>
#include <vector>

#include "common/progress.h"
#include "resolution/lineresolution.h"

namespace qv {

// The resolution of one line of electrodes, kept while the electrodes stay as they are: the
// sensitivities and the comprehensive set's resolution depend on the line alone, not on the
// protocol, so the optimiser and the resolution picture share them.
class ResolutionCache {
public:
    // The line's resolution, computed now unless it is kept; null when stopped.
    const LineResolution* lineFor(const std::vector<double>& positions,
                                  double spacing,
                                  Progress* progress = nullptr);
    // The progress units `lineFor` takes: the cells of the section, or 0 when it is kept.
    int unitsFor(const std::vector<double>& positions, double spacing) const;
    void clear() { line_.reset(); }

private:
    bool holds(const std::vector<double>& positions, double spacing) const;

    std::vector<double> positions_;
    double spacing_ = 0.0;
    // Shared by copies of the application's state; never changed once computed.
    std::shared_ptr<const LineResolution> line_;
};

}  // namespace qv
