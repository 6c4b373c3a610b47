/*
 * Records design edits as differences that can be undone. `DesignSnapshot` copies each view's
 * configurations and earth coordinates, the channel assignment and the array code.
 * `makeDesignEdit` compares that copy with the state after the edit and keeps a `PointListChange`
 * per changed view and an `InjectionChange` per injection whose record differs. `DesignEdit`
 * replays these forward or backward, then recomputes bounds and geometric factors. Views are
 * paired by their index in `views()`, so the snapshot and the edit must see the views in the same
 * order.
 */
#include "edit/designedit.h"

#include <map>
#include <optional>
#include <utility>

#include "edit/pointlistchange.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

struct ViewChange {
    ViewAddress view;
    PointListChange points;
};

// What an edit changed of one injection's channels: whether it had a record before and after,
// its instrument, and only the pairs whose channel went, came or changed.
struct InjectionChange {
    using PairChannel = ChannelAssignment::PairChannel;
    IdPair tx{0, 0};
    bool before = false;
    bool after = false;
    int instrumentBefore = 0;
    int instrumentAfter = 0;
    std::vector<PairChannel> removed;  // pairs with their channel before
    std::vector<PairChannel> added;    // pairs with their channel after

    // Capacities are counted, which `shrink_to_fit` in `injectionChange` keeps close to the sizes.
    std::size_t memorySize() const
    {
        return (removed.capacity() + added.capacity()) * sizeof(PairChannel);
    }

    // The injection's record as it was after the edit (`forward`) or before, made from the one
    // it has now.
    void put(ChannelAssignment& channels, bool forward) const
    {
        // When the target side had no record, the record is restored as absent.
        if (!(forward ? after : before)) {
            channels.restore(tx, std::nullopt);
            return;
        }
        // The current record is the starting point, or a default one when there is none.
        ChannelAssignment::Injection injection;
        const auto& records = channels.records();
        if (const auto found = records.find(tx); found != records.end())
            injection = found->second;
        std::vector<IdPair> gone;
        for (const PairChannel& pair : forward ? removed : added)
            gone.push_back(pair.rx);
        // Erasing comes before setting: a pair whose channel changed is in both lists, so the set
        // then leaves its target channel. For example, forward with removed {b:2} and added {b:3}
        // ends with b on 3.
        injection.channels.eraseAll(std::move(gone));
        std::vector<PairChannels::value_type> come;
        for (const PairChannel& pair : forward ? added : removed)
            come.emplace_back(pair.rx, pair.channel);
        injection.channels.setAll(std::move(come));
        injection.instrument = forward ? instrumentAfter : instrumentBefore;
        channels.restore(tx, injection);
    }
};

// A merge of both channel maps that relies on each iterating in ascending rx order. For example,
// before {a:1, b:2} and after {b:3, c:1} give removed {a:1, b:2} and added {b:3, c:1}.
InjectionChange injectionChange(const IdPair& tx,
                                const ChannelAssignment::Injection* before,
                                const ChannelAssignment::Injection* after)
{
    InjectionChange change;
    change.tx = tx;
    change.before = before != nullptr;
    change.after = after != nullptr;
    change.instrumentBefore = before ? before->instrument : 0;
    change.instrumentAfter = after ? after->instrument : 0;
    // The empty map stands in for a missing record, so one merge covers creation, deletion and
    // change.
    static const PairChannels none;
    const PairChannels& a = before ? before->channels : none;
    const PairChannels& b = after ? after->channels : none;
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() || j != b.end()) {
        if (j == b.end() || (i != a.end() && i->first < j->first)) {
            change.removed.push_back({i->first, i->second});
            ++i;
        } else if (i == a.end() || j->first < i->first) {
            change.added.push_back({j->first, j->second});
            ++j;
        } else {
            if (i->second != j->second) {
                change.removed.push_back({i->first, i->second});
                change.added.push_back({j->first, j->second});
            }
            ++i;
            ++j;
        }
    }
    change.removed.shrink_to_fit();
    change.added.shrink_to_fit();
    return change;
}

