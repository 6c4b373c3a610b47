#pragma once

#include <optional>
#include <string>

#include "spread/spread.h"

// The rules behind the widgets of a cable's tab: the toggle buttons, the borehole slot count,
// the two option checks, the ES check access and the values typed into the coordinate entries.
namespace qv {

enum class ToggleKind { All, Odd, Even };

// The electrode id a toggle reads from an active check box's label: its last three characters
// as a number, failing that its last two. None for a label that yields no number.
std::optional<int> toggleLabelId(const std::string& label);

// "Toggle All/Odd/Even Electrodes": flips the active flag of every open slot (the overlap slot and
// a locked cable's slots are skipped), of all of them or of those whose label id is odd or even.
void toggle(cableclass& cable, ToggleKind kind);

// Appends a slot to the cable and renumbers the electrode ids.
void addelectrodeline(Spread& spread, cableclass& cable);
// Drops the cable's last slot with all its values and renumbers the electrode ids.
void deleteelectrodeline(Spread& spread, cableclass& cable);

// The borehole slider: gives a borehole cable `amount` slots (1 to 32) and readdresses the whole
// spread so that the new slots get addresses where the main unit's side has room.
void alterboreholeamount(Spread& spread, cableclass& cable, int amount);

// Enables the "Electrode connected to ES" checks of every cable that has an ES slot and disables
// those of every other cable. A locked cable keeps them disabled whatever this decides.
void handleesaccess(Spread& spread);

// The option checks, clicked: the flag flips and its rule runs. A disabled check ignores the
// click.
void clickOverlapCheck(Spread& spread, cableclass& cable);
void clickBackwardsCheck(Spread& spread, cableclass& cable);

enum class CoordinateAxis { X, Y, Z };

// A text typed into a slot's X, Y or Z entry. The model takes it only when it reads as a finite
// number; anything else leaves the last valid value. Returns whether the model took it.
bool typeCoordinate(cableclass& cable, int slot, CoordinateAxis axis, const std::string& text);

}  // namespace qv
