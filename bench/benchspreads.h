#pragma once

#include "spread/spread.h"

namespace benchspreads {

// `cables` cables of `electrodes` slots, left then right of the main unit, with or without the
// overlap between them, every electrode addressed by its place along the line.
inline qv::Spread addressedLine(int electrodes, int cables, bool overlap)
{
    qv::Spread spread;
    spread.electrodes = electrodes;
    spread.insertnewcable({.rightofQV = false});
    for (int i = 1; i < cables; ++i)
        spread.insertnewcable({.rightofQV = true});
    if (overlap)
        spread.cableoverlap();
    spread.addcoordinatesToSurfaceCables();
    int address = 0;
    for (qv::cableclass* cable : spread.borecabletabs)
        for (int k = 0; k < cable->slotCount(); ++k)
            if (!cable->isOverlapSlot(k))
                cable->setSwitchaddress(k, ++address);
    return spread;
}

// 81 electrodes: four cables of 21 with overlap.
inline qv::Spread line81()
{
    return addressedLine(21, 4, true);
}

}  // namespace benchspreads
