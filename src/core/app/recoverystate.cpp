#include "app/recoverystate.h"

#include "app/guidata.h"
#include "spread/spreadfile.h"

namespace qv {

RecoverySnapshot takeRecoverySnapshot(const GUIdata& model,
                                      std::optional<Dataset> transferred,
                                      int arraycode,
                                      std::size_t viewconfigurations,
                                      std::optional<RecoveredView> view,
                                      std::int64_t savedAt)
{
    RecoverySnapshot snapshot;
    snapshot.spreadText = spreadFileText(model.spread);
    if (model.protocolviewexists) {
        RecoverySnapshot::Protocol protocol;
        protocol.fields = model.protocolFileInput(arraycode);
        protocol.fields.dataset = nullptr;
        protocol.fields.channels = nullptr;
        if (transferred)
            protocol.dataset = std::move(*transferred);
        protocol.channels = model.channelassignment;
        protocol.eight = model.eighttestlist;
        protocol.twelve = model.twelvetestlist;
        snapshot.protocol = std::move(protocol);
    }
    RecoveryManifest& manifest = snapshot.manifest;
    manifest.savedAt = savedAt;
    manifest.spreadChanged = model.spread.spreadupdated;
    manifest.protocolChanged =
        model.protocolviewexists
        && (model.protocolchanged || model.protocolmodified(viewconfigurations));
    manifest.workingdir = model.workingdir;
    manifest.spreadfilenames = model.spreadfilenames;
    manifest.protocolfilename = model.protocolfilename;
    if (model.protocolviewexists)
        manifest.view = std::move(view);
    return snapshot;
}

RecoverySet recoverySetOf(RecoverySnapshot snapshot)
{
    RecoverySet set;
    set.spread = std::move(snapshot.spreadText);
    if (snapshot.protocol) {
        RecoverySnapshot::Protocol& protocol = *snapshot.protocol;
        // As before a save: injections that cannot be wired are assigned afresh.
        if (!protocol.channels.empty())
            checkChannels(protocol.dataset, protocol.channels, protocol.fields.switchaddresses,
                          {&protocol.eight, &protocol.twelve});
        protocol.fields.dataset = &protocol.dataset;
        protocol.fields.channels = &protocol.channels;
        set.protocol = protocolFileText(protocol.fields);
    }
    set.manifest = std::move(snapshot.manifest);
    return set;
}

void takeRecoveredState(GUIdata& model, const RecoveryManifest& manifest)
{
    model.spreadfilenames = manifest.spreadfilenames;
    model.protocolfilename = manifest.protocolfilename;
    model.workingdir = manifest.workingdir;
    model.spread.spreadupdated = manifest.spreadChanged;
    model.protocolchanged = manifest.protocolChanged && model.protocolviewexists;
}

}  // namespace qv
