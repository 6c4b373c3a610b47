#pragma once

#include <string>
#include <vector>

#include "app/guidata.h"
#include "export/measurementexport.h"

// A spread as a user builds one for borehole work: two surface cables of eight electrodes along
// the line (ids 1 to 16, 2 m apart at the model spacing), a borehole of eight electrodes hanging
// at the left end and one at the right end, and both remote electrodes.
namespace qvtest {

inline void buildLineWithTwoBoreholes(qv::GUIdata& data)
{
    qv::Spread& spread = data.spread;
    spread.electrodes = 8;
    data.insertnewcable({.rightofQV = false});
    data.insertnewcable({.rightofQV = true});
    spread.addcoordinatesToSurfaceCables();
    spread.updateborecabletabs();
    spread.insertnewborehole(1, false);
    spread.insertnewborehole(2, true);
    spread.spreadremotec2 = true;
    spread.spreadremotep2 = true;
    data.loadchanneltestlists();
}

// The ids of the electrodes at depth 0 and of each borehole, in the order of the line.
struct SpreadIds {
    std::vector<int> surface;
    std::vector<int> left;
    std::vector<int> right;
};

inline SpreadIds spreadIds(const qv::GUIdata& data)
{
    SpreadIds ids;
    double leftX = 1e9;
    for (const qv::ElectrodeSite& site : qv::electrodeSites(data.spread, 2.0))
        if (site.depth == 0.0)
            ids.surface.push_back(site.id);
        else
            leftX = std::min(leftX, site.x);
    for (const qv::ElectrodeSite& site : qv::electrodeSites(data.spread, 2.0))
        if (site.depth != 0.0)
            (site.x == leftX ? ids.left : ids.right).push_back(site.id);
    return ids;
}

}  // namespace qvtest
