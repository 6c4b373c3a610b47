#pragma once

#include <vector>

namespace qv {

// One rectangular cell of the section below the line, in model metres: x along the line, z the
// depth below the surface (z0 < z1).
struct Cell {
    double x0 = 0.0;
    double x1 = 0.0;
    double z0 = 0.0;
    double z1 = 0.0;
    int layer = 0;  // 0 for the top row
};

// How the cells of a section are laid out: columns one electrode step wide in the top layer,
// layers that thicken downwards by `growth` each, and columns that widen to whole multiples of
// the step as the layers thicken, no more than twice as wide as thick.
struct SectionShape {
    double spacing = 2.0;         // the electrode step d
    double firstThickness = 1.0;  // the top layer, d / 2
    double growth = 1.15;         // each layer this much thicker than the one above
};

// The cells of a section over [left, right], layer by layer from the surface down to the first
// layer whose bottom reaches `depth`, each layer from left to right. A column is k steps wide,
// k the whole number of steps in twice the layer's thickness (at least 1); the last column of a
// layer ends at `right`.
std::vector<Cell> layeredSection(double left,
                                 double right,
                                 double depth,
                                 const SectionShape& shape);

// The section of a line of electrodes at `positions` (model metres): from the first to the last
// electrode, down to `depth`.
std::vector<Cell> sectionBelowLine(const std::vector<double>& positions,
                                   double depth,
                                   const SectionShape& shape);

}  // namespace qv
