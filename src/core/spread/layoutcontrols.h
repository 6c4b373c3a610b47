#pragma once

#include <string>
#include <vector>

namespace qv {

class GUIdata;

// The states of the Surface Layout tab's controls, as the model decides them.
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

}  // namespace qv
