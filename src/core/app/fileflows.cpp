// The parts of opening and saving Spread and Protocol files that change the application state.
#include <algorithm>

#include "app/guidata.h"
#include "common/settingsfile.h"
#include "spread/spreadfile.h"

namespace qv {

// Applies the state changes of opening, reading, writing and linking Spread and Protocol files to
// GUIdata. The Spread links are short file names in `spreadfilenames`; every adder here skips a
// name already present except openSpreadDocument, which always inserts first, and
// removeDuplicateSpreadLinks tidies the list. protocolTranslation decides whether the opened
// Spread file's original ids still map Protocol-file counters, and inSpreadFileNumbering,
// protocolFileInput and unassignedChannelsReport depend on it. The channel checks load the channel
// order tables when either is empty, and each written file passes its path to rememberChosenFile.
bool GUIdata::spreadNeedsNames() const
{
    return spread.spreadname.empty() || spread.spreaddescription.empty();
}

void GUIdata::spreadFileWritten(const std::string& path)
{
    const std::string name = fileNameOfPath(path);
    // For example, with {a.spr}, writing b.spr gives {b.spr, a.spr}, and writing a.spr again
    // leaves the list as it is.
    if (std::find(spreadfilenames.begin(), spreadfilenames.end(), name) == spreadfilenames.end())
        spreadfilenames.insert(spreadfilenames.begin(), name);
    rememberChosenFile(path);
    spread.spreadupdated = false;
}

bool GUIdata::openSpreadDocument(const XmlDocument& document,
                                 const std::string& path,
                                 std::string* error)
{
    // A failed read returns before anything else changes.
    if (!readSpreadDocument(document, spread, error))
        return false;
    spreadfilenames.insert(spreadfilenames.begin(), fileNameOfPath(path));
    // A newly opened spread begins anew, so undo cannot reach back before it.
    history.clear();
    spreadCreated();
    spread.spreadupdated = false;
    return true;
}

const std::vector<int>* GUIdata::protocolTranslation() const
{
    // Counts the slots that are electrodes, not overlap slots, and have a non-zero switch address.
    // For example, 48 such slots with 48 original ids translate; after one more cable is added, 49
    // differs from 48 and there is no translation.
    std::size_t addressed = 0;
    for (const auto& cable : spread.cabletabs)
        for (int k = 0; k < cable->slotCount(); ++k)
            if (cable->electrodebool(k) && !cable->isOverlapSlot(k) && cable->switchaddress(k) != 0)
                ++addressed;
    return addressed == spread.origids.size() ? &spread.origids : nullptr;
}

std::vector<int> GUIdata::inSpreadFileNumbering(std::vector<int> counters) const
{
    if (const std::vector<int>* fileIds = protocolTranslation())
        for (int& id : counters)
            if (id >= 1 && static_cast<std::size_t>(id) <= fileIds->size())
                id = (*fileIds)[static_cast<std::size_t>(id - 1)];
    return counters;
}

bool GUIdata::protocolMatchesSpread(const ProtocolFileContent& content) const
{
    // An id the Spread file lacks is an electrode the spread lacks: the file is for another one.
    if (content.dropped.unknownIds > 0)
        return false;
    // Counts the electrode slots of the borehole cables; a protocol id outside 0..that count
    // rejects the file, so with 10 electrode slots an id of 11 or -1 fails.
    int electrodeIds = 0;
    for (const cableclass* cable : spread.borecabletabs)
        for (int k = 0; k < cable->slotCount(); ++k)
            electrodeIds += cable->electrodeId(k) ? 1 : 0;
    for (int id : datasetElectrodeIds(content.dataset))
        if (id < 0 || id > electrodeIds)
            return false;
    return true;
}

void GUIdata::takeProtocolFile(ProtocolFileContent content, bool append)
{
    // Appending needs an existing dataset; without one, an append takes the file's dataset and
    // channels as an open would.
    if (append && dataset) {
        channelassignment.add(content.channels);
        dataset->insert(dataset->end(), std::make_move_iterator(content.dataset.begin()),
                        std::make_move_iterator(content.dataset.end()));
    } else {
        dataset = std::move(content.dataset);
        channelassignment = std::move(content.channels);
    }
    // A file without a name or description keeps the current ones.
    if (content.name)
        protocolname = *content.name;
    if (content.description)
        protocoldescription = *content.description;
    for (const std::string& file : content.spreadfiles)
        if (std::find(spreadfilenames.begin(), spreadfilenames.end(), file)
            == spreadfilenames.end())
            spreadfilenames.push_back(file);
    // The spread is locked after every take, whether opened or appended.
    spread.disablespread();
    // An opened file holds the protocol as it is; an appended one is a change no file has yet.
    protocolchanged = append;
}

bool GUIdata::protocolNeedsNames() const
{
    return protocolname.empty() || protocoldescription.empty();
}

ProtocolFileInput GUIdata::protocolFileInput(int arraycode) const
{
    ProtocolFileInput input;
    input.name = protocolname;
    input.description = protocoldescription;
    input.spreadfilenames = spreadfilenames;
    input.arraycode = arraycode;
    // A raw pointer into the member dataset: the input is valid only while `dataset` is neither
    // replaced nor reset.
    input.dataset = dataset ? &*dataset : nullptr;
    input.channels = &channelassignment;
    input.switchaddresses = switchAddressTable(spread);
    if (const std::vector<int>* fileIds = protocolTranslation())
        input.fileIds = *fileIds;
    return input;
}

ChannelCheck GUIdata::checkChannelsBeforeWriting()
{
    // Without a dataset or any channels there is nothing to check, and an empty ChannelCheck is
    // returned.
    if (!dataset || channelassignment.empty())
        return {};
    if (eighttestlist.empty() || twelvetestlist.empty())
        loadchanneltestlists();
    return checkChannels(*dataset, channelassignment, switchAddressTable(spread), channelTables());
}

std::string GUIdata::unassignedChannelsReport(const ChannelCheck& check) const
{
    return unassignedChannelsText(check.unassignable, protocolTranslation());
}

InjectionChannels GUIdata::injectionChannels()
{
    if (eighttestlist.empty() || twelvetestlist.empty())
        loadchanneltestlists();
    return {channelassignment, switchAddressTable(spread), channelTables()};
}

void GUIdata::protocolFileWritten(const std::string& path)
{
    rememberChosenFile(path);
    protocolchanged = false;
}

void GUIdata::removeDuplicateSpreadLinks()
{
    std::vector<std::string> unique;
    for (const std::string& name : spreadfilenames)
        if (std::find(unique.begin(), unique.end(), name) == unique.end())
            unique.push_back(name);
    spreadfilenames = std::move(unique);
}

bool GUIdata::linkSpreadFile(const std::string& path,
                             const std::vector<int>& fileIds,
                             const std::vector<int>& viewIds)
{
    // Any electrode of the view that the file lacks refuses the link, with nothing changed.
    if (!protocolspreadtest(viewIds, fileIds).missingFromSpread.empty())
        return false;
    const std::string name = fileNameOfPath(path);
    if (std::find(spreadfilenames.begin(), spreadfilenames.end(), name) == spreadfilenames.end())
        spreadfilenames.push_back(name);
    return true;
}

void GUIdata::removeSpreadLinks(std::vector<std::size_t> positions)
{
    // Sorted in descending order so that each erase leaves the positions still to come in place;
    // repeats are dropped so that no neighbour is erased twice. For example, {1, 3, 1} becomes {3,
    // 1}; positions past the end are skipped.
    std::sort(positions.rbegin(), positions.rend());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (std::size_t position : positions)
        if (position < spreadfilenames.size())
            spreadfilenames.erase(spreadfilenames.begin() + static_cast<std::ptrdiff_t>(position));
}

}  // namespace qv
