#pragma once

#include <optional>
#include <string>

#include "spread/spread.h"

namespace qv {

// Roll-along stations: positions of the whole spread along the line, each with the surface
// cables not used there. They change neither ids nor addresses, only the drawing.

// The selected station, or nullptr while none is selected.
const Station* selectedStation(const Spread& spread);
Station* selectedStation(Spread& spread);

// Whether surface cable `cable` (counted from 1) is excluded from the selected station.
bool excludedFromSelectedStation(const Spread& spread, int cable);

// The X shift typed into the shift entry: a whole number, or nothing for any other text.
std::optional<int> stationShift(const std::string& text);

// "Add as new Station": appends a station with the entries' name and X shift. False, and nothing
// added, when the shift is not a whole number.
bool createnewstation(Spread& spread, const std::string& name, const std::string& shiftText);
// "Update entries to current station": renames and re-shifts the selected station. False, and
// nothing changed, without a selected station or with a shift that is not a whole number.
bool alterstation(Spread& spread, const std::string& name, const std::string& shiftText);
// "Delete current Station": removes the selected station; then none is selected.
bool deletecurrent(Spread& spread);
// A click on the station list selects the row nearest to it. Returns the station there, whose
// name and shift go into the entries, or nullptr when the row holds none.
const Station* stationselect(Spread& spread, int row);
// Dragging over the station list: the selected station changes places with the one at `row` and
// stays selected. False when nothing moved: either of the two holds no station, or both are one.
bool swapstationorder(Spread& spread, int row);
// The cable menu's station entries for surface cable `cable` (counted from 1).
void exclude(Spread& spread, int cable);
void include(Spread& spread, int cable);

}  // namespace qv
