// Rules that rewire slots of existing cables: backwards cables and half-activated cables.
#include <algorithm>
#include <vector>

#include "spread/spread.h"

namespace qv {

void Spread::handlebackwards(cableclass& cable)
{
    std::vector<int> positive;
    for (int k = 0; k < cable.slotCount(); ++k)
        if (cable.slotOpen(k) && cable.switchaddress(k) > 0)
            positive.push_back(cable.switchaddress(k));
    if (positive.empty())
        return;
    // The direction comes from the first and last positive address among the open slots, e.g. 10 …
    // 3 is descending; equal endpoints count as neither direction.
    const bool descending = positive.front() > positive.back();
    const bool ascending = positive.front() < positive.back();
    // Acts only when that direction disagrees with the cable's backwards flag.
    if (!(descending && !cable.backwards()) && !(ascending && cable.backwards()))
        return;

    std::vector<int> openSlots;
    std::vector<int> addresses;
    for (int k = 0; k < cable.slotCount(); ++k) {
        if (cable.slotOpen(k)) {
            openSlots.push_back(k);
            addresses.push_back(cable.switchaddress(k));
        }
    }
    // Reverses the addresses over every open slot, zeros included, e.g. open addresses [5, 0, 3]
    // become [3, 0, 5].
    std::reverse(addresses.begin(), addresses.end());
    for (std::size_t i = 0; i < openSlots.size(); ++i)
        cable.assignSwitchaddress(openSlots[i], addresses[i]);
}

void Spread::normalizehalfs()
{
    // Finds the indices of the cables holding addresses 1 and 33, skipping cables whose slot 0 is
    // ES; each stays -1 when no such cable exists, and the last match wins.
    int leftNeighbour = -1;
    int rightNeighbour = -1;
    for (std::size_t i = 0; i < cabletabs.size(); ++i) {
        const cableclass& cable = *cabletabs[i];
        if (cable.slotCount() == 0 || cable.electrodeones(0))
            continue;
        for (int k = 0; k < cable.slotCount(); ++k) {
            if (cable.switchaddress(k) == 1)
                leftNeighbour = static_cast<int>(i);
            if (cable.switchaddress(k) == 33)
                rightNeighbour = static_cast<int>(i);
        }
    }

    bool patternOn = false;
    bool normalised = false;
    for (std::size_t i = 0; i < cabletabs.size(); ++i) {
        cableclass& cable = *cabletabs[i];
        bool anyActive = false;
        bool anyInactive = false;
        for (int k = 0; k < cable.slotCount(); ++k) {
            if (!cable.slotOpen(k))
                continue;
            (cable.electrodebool(k) ? anyActive : anyInactive) = true;
        }
        if (!(anyActive && anyInactive))
            continue;
        const int index = static_cast<int>(i);
        // Once a mixed cable at or past either neighbour starts the pattern, every later mixed
        // cable is normalised too; with rightNeighbour at -1, the first mixed cable already starts
        // it.
        if (!patternOn && (index >= rightNeighbour || index <= leftNeighbour))
            patternOn = true;
        if (!patternOn)
            continue;
        for (int k = 0; k < cable.slotCount(); ++k) {
            if (!cable.slotOpen(k))
                continue;
            // Even open slots become active; odd open slots become inactive and lose their
            // address.
            if (k % 2 == 0) {
                cable.setElectrodebool(k, true);
            } else {
                cable.setElectrodebool(k, false);
                cable.setSwitchaddress(k, 0);
            }
        }
        normalised = true;
    }
    // Addresses are recomputed only when some cable was changed.
    if (normalised)
        computeswitchadd();
}

}  // namespace qv
