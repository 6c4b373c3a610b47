#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/datasetlists.h"
#include "app/guidata.h"

namespace qv {

// The order of the protocol's injections as the optimiser starts: the start and end part and
// the lists that follow from them. It lives only for the run; the operation made from it keeps
// the new order as places in the old one.
class OrderSnapshot {
public:
    explicit OrderSnapshot(const GUIdata& app);

private:
    friend std::unique_ptr<EditOperation> makeOrderEdit(std::string name,
                                                        OrderSnapshot before,
                                                        const GUIdata& app);
    DatasetLists lists;
    bool protocolchanged = false;
};

// The operation that took the order of the injections from `before` to what the application
// holds now (a run of the optimiser, an exchange by hand: the entries of each part in a new
// order). None when the order stayed.
std::unique_ptr<EditOperation> makeOrderEdit(std::string name,
                                             OrderSnapshot before,
                                             const GUIdata& app);

inline constexpr const char* optimiseOrderEdit = "Rollalong Gap Optimization";
inline constexpr const char* exchangeEntriesEdit = "Exchange Injections";

}  // namespace qv
