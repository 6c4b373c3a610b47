/*
 * Builds the rectangular cells of a section below a line of electrodes, row by row from the
 * surface down, with columns that widen as the rows thicken. sectionBelowLine keeps only the
 * finite electrode positions and passes their span to layeredSection.
 */
#include "resolution/section.h"

#include <algorithm>
#include <cmath>

namespace qv {

std::vector<Cell> layeredSection(double left, double right, double depth, const SectionShape& shape)
{
    std::vector<Cell> cells;
    // Any bad shape or extent gives no cells; the negated tests also reject NaN. Because thickness
    // starts above zero and growth is at least 1, each row adds at least firstThickness to top, so
    // the loop ends.
    if (!(right > left) || !(depth > 0.0) || !(shape.spacing > 0.0) || !(shape.firstThickness > 0.0)
        || !(shape.growth >= 1.0))
        return cells;
    double top = 0.0;
    double thickness = shape.firstThickness;
    for (int layer = 0; top < depth; ++layer) {
        // With spacing 2, thickness 1 gives floor(1) = 1 step, width 2; thickness 3.5 gives
        // floor(3.5) = 3 steps, width 6.
        const double steps = std::max(1.0, std::floor(2.0 * thickness / shape.spacing));
        const double width = steps * shape.spacing;
        for (double x = left; x < right; x += width)
            cells.push_back({x, std::min(x + width, right), top, top + thickness, layer});
        top += thickness;
        thickness *= shape.growth;
    }
    return cells;
}

std::vector<Cell> sectionBelowLine(const std::vector<double>& positions,
                                   double depth,
                                   const SectionShape& shape)
{
    std::vector<double> finite;
    for (double position : positions)
        if (std::isfinite(position))
            finite.push_back(position);
    // Fewer than two finite positions leave no span to cover, so there is no section.
    if (finite.size() < 2)
        return {};
    const auto [left, right] = std::minmax_element(finite.begin(), finite.end());
    return layeredSection(*left, *right, depth, shape);
}

}  // namespace qv
