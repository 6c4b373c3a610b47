#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/xmltree.h"
#include "design/injectionchannels.h"
#include "edit/edithistory.h"
#include "protocol/channelassignment.h"
#include "protocol/dataset.h"
#include "protocol/protocolfile.h"
#include "spread/spread.h"
#include "switchmatrix2/switchmatrix.h"

namespace qv {

// Enabled states of the File menu entries that change while the program runs. "Exit" is always
// enabled.
struct FileMenuState {
    bool openprotocol = false;
    bool openspread = true;
    bool appendprotocol = false;
    bool saveprotocol = false;
    bool savespread = false;
    bool linkspread = false;
    bool resetprotocol = false;
    bool restart = true;
    bool operator==(const FileMenuState&) const = default;
};

// The Edit menu as shown: the texts name the action, the entries are greyed when there is
// nothing to take back or do again, and while a computation works on the model.
struct EditMenuState {
    bool undo = false;
    bool redo = false;
    std::string undoText = "Undo";
    std::string redoText = "Redo";
    bool operator==(const EditMenuState&) const = default;
};

// The five values of the overview's statistics lines, as shown.
struct ProtocolStatistics {
    std::string currentinjectionstats;
    std::string datapointstats;
    std::string averagetxrx;
    std::string executiontime;
    std::string ipexecutiontime;
    bool operator==(const ProtocolStatistics&) const = default;
};

// The application's state for the whole run: the spread, the protocol dataset, the overview's
// values, the working directory, and the states of the menu, buttons and tabs that the rules
// change. The gui owns one and shows it; every decision about it is made here.
class ResolutionCache;

class GUIdata {
public:
    // `settingsPath`: the settings file, in the user's configuration folder; `formerSettingsPath`:
    // where an older settings file may hold the working directory to carry over.
    explicit GUIdata(std::string settingsPath = "settings.ini",
                     std::string formerSettingsPath = {});

    int earthh = 0;
    int earthw = 0;

    Spread spread;

    std::string protocolname;
    std::string protocoldescription;
    std::string acqtime;
    std::string delaytime;
    std::string stackamount;
    std::string ipofftime;

    std::vector<std::string> spreadfilenames;
    std::string protocolfilename;
    // The receiver channel of every Rx pair of the injections that have channels, kept with the
    // pair in the design view and the dataset alike.
    ChannelAssignment channelassignment;
    std::optional<Dataset> dataset;  // absent until a protocol is begun or opened
    std::optional<Dataset> datastart;
    std::optional<Dataset> dataend;
    Dataset nostardata;            // the unstarred entries of the dataset, in dataset order
    std::vector<int> downset;      // gap list of the dataset (first run)
    std::vector<int> downstarset;  // gap list of `nostardata` (second run)
    int gapok = 6;
    bool stopiter = true;
    int channeltype = 0;  // receiver channels for the splitting estimate: 0, 4, 8 or 12
    ProtocolStatistics statistics;

    std::string workingdir = ".";

    // The channel order tables of the switch matrix assignment, filled once at start-up by
    // `loadchanneltestlists` and read-only afterwards.
    ChannelTestList twelvetestlist;
    ChannelTestList eighttestlist;

    FileMenuState menu;
    bool newprotocolenabled =
        false;  // "Make Protocol From Scratch": the record that a spread exists
    bool newprotocolshown = true;
    bool savespreadbuttonenabled = false;
    bool optimizetabshown = false;
    bool protocolviewexists = false;
    // The order optimiser is running: the entries that would replace the dataset wait.
    bool optimizerrunning = false;
    // The generation dialog is open on the design view: the entries that would reset the view or
    // replace what the dialog adds to wait until it closes.
    bool generationopen = false;
    // The protocol holds a change (order, names, channels) that no file has received since it was
    // opened, made or last saved.
    bool protocolchanged = false;

    // The File menu as shown: while the optimiser runs or the generation dialog is open, the
    // entries that would replace or reset the dataset or the view wait for it.
    FileMenuState effectiveMenu() const;

    // The actions that can be taken back. Emptied by "Restart Spread and Protocol" and by opening
    // a Spread file, which begin anew.
    EditHistory history;
    // `computing`: the window runs a computation of its own on the model (a Show, a file read,
    // a search) besides those the state records (the optimiser, the generation dialog).
    EditMenuState editMenu(bool computing) const;

    // --- Settings ------------------------------------------------------------------------------
    const std::string& settingsPath() const { return settingsPath_; }
    // Reads the working directory once, at start-up.
    void readsettings();
    // After a successful choice in a Spread or Protocol file dialog: the working directory becomes
    // the file's directory and the settings file is rewritten (a failed write is passed over).
    void rememberChosenFile(const std::string& path);

