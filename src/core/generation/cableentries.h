#pragma once

#include <array>
#include <vector>

#include "generation/configuration.h"

namespace qv {

class Spread;

// For each candidate, the surface cables (numbered from 1) of its four electrodes; 0 for a remote
// electrode, which belongs to no cable. A finite position belongs to the first cable whose last
// usable electrode lies at or beyond it, walking the cables with a running sum of their usable
// electrodes over the view's position list.
using CableNumbers = std::array<int, 4>;
std::vector<CableNumbers> cableentries(const std::vector<Configuration>& candidates,
                                       const std::vector<double>& positions,
                                       const std::vector<int>& usableElectrodesPerCable);

// The usable electrodes of each surface cable in order (`activeelectrodes`).
std::vector<int> usableElectrodesPerCable(const Spread& spread);

// Whether a candidate respects the "Use Cable" boxes: always in a single-borehole view and when
// every box is set, otherwise only when every cable of its electrodes has its box set.
bool buildoncables(const CableNumbers& cables, const std::vector<bool>& useCable, bool surfaceView);

}  // namespace qv
