/*
 * Implements GUIdata's state rules: the menu states derived from flags, reading and saving the
 * working directory, the channel order tables, and the transitions between the no-spread, spread
 * and protocol-view states. spreadCreated, protocolviewcreated, protocolreset and resetspread set
 * the stored flags and menu, while effectiveMenu and editMenu work out what is shown from them
 * without changing anything. resetspread runs protocolreset when a view exists and then overrides
 * the menu entry that call re-enables.
 */
#include "app/guidata.h"

#include "common/settingsfile.h"
#include "resolution/resolutioncache.h"
#include "switchmatrix2/channelorders.h"

namespace qv {

// The cache is made here; since it is held by shared_ptr, a copied GUIdata shares the same cache.
GUIdata::GUIdata(std::string settingsPath, std::string formerSettingsPath)
    : settingsPath_(std::move(settingsPath)),
      formerSettingsPath_(std::move(formerSettingsPath)),
      resolutioncache_(std::make_shared<ResolutionCache>())
{
}

ResolutionCache& GUIdata::resolutioncache()
{
    return *resolutioncache_;
}

FileMenuState GUIdata::effectiveMenu() const
{
    FileMenuState shown = menu;
    // Only the shown copy is greyed; the stored menu is kept, so the entries return once both
    // flags clear.
    if (optimizerrunning || generationopen) {
        shown.openprotocol = false;
        shown.openspread = false;
        shown.appendprotocol = false;
        shown.resetprotocol = false;
        shown.restart = false;
    }
    return shown;
}

EditMenuState GUIdata::editMenu(bool computing) const
{
    EditMenuState shown;
    shown.undoText = history.undoText();
    shown.redoText = history.redoText();
    // Undo and redo are greyed while any computation runs, even when the history has entries.
    const bool idle = !computing && !optimizerrunning && !generationopen;
    shown.undo = idle && history.canUndo();
    shown.redo = idle && history.canRedo();
    return shown;
}

void GUIdata::readsettings()
{
    // Until the settings file exists, the working directory of the file the program kept beside
    // its working directory carries over, once: the settings file holds it from then on.
    if (!formerSettingsPath_.empty() && !settingsFileExists(settingsPath_)
        && settingsFileExists(formerSettingsPath_)) {
        workingdir = readworkingdir(formerSettingsPath_);
        // When the folder cannot be made, nothing is written and the former file is read again at
        // the next start.
        if (makeSettingsFolder(settingsPath_))
            saveworkingdir(settingsPath_, workingdir);
        return;
    }
    workingdir = readworkingdir(settingsPath_);
}

void GUIdata::rememberChosenFile(const std::string& path)
{
    workingdir = directoryOfPath(path);
    if (makeSettingsFolder(settingsPath_))
        saveworkingdir(settingsPath_, workingdir);
}

void GUIdata::loadchanneltestlists()
{
    // The tables never change, so they are worked out once for the whole run.
    static const ChannelTestList twelve = makeTwelveTestList();
    static const ChannelTestList eight = makeEightTestList();
    // The static tables are copied into the members on every call.
    twelvetestlist = twelve;
    eighttestlist = eight;
}

const ChannelTestList* GUIdata::channeltotestlist(int channels) const
{
    if (channels == 8)
        return &eighttestlist;
    if (channels == 12)
        return &twelvetestlist;
    // 4 and any other count have no table.
    return nullptr;
}

void GUIdata::insertnewcable(const NewCable& request)
{
    spread.insertnewcable(request);
    spreadCreated();
}

void GUIdata::spreadCreated()
{
    newprotocolenabled = true;
    menu.openprotocol = true;
    menu.savespread = true;
    savespreadbuttonenabled = true;
}

void GUIdata::setProtocolname(const std::string& name)
{
    // Setting the same name again does not mark the protocol as changed.
    if (name != protocolname)
        protocolchanged = true;
    protocolname = name;
}

void GUIdata::setProtocoldescription(const std::string& description)
{
    if (description != protocoldescription)
        protocolchanged = true;
    protocoldescription = description;
}

void GUIdata::makenewprotocol()
{
    spread.disablespread();
    dataset = Dataset{};
    clearChannels();
    protocolchanged = false;
}

void GUIdata::protocolviewcreated()
{
    protocolviewexists = true;
    menu.appendprotocol = true;
    menu.saveprotocol = true;
    menu.linkspread = true;
    menu.resetprotocol = true;
    menu.openspread = false;
    newprotocolshown = false;
}

bool GUIdata::protocolmodified(std::size_t viewconfigurations) const
{
    // Without a dataset the pair count is 0; for example, no dataset and a view with 0
    // configurations count as unmodified.
    const std::size_t pairs = dataset ? rxPairCount(*dataset) : 0;
    return pairs != viewconfigurations;
}

bool GUIdata::hasUnsavedChanges(std::size_t viewconfigurations) const
{
    // A changed spread counts as unsaved work even when there is no protocol view.
    if (spread.spreadupdated)
        return true;
    return protocolviewexists && (protocolchanged || protocolmodified(viewconfigurations));
}

void GUIdata::resetspread()
{
    spread.clearForReset();
    spreadfilenames.clear();
    clearChannels();
    history.clear();
    optimizetabshown = false;
    menu.openspread = true;
    menu.openprotocol = false;
    // protocolreset re-enables `menu.openprotocol`, which is why it is cleared again below.
    if (protocolviewexists)
        protocolreset();
    // Without a spread there is nothing to open a protocol against.
    menu.openprotocol = false;
    newprotocolenabled = false;
}

void GUIdata::clearChannels()
{
    channelassignment.clear();
}

bool GUIdata::protocolreset()
{
    protocolname.clear();
    protocoldescription.clear();
    statistics = ProtocolStatistics{};
    dataset = Dataset{};
    clearChannels();
    menu.openprotocol = true;
    optimizetabshown = false;
    bool removeView = false;
    // Only while a spread exists does the reset also empty the start and end parts and remove the
    // view.
    if (newprotocolenabled) {
        dataset = Dataset{};
        datastart = Dataset{};
        dataend = Dataset{};
        removeView = protocolviewexists;
        protocolviewexists = false;
        newprotocolshown = true;
        menu.resetprotocol = false;
        // Without the view there is no protocol to append to, save or link.
        menu.appendprotocol = false;
        menu.saveprotocol = false;
        menu.linkspread = false;
    }
    protocolchanged = false;
    spread.enablespread();
    // True only when a view existed and the spread branch ran.
    return removeView;
}

}  // namespace qv
