#pragma once

#include <cstddef>

namespace qv {

class GUIdata;

// Which entries of the File menu's "Export" submenu can be chosen.
struct ExportMenuState {
    bool measurements = false;  // the CSV and unified data exports
    bool picture = false;       // the pseudosection picture
    bool any() const { return measurements || picture; }
    bool operator==(const ExportMenuState&) const = default;
};

// The picture needs the design view; the measurements also need at least one measurement in it
// and wait, as saving does, while the order optimiser owns the dataset.
ExportMenuState exportMenuState(const GUIdata& data, std::size_t viewConfigurations);

}  // namespace qv
