#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/datasetlists.h"
#include "app/guidata.h"

namespace qv {

class VisualModel;

// Everything of the application that a protocol taken as a whole replaces: the dataset with its
// parts and lists, the channels, the protocol's name, description and Spread file links, the
// spread with its lock, the menu and the entries that follow, and the design view's model (none
// while there is no design view).
struct ProtocolState {
    Spread spread;
    DatasetLists lists;
    ChannelAssignment channels;
    std::string protocolname;
    std::string protocoldescription;
    std::vector<std::string> spreadfilenames;
    FileMenuState menu;
    ProtocolStatistics statistics;
    bool newprotocolenabled = false;
    bool newprotocolshown = true;
    bool savespreadbuttonenabled = false;
    bool protocolviewexists = false;
    bool optimizetabshown = false;
    bool protocolchanged = false;
    std::shared_ptr<VisualModel> view;

    std::size_t memorySize() const;
};

// A copy of the state as it is now, with a copy of the design view's model when there is one.
ProtocolState captureProtocolState(const GUIdata& app, const VisualModel* view);
// The same state without a view, for "Reset Protocol" (`protocolreset`, then the lists made
// again by `newdataset`) to follow at once: the dataset, its lists and the channels, which these
// empty or make anew, are moved out of the application rather than copied.
ProtocolState takeProtocolStateForReset(GUIdata& app);

// The operation of an action that replaced the protocol as a whole ("Open Protocol File",
// "Append Protocol File", "Make Protocol From Scratch", "Reset Protocol", "Import
// Measurements"): it holds the state
// the action replaced, and undo and redo exchange that state with the one the application holds.
// Where the exchange leaves the application without a design view it hands the model over in
// `EditTarget::viewToShow`, and it tells the window to remove its view with
// `EditTarget::viewRemoved`. An action that `followsReset` joins the "Reset Protocol" made just
// before it (an open over an existing protocol is one step).
std::unique_ptr<EditOperation> makeProtocolReplacement(std::string name,
                                                       ProtocolState before,
                                                       bool followsReset = false);

inline constexpr const char* openProtocolEdit = "Open Protocol File";
inline constexpr const char* appendProtocolEdit = "Append Protocol File";
inline constexpr const char* newProtocolEdit = "Make Protocol From Scratch";
inline constexpr const char* resetProtocolEdit = "Reset Protocol";
inline constexpr const char* importMeasurementsEdit = "Import Measurements";

}  // namespace qv