    // --- Channel order tables -----------------------------------------------------------------
    void loadchanneltestlists();
    // The table for a channel count: `eighttestlist` for 8, `twelvetestlist` for 12, none for 4
    // (and for any other count).
    const ChannelTestList* channeltotestlist(int channels) const;
    // Both tables, for assigning an injection for its own instrument.
    ChannelTables channelTables() const { return {&eighttestlist, &twelvetestlist}; }

    // --- Spread ----------------------------------------------------------------------------------
    // Adds a surface cable and makes the spread count as present.
    void insertnewcable(const NewCable& request);
    // Called once a spread exists: after a cable was added or a Spread file was opened.
    void spreadCreated();

    // --- Spread file ---------------------------------------------------------------------------
    // The name and description are asked before writing while either is empty.
    bool spreadNeedsNames() const;
    // After the Spread file was written to `path`: its short name goes first among the linked
    // files unless it is linked already, the working directory and the settings file follow, and
    // the spread counts as saved.
    void spreadFileWritten(const std::string& path);
    // Reads a chosen Spread file into the freshly reset spread. On success the file is linked
    // first, the spread exists and is unmodified; on failure nothing changes. (The working
    // directory follows the choice of the file, before it is read.)
    bool openSpreadDocument(const XmlDocument& document,
                            const std::string& path,
                            std::string* error = nullptr);

    // --- Protocol file ---------------------------------------------------------------------------
    // The ids of the opened Spread file translate a Protocol file's ids while the spread still has
    // as many addressed surface electrodes as that file had; otherwise ids are taken as they are.
    const std::vector<int>* protocolTranslation() const;
    // Electrode counters in the numbering of the opened Spread file: while its ids translate
    // Protocol files, counter c is the file's c-th id; otherwise the counters are the ids.
    std::vector<int> inSpreadFileNumbering(std::vector<int> counters) const;
    // Whether every electrode the protocol names (after translation) is an electrode of the spread
    // or a remote electrode; a Measure left out for an id the Spread file lacks fails it too.
    bool protocolMatchesSpread(const ProtocolFileContent& content) const;
    // Takes a read Protocol file as the protocol, or appends it: dataset, channel order, name and
    // description where the file has them, its Spread file links; locks the spread.
    void takeProtocolFile(ProtocolFileContent content, bool append);
    // The name and description are asked before writing while either is empty.
    bool protocolNeedsNames() const;
    // What the Protocol file is written from, with the design view's array code: the electrodes
    // by the Spread file's ids while its ids translate Protocol files.
    ProtocolFileInput protocolFileInput(int arraycode) const;
    // Before any Protocol file is written: every injection with channels is checked and, where it
    // cannot be wired, assigned afresh (see `checkChannels`).
    ChannelCheck checkChannelsBeforeWriting();
    // What the user is told of the injections the check could not assign; empty when none.
    std::string unassignedChannelsReport(const ChannelCheck& check) const;
    // The channels with what the design view needs to assign its injections afresh.
    InjectionChannels injectionChannels();
    // After the Protocol file was written to `path`.
    void protocolFileWritten(const std::string& path);

    // --- Spread links of the protocol
    // ------------------------------------------------------------- Each linked name once, the
    // first place kept.
    void removeDuplicateSpreadLinks();
    // Links a chosen Spread file when it holds every electrode the design view uses (`viewIds`;
    // empty without a view). Returns false when the file cannot be linked; a name linked already
    // is not linked twice.
    bool linkSpreadFile(const std::string& path,
                        const std::vector<int>& fileIds,
                        const std::vector<int>& viewIds);
    // Drops the links at these list positions.
    void removeSpreadLinks(std::vector<std::size_t> positions);

    // --- Protocol
    // ----------------------------------------------------------------------------------
    void setProtocolname(const std::string& name);
    void setProtocoldescription(const std::string& description);
    // "Make Protocol From Scratch": locks the spread and starts an empty dataset; the gui then
    // creates the protocol design view and reports it with `protocolviewcreated`.
    void makenewprotocol();
    void protocolviewcreated();
    // The test of "Reset Protocol": the dataset's Rx pair count differs from the view's
    // configuration count.
    bool protocolmodified(std::size_t viewconfigurations) const;
    // Whether quitting now would lose work.
    bool hasUnsavedChanges(std::size_t viewconfigurations) const;

    // --- Resets --------------------------------------------------------------------------------
    // "Restart Spread and Protocol" after its questions: empties the spread and its links and
    // returns the menu to the no-spread state. `resetprotocol` runs in between when a protocol
    // design view exists.
    void resetspread();
    // "Reset Protocol" after its question. Returns true when the protocol design view is to be
    // removed.
    bool protocolreset();
    // Every reset forgets the channels: a new protocol never carries those of the last one.
    void clearChannels();

    // The resolution of the surface line, kept for the optimised sets and the resolution picture
    // while the electrodes stay.
    ResolutionCache& resolutioncache();

private:
    std::string settingsPath_;
    std::string formerSettingsPath_;
    std::shared_ptr<ResolutionCache> resolutioncache_;
};

}  // namespace qv
