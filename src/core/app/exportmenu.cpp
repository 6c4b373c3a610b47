/*
 * Derives the Export submenu's enabled entries from the application state and the design view's
 * measurement count.
 */
#include "app/exportmenu.h"

#include "app/guidata.h"

namespace qv {

ExportMenuState exportMenuState(const GUIdata& data, std::size_t viewConfigurations)
{
    ExportMenuState state;
    state.picture = data.protocolviewexists;
    state.measurements =
        data.protocolviewexists && viewConfigurations > 0 && !data.optimizerrunning;
    return state;
}

}  // namespace qv
