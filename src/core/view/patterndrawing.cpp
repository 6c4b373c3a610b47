/*
 * Builds the pending configurations of a pair view as a line layer, using the same placement and
 * colour order as the stored pair lines, so that the preview lines land where a full drawing later
 * puts them.
 */
#include "view/patterndrawing.h"

#include "view/canvasmapping.h"
#include "view/factorcolour.h"
#include "view/visualmodel.h"

namespace qv {

PointLayer pendingPairLines(VisualModel& model, const ViewArea& area)
{
    PointLayer layer;
    layer.shape = PointShape::Line;
    layer.tag = "tempdata";
    // Outside a pair view the result is an empty line layer that still carries the "tempdata" tag.
    if (model.curshow.kind != ViewKind::BoreholePair)
        return layer;
    const ViewCanvases canvases = viewCanvases(model.curshow.kind, area);
    const double h = canvases.main.height;
    const double w = canvases.main.width;
    const Bounds& bounds = model.boundsOf(model.curshow);
    const std::size_t stored = model.configsOf(model.curshow).size();
    const FactorColours colours(model);
    layer.resize(model.tempcoord.size());
    for (std::size_t k = 0; k < model.tempcoord.size(); ++k) {
        const EarthCoordinate& coordinate = model.tempcoord[k];
        // Index 0 of a pending coordinate is the depth in the left hole and index 1 the depth in
        // the right hole; only the mapped y is used, and x is pinned to the canvas edges 0 and w.
        layer.from[k] = {0.0, coordtoboreboreearth({0.0, coordinate[0]}, bounds, h, w).y};
        layer.to[k] = {w, coordtoboreboreearth({0.0, coordinate[1]}, bounds, h, w).y};
        // Pending lines continue the factor colour numbering after the stored configurations.
        layer.factorColour[k] = colours.colourOf(stored + k);
        layer.look[k] = PointLook::Temporary;
        layer.drawn[k] = 1;
    }
    layer.buildIndex();
    return layer;
}

}  // namespace qv
