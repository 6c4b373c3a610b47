/*
 * Makes the finalising of data generation an undoable edit. finalizeGeneration runs it once at
 * once, after taking a snapshot of the dataset lists and the optimize-tab flag. The returned
 * FinalizeEdit runs the same steps again on apply; on revert it clears the view's finalizing flag
 * and restores the snapshot and the flag.
 */
#include "ordering/finalizeedit.h"

#include "app/datasetlists.h"

#include <optional>
#include <utility>

#include "ordering/optimizationstate.h"
#include "protocol/datasettransfer.h"
#include "view/configurationgroups.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

// What the finalising does, on the first run and on redo.
void finalize(GUIdata& app, VisualModel& view)
{
    // The view is marked finalizing even when the transfer fails; only a successful transfer
    // rebuilds the lists and shows the optimize tab.
    view.finalizing = true;
    if (transfervisualtodataset(app.dataset, configurationGroups(view))) {
        newdataset(app);
        app.optimizetabshown = true;
    }
}

class FinalizeEdit final : public EditOperation {
public:
    FinalizeEdit(std::optional<DatasetLists> before, bool optimizetabshownBefore)
        : before_(std::move(before)), optimizetabshownBefore_(optimizetabshownBefore)
    {
    }

    std::string name() const override { return finalizeEdit; }
    EditArea area() const override { return EditArea::Protocol; }
    std::size_t memorySize() const override
    {
        // The snapshot counts toward the edit's memory only while it is kept.
        return sizeof(*this) + (before_ ? before_->memorySize() : 0);
    }
    void apply(EditTarget& target) override { finalize(*target.app, *target.view); }
    void revert(EditTarget& target) override
    {
        target.view->finalizing = false;
        // No snapshot means finalising left the lists unchanged, so nothing is restored.
        if (before_)
            before_->restoreInto(*target.app);
        target.app->optimizetabshown = optimizetabshownBefore_;
    }

private:
    std::optional<DatasetLists> before_;  // none when the finalising left them as they were
    bool optimizetabshownBefore_;
};

}  // namespace

std::unique_ptr<EditOperation> finalizeGeneration(GUIdata& app, VisualModel& view)
{
    // Taken before finalising so that revert can put the lists back.
    std::optional<DatasetLists> before = DatasetLists::of(app);
    const bool optimizetabshown = app.optimizetabshown;
    finalize(app, view);
    // An unchanged result drops the snapshot, so the edit keeps no copy it would not need.
    if (*before == DatasetLists::of(app))
        before.reset();
    return std::make_unique<FinalizeEdit>(std::move(before), optimizetabshown);
}

}  // namespace qv
