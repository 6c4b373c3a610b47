/*
 * Builds the option bar's choices from the view kind and the spread: the array selector's entries,
 * whether the view selector appears, and the metre scale taken from the electrode-distance slider.
 */
#include "view/optionbar.h"

#include "generation/arraygenerators.h"
#include "view/visualmodel.h"

namespace qv {

std::vector<std::string> arraySelectorEntries(ViewKind kind, bool remoteC2, bool remoteP2)
{
    if (kind == ViewKind::BoreholePair)
        return {"", "Custom Pattern"};
    std::vector<std::string> entries{"",
                                     "Wenner",
                                     "Schlumberger",
                                     "Dipole Dipole",
                                     "Restricted Gradient",
                                     "Multiple Gradient",
                                     "All Combinations",
                                     "Custom Pattern",
                                     "Pole Dipole",
                                     "Pole Pole"};
    // The list ends with Pole Dipole, then Pole Pole: with no remote electrode both are cut, with
    // remote C2 alone only Pole Pole is cut, and with remote P2 both stay.
    if (!remoteC2 && !remoteP2)
        entries.resize(entries.size() - 2);
    else if (remoteC2 && !remoteP2)
        entries.pop_back();
    // The section whose resolution an optimised set serves lies below the surface electrodes.
    if (kind == ViewKind::Surface)
        entries.emplace_back(optimisedArrayName);
    return entries;
}

bool showsViewSelector(const VisualModel& model)
{
    return model.boreholeCount() > 0;
}

void updatespeardistance(VisualModel& model, double distance)
{
    model.meterscale = distance;
}

}  // namespace qv
