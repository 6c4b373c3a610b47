#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/displaylist.h"
#include "view/viewcanvases.h"

namespace qv {

class VisualModel;

// A tick of an axis in displayed metres. Whole-number ticks are labelled without decimals ("3m"),
// the others with one ("12.5m", "0.0m").
struct AxisTick {
    double value = 0.0;
    bool whole = false;
    bool operator==(const AxisTick&) const = default;
};

// The label of a tick: the value rounded to one decimal followed by "m".
std::string tickLabel(const AxisTick& tick);
// The label without the "m".
std::string tickValueText(const AxisTick& tick);

// The ticks of the depth axis over the displayed depths [zmin, zmax]: whole metres in steps of
// (zmax - zmin) div 12 (at least 1) above zmin, or, when fewer than six of them fit, twelve equal
// steps from zmin to zmax; then the rounded ends in front and at the back. Empty when nothing fits.
std::vector<AxisTick> depthaxisticks(double zmin, double zmax);

// The depth axis of the surface view on its canvas (`drawdepthaxis`): its line, the ticks at the
// mapped depths with the 8-pixel skips next to the ends, and the labels, which take the axis
// background colour while the view has no points at all.
DisplayList drawdepthaxis(const VisualModel& model, const ViewArea& area);

// The ticks of an electrode-strip axis over L displayed metres starting at `a` electrode steps
// (`drawsingleaxis`): whole metres, or equal steps when fewer than `minticks` fit; on the surface
// the last step gives way when it stands too close to the end; the end is appended.
std::vector<AxisTick> singleaxisticks(double length,
                                      double start,
                                      double spacing,
                                      int maxticks,
                                      int minticks,
                                      bool surface);

// Where a position along the strip, in model metres, is drawn: x on the surface, y in a borehole.
using StripMapping = std::function<double(double)>;

// Half the width an axis label takes on the screen, pixels (an estimate on the safe side).
double labelHalfWidth(const std::string& text);

// The metre axis under the surface strip, of the given width and height: a tick at every
// value, and the labels that keep clear of each other, the end's always.
DisplayList drawsurfaceaxis(const std::vector<AxisTick>& ticks,
                            double spacing,
                            const CanvasSize& canvas,
                            const StripMapping& stripX);

// The depth axis next to a borehole strip; `leftSide` for the left borehole of a pair view.
DisplayList drawboreholeaxis(const std::vector<AxisTick>& ticks,
                             double spacing,
                             const CanvasSize& canvas,
                             const StripMapping& stripY,
                             bool leftSide);

}  // namespace qv
