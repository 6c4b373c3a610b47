#pragma once

#include <optional>
#include <string>
#include <vector>

#include "spread/spread.h"

namespace qv {

// What a pop-up menu entry of the Surface Layout tab does.
struct LayoutAction {
    enum class Kind { AddCable, AddBorehole, DeleteCable, DeleteBorehole, Exclude, Include };
    Kind kind = Kind::AddCable;
    NewCable cable;     // AddCable: where and what kind
    int number = 0;     // the surface cable or the borehole cable (counted from 1) it is about
    bool after = true;  // AddBorehole: at the cable's right end
};

// One line of a pop-up menu: an entry with its action, a separator, or the closing "Cancel".
struct MenuEntry {
    enum class Kind { Action, Separator, Cancel };
    Kind kind = Kind::Action;
    std::string text;
    LayoutAction action;
};
using MenuEntries = std::vector<MenuEntry>;

// The main unit menu (`QVdropdown`), opened on the main unit's box.
MenuEntries QVdropdownEntries(const Spread& spread);
// The cable menu (`cabledropmenu`) of surface cable `cable` (counted from 1); nothing when no
// menu opens (stations exist but none is selected).
std::optional<MenuEntries> cabledropmenuEntries(const Spread& spread, int cable);
// The borehole menu (`holedropmenu`) of the borehole symbol `symbol` (counted from 0 in line
// order).
MenuEntries holedropmenuEntries(const Spread& spread, int symbol);

}  // namespace qv
