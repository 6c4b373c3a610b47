#pragma once

#include <optional>
#include <string_view>

#include "common/progress.h"
#include "generation/arraygenerators.h"

namespace qv {

class VisualModel;

// The largest separation a of the a sliders for M electrodes: "Pole Pole" M - 1, "Pole Dipole"
// ceil((M - 2) / 2), every other array ceil((M - 3) / 3).
int computeamax(std::string_view arrayName, int highestCounter);

// The largest n of the n sliders for the minimal a: ceil((M - 1 - a) / 2a) for "Schlumberger" and
// "Restricted Gradient", ceil((M - 1 - 2a) / a) for "Dipole Dipole", ceil((M - 1 - a) / a) for
// "Pole Dipole"; none for the other arrays.
std::optional<int> computenmax(std::string_view arrayName, int highestCounter, int mina);

// "Multiple Gradient" and "All Combinations" (and the optimised sets, chosen from it) are too large
// to generate when the dialog opens.
bool generatesOnlyWithLimits(std::string_view arrayName);

// `getdataset`: the candidates of the array on the current view's counters. At opening
// (`withLimits` false) the generators run without limits, and the two large arrays not at all;
// with limits they run with `limits`. The factor range of the view follows; for the two large
// arrays the view's pending earth coordinates become those of the two reference configurations
// (the line's deepest Schlumberger spread and [d, 2d, 3d, 4d]) and the range that of the view's
// reference configuration. Returns false when the run was stopped.
bool getdataset(VisualModel& view,
                std::string_view arrayName,
                const ArrayLimits& limits,
                bool withLimits,
                Progress* progress = nullptr);

}  // namespace qv
