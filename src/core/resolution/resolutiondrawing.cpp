/*
 * Turns a SectionResolution into drawing items and text. resolutionColour interpolates between
 * five anchor colours. drawresolutioncells paints each cell in that colour on the surface view's
 * canvas. The scale and the status line reuse the same colour function and section.
 */
#include "resolution/resolutiondrawing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/numbertext.h"
#include "view/canvasmapping.h"
#include "view/colourscale.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

// Anchors of the scale, evenly spaced from 0 to 1.
constexpr std::array<Rgb, 5> anchors{0xfde725, 0x5ec962, 0x21918c, 0x3b528b, 0x440154};

int channel(Rgb colour, int shift)
{
    // Reads one 8-bit channel of a packed 0xRRGGBB colour: shift 16 red, 8 green, 0 blue.
    return static_cast<int>((colour >> shift) & 0xff);
}

}  // namespace

Rgb resolutionColour(double relative)
{
    // NaN and infinities are drawn as 0, the lowest colour.
    const double f = std::clamp(std::isfinite(relative) ? relative : 0.0, 0.0, 1.0);
    const double place = f * static_cast<double>(anchors.size() - 1);
    // Capped at the second-to-last anchor so that f = 1 gives place 4, low 3, t 1: the last
    // anchor, with no read past the array. For example, f = 0.6 gives place 2.4, low 2, t 0.4: 60%
    // of anchor 2 and 40% of anchor 3.
    const auto low = std::min(static_cast<std::size_t>(place), anchors.size() - 2);
    const double t = place - static_cast<double>(low);
    Rgb colour = 0;
    for (int shift : {16, 8, 0}) {
        const double mixed =
            (1.0 - t) * channel(anchors[low], shift) + t * channel(anchors[low + 1], shift);
        // Each mixed channel is rounded to the nearest integer and stays within 0 ... 255 because
        // it lies between two channel values.
        colour |= static_cast<Rgb>(std::lround(mixed)) << shift;
    }
    return colour;
}

DisplayList drawresolutioncells(const VisualModel& model,
                                const SectionResolution& section,
                                const ViewArea& area)
{
    // The default ViewAddress serves as the surface view, whose bounds set the mapping.
    const ViewAddress surface{};
    const ViewCanvases canvases = viewCanvases(surface.kind, area);
    const PointMapping mapping(canvases.main.height, canvases.main.width, model.boundsOf(surface));
    DisplayList items;
    items.reserve(section.cells.size());
    // Stops at the shorter of the two lists, so only cells with a relative value are drawn.
    for (std::size_t j = 0; j < section.cells.size() && j < section.relative.size(); ++j) {
        const Cell& cell = section.cells[j];
        CanvasItem rectangle;
        rectangle.shape = ItemShape::Rectangle;
        rectangle.points = {mapping.centre({cell.x0, cell.z0}), mapping.centre({cell.x1, cell.z1})};
        rectangle.fill = colourText(resolutionColour(section.relative[j]));
        // Outline equal to the fill and width 0, so cells show no border.
        rectangle.outline = rectangle.fill;
        rectangle.width = 0.0;
        rectangle.tags = {resolutionTag};
        items.push_back(std::move(rectangle));
    }
    return items;
}

DisplayList drawresolutionscale()
{
    return drawcolourscale(resolutionColour);
}

std::string resolutionStatus(const SectionResolution& section)
{
    return "Mean relative resolution of the section: "
           + formatReal(roundHalfEven(section.meanRelative, 4)) + " ("
           + formatInteger(static_cast<long long>(section.cells.size())) + " cells, "
           + formatInteger(static_cast<long long>(section.measurements)) + " data points)";
}

}  // namespace qv
