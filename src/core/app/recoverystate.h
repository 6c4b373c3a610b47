#pragma once

#include <optional>
#include <string>

#include "protocol/channelassignment.h"
#include "protocol/dataset.h"
#include "protocol/protocolfile.h"
#include "recovery/recoveryfolder.h"
#include "switchmatrix2/switchmatrix.h"

namespace qv {

class GUIdata;

// What an autosave copies from the application state at one moment, so that the texts can be
// written from it elsewhere while the user works on.
struct RecoverySnapshot {
    std::string spreadText;
    // The Protocol file's fields and copies of what its pointers lead to; absent while no
    // protocol is designed.
    struct Protocol {
        ProtocolFileInput fields;
        Dataset dataset;
        ChannelAssignment channels;
        ChannelTestList eight;
        ChannelTestList twelve;
    };
    std::optional<Protocol> protocol;
    // Without its file entries, which the write fills in.
    RecoveryManifest manifest;
};

// The work as a save of both files would write it now. `transferred`: the dataset as a save takes
// it from the design view (a copy; absent without a design view); `arraycode` the design view's;
// `viewconfigurations` and `view` its point count and state. `savedAt`: seconds since 1970.
RecoverySnapshot takeRecoverySnapshot(const GUIdata& model,
                                      std::optional<Dataset> transferred,
                                      int arraycode,
                                      std::size_t viewconfigurations,
                                      std::optional<RecoveredView> view,
                                      std::int64_t savedAt);

// The files of the snapshot, with the channel check every Protocol file gets before it is
// written. Touches nothing but the snapshot, so it may run on another thread.
RecoverySet recoverySetOf(RecoverySnapshot snapshot);

// Once the files of a set were opened as the work: the user's file names and working directory
// come back, and what was unsaved is unsaved again.
void takeRecoveredState(GUIdata& model, const RecoveryManifest& manifest);

}  // namespace qv
