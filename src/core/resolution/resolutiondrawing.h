#pragma once

#include <string>

#include "common/displaylist.h"
#include "resolution/sectionresolution.h"
#include "view/factorcolour.h"
#include "view/viewcanvases.h"

namespace qv {

class VisualModel;

inline constexpr const char* resolutionTag = "resolution";
inline constexpr const char* resolutionScaleLow = "Relative resolution: 0.0";
inline constexpr const char* resolutionScaleHigh = "1.0";

// The colour of a relative resolution (clamped to 0 ... 1): from pale yellow through green and
// blue to dark violet, apart from the green-to-red of the geometric factors.
Rgb resolutionColour(double relative);

// The section's cells on the surface view's pseudosection canvas, each a filled rectangle in the
// colour of its relative resolution, without outline, tagged "resolution", through the mapping of
// the data points: a cell's depth is read as a depth of investigation, so the section lies under
// the points that see it.
DisplayList drawresolutioncells(const VisualModel& model,
                                const SectionResolution& section,
                                const ViewArea& area);

// The colour bar of the relative resolution on the 255 x 10 canvas of the factor colour bar.
DisplayList drawresolutionscale();

// The status line: the mean relative resolution, rounded to four decimals, the cells and the data
// points it stands on.
std::string resolutionStatus(const SectionResolution& section);

}  // namespace qv
