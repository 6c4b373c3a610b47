// Line order, cable names, electrode ids and coordinates.
#include <algorithm>
#include <string>

#include "spread/spread.h"

namespace qv {

namespace {

// X of surface cable `position` (from 0) with `overlapsBefore` overlapping cables before it.
void placeSurfaceCable(Spread& spread, int position, int overlapsBefore)
{
    cableclass& cable = *spread.cabletabs[static_cast<std::size_t>(position)];
    // The last cable's own overlap slot is its first slot, so its X values start one earlier.
    // That slot exists only once a second cable does; a single cable is never shifted.
    const int count = spread.surfaceCableCount();
    if (position == count - 1 && cable.overlapbool() && count >= 2)
        ++overlapsBefore;
    for (int k = 0; k < cable.slotCount(); ++k)
        cable.setX(k, std::max(position * spread.electrodes + k - overlapsBefore, 0));
}

}  // namespace

void Spread::updateborecabletabs()
{
    borecabletabs.clear();
    for (std::size_t i = 0; i < cabletabs.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        cableclass& surface = *cabletabs[i];
        for (BoreholeEntry& entry : boreholetabs)
            if (entry.cablenumber == number && !entry.after)
                borecabletabs.push_back(entry.cable.get());
        borecabletabs.push_back(&surface);
        for (BoreholeEntry& entry : boreholetabs)
            if (entry.cablenumber == number && entry.after)
                borecabletabs.push_back(entry.cable.get());
    }
    refreshHangingPoints();
}

void Spread::refreshHangingPoints()
{
    // A borehole cable hangs at the first or last slot of its surface cable.
    for (BoreholeEntry& entry : boreholetabs) {
        if (entry.cablenumber < 1 || entry.cablenumber > surfaceCableCount())
            continue;
        const cableclass& surface = surfaceCable(entry.cablenumber);
        if (surface.slotCount() == 0)
            continue;
        const Coordinates& hanging = surface.xyz(entry.after ? surface.slotCount() - 1 : 0);
        cableclass& hole = *entry.cable;
        hole.boreholex = hanging.x;
        hole.boreholey = hanging.y;
        for (int k = 0; k < hole.slotCount(); ++k) {
            hole.setX(k, hanging.x);
            hole.setY(k, hanging.y);
        }
    }
}

void Spread::rewriteborecabletabs()
{
    for (std::size_t i = 0; i < cabletabs.size(); ++i)
        cabletabs[i]->name = "Cable " + std::to_string(i + 1);
    for (BoreholeEntry& entry : boreholetabs) {
        const std::string number = std::to_string(entry.cablenumber);
        entry.cable->name = "Borehole " + number + (entry.after ? "R" : "L");
        int highest = 0;
        if (entry.cablenumber >= 1 && entry.cablenumber <= surfaceCableCount())
            highest = surfaceCable(entry.cablenumber).highestSwitchaddress();
        entry.cable->boreholeslotlimit = (entry.after ? 64 : 32) - highest;
    }
}

void Spread::setelectrodeids()
{
    int counter = 1;
    for (cableclass* cable : borecabletabs) {
        for (int k = 0; k < cable->slotCount(); ++k) {
            if (cable->electrodetext(k).find("overlapping") != std::string::npos)
                continue;
            cable->setElectrodetext(k, electrodeIdLabelPrefix + std::to_string(counter));
            ++counter;
        }
    }
}

void Spread::addcoordinates(cableclass& cable, bool /*twoD*/)
{
    // The layout is two-dimensional, so coordinates are always recomputed.
    if (cable.borehole) {
        for (int k = 0; k < cable.slotCount(); ++k)
            cable.setXyz(k, {cable.boreholex, cable.boreholey, static_cast<double>(k + 1)});
        return;
    }
    const int position = surfaceNumber(&cable) - 1;
    if (position < 0)
        return;
    int overlapsBefore = 0;
    for (int i = 0; i < position; ++i)
        if (cabletabs[static_cast<std::size_t>(i)]->overlapbool())
            ++overlapsBefore;
    placeSurfaceCable(*this, position, overlapsBefore);
}

void Spread::addcoordinatesToSurfaceCables()
{
    // One walk along the line, counting the overlaps on the way.
    int overlapsBefore = 0;
    for (int position = 0; position < surfaceCableCount(); ++position) {
        placeSurfaceCable(*this, position, overlapsBefore);
        if (cabletabs[static_cast<std::size_t>(position)]->overlapbool())
            ++overlapsBefore;
    }
}

}  // namespace qv
