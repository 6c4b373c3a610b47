/*
 * Copies, moves, line-order look-ups, locking and reset of a Spread. Copying clones every surface
 * and borehole cable, rebuilds the line order so that it points at the clones, and then rebinds
 * each cable's modified flag to this spread's `spreadupdated`. Moving takes the three vectors over
 * and rebinds the same way. Locking disables the widgets of each cable in line order and sets
 * `middlesep`. Unlocking re-enables them but keeps the check box of the cable before an
 * overlapping last cable disabled.
 */
#include "spread/spread.h"

#include <algorithm>
#include <map>
#include <optional>

namespace qv {

Spread::Spread(const Spread& other)
{
    *this = other;
}

Spread& Spread::operator=(const Spread& other)
{
    // Without this guard, clearing `cabletabs` below would destroy the very cables being copied.
    if (this == &other)
        return *this;
    static_cast<SpreadValues&>(*this) = other;
    cabletabs.clear();
    for (const auto& cable : other.cabletabs)
        cabletabs.push_back(std::make_unique<cableclass>(*cable));
    boreholetabs.clear();
    for (const BoreholeEntry& entry : other.boreholetabs)
        boreholetabs.push_back(
            {std::make_unique<cableclass>(*entry.cable), entry.cablenumber, entry.after});
    // Runs only after both vectors are cloned, because it pairs index i of the original with index
    // i of the copy.
    rebuildLineOrderFrom(other);
    // The cloned cables still point their modified flag at the other spread's `spreadupdated`;
    // rebinding makes their edits mark this spread instead.
    adoptCables();
    return *this;
}

Spread::Spread(Spread&& other) noexcept
{
    *this = std::move(other);
}

Spread& Spread::operator=(Spread&& other) noexcept
{
    if (this == &other)
        return *this;
    static_cast<SpreadValues&>(*this) = std::move(other);
    cabletabs = std::move(other.cabletabs);
    boreholetabs = std::move(other.boreholetabs);
    borecabletabs = std::move(other.borecabletabs);
    // The moved cables point at `other`'s `spreadupdated`, which is a different object from this
    // one's, so they are rebound here too.
    adoptCables();
    return *this;
}

void Spread::rebuildLineOrderFrom(const Spread& other)
{
    // The copy's line order holds the copies of the cables the original's line order holds.
    std::map<const cableclass*, cableclass*> copyOf;
    for (std::size_t i = 0; i < cabletabs.size(); ++i)
        copyOf[other.cabletabs[i].get()] = cabletabs[i].get();
    for (std::size_t i = 0; i < boreholetabs.size(); ++i)
        copyOf[other.boreholetabs[i].cable.get()] = boreholetabs[i].cable.get();
    borecabletabs.clear();
    for (const cableclass* cable : other.borecabletabs) {
        const auto found = copyOf.find(cable);
        // A cable in the original's line order that neither owning vector holds is left out of the
        // copy.
        if (found != copyOf.end())
            borecabletabs.push_back(found->second);
    }
}

void Spread::bindCable(cableclass& cable)
{
    cable.modified_.flag = &spreadupdated;
}

void Spread::adoptCables()
{
    for (auto& cable : cabletabs)
        bindCable(*cable);
    for (BoreholeEntry& entry : boreholetabs)
        bindCable(*entry.cable);
}

int Spread::lineNumber(const cableclass* cable) const
{
    const auto found = std::find(borecabletabs.begin(), borecabletabs.end(), cable);
    // For example, a cable third in the line order gives 3.
    return found == borecabletabs.end() ? 0 : static_cast<int>(found - borecabletabs.begin()) + 1;
}

int Spread::surfaceNumber(const cableclass* cable) const
{
    for (std::size_t i = 0; i < cabletabs.size(); ++i)
        if (cabletabs[i].get() == cable)
            return static_cast<int>(i) + 1;
    return 0;
}

const BoreholeEntry* Spread::boreholeEntry(const cableclass* cable) const
{
    for (const BoreholeEntry& entry : boreholetabs)
        if (entry.cable.get() == cable)
            return &entry;
    return nullptr;
}

void Spread::disablespread()
{
    spreaddisabled = true;
    for (cableclass* cable : borecabletabs)
        cable->disablewidgets();
    // The one rule of the separator: opening a Protocol file splits it by `lockedMiddlesep`
    // before the spread is locked.
    middlesep = lockedMiddlesep();
}

int Spread::lockedMiddlesep() const
{
    int separator = electrodes;
    // Example: with 16 electrodes and an overlapping first cable, this gives 15. If a two-slot
    // borehole hangs before cable 1, cable 1 carries ids 3 to 18, and the loop raises the
    // separator to 18.
    if (!cabletabs.empty() && cabletabs.front()->overlapbool())
        separator = electrodes - 1;
    // Ids run along the line, so a borehole hanging before cable 1 moves its ids up: the
    // separator is the largest id cable 1 carries.
    if (!cabletabs.empty()) {
        const cableclass& first = *cabletabs.front();
        for (int k = 0; k < first.slotCount(); ++k)
            if (const std::optional<int> id = first.electrodeId(k))
                separator = std::max(separator, *id);
    }
    return separator;
}

void Spread::enablespread()
{
    spreaddisabled = false;
    for (cableclass* cable : borecabletabs) {
        cable->enablewidgets();
        cable->setOverlapCheckEnabled(true);
    }
    // The same rule that `reorderoverlaps` keeps: the cable before an overlapping last cable
    // cannot overlap itself.
    if (cabletabs.size() >= 2 && cabletabs.back()->overlapbool())
        cabletabs[cabletabs.size() - 2]->setOverlapCheckEnabled(false);
}

void Spread::clearForReset()
{
    spreadname.clear();
    spreaddescription.clear();
    spreadremotec2 = false;
    spreadremotep2 = false;
    spreadpole2half = false;
    // The overlap toggle runs while the cables still exist, since it walks them; it can return
    // early when the main unit has no room.
    if (testoverlap())
        cableoverlap();
    stations.clear();
    curstationindex = 0;
    swapindex = 0;
    electrodessliderenabled = true;
    boreholetabs.clear();
    cabletabs.clear();
    borecabletabs.clear();
    spreaddisabled = false;
}

}  // namespace qv
