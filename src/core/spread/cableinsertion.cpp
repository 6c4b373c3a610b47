// Adding surface cables at either end of the line and borehole cables at a cable's end.
#include "spread/spread.h"

namespace qv {

void Spread::insertnewcable(const NewCable& request)
{
    // Prepends only when rightofQV is explicitly false and a cable already exists; an unset side,
    // or an empty line, appends.
    const bool atStart = request.rightofQV == false && !cabletabs.empty();
    cableclass* added = nullptr;
    if (atStart) {
        auto cable = std::make_unique<cableclass>(electrodes, request.EScable);
        added = cable.get();
        cabletabs.insert(cabletabs.begin(), std::move(cable));
        // Borehole entries refer to surface cables by 1-based number, so a prepended cable moves
        // every one of them up by one.
        for (BoreholeEntry& entry : boreholetabs)
            ++entry.cablenumber;
    } else {
        // Appended cables are always wired to the main unit.
        auto cable = std::make_unique<cableclass>(electrodes, false);
        added = cable.get();
        cabletabs.push_back(std::move(cable));
    }
    // Bound before the half-deactivation and overlap writes below, so those writes mark the spread
    // modified.
    bindCable(*added);
    updateborecabletabs();
    rewriteborecabletabs();

    if (request.deactivatehalf) {
        // An unset side counts as the left end. counter runs over open slots only. At the left end
        // the 2nd, 4th, … open slots change; at the right end the 1st, 3rd, …. With 21 open slots
        // that is 10 on the left and 11 on the right.
        const bool rightEnd = request.rightofQV.value_or(false);
        int counter = 0;
        for (int k = 0; k < added->slotCount(); ++k) {
            if (!added->slotOpen(k))
                continue;
            const bool even = counter % 2 == 0;
            ++counter;
            if (even != rightEnd)
                continue;
            if (request.ESonotherhalf)
                added->setElectrodeones(k, true);
            else
                added->setElectrodebool(k, false);
        }
    }

    // With the spread-wide overlap option on, the new cable's overlap flag is toggled and the
    // overlaps reordered before the addresses are computed.
    if (cableoverlapvar && added->overlapCheckEnabled()) {
        added->setOverlapbool(!added->overlapbool());
        reorderoverlaps();
    }

    updateborecabletabs();
    // Addresses are computed after activation and overlap changes, because ids and overlap order
    // depend on them.
    computeswitchadd({.QVrightofcable = request.rightofQV});
    setelectrodeids();
    reorderoverlaps();
    electrodessliderenabled = false;
    updateborecabletabs();
}

void Spread::insertnewborehole(int cablenumber, bool after)
{
    if (cablenumber < 1 || cablenumber > surfaceCableCount())
        return;
    const cableclass& surface = surfaceCable(cablenumber);
    // The borehole is an ES cable when any slot of its surface cable is wired to ES.
    auto hole = std::make_unique<cableclass>(electrodes, surface.hasEsSlot());
    hole->borehole = true;
    hole->boreholeafter = after;
    hole->name = "Borehole " + std::to_string(cablenumber) + (after ? "R" : "L");
    // Hangs from the last slot for a right-end borehole and from the first for a left-end one; a
    // surface cable without slots leaves (0, 0).
    if (surface.slotCount() > 0) {
        const Coordinates& hanging = surface.xyz(after ? surface.slotCount() - 1 : 0);
        hole->boreholex = hanging.x;
        hole->boreholey = hanging.y;
    }
    for (int k = 0; k < hole->slotCount(); ++k)
        hole->setXyz(k, {hole->boreholex, hole->boreholey, static_cast<double>(k + 1)});
    bindCable(*hole);
    boreholetabs.push_back({std::move(hole), cablenumber, after});
    updateborecabletabs();
    rewriteborecabletabs();
    setelectrodeids();
    computeswitchadd();
}

}  // namespace qv
