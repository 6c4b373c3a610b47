#include "ordering/finalizeedit.h"

#include <optional>
#include <utility>
#include <vector>

#include "ordering/optimizationstate.h"
#include "protocol/datasettransfer.h"
#include "view/configurationgroups.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

// The dataset with its parts and the lists that follow from them.
struct DatasetLists {
    std::optional<Dataset> dataset;
    std::optional<Dataset> datastart;
    std::optional<Dataset> dataend;
    Dataset nostardata;
    std::vector<int> downset;
    std::vector<int> downstarset;
    bool operator==(const DatasetLists&) const = default;

    explicit DatasetLists(const GUIdata& app)
        : dataset(app.dataset),
          datastart(app.datastart),
          dataend(app.dataend),
          nostardata(app.nostardata),
          downset(app.downset),
          downstarset(app.downstarset)
    {
    }
    void restoreInto(GUIdata& app) const
    {
        app.dataset = dataset;
        app.datastart = datastart;
        app.dataend = dataend;
        app.nostardata = nostardata;
        app.downset = downset;
        app.downstarset = downstarset;
    }
    std::size_t memorySize() const
    {
        std::size_t size =
            datasetMemory(nostardata) + (downset.capacity() + downstarset.capacity()) * sizeof(int);
        for (const auto* part : {&dataset, &datastart, &dataend})
            size += *part ? datasetMemory(**part) : 0;
        return size;
    }
};

// What the finalising does, on the first run and on redo.
void finalize(GUIdata& app, VisualModel& view)
{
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
        return sizeof(*this) + (before_ ? before_->memorySize() : 0);
    }
    void apply(EditTarget& target) override { finalize(*target.app, *target.view); }
    void revert(EditTarget& target) override
    {
        target.view->finalizing = false;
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
    std::optional<DatasetLists> before(std::in_place, app);
    const bool optimizetabshown = app.optimizetabshown;
    finalize(app, view);
    if (*before == DatasetLists(app))
        before.reset();
    return std::make_unique<FinalizeEdit>(std::move(before), optimizetabshown);
}

}  // namespace qv
