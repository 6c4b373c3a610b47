/*
 * Reads the spread and the application's save flag once and turns them into the control states of
 * the Surface Layout tab, keeping nothing between calls.
 */
#include "spread/layoutcontrols.h"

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
    controls.overlapButtonEnabled = !spread.spreaddisabled;
    controls.overlapButtonText = overlapButtonText(spread);
    controls.electrodesSliderEnabled = spread.electrodessliderenabled;
    controls.electrodesSliderColour = spread.electrodessliderenabled ? "black" : "dark grey";
    controls.saveSpreadEnabled = app.savespreadbuttonenabled;
    for (const Station& station : spread.stations)
        controls.stationNames.push_back(station.name);
    // A selected station gives its row in the station list; otherwise the row is -1.
    controls.selectedStationRow = selectedStation(spread) ? spread.curstationindex : -1;
    return controls;
}

}  // namespace qv
