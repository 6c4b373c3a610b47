// The pop-up menus of the Surface Layout tab: which entries are offered, and what they do.
#include "spread/cablemenus.h"

#include "spread/stations.h"

namespace qv {

namespace {

MenuEntry entry(std::string text, LayoutAction action)
{
    return {MenuEntry::Kind::Action, std::move(text), action};
}

MenuEntry separator()
{
    return {MenuEntry::Kind::Separator, {}, {}};
}

MenuEntry cancel()
{
    return {MenuEntry::Kind::Cancel, "Cancel", {}};
}

LayoutAction addCable(const NewCable& request)
{
    return {LayoutAction::Kind::AddCable, request, 0, true};
}

// Searches every cable in borecabletabs, surface and borehole alike.
bool anySlotHasAddress(const Spread& spread, int address)
{
    for (const cableclass* cable : spread.borecabletabs)
        for (int k = 0; k < cable->slotCount(); ++k)
            if (cable->switchaddress(k) == address)
                return true;
    return false;
}

bool cableHasAddress(const cableclass& cable, int address)
{
    for (int k = 0; k < cable.slotCount(); ++k)
        if (cable.switchaddress(k) == address)
            return true;
    return false;
}

bool hasBoreholeAt(const Spread& spread, int cable, bool after)
{
    for (const BoreholeEntry& hole : spread.boreholetabs)
        if (hole.cablenumber == cable && hole.after == after)
            return true;
    return false;
}

// Half a cable, rounded to the nearest whole number with a tie going to the even one.
int halfCable(int electrodes)
{
    // 21 gives 10 (10 is even), 23 gives 12 (11 is odd), 20 gives 10.
    const int half = electrodes / 2;
    if (electrodes % 2 != 0 && half % 2 != 0)
        return half + 1;
    return half;
}

enum class Side { Undecided, Left, Right };

// Where a cable stands relative to the main unit, judged by its main-unit neighbours.
Side sideOf(const Spread& spread, int cable)
{
    // Only surface cables whose first slot is not ES count. The last one holding address 1 is the
    // left neighbour, and the last holding 33 the right.
    int leftNeighbour = 0;
    int rightNeighbour = 0;
    for (int i = 1; i <= spread.surfaceCableCount(); ++i) {
        const cableclass& candidate = spread.surfaceCable(i);
        if (candidate.slotCount() == 0 || candidate.electrodeones(0))
            continue;
        if (cableHasAddress(candidate, 1))
            leftNeighbour = i;
        if (cableHasAddress(candidate, 33))
            rightNeighbour = i;
    }
    Side side = Side::Undecided;
    // With neighbours 2 and 3, cables 1–2 are Left and 3 onwards Right. The Right test comes last
    // and wins when both hold. With neither neighbour found the side stays Undecided.
    if (leftNeighbour != 0 && cable <= leftNeighbour)
        side = Side::Left;
    if (rightNeighbour != 0 && cable >= rightNeighbour)
        side = Side::Right;
    return side;
}

// Adds the entries of one group and, when it added any, a separator after them.
void addGroup(MenuEntries& menu, MenuEntries group)
{
    // An empty group adds no separator, so absent groups leave no doubled dividers.
    if (group.empty())
        return;
    menu.insert(menu.end(), group.begin(), group.end());
    menu.push_back(separator());
}

}  // namespace

MenuEntries QVdropdownEntries(const Spread& spread)
{
    MenuEntries menu;
    // A disabled spread offers only Cancel.
    if (!spread.spreaddisabled) {
        // Each side is offered only while no slot of any cable already holds that side's first
        // address (1 left, 33 right).
        if (spread.roomatQV({.rightof = false}) && !anySlotHasAddress(spread, 1))
            menu.push_back(entry("Add Cable to the Left of QV", addCable({.rightofQV = false})));
        if (spread.roomatQV({.rightof = true}) && !anySlotHasAddress(spread, 33))
            menu.push_back(entry("Add Cable to the Right of QV", addCable({.rightofQV = true})));
        menu.push_back(separator());
    }
    menu.push_back(cancel());
    return menu;
}

std::optional<MenuEntries> cabledropmenuEntries(const Spread& spread, int cable)
{
    const bool hasStations = !spread.stations.empty();
    // With stations defined, the menu needs a selected station; without one no menu is shown.
    if (hasStations && !selectedStation(spread))
        return std::nullopt;
    if (cable < 1 || cable > spread.surfaceCableCount())
        return std::nullopt;
    const std::string n = std::to_string(cable);

    MenuEntries menu;
    if (hasStations) {
        if (excludedFromSelectedStation(spread, cable))
            menu.push_back(entry("Reactivate Cable " + n + " in Station",
                                 {LayoutAction::Kind::Include, {}, cable, true}));
        else
            menu.push_back(entry("Deactivate Cable " + n + " from Station",
                                 {LayoutAction::Kind::Exclude, {}, cable, true}));
        menu.push_back(separator());
    }

    if (!spread.spreaddisabled) {
        const Side side = sideOf(spread, cable);
        const int electrodes = spread.electrodes;
        const int half = halfCable(electrodes);
        const bool last = cable == spread.surfaceCableCount();

        MenuEntries atEnd;
        // Appending is offered only from the last cable, and only when it stands right of the main
        // unit.
        if (last && side == Side::Right) {
            if (spread.roomatQV({.rightof = true, .newcablenr = cable}))
                atEnd.push_back(
                    entry("Add QV Cable at the End of Cable " + n, addCable({.rightofQV = true})));
            // Half-activated variants exist only for 21-electrode cables and check room for just
            // half the slots.
            if (electrodes == 21
                && spread.roomatQV({.slots = half, .rightof = true, .newcablenr = cable}))
                atEnd.push_back(entry("Add half-activated QV Cable at the End of Cable " + n,
                                      addCable({.rightofQV = true, .deactivatehalf = true})));
        }
        addGroup(menu, std::move(atEnd));

        MenuEntries atStart;
        if (cable == 1 && side == Side::Left) {
            if (spread.roomatQV({.slots = electrodes, .rightof = false, .newcablenr = 1}))
                atStart.push_back(entry("Add QV Cable at the Start of Cable " + n,
                                        addCable({.rightofQV = false})));
            if (electrodes == 21
                && spread.roomatQV({.slots = half, .rightof = false, .newcablenr = 1}))
                atStart.push_back(entry("Add half-activated QV Cable at the Start of Cable " + n,
                                        addCable({.rightofQV = false, .deactivatehalf = true})));
            // The ES cable entries carry no room check, unlike the QV ones.
            atStart.push_back(entry("Add ES Cable at the Start of Cable " + n,
                                    addCable({.rightofQV = false, .EScable = true})));
            if (electrodes == 21) {
                atStart.push_back(
                    entry("Add half-activated ES Cable at the Start of Cable " + n,
                          addCable({.rightofQV = false, .EScable = true, .deactivatehalf = true})));
                if (spread.roomatQV({.slots = half, .rightof = false, .newcablenr = 1}))
                    atStart.push_back(entry(
                        "Add ES-QV shared Cable at the Start of Cable " + n,
                        addCable(
                            {.rightofQV = false, .deactivatehalf = true, .ESonotherhalf = true})));
            }
        }
        addGroup(menu, std::move(atStart));

        MenuEntries boreholes;
        const cableclass& clicked = spread.surfaceCable(cable);
        const int firstAddress = clicked.slotCount() > 0 ? clicked.switchaddress(0) : 0;
        // floor((a - 1) / 64) + 1, with a true floor for a first slot without address.
        const int esfactor = (firstAddress >= 1 ? (firstAddress - 1) / 64 : -1) + 1;
        const bool room = spread.roomatQV({.newcablenr = cable, .esfactor = esfactor});
        // Attaching after is refused when the cable holds address 1 or already has a right-end
        // borehole. Attaching before is refused when it holds 33 or already has a left-end one.
        if (room && !cableHasAddress(clicked, 1) && !hasBoreholeAt(spread, cable, true))
            boreholes.push_back(entry("Attach Borehole After Cable " + n,
                                      {LayoutAction::Kind::AddBorehole, {}, cable, true}));
        if (room && !cableHasAddress(clicked, 33) && !hasBoreholeAt(spread, cable, false))
            boreholes.push_back(entry("Attach Borehole Before Cable " + n,
                                      {LayoutAction::Kind::AddBorehole, {}, cable, false}));
        addGroup(menu, std::move(boreholes));

        MenuEntries deletion;
        // Only the first or the last surface cable can be deleted.
        if (cable == 1 || last)
            deletion.push_back(
                entry("Delete Cable " + n, {LayoutAction::Kind::DeleteCable, {}, cable, true}));
        addGroup(menu, std::move(deletion));
    }
    menu.push_back(cancel());
    return menu;
}

MenuEntries holedropmenuEntries(const Spread& spread, int symbol)
{
    MenuEntries menu;
    if (!spread.spreaddisabled) {
        // symbol counts from 0; the action carries the 1-based number that deleteborehole checks.
        const int number = symbol + 1;
        menu.push_back(entry("Delete Borehole " + std::to_string(number),
                             {LayoutAction::Kind::DeleteBorehole, {}, number, true}));
        menu.push_back(separator());
    }
    menu.push_back(cancel());
    return menu;
}

}  // namespace qv
