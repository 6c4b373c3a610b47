#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "generation/configuration.h"
#include "generation/configurationlist.h"
#include "protocol/channelassignment.h"
#include "protocol/dataset.h"
#include "protocol/protocolfile.h"
#include "recovery/recoveryfolder.h"

namespace qv {

class GUIdata;
class VisualModel;

// What an autosave copies from the application state at one moment, so that the texts can be
// written from it elsewhere while the user works on.
struct RecoverySnapshot {
    std::string spreadText;
    // The Protocol file's fields and copies of what it is written from; absent while no protocol
    // is designed.
    struct Protocol {
        ProtocolFileInput fields;
        // The dataset when a save keeps it, or the design view's points when it would take the
        // dataset anew from them: only what the save would read is copied. The lists keep their
        // room from one snapshot to the next, so the counts say how much of them is this one's.
        bool datasetKept = false;
        std::optional<Dataset> dataset;
        std::size_t entryCount = 0;
        struct Group {
            ConfigurationList configurations;
            std::vector<double> positions;
            std::vector<int> ids;
        };
        std::vector<Group> groups;
        std::size_t groupCount = 0;
        // The channels injection by injection, as the file is written from them.
        std::vector<TxChannels> channels;
        std::size_t channelCount = 0;
    };
    std::optional<Protocol> protocol;
    // Without its file entries, which the write fills in.
    RecoveryManifest manifest;
};

// The sizes of what a snapshot of the work copies: the points of each design view group when the
// dataset is taken anew from them, the Rx electrodes of each dataset entry when it is kept (its Rx
// pairs the snapshot shares with the dataset), the pairs of each injection with channels.
struct RecoveryRoom {
    std::vector<std::size_t> groups;
    std::vector<std::size_t> entries;
    std::vector<std::size_t> channels;
};
RecoveryRoom recoveryRoom(const GUIdata& model, const VisualModel* view);
// Whether the snapshot's lists have the room already, so that taking it claims no new memory.
bool hasRoom(const RecoverySnapshot& snapshot, const RecoveryRoom& room);
// Makes that room, every page of it touched: new memory costs more to claim page by page than to
// fill, so this is done on another thread before the snapshot is taken.
void makeRoom(RecoverySnapshot& snapshot, const RecoveryRoom& room);

// The work as a save of both files would write it now, with the design view `view` (none without
// one; its points are read only), its array code and its state. `savedAt`: seconds since 1970.
// Taken into `snapshot`, whose lists keep their room from one autosave to the next.
void takeRecoverySnapshot(RecoverySnapshot& snapshot,
                          const GUIdata& model,
                          VisualModel* view,
                          int arraycode,
                          std::optional<RecoveredView> viewState,
                          std::int64_t savedAt);

// Writes the files of the snapshot into `folder`: the dataset taken from the design view's points
// as a save takes it (or the dataset kept, as it stands in the snapshot), and the texts, the
// Protocol file written as it is made. The channels are written as the protocol holds them: the
// check every save runs first comes with the save after a recovery, so that the work comes back
// exactly as it was and is saved as it would have been. Reads nothing but the snapshot, so it may
// run on another thread. False with the reason.
bool writeRecoverySnapshot(RecoveryFolder& folder, RecoverySnapshot& snapshot, std::string& error);

// Once the files of a set were opened as the work: the user's file names and working directory
// come back, and what was unsaved is unsaved again.
void takeRecoveredState(GUIdata& model, const RecoveryManifest& manifest);

}  // namespace qv
