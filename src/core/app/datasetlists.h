#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "protocol/dataset.h"

namespace qv {

class GUIdata;

// The dataset with its start and end part and the lists that follow from them (the unstarred
// entries, the gap lists of both runs), as the application holds them.
struct DatasetLists {
    std::optional<Dataset> dataset;
    std::optional<Dataset> datastart;
    std::optional<Dataset> dataend;
    Dataset nostardata;
    std::vector<int> downset;
    std::vector<int> downstarset;
    bool operator==(const DatasetLists&) const = default;

    static DatasetLists of(const GUIdata& app);
    void restoreInto(GUIdata& app) const;
    // These lists and the application's change places.
    void exchange(GUIdata& app);
    std::size_t memorySize() const;
};

}  // namespace qv
