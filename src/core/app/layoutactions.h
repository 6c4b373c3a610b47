#pragma once

#include <string>
#include <vector>

#include "spread/cablemenus.h"

namespace qv {

class GUIdata;

// The Surface Layout tab's parts that reach beyond the spread into the application state: the
// states of its controls, and the menu entries' actions (adding a cable also opens the File
// menu's spread entries).

struct LayoutControls {
    bool optionChecksEnabled = true;  // "Remote C2", "Remote P2", "Pole Pole plug"
    bool overlapButtonEnabled = true;
    std::string overlapButtonText;
    bool electrodesSliderEnabled = true;
    std::string electrodesSliderColour;  // "black", or "dark grey" while disabled
    bool saveSpreadEnabled = false;
    std::vector<std::string> stationNames;
    int selectedStationRow = -1;  // -1: no station selected
};

LayoutControls layoutcontrols(const GUIdata& app);

// Runs a chosen menu entry's action on the model. The layout is redrawn afterwards.
void applyLayoutAction(GUIdata& app, const LayoutAction& action);

}  // namespace qv
