/*
 * Builds the Surface Layout tab's control states from the application state, and carries out the
 * tab's menu entries on the spread. `layoutcontrols` only reads the state. `applyLayoutAction`
 * picks one model call by the action's kind.
 */
#include "app/layoutactions.h"

#include "app/guidata.h"
#include "spread/layoutdrawing.h"
#include "spread/stations.h"

namespace qv {

LayoutControls layoutcontrols(const GUIdata& app)
{
    const Spread& spread = app.spread;
    LayoutControls controls;
    // Locking the spread for a protocol locks its spread-wide options too.
    controls.optionChecksEnabled = !spread.spreaddisabled;
    // The overlap button follows the same spread lock as the option checks.
    controls.overlapButtonEnabled = !spread.spreaddisabled;
    controls.overlapButtonText = overlapButtonText(spread);
    controls.electrodesSliderEnabled = spread.electrodessliderenabled;
    // The colour follows the slider's enabled state, so a disabled slider gets "dark grey".
    controls.electrodesSliderColour = spread.electrodessliderenabled ? "black" : "dark grey";
    controls.saveSpreadEnabled = app.savespreadbuttonenabled;
    for (const Station& station : spread.stations)
        controls.stationNames.push_back(station.name);
    // The row is `curstationindex` only while `selectedStation` finds a station, and -1 otherwise.
    controls.selectedStationRow = selectedStation(spread) ? spread.curstationindex : -1;
    return controls;
}

void applyLayoutAction(GUIdata& app, const LayoutAction& action)
{
    Spread& spread = app.spread;
    // The switch has no default, so a kind not listed here changes nothing.
    switch (action.kind) {
        case LayoutAction::Kind::AddCable:
            // Adding a cable is the only action routed through `GUIdata`; every other action calls
            // the spread or a free function directly.
            app.insertnewcable(action.cable);
            break;
        case LayoutAction::Kind::AddBorehole:
            spread.insertnewborehole(action.number, action.after);
            break;
        case LayoutAction::Kind::DeleteCable:
            spread.delcable(action.number);
            break;
        case LayoutAction::Kind::DeleteBorehole:
            spread.deleteborehole(action.number);
            break;
        case LayoutAction::Kind::Exclude:
            exclude(spread, action.number);
            break;
        case LayoutAction::Kind::Include:
            include(spread, action.number);
            break;
    }
}

}  // namespace qv
