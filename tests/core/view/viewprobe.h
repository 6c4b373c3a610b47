#pragma once

#include "spread/spread.h"

// Spreads for the design view's tests.
namespace qvtest {

// One surface cable right of the main unit, X = 0 ... electrodes - 1.
inline qv::Spread surfaceLine(int electrodes)
{
    qv::Spread spread;
    spread.electrodes = electrodes;
    spread.insertnewcable({.rightofQV = true});
    spread.addcoordinatesToSurfaceCables();
    spread.updateborecabletabs();
    return spread;
}

// One surface cable with a borehole of as many slots hanging at each end: "Borehole 1L" at X = 0
// (borehole 0) and "Borehole 1R" at X = electrodes - 1 (borehole 1).
inline qv::Spread boreholesAtBothEnds(int electrodes)
{
    qv::Spread spread = surfaceLine(electrodes);
    spread.insertnewborehole(1, false);
    spread.insertnewborehole(1, true);
    return spread;
}

inline qv::cableclass& borehole(qv::Spread& spread, int i)
{
    return *spread.boreholetabs[static_cast<std::size_t>(i)].cable;
}

}  // namespace qvtest
