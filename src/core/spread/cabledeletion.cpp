// Deleting surface cables and borehole cables from the line.
#include <algorithm>

#include "spread/spread.h"

namespace qv {

namespace {

void dropFromLineOrder(std::vector<cableclass*>& lineOrder, const cableclass* cable)
{
    lineOrder.erase(std::remove(lineOrder.begin(), lineOrder.end(), cable), lineOrder.end());
}

}  // namespace

void Spread::delcable(int number)
{
    if (number < 1 || number > surfaceCableCount())
        return;
    const auto doomed = cabletabs.begin() + (number - 1);
    dropFromLineOrder(borecabletabs, doomed->get());

    for (const BoreholeEntry& entry : boreholetabs)
        if (entry.cablenumber == number)
            dropFromLineOrder(borecabletabs, entry.cable.get());
    boreholetabs.erase(std::remove_if(boreholetabs.begin(), boreholetabs.end(),
                                      [number](const BoreholeEntry& entry) {
                                          return entry.cablenumber == number;
                                      }),
                       boreholetabs.end());
    for (BoreholeEntry& entry : boreholetabs)
        if (entry.cablenumber > number)
            --entry.cablenumber;
    cabletabs.erase(doomed);

    updateborecabletabs();
    rewriteborecabletabs();
    setelectrodeids();
    addcoordinatesToSurfaceCables();
    // The surface cables have moved; the borehole cables hang at their new ends, not where the
    // ends were before the deletion.
    updateborecabletabs();
}

void Spread::reorderboreholetabs()
{
    // Line order: the cable's left-end borehole, then its right-end one (number + 0.5).
    std::stable_sort(boreholetabs.begin(), boreholetabs.end(),
                     [](const BoreholeEntry& a, const BoreholeEntry& b) {
                         return 2 * a.cablenumber + (a.after ? 1 : 0)
                                < 2 * b.cablenumber + (b.after ? 1 : 0);
                     });
}

void Spread::deleteborehole(int number)
{
    reorderboreholetabs();
    if (number < 1 || number > static_cast<int>(boreholetabs.size()))
        return;
    const auto doomed = boreholetabs.begin() + (number - 1);
    dropFromLineOrder(borecabletabs, doomed->cable.get());
    boreholetabs.erase(doomed);
}

}  // namespace qv
