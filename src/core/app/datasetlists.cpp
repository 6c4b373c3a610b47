/*
 * Moves the six dataset lists between a DatasetLists value and the application state. `of` copies
 * them out, `restoreInto` copies them back, and `exchange` swaps both sides in place without
 * copying. `memorySize` estimates the bytes held.
 */
#include "app/datasetlists.h"

#include <utility>

#include "app/guidata.h"

namespace qv {

DatasetLists DatasetLists::of(const GUIdata& app)
{
    return {app.dataset, app.datastart, app.dataend, app.nostardata, app.downset, app.downstarset};
}

void DatasetLists::restoreInto(GUIdata& app) const
{
    app.dataset = dataset;
    app.datastart = datastart;
    app.dataend = dataend;
    app.nostardata = nostardata;
    app.downset = downset;
    app.downstarset = downstarset;
}

void DatasetLists::exchange(GUIdata& app)
{
    using std::swap;
    swap(app.dataset, dataset);
    swap(app.datastart, datastart);
    swap(app.dataend, dataend);
    swap(app.nostardata, nostardata);
    swap(app.downset, downset);
    swap(app.downstarset, downstarset);
}

std::size_t DatasetLists::memorySize() const
{
    std::size_t size =
        datasetMemory(nostardata) + (downset.capacity() + downstarset.capacity()) * sizeof(int);
    // A dataset, start or end part that is absent adds nothing.
    for (const std::optional<Dataset>* part : {&dataset, &datastart, &dataend})
        size += *part ? datasetMemory(**part) : 0;
    return size;
}

}  // namespace qv
