// The switch address pass: ES addresses, then the main unit's left (1-32) and right (33-64) side.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <vector>

#include "spread/spread.h"

namespace qv {

namespace {

struct SlotRef {
    int slot = 0;        // k
    int cableLine = 0;   // c, the cable's line number
    cableclass* cable = nullptr;
};

int floorDiv(int a, int b)
{
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// ES slots are numbered group by group; a group holds the slots one ES serves, its cables taken
// from the middle of its left half outwards, then from the middle of its right half outwards.
void assignEsAddresses(const std::vector<SlotRef>& esList, int slotsOnLastCable)
{
    int cmax = 0;
    for (const SlotRef& entry : esList)
        cmax = std::max(cmax, entry.cableLine);

    std::vector<std::deque<SlotRef>> groups(1);
    int highest = 0;
    for (auto it = esList.rbegin(); it != esList.rend(); ++it) {
        const int g = floorDiv(it->slot + (cmax - it->cableLine) * slotsOnLastCable, 64);
        if (g > highest) {
            highest = g;
            groups.push_back({*it});
        } else {
            groups.back().push_front(*it);
        }
    }

    int number = 1;
    for (const std::deque<SlotRef>& group : groups) {
        if (group.empty())
            continue;
        int cmin = group.front().cableLine;
        int cmaxGroup = group.front().cableLine;
        for (const SlotRef& entry : group) {
            cmin = std::min(cmin, entry.cableLine);
            cmaxGroup = std::max(cmaxGroup, entry.cableLine);
        }
        const int length = cmaxGroup - cmin + 1;
        const auto key = [&](const SlotRef& entry) {
            const int r = entry.cableLine - cmin + 1;
            if (length % 2 == 0 && r == length / 2 + 1)
                return r;
            if (r <= length / 2 + 1)
                return -r;
            return r;
        };
        std::vector<SlotRef> ordered(group.begin(), group.end());
        std::stable_sort(ordered.begin(), ordered.end(),
                         [&](const SlotRef& a, const SlotRef& b) { return key(a) < key(b); });
        for (const SlotRef& entry : ordered)
            entry.cable->assignSwitchaddress(entry.slot, number++);
    }
}

}  // namespace

bool Spread::computeswitchadd(const SwitchPassOptions& options)
{
    // 1. Survey of the active open slots.
    std::vector<SlotRef> esList;
    std::vector<SlotRef> mainList;
    std::map<int, int> usedBy;  // address -> line number of the last cable holding it
    int slotsOnLastCable = 0;
    for (std::size_t line = 0; line < borecabletabs.size(); ++line) {
        cableclass* cable = borecabletabs[line];
        const int c = static_cast<int>(line) + 1;
        int activeOpen = 0;
        for (int k = 0; k < cable->slotCount(); ++k) {
            if (!cable->electrodebool(k) || !cable->slotOpen(k))
                continue;
            ++activeOpen;
            if (cable->electrodeones(k))
                esList.push_back({k, c, cable});
            else if (cable->switchaddress(k) == 0)
                mainList.push_back({k, c, cable});
            else
                usedBy[cable->switchaddress(k)] = c;
        }
        if (line + 1 == borecabletabs.size())
            slotsOnLastCable = activeOpen;
    }

    // 2. ES addresses are renumbered on every pass.
    if (!esList.empty())
        assignEsAddresses(esList, slotsOnLastCable);

    // 3. Where the main unit stands.
    const auto anchor = [&](int address) {
        const auto found = usedBy.find(address);
        return found == usedBy.end() ? 0 : found->second;
    };
    const int leftAnchor = anchor(1);
    const int rightAnchor = anchor(33);
    bool full = options.reordereverything;
    if (leftAnchor != 0 && rightAnchor != 0 && leftAnchor - rightAnchor != 1)
        full = true;
    const bool qvRightOfCable = options.QVrightofcable.value_or(false);
    int split = leftAnchor + 1;
    if ((qvRightOfCable && rightAnchor == 0) || leftAnchor != 0
        || (rightAnchor != 0 && leftAnchor == 0 && options.handleoverlap))
        split = leftAnchor;
    else if (rightAnchor != 0 && leftAnchor == 0)
        // Only the right neighbour is known: the main unit stands just before it. Counting the
        // right neighbour as a left cable would move a right-side spread to the left side in a
        // full reassignment.
        split = rightAnchor - 1;

    // 4. Free addresses on both sides.
    std::vector<int> leftPool;
    std::vector<int> rightPool;
    for (int a = 1; a <= 32; ++a)
        leftPool.push_back(a);
    for (int a = 33; a <= 64; ++a)
        rightPool.push_back(a);
    if (full) {
        mainList.clear();
        for (std::size_t line = 0; line < borecabletabs.size(); ++line) {
            cableclass* cable = borecabletabs[line];
            for (int k = 0; k < cable->slotCount(); ++k)
                if ((cable->electrodebool(k) || !cable->slotOpen(k)) && !cable->electrodeones(k))
                    mainList.push_back({k, static_cast<int>(line) + 1, cable});
        }
    } else {
        const auto isUsed = [&](int a) { return usedBy.count(a) != 0; };
        leftPool.erase(std::remove_if(leftPool.begin(), leftPool.end(), isUsed), leftPool.end());
        rightPool.erase(std::remove_if(rightPool.begin(), rightPool.end(), isUsed), rightPool.end());
    }

    // 5. Each side, nearest cable to the main unit first.
    std::vector<SlotRef> leftList;
    std::vector<SlotRef> rightList;
    for (const SlotRef& entry : mainList)
        (entry.cableLine > split ? rightList : leftList).push_back(entry);
    const auto byDistance = [split](const SlotRef& a, const SlotRef& b) {
        return std::abs(a.cableLine - split) < std::abs(b.cableLine - split);
    };
    std::stable_sort(leftList.begin(), leftList.end(), byDistance);
    std::stable_sort(rightList.begin(), rightList.end(), byDistance);

    // 6. A side with too few free addresses. With `addzeros` the surplus gets no address: in a
    // full reassignment it would otherwise keep an address that the pool now gives another slot.
    const auto leaveSurplusWithoutAddress = [](std::vector<SlotRef>& list, std::size_t room) {
        for (std::size_t i = room; i < list.size(); ++i)
            list[i].cable->assignSwitchaddress(list[i].slot, 0);
        list.resize(room);
    };
    if (rightList.size() > rightPool.size()) {
        if (!options.addzeros)
            return false;
        leaveSurplusWithoutAddress(rightList, rightPool.size());
    }
    if (leftList.size() > leftPool.size()) {
        if (!options.addzeros)
            return false;
        leaveSurplusWithoutAddress(leftList, leftPool.size());
    }

    // 7. Assignment in ascending order.
    for (std::size_t i = 0; i < rightList.size(); ++i)
        rightList[i].cable->assignSwitchaddress(rightList[i].slot, rightPool[i]);
    for (std::size_t i = 0; i < leftList.size(); ++i)
        leftList[i].cable->assignSwitchaddress(leftList[i].slot, leftPool[i]);

    // A backwards cable keeps its addresses running against the line through every pass: the
    // addresses this pass gave its slots, ascending in slot order, go to them in reverse.
    std::map<cableclass*, std::vector<int>> givenToBackwards;
    for (const std::vector<SlotRef>* list : {&leftList, &rightList})
        for (const SlotRef& entry : *list)
            if (entry.cable->backwards())
                givenToBackwards[entry.cable].push_back(entry.slot);
    for (auto& [cable, slots] : givenToBackwards) {
        std::sort(slots.begin(), slots.end());
        std::vector<int> addresses;
        for (int k : slots)
            addresses.push_back(cable->switchaddress(k));
        std::sort(addresses.rbegin(), addresses.rend());
        for (std::size_t i = 0; i < slots.size(); ++i)
            cable->assignSwitchaddress(slots[i], addresses[i]);
    }

    // 8. Every entry shows its address.
    if (options.rewriteentries)
        for (cableclass* cable : borecabletabs)
            for (int k = 0; k < cable->slotCount(); ++k)
                cable->setFakeswitchaddress(k, cable->switchaddress(k));
    return true;
}

}  // namespace qv
