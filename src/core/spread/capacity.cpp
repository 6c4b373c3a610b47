// The capacity test: do more electrodes fit on one side of the main unit or of an ES?
#include <algorithm>

#include "spread/spread.h"

namespace qv {

namespace {

// Maps a switch address to the number of the box holding it, 64 addresses per box: 1 to 64 give 1,
// 65 to 128 give 2, and address 0 gives 0 rather than 1.
int esNumberOf(int address)
{
    // floor((a - 1) / 64) + 1, with a true floor for address 0.
    const int shifted = address - 1;
    const int quotient = shifted >= 0 ? shifted / 64 : -((-shifted + 63) / 64);
    return quotient + 1;
}

}  // namespace

bool Spread::roomatQV(const RoomQuery& query) const
{
    const int slots = query.slots.value_or(electrodes);
    const int esfactor = query.esfactor;

    // Esfactor 1 asks about the main unit; when the first surface cable has an ES slot, a new
    // cable 1 is refused there before anything is counted.
    if (query.newcablenr == 1 && esfactor == 1 && !cabletabs.empty()
        && cabletabs.front()->hasEsSlot())
        return false;

    // The addresses that open the asked unit's left and right sides: 1 and 33 for esfactor 1, 65
    // and 97 for esfactor 2.
    const int leftAddress = 1 + 64 * (esfactor - 1);
    const int rightAddress = 33 + 64 * (esfactor - 1);
    std::vector<int> counts;
    int leftNeighbour = 0;
    int rightNeighbour = 0;
    for (std::size_t line = 0; line < borecabletabs.size(); ++line) {
        const cableclass& cable = *borecabletabs[line];
        int n = 0;
        for (int k = 0; k < cable.slotCount(); ++k) {
            if (!cable.electrodebool(k))
                continue;
            if (esfactor == 1 ? !cable.electrodeones(k)
                              : esNumberOf(cable.switchaddress(k)) == esfactor)
                ++n;
        }
        // The overlap slot takes no room on the side, so it is subtracted, never below zero.
        counts.push_back(std::max(n - (cable.overlapbool() ? 1 : 0), 0));
        // The neighbours become the last cables in line order holding those addresses, as line
        // numbers from 1, with 0 for none; for the main unit, a cable starting on an ES is passed
        // over.
        if (esfactor == 1 && cable.slotCount() > 0 && cable.electrodeones(0))
            continue;
        for (int k = 0; k < cable.slotCount(); ++k) {
            if (cable.switchaddress(k) == leftAddress)
                leftNeighbour = static_cast<int>(line) + 1;
            if (cable.switchaddress(k) == rightAddress)
                rightNeighbour = static_cast<int>(line) + 1;
        }
    }

    bool right = false;
    bool sideDecided = true;
    if (query.rightof.has_value()) {
        right = *query.rightof;
    } else {
        int p = 0;
        if (query.newcablenr && *query.newcablenr >= 1 && *query.newcablenr <= surfaceCableCount())
            p = lineNumber(cabletabs[static_cast<std::size_t>(*query.newcablenr - 1)].get());
        if (p > leftNeighbour)
            right = true;
        else if (p <= rightNeighbour)
            right = false;
        else
            sideDecided = false;  // treated as the left side below
    }

    // A side that no cable uses yet has room. A side left undecided still counts as the left one,
    // but never takes this shortcut.
    if (right && rightNeighbour == 0)
        return true;
    if (!right && sideDecided && leftNeighbour == 0)
        return true;

    int used = 0;
    for (int line = 1; line <= static_cast<int>(counts.size()); ++line) {
        const bool counted = right ? line >= rightNeighbour : line <= leftNeighbour;
        if (counted)
            used += counts[static_cast<std::size_t>(line - 1)];
    }
    // Example: 20 active electrodes used on the side and 12 slots asked leave 0, which still fits;
    // 13 slots would not.
    return 32 - used - slots >= 0;
}

}  // namespace qv
