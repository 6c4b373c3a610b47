/*
 * Saves crash-recovery snapshots of the spread and protocol into buffers that are reused from one
 * snapshot to the next. `recoveryRoom` measures what the current state needs, and `hasRoom` and
 * `makeRoom` check and grow a snapshot's capacity to fit it. `takeRecoverySnapshot` copies the
 * state into those buffers, and `writeRecoverySnapshot` streams them to a `RecoveryFolder`.
 * `takeRecoveredState` puts file names and change flags back from a manifest.
 */
#include "app/recoverystate.h"

#include <algorithm>

#include "app/guidata.h"
#include "protocol/datasettransfer.h"
#include "spread/spreadfile.h"
#include "view/configurationgroups.h"

namespace qv {

namespace {

// A save keeps the dataset while it holds as many Rx pairs as the view has points (or the view
// has none), and otherwise builds it from the points alone.
bool datasetKept(const GUIdata& model, std::size_t viewconfigurations)
{
    // A view with 0 points always keeps the dataset, even when there is none. A dataset of 12 Rx
    // pairs against 12 view points is kept; against 10 points, the dataset is built from the
    // points.
    return viewconfigurations == 0
           || (model.dataset && !model.dataset->empty()
               && rxPairCount(*model.dataset) == viewconfigurations);
}

}  // namespace

RecoveryRoom recoveryRoom(const GUIdata& model, const VisualModel* view)
{
    RecoveryRoom room;
    // Without a protocol view the room is empty, matching a snapshot that holds no protocol.
    if (!model.protocolviewexists)
        return room;
    if (datasetKept(model, view ? configurationCount(*view) : 0)) {
        if (model.dataset)
            for (const DatasetEntry& entry : *model.dataset)
                room.entries.push_back(entry.rxset.size());
    } else {
        // This branch runs only when the view has points, so `view` is non-null here. The groups
        // are counted spear configurations first, then borehole-log, then borehole-borehole.
        room.groups.push_back(view->spearconfigs.size());
        for (const ConfigurationList& configs : view->borelogconfigs)
            room.groups.push_back(configs.size());
        for (const ConfigurationList& configs : view->boreboreconfigs)
            room.groups.push_back(configs.size());
    }
    // One count per Tx record, in the order `records()` yields them.
    for (const auto& [tx, injection] : model.channelassignment.records())
        room.channels.push_back(injection.channels.size());
    return room;
}

bool hasRoom(const RecoverySnapshot& snapshot, const RecoveryRoom& room)
{
    // A snapshot without a protocol has room only for an empty need.
    if (!snapshot.protocol)
        return room.groups.empty() && room.entries.empty() && room.channels.empty();
    const RecoverySnapshot::Protocol& protocol = *snapshot.protocol;
    // The counts are checked first, then each buffer's capacity against its need.
    if (protocol.groups.size() < room.groups.size()
        || protocol.channels.size() < room.channels.size())
        return false;
    for (std::size_t i = 0; i < room.groups.size(); ++i)
        if (protocol.groups[i].configurations.capacity() < room.groups[i])
            return false;
    for (std::size_t i = 0; i < room.channels.size(); ++i)
        if (protocol.channels[i].pairs.capacity() < room.channels[i])
            return false;
    if (room.entries.empty())
        return true;
    // The dataset needs both its own capacity and enough entries whose `rxset` capacities can be
    // checked.
    if (!protocol.dataset || protocol.dataset->capacity() < room.entries.size())
        return false;
    // A copy of the dataset copies into its entries as far as there are some.
    if (protocol.dataset->size() < room.entries.size())
        return false;
    for (std::size_t i = 0; i < room.entries.size(); ++i) {
        const DatasetEntry& entry = (*protocol.dataset)[i];
        if (entry.rxset.capacity() < room.entries[i])
            return false;
    }
    return true;
}

void makeRoom(RecoverySnapshot& snapshot, const RecoveryRoom& room)
{
    // A snapshot without a protocol part gets an empty one.
    RecoverySnapshot::Protocol& protocol =
        snapshot.protocol ? *snapshot.protocol : snapshot.protocol.emplace();
    if (protocol.groups.size() < room.groups.size())
        protocol.groups.resize(room.groups.size());
    for (std::size_t i = 0; i < room.groups.size(); ++i) {
        ConfigurationList& configurations = protocol.groups[i].configurations;
        // The old buffer is released before the new capacity is reserved.
        if (configurations.capacity() < room.groups[i]) {
            configurations = ConfigurationList();
            configurations.reserve(room.groups[i]);
        }
        // Sizes only grow. A list of size 5 asked for 3 stays at 5, and the live length is tracked
        // by the snapshot's counts.
        configurations.resize(std::max(configurations.size(), room.groups[i]));
    }
    if (protocol.channels.size() < room.channels.size())
        protocol.channels.resize(room.channels.size());
    for (std::size_t i = 0; i < room.channels.size(); ++i) {
        std::vector<ChannelAssignment::PairChannel>& pairs = protocol.channels[i].pairs;
        // Channel pairs are grown by resizing rather than by reserving.
        pairs.resize(std::max(pairs.size(), room.channels[i]));
    }
    if (room.entries.empty())
        return;
    Dataset& dataset = protocol.dataset ? *protocol.dataset : protocol.dataset.emplace();
    if (dataset.size() < room.entries.size())
        dataset.resize(room.entries.size());
    for (std::size_t i = 0; i < room.entries.size(); ++i) {
        dataset[i].rxset.resize(std::max(dataset[i].rxset.size(), room.entries[i]));
    }
}

void takeRecoverySnapshot(RecoverySnapshot& snapshot,
                          const GUIdata& model,
                          VisualModel* view,
                          int arraycode,
                          std::optional<RecoveredView> viewState,
                          std::int64_t savedAt)
{
    // The spread text is taken in every snapshot, with or without a protocol.
    snapshot.spreadText = spreadFileText(model.spread);
    const std::size_t viewconfigurations = view ? configurationCount(*view) : 0;
    if (!model.protocolviewexists)
        snapshot.protocol.reset();
    else {
        RecoverySnapshot::Protocol& protocol =
            snapshot.protocol ? *snapshot.protocol : snapshot.protocol.emplace();
        protocol.fields = model.protocolFileInput(arraycode);
        // The dataset and channel pointers are cleared; `writeRecoverySnapshot` supplies both from
        // the snapshot's own copies.
        protocol.fields.dataset = nullptr;
        protocol.fields.channels = nullptr;
        // Each copy goes into the room of the one before (see `makeRoom`); what is not copied
        // keeps its room for a later snapshot.
        const bool kept = datasetKept(model, viewconfigurations);
        // `configurationGroups` is called only when the dataset is not kept, which implies a view
        // with points.
        const std::vector<ConfigurationGroup> groups =
            kept ? std::vector<ConfigurationGroup>{} : configurationGroups(*view);
        // `groupCount` marks the live prefix, since `groups` may be longer from an earlier
        // snapshot.
        protocol.groupCount = groups.size();
        if (protocol.groups.size() < groups.size())
            protocol.groups.resize(groups.size());
        for (std::size_t i = 0; i < groups.size(); ++i) {
            RecoverySnapshot::Protocol::Group& copy = protocol.groups[i];
            copy.configurations = *groups[i].configurations;
            copy.positions = groups[i].positions ? *groups[i].positions : std::vector<double>{};
            copy.ids = groups[i].ids ? *groups[i].ids : std::vector<int>{};
        }
        // `kept` can be true with no dataset when the view has no points. Then nothing is kept and
        // no groups are copied, so the writer builds from zero groups.
        protocol.datasetKept = kept && model.dataset;
        if (protocol.datasetKept) {
            Dataset& dataset = protocol.dataset ? *protocol.dataset : protocol.dataset.emplace();
            // The dataset never shrinks; `entryCount` marks how many entries are live.
            dataset.resize(std::max(dataset.size(), model.dataset->size()));
            for (std::size_t i = 0; i < model.dataset->size(); ++i)
                dataset[i] = (*model.dataset)[i];
            protocol.entryCount = model.dataset->size();
        }
        const auto& injections = model.channelassignment.records();
        // `channelCount` likewise marks the live prefix of `channels`.
        protocol.channelCount = injections.size();
        if (protocol.channels.size() < injections.size())
            protocol.channels.resize(injections.size());
        std::size_t i = 0;
        for (const auto& [tx, injection] : injections) {
            TxChannels& copy = protocol.channels[i++];
            copy.tx = tx;
            // Each Tx record's pairs are resized to exactly its channel count, unlike the lists
            // above, which only grow.
            copy.pairs.resize(injection.channels.size());
            std::size_t k = 0;
            for (const auto& [rx, channel] : injection.channels)
                copy.pairs[k++] = {rx, channel};
        }
    }
    RecoveryManifest& manifest = snapshot.manifest;
    // The manifest is reset so that no field of an earlier snapshot survives.
    manifest = {};
    manifest.savedAt = savedAt;
    manifest.spreadChanged = model.spread.spreadupdated;
    // The protocol counts as changed only while a protocol view exists, either by the flag or by
    // `protocolmodified` measured against the view's point count.
    manifest.protocolChanged =
        model.protocolviewexists
        && (model.protocolchanged || model.protocolmodified(viewconfigurations));
    manifest.workingdir = model.workingdir;
    manifest.spreadfilenames = model.spreadfilenames;
    manifest.protocolfilename = model.protocolfilename;
    // The view state is kept only alongside a protocol.
    if (model.protocolviewexists)
        manifest.view = std::move(viewState);
}

bool writeRecoverySnapshot(RecoveryFolder& folder, RecoverySnapshot& snapshot, std::string& error)
{
    // A snapshot without a protocol writes the spread alone, with no protocol pieces.
    if (!snapshot.protocol)
        return folder.write(snapshot.spreadText, nullptr, snapshot.manifest, error);
    RecoverySnapshot::Protocol& protocol = *snapshot.protocol;
    std::vector<ConfigurationGroup> groups;
    // The groups point into the snapshot's own storage, and only the first `groupCount` of them
    // are used.
    for (std::size_t i = 0; i < protocol.groupCount; ++i) {
        RecoverySnapshot::Protocol::Group& group = protocol.groups[i];
        groups.push_back({&group.configurations, &group.positions, &group.ids});
    }
    // A dataset kept is written as the snapshot holds it; one taken from the points is made
    // here, beside the snapshot's room.
    std::span<const DatasetEntry> entries;
    std::optional<Dataset> taken;
    // Only the first `entryCount` entries are written, even if the buffer is longer.
    if (protocol.datasetKept)
        entries = std::span<const DatasetEntry>(protocol.dataset->data(), protocol.entryCount);
    else {
        transfervisualtodataset(taken, groups);
        // If no dataset results, `entries` stays an empty span.
        if (taken)
            entries = *taken;
    }
    const std::span<const TxChannels> channels(protocol.channels.data(), protocol.channelCount);
    // The lambda captures `entries` and `taken` by reference, so it is valid only during the
    // `folder.write` call below.
    const FilePieces pieces = [&](const std::function<void(std::string_view)>& piece) {
        protocolFilePieces(protocol.fields, entries, channels, piece);
    };
    return folder.write(snapshot.spreadText, &pieces, snapshot.manifest, error);
}

void takeRecoveredState(GUIdata& model, const RecoveryManifest& manifest)
{
    model.spreadfilenames = manifest.spreadfilenames;
    model.protocolfilename = manifest.protocolfilename;
    model.workingdir = manifest.workingdir;
    model.spread.spreadupdated = manifest.spreadChanged;
    // The changed flag is set only if the protocol view already exists when this is called.
    model.protocolchanged = manifest.protocolChanged && model.protocolviewexists;
}

}  // namespace qv
