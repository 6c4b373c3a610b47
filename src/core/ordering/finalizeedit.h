#pragma once

#include <memory>

#include "app/guidata.h"

namespace qv {

class VisualModel;

// "Finalize Data Generation": the design view is fixed (no more generation, the movie instead)
// and the dataset is taken from its points and split into start and end part. Returns the
// operation that takes it back: it keeps the dataset and its parts as they were only where the
// finalising changed them, and does the finalising again on redo.
std::unique_ptr<EditOperation> finalizeGeneration(GUIdata& app, VisualModel& view);

inline constexpr const char* finalizeEdit = "Finalize Data Generation";

}  // namespace qv
