#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "common/progress.h"
#include "resolution/lineresolution.h"

namespace qv {

struct ResolutionOptimizerRequest {
    std::size_t count = 0;  // configurations to add
    // Rx pairs one injection can read (the receiver channels); 0 for no limit.
    int capacity = 0;
};

// Asked once for a candidate the search is about to take: whether its injection can take its Rx
// pair as well (the switch matrix); when it can, the pair counts as taken by the injection.
using InjectionFit = std::function<bool(std::size_t candidate)>;

struct OptimizedSet {
    std::vector<std::size_t> chosen;  // candidate indices in the order they were taken
    std::vector<double> gains;        // the weighted gain of each at the moment it was taken
    bool stopped = false;
};

// The progress units of one search that is not stopped: a hundred for the first gains, then one
// for each configuration asked for.
int resolutionSearchUnits(std::size_t count);

// The modified "Compare R" search: starting from the `base` set (the measurements there are
// already), takes at each step the candidate whose addition raises the resolution most, each
// cell's gain weighted by 1 / (the comprehensive set's resolution of that cell):
//   gain(g) = λ Σ_j (u_j)² / R_jj(comprehensive) / (1 + gᵀu),  u = (GᵀG + λI)⁻¹ g,
// which is the weighted sum of the increases of the diagonal of R and never negative. The gains
// of all candidates are kept up to date: each taken configuration is a rank-one update of the
// inverse, which reaches the gains through two short vectors over the electrode pairs. A
// candidate whose Tx and Rx pairs are those of a taken or base configuration (in either role) is
// left out.
//
// With a capacity, injections are filled before new ones are opened: while an injection has
// room, the search takes only candidates of the open injections; an injection closes when it is
// full or nothing more fits it. Ties go to the earlier candidate, so the result is the same on
// every run.
OptimizedSet optimizeResolution(const LineResolution& line,
                                const std::vector<LineQuadrupole>& base,
                                const std::vector<LineQuadrupole>& candidates,
                                const ResolutionOptimizerRequest& request,
                                const InjectionFit& fit = {},
                                Progress* progress = nullptr);

}  // namespace qv
