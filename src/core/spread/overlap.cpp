// The connecting overlap: one slot of a cable lies on the same spot as its neighbour's end slot.
#include <algorithm>

#include "spread/spread.h"

namespace qv {

void Spread::reorderoverlaps(bool newfile)
{
    const std::size_t count = cabletabs.size();
    if (count < 2)
        return;

    cableclass& last = *cabletabs[count - 1];
    cableclass& beforeLast = *cabletabs[count - 2];
    // The cable before an overlapping last cable cannot overlap itself.
    if (last.overlapbool()) {
        beforeLast.setOverlapbool(false);
        beforeLast.setOverlapCheckEnabled(false);
    } else {
        beforeLast.setOverlapCheckEnabled(true);
    }

    for (std::size_t i = 0; i < count; ++i) {
        cableclass& cable = *cabletabs[i];
        if (cable.slotCount() == 0)
            continue;
        const bool isLast = i == count - 1;
        int candidate = isLast ? 0 : cable.slotCount() - 1;
        bool formerLast = false;

        // A cable that was the last one still has its first slot as overlap slot: free it, then
        // let it overlap at its last slot instead.
        if (!isLast && cable.isOverlapSlot(0)) {
            candidate = 0;
            cable.setOverlapbool(false);
            for (std::size_t j = 0; j + 2 < count; ++j)
                cabletabs[j]->setOverlapCheckEnabled(true);
            formerLast = true;
        }

        if (cable.overlapbool() && !cable.isOverlapSlot(candidate)) {
            if (candidate == 0)
                cable.shiftSlotValuesTowardsEnd();
            cable.setElectrodetext(candidate, overlapSlotLabel);
            cable.setElectrodebool(candidate, false);
        } else if (!cable.overlapbool() && cable.isOverlapSlot(candidate)) {
            if (candidate == 0)
                cable.shiftSlotValuesTowardsStart();
            cable.setElectrodetext(candidate, renumberingPendingLabel);
            cable.setElectrodebool(candidate, true);
        }

        if (formerLast) {
            cable.setOverlapbool(true);
            reorderoverlaps(newfile);
        }
    }

    setelectrodeids();
    // Surface cables first, so that every borehole cable hangs where its surface cable now ends.
    addcoordinatesToSurfaceCables();
    refreshHangingPoints();
    for (cableclass* cable : borecabletabs)
        if (cable->borehole)
            addcoordinates(*cable, !newfile);
}

bool Spread::testoverlap() const
{
    if (cabletabs.size() < 2)
        return false;
    for (const auto& cable : cabletabs)
        if (cable->overlapbool())
            return true;
    return false;
}

void Spread::cableoverlap()
{
    if (cabletabs.size() < 2) {
        addcoordinatesToSurfaceCables();
        computeswitchadd({.reordereverything = true});
        return;
    }

    // Clearing the flags frees one slot per flagged cable; the main unit must take them.
    bool anyFlagged = false;
    int freedRight = 0;
    int freedLeft = 0;
    for (const auto& cable : cabletabs) {
        if (!cable->overlapbool())
            continue;
        anyFlagged = true;
        if (cable->hasEsSlot())
            continue;
        if (cable->highestSwitchaddress() >= 33)
            ++freedRight;
        else
            ++freedLeft;
    }
    if (anyFlagged && (!roomatQV({.slots = freedRight, .rightof = true})
                       || !roomatQV({.slots = freedLeft, .rightof = false})))
        return;

    for (auto& cable : cabletabs)
        if (cable->overlapCheckEnabled())
            cable->setOverlapbool(cableoverlapvar);
    // Clicking each cable's overlap check box in turn; a disabled check box ignores the click.
    for (std::size_t i = 0; i < cabletabs.size(); ++i) {
        cableclass& cable = *cabletabs[i];
        if (!cable.overlapCheckEnabled())
            continue;
        cable.setOverlapbool(!cable.overlapbool());
        reorderoverlaps();
    }
    cableoverlapvar = !cableoverlapvar;

    addcoordinatesToSurfaceCables();
    computeswitchadd({.reordereverything = true, .handleoverlap = true});
}

void Spread::redrawrules(bool freshopen)
{
    if (curstationindex == -1 && stations.empty())
        curstationindex = 0;
    if (cabletabs.empty()) {
        electrodessliderenabled = true;
        return;
    }
    if (!freshopen) {
        for (auto& cable : cabletabs)
            if (cable->overlapbool() != cableoverlapvar && cable->overlapCheckEnabled())
                cable->setOverlapbool(cableoverlapvar);
        normalizehalfs();
    }
    // The drawing spreads the cables over the X range; a spread whose slots all stand at one X
    // (a first cable, before any overlap pass placed it) gets its coordinates first.
    double maxx = 0.0;
    for (const auto& cable : cabletabs)
        for (int k = 0; k < cable->slotCount(); ++k)
            maxx = std::max(maxx, cable->xyz(k).x);
    double minx = 0.0;
    if (curstationindex >= 0 && static_cast<std::size_t>(curstationindex) < stations.size()) {
        const int shift = stations[static_cast<std::size_t>(curstationindex)].shift[0];
        maxx = std::max(maxx, maxx + shift);
        minx = std::min(0, shift);
    }
    if (maxx == minx)
        addcoordinatesToSurfaceCables();
}

}  // namespace qv
