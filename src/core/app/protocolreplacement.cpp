/*
 * Implements the undo step for actions that replace the protocol as a whole. A `ProtocolState`
 * holds everything such an action replaces. `captureProtocolState` copies it, while
 * `takeProtocolStateForReset` moves the large parts out. Both `apply` and `revert` of
 * `ProtocolReplacement` swap the held state with the application's, so each undo or redo restores
 * the other side. `memorySize` gives a rough size for the history.
 */
#include "app/protocolreplacement.h"

#include <utility>

#include "view/visualmodel.h"

namespace qv {

namespace {

// The size is an estimate built from the capacity of each view address's lists. The ids are
// counted at three ints per element.
std::size_t viewMemory(const VisualModel& view)
{
    std::size_t size = sizeof(VisualModel);
    for (const ViewAddress& address : view.views())
        size += view.configsOf(address).memorySize()
                + view.earthOf(address).capacity() * sizeof(EarthCoordinate)
                + view.positionsOf(address).capacity() * sizeof(double)
                + view.idsOf(address).capacity() * sizeof(int) * 3;
    return size;
}

// The state held and the application's change places.
void exchange(GUIdata& app, ProtocolState& held, EditTarget& target)
{
    using std::swap;
    swap(app.spread, held.spread);
    // What a file holds may be either side of the exchange now.
    app.spread.spreadupdated = true;
    held.spread.spreadupdated = true;
    held.lists.exchange(app);
    swap(app.channelassignment, held.channels);
    swap(app.protocolname, held.protocolname);
    swap(app.protocoldescription, held.protocoldescription);
    swap(app.spreadfilenames, held.spreadfilenames);
    swap(app.menu, held.menu);
    swap(app.statistics, held.statistics);
    swap(app.newprotocolenabled, held.newprotocolenabled);
    swap(app.newprotocolshown, held.newprotocolshown);
    swap(app.savespreadbuttonenabled, held.savespreadbuttonenabled);
    swap(app.protocolviewexists, held.protocolviewexists);
    swap(app.optimizetabshown, held.optimizetabshown);
    swap(app.protocolchanged, held.protocolchanged);
    // If both sides have a view, their contents are swapped. If only the window has one, it moves
    // into the held state and the window is told to remove its view. If only the held state has
    // one, it is handed to the window. If neither has a view, nothing happens.
    if (target.view && held.view) {
        swap(*target.view, *held.view);
    } else if (target.view) {
        held.view = std::make_shared<VisualModel>(std::move(*target.view));
        target.viewRemoved = true;
    } else if (held.view) {
        target.viewToShow = std::move(held.view);
        // The pointer is emptied so the held state no longer claims a view.
        held.view.reset();
    }
}

class ProtocolReplacement final : public EditOperation {
public:
    ProtocolReplacement(std::string name, ProtocolState held, bool followsReset)
        : name_(std::move(name)), held_(std::move(held)), followsReset_(followsReset)
    {
    }

    std::string name() const override { return name_; }
    EditArea area() const override { return EditArea::Protocol; }
    std::size_t memorySize() const override { return sizeof(*this) + held_.memorySize(); }
    // Undo and redo are the same exchange, since swapping twice returns each side to where it
    // started.
    void apply(EditTarget& target) override { exchange(*target.app, held_, target); }
    void revert(EditTarget& target) override { exchange(*target.app, held_, target); }
    bool absorb(EditOperation& later) override
    {
        auto* next = dynamic_cast<ProtocolReplacement*>(&later);
        // Only a "Reset Protocol" step absorbs, and only a later replacement made with
        // `followsReset`. The joined step takes the later action's name.
        if (name_ != resetProtocolEdit || !next || !next->followsReset_)
            return false;
        // The state before the reset stays what the joined step takes back.
        name_ = next->name_;
        return true;
    }

private:
    std::string name_;
    ProtocolState held_;
    bool followsReset_;
};

}  // namespace

// The result is a rough size, not an exact count of allocated bytes.
std::size_t ProtocolState::memorySize() const
{
    std::size_t size = lists.memorySize();
    for (const auto& [tx, injection] : channels.records())
        size += sizeof(tx) + sizeof(injection) + 32
                + injection.channels.size() * (sizeof(IdPair) + sizeof(int) + 32);
    // `borecabletabs` holds pointers, so each cable is counted at `sizeof(cableclass)` plus a
    // fixed amount per slot.
    for (const cableclass* cable : spread.borecabletabs)
        size += sizeof(cableclass) + static_cast<std::size_t>(cable->slotCount()) * 96;
    if (view)
        size += viewMemory(*view);
    return size;
}

namespace {

// Everything of the state but the dataset's lists, the channels and the view.
ProtocolState smallParts(const GUIdata& app)
{
    ProtocolState state;
    state.spread = app.spread;
    state.protocolname = app.protocolname;
    state.protocoldescription = app.protocoldescription;
    state.spreadfilenames = app.spreadfilenames;
    state.menu = app.menu;
    state.statistics = app.statistics;
    state.newprotocolenabled = app.newprotocolenabled;
    state.newprotocolshown = app.newprotocolshown;
    state.savespreadbuttonenabled = app.savespreadbuttonenabled;
    state.protocolviewexists = app.protocolviewexists;
    state.optimizetabshown = app.optimizetabshown;
    state.protocolchanged = app.protocolchanged;
    return state;
}

}  // namespace

ProtocolState captureProtocolState(const GUIdata& app, const VisualModel* view)
{
    // `smallParts` copies the spread and all the flags. The lists, channels and view are added
    // below.
    ProtocolState state = smallParts(app);
    state.lists = DatasetLists::of(app);
    state.channels = app.channelassignment;
    // A view is copied only when one is given; otherwise `state.view` stays empty.
    if (view)
        state.view = std::make_shared<VisualModel>(*view);
    return state;
}

ProtocolState takeProtocolStateForReset(GUIdata& app)
{
    ProtocolState state = smallParts(app);
    // The reset empties the dataset and the channels, and the lists made again from the empty
    // dataset follow it: all of them are taken as they are.
    state.lists.dataset = std::exchange(app.dataset, Dataset{});
    state.lists.datastart = std::exchange(app.datastart, std::nullopt);
    state.lists.dataend = std::exchange(app.dataend, std::nullopt);
    state.lists.nostardata = std::exchange(app.nostardata, Dataset{});
    state.lists.downset = std::exchange(app.downset, {});
    state.lists.downstarset = std::exchange(app.downstarset, {});
    state.channels = std::exchange(app.channelassignment, ChannelAssignment{});
    return state;
}

std::unique_ptr<EditOperation> makeProtocolReplacement(std::string name,
                                                       ProtocolState before,
                                                       bool followsReset)
{
    return std::make_unique<ProtocolReplacement>(std::move(name), std::move(before), followsReset);
}

}  // namespace qv