// The same ordered merge runs over the injection records, and injections whose records compare
// equal are left out.
std::vector<InjectionChange> channelChanges(const ChannelAssignment& before,
                                            const ChannelAssignment& after)
{
    std::vector<InjectionChange> changes;
    const auto& a = before.records();
    const auto& b = after.records();
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() || j != b.end()) {
        if (j == b.end() || (i != a.end() && i->first < j->first)) {
            changes.push_back(injectionChange(i->first, &i->second, nullptr));
            ++i;
        } else if (i == a.end() || j->first < i->first) {
            changes.push_back(injectionChange(j->first, nullptr, &j->second));
            ++j;
        } else {
            if (!(i->second == j->second))
                changes.push_back(injectionChange(i->first, &i->second, &j->second));
            ++i;
            ++j;
        }
    }
    changes.shrink_to_fit();
    return changes;
}

class DesignEdit final : public EditOperation {
public:
    DesignEdit(std::string name,
               std::vector<ViewChange> views,
               std::vector<InjectionChange> injections,
               int arraytypeBefore,
               int arraytypeAfter)
        : name_(std::move(name)),
          views_(std::move(views)),
          injections_(std::move(injections)),
          arraytypeBefore_(arraytypeBefore),
          arraytypeAfter_(arraytypeAfter)
    {
    }

    std::string name() const override { return name_; }
    EditArea area() const override { return EditArea::Design; }

    std::size_t memorySize() const override
    {
        std::size_t size = sizeof(*this) + name_.capacity() + views_.capacity() * sizeof(ViewChange)
                           + injections_.capacity() * sizeof(InjectionChange);
        for (const ViewChange& change : views_)
            size += change.points.memorySize();
        for (const InjectionChange& change : injections_)
            size += change.memorySize();
        return size;
    }

    void apply(EditTarget& target) override { put(target, true); }
    void revert(EditTarget& target) override { put(target, false); }

private:
    // The edit made (`forward`) or taken back: the points of each view, the channels of each
    // injection touched and the array code as they were after it, or before.
    void put(EditTarget& target, bool forward) const
    {
        // `target.view` must point to a model; `target.channels` is dereferenced below as well.
        VisualModel& view = *target.view;
        for (const ViewChange& change : views_) {
            if (forward)
                change.points.apply(view.configsOf(change.view), view.earthOf(change.view));
            else
                change.points.revert(view.configsOf(change.view), view.earthOf(change.view));
        }
        for (const InjectionChange& change : injections_)
            change.put(*target.channels, forward);
        // The array code is set before `settle`, after points and channels are in place.
        view.arraytype = forward ? arraytypeAfter_ : arraytypeBefore_;
        settle(view);
    }

    // What follows the points of a view: its extent, and the factor range of the view shown.
    void settle(VisualModel& view) const
    {
        // Only views that changed get new bounds; `computegeomfactors` covers the view shown.
        for (const ViewChange& change : views_)
            view.computebounds(change.view);
        view.computegeomfactors();
    }

    std::string name_;
    std::vector<ViewChange> views_;
    std::vector<InjectionChange> injections_;
    int arraytypeBefore_;
    int arraytypeAfter_;
};

}  // namespace

DesignSnapshot::DesignSnapshot(const VisualModel& view, const ChannelAssignment& channels)
    : channels_(channels), arraytype_(view.arraytype)
{
    for (const ViewAddress& address : view.views()) {
        configurations_.push_back(view.configsOf(address));
        earth_.push_back(view.earthOf(address));
    }
}

std::unique_ptr<EditOperation> makeDesignEdit(std::string name,
                                              const DesignSnapshot& before,
                                              const VisualModel& view,
                                              const ChannelAssignment& channels)
{
    std::vector<ViewChange> views;
    const std::vector<ViewAddress> addresses = view.views();
    // Pairing stops at the shorter list, so a view added after the snapshot records no change.
    for (std::size_t i = 0; i < addresses.size() && i < before.configurations_.size(); ++i) {
        ViewChange change{
            addresses[i],
            PointListChange::between(before.configurations_[i], before.earth_[i],
                                     view.configsOf(addresses[i]), view.earthOf(addresses[i])),
        };
        if (!change.points.empty())
            views.push_back(std::move(change));
    }
    std::vector<InjectionChange> injections = channelChanges(before.channels_, channels);
    // No edit is made when nothing changed, and callers get null.
    if (views.empty() && injections.empty() && before.arraytype_ == view.arraytype)
        return nullptr;
    return std::make_unique<DesignEdit>(std::move(name), std::move(views), std::move(injections),
                                        before.arraytype_, view.arraytype);
}

std::string generationEditName(const std::string& arrayName)
{
    return "Apply " + arrayName;
}

}  // namespace qv
