/*
 * Keeps one LineResolution keyed by the exact electrode positions and spacing. lineFor recomputes
 * only when they differ, and unitsFor predicts the progress units that call would take.
 */
#include "resolution/resolutioncache.h"

namespace qv {

bool ResolutionCache::holds(const std::vector<double>& positions, double spacing) const
{
    // Exact comparison, so any change to a position or the spacing forces a new computation.
    return line_ && positions == positions_ && spacing == spacing_;
}

const LineResolution* ResolutionCache::lineFor(const std::vector<double>& positions,
                                               double spacing,
                                               Progress* progress)
{
    if (holds(positions, spacing))
        return line_.get();
    // Dropped before computing, so a stopped computation leaves the cache empty rather than
    // holding a line for other electrodes.
    line_.reset();
    auto line =
        std::make_shared<const LineResolution>(positions, spacing, ResolutionSettings{}, progress);
    if (line->stopped())
        return nullptr;
    positions_ = positions;
    spacing_ = spacing;
    line_ = std::move(line);
    return line_.get();
}

int ResolutionCache::unitsFor(const std::vector<double>& positions, double spacing) const
{
    if (holds(positions, spacing))
        return 0;
    return static_cast<int>(LineResolution::sectionOf(positions, spacing, {}).size());
}

}  // namespace qv
