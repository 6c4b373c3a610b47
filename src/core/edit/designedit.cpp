#include "edit/designedit.h"

#include <optional>
#include <utility>

#include "edit/sequencechange.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

struct ViewChange {
    ViewAddress view;
    SequenceChange<Configuration> configurations;
    SequenceChange<EarthCoordinate> earth;
};

struct InjectionChange {
    IdPair tx{0, 0};
    std::optional<ChannelAssignment::Injection> before;
    std::optional<ChannelAssignment::Injection> after;
};

std::size_t injectionSize(const std::optional<ChannelAssignment::Injection>& injection)
{
    // A map node holds the key, the value and about four words of its own.
    return injection ? injection->channels.size() * (sizeof(IdPair) + sizeof(int) + 32) : 0;
}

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
            changes.push_back({i->first, i->second, std::nullopt});
            ++i;
        } else if (i == a.end() || j->first < i->first) {
            changes.push_back({j->first, std::nullopt, j->second});
            ++j;
        } else {
            if (!(i->second == j->second))
                changes.push_back({i->first, i->second, j->second});
            ++i;
            ++j;
        }
    }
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
            size += change.configurations.memorySize() + change.earth.memorySize();
        for (const InjectionChange& change : injections_)
            size += injectionSize(change.before) + injectionSize(change.after);
        return size;
    }

    void apply(EditTarget& target) override { put(target, true); }
    void revert(EditTarget& target) override { put(target, false); }

private:
    // The edit made (`forward`) or taken back: the points of each view, the channels of each
    // injection touched and the array code as they were after it, or before.
    void put(EditTarget& target, bool forward) const
    {
        VisualModel& view = *target.view;
        for (const ViewChange& change : views_) {
            if (forward) {
                change.configurations.apply(view.configsOf(change.view));
                change.earth.apply(view.earthOf(change.view));
            } else {
                change.configurations.revert(view.configsOf(change.view));
                change.earth.revert(view.earthOf(change.view));
            }
        }
        for (const InjectionChange& change : injections_)
            target.channels->restore(change.tx, forward ? change.after : change.before);
        view.arraytype = forward ? arraytypeAfter_ : arraytypeBefore_;
        settle(view);
    }

    // What follows the points of a view: its extent, and the factor range of the view shown.
    void settle(VisualModel& view) const
    {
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
    for (std::size_t i = 0; i < addresses.size() && i < before.configurations_.size(); ++i) {
        ViewChange change{
            addresses[i],
            SequenceChange<Configuration>::between(before.configurations_[i],
                                                   view.configsOf(addresses[i])),
            SequenceChange<EarthCoordinate>::between(before.earth_[i], view.earthOf(addresses[i])),
        };
        if (!change.configurations.empty() || !change.earth.empty())
            views.push_back(std::move(change));
    }
    std::vector<InjectionChange> injections = channelChanges(before.channels_, channels);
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
