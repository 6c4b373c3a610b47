/*
 * Records edits of the spread for undo as whole copies taken before and after the change. A
 * SpreadSnapshot copies the spread, the File menu state and two enable flags out of the
 * application. SpreadEdit holds two snapshots: apply restores the after copy and revert restores
 * the before copy. makeSpreadEdit takes the after copy from the application at the moment it is
 * called, so it must run once the change is done. Edits of the same name made with
 * Joining::Following fold into one history step.
 */
#include "app/spreadedit.h"

namespace qv {

namespace {

class SpreadEdit final : public EditOperation {
public:
    SpreadEdit(std::string name, SpreadSnapshot before, SpreadSnapshot after, Joining joining)
        : name_(std::move(name)),
          before_(std::move(before)),
          after_(std::move(after)),
          joining_(joining)
    {
    }

    std::string name() const override { return name_; }
    EditArea area() const override { return EditArea::Spread; }
    std::size_t memorySize() const override
    {
        // The size is an estimate made of the object, the two snapshots and what each snapshot
        // reports of its cables.
        return sizeof(*this) + before_.memorySize() + after_.memorySize();
    }
    void apply(EditTarget& target) override { after_.restoreInto(*target.app); }
    void revert(EditTarget& target) override { before_.restoreInto(*target.app); }
    // Joins only when this edit and the later one were both made with Joining::Following under the
    // same name. The joined step keeps this edit's before copy and takes the later one's after
    // copy, so one revert goes back past both.
    bool absorb(EditOperation& later) override
    {
        auto* next = dynamic_cast<SpreadEdit*>(&later);
        if (joining_ != Joining::Following || !next || next->joining_ != Joining::Following
            || next->name_ != name_)
            return false;
        after_ = std::move(next->after_);
        return true;
    }

private:
    std::string name_;
    SpreadSnapshot before_;
    SpreadSnapshot after_;
    Joining joining_;
};

}  // namespace

SpreadSnapshot::SpreadSnapshot(const GUIdata& app)
    : spread(app.spread),
      menu(app.menu),
      newprotocolenabled(app.newprotocolenabled),
      savespreadbuttonenabled(app.savespreadbuttonenabled)
{
}

void SpreadSnapshot::restoreInto(GUIdata& app) const
{
    app.spread = spread;
    // What a file holds may be either side of the edit now.
    app.spread.spreadupdated = true;
    app.menu = menu;
    app.newprotocolenabled = newprotocolenabled;
    app.savespreadbuttonenabled = savespreadbuttonenabled;
}

std::size_t SpreadSnapshot::memorySize() const
{
    std::size_t size = sizeof(*this);
    // The cables are counted by their slot count times a fixed allowance, without measuring what
    // each slot holds.
    for (const cableclass* cable : spread.borecabletabs)
        size += sizeof(cableclass) + static_cast<std::size_t>(cable->slotCount()) * 96;
    return size;
}

std::unique_ptr<EditOperation> makeSpreadEdit(std::string name,
                                              SpreadSnapshot before,
                                              const GUIdata& app,
                                              Joining joining)
{
    return std::make_unique<SpreadEdit>(std::move(name), std::move(before), SpreadSnapshot(app),
                                        joining);
}

}  // namespace qv
