#pragma once

#include <string>
#include <vector>

#include "view/showlist.h"

namespace qv {

class VisualModel;

inline constexpr const char* showingLabel = "Showing ";
inline constexpr const char* addPointsLabel = "Add points of type ";
inline constexpr const char* finalizeButtonText = "Finalize Data Generation";
inline constexpr const char* saveProtocolButtonText = "Save Protocol";
inline constexpr const char* electrodeDistanceCaption = "Electrode distance (m)";

// The entries of the array selector for a view: the empty entry and the array names; the pole
// arrays only as far as the spread has remote electrodes (no remote: neither, remote C2 without
// remote P2: "Pole Dipole" only); the surface view ends with "Optimised (resolution)"; a pair view
// offers only the empty entry and "Custom Pattern".
std::vector<std::string> arraySelectorEntries(ViewKind kind, bool remoteC2, bool remoteP2);

// The "Showing" label and box are there only when the spread has boreholes.
bool showsViewSelector(const VisualModel& model);

// `updatespeardistance`: the slider's electrode distance becomes the view's metre scale. Only
// displayed metres follow it (axes, status texts); positions and configurations stay in model
// metres. The window then redraws the depth axis of the surface view and the axes of every strip.
void updatespeardistance(VisualModel& model, double distance);

}  // namespace qv
