/*
 * Builds the block grid of the current view. Its depth comes from the last generator run's base
 * configurations, or else from the pending earth coordinates, and its width comes from the largest
 * non-remote electrode position.
 */
#include "design/viewblocks.h"

#include <algorithm>

#include "view/visualmodel.h"

namespace qv {

std::optional<double> blockBottomDepth(const VisualModel& view)
{
    std::optional<double> deepest;
    const auto take = [&deepest](double depth) {
        deepest = deepest ? std::max(*deepest, depth) : depth;
    };
    // Line computations take precedence: when they exist, `tempcoord` is never read.
    if (!view.linecomputations.empty()) {
        for (const BaseConfiguration& base : view.linecomputations.entries())
            take(base.depth);
        return deepest;
    }
    for (const EarthCoordinate& coordinate : view.tempcoord)
        take(coordinate[1]);
    return deepest;
}

BlockGrid blockGridOfView(const VisualModel& view, const BlockShape& shape)
{
    const std::optional<double> bottom = blockBottomDepth(view);
    if (!bottom)
        return {};
    // The end starts at 0, so a view with only remote or negative positions gets a grid ending at
    // 0.
    double rightEnd = 0.0;
    for (double p : view.positionsOf(view.curshow))
        if (!isRemote(p))
            rightEnd = std::max(rightEnd, p);
    return blockGridFor(shape, *bottom, rightEnd);
}

}  // namespace qv
