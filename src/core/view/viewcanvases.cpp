/*
 * Sizes the canvases of one view from the drawing area. For `earthw` 800 and `earthh` 500, the
 * surface view gets a 800 x 500 main canvas, a 800 x 25 strip and axis, `push` 50 and a 60 x 550
 * depth axis. A single-borehole view gets a 775 x 550 main canvas and a pair view a 700 x 550 one.
 */
#include "view/viewcanvases.h"

namespace qv {

ViewCanvases viewCanvases(ViewKind kind, const ViewArea& area)
{
    ViewCanvases canvases;
    const double tall = area.earthh + 50.0;
    switch (kind) {
        case ViewKind::Surface:
            canvases.main = {area.earthw, area.earthh};
            canvases.strip = {area.earthw, stripThickness};
            canvases.axis = {area.earthw, metreAxisHeight};
            canvases.push = stripThickness + metreAxisHeight;
            canvases.depthAxis = {depthAxisWidth, canvases.push + area.earthh};
            break;
        case ViewKind::Borehole:
            canvases.main = {area.earthw - stripThickness, tall};
            canvases.strip = {stripThickness, tall};
            canvases.axis = {boreholeAxisWidth, tall};
            break;
        case ViewKind::BoreholePair:
            canvases.main = {area.earthw - 100.0, tall};
            canvases.strip = {stripThickness, tall};
            canvases.axis = {boreholeAxisWidth, tall};
            break;
    }
    return canvases;
}

}  // namespace qv
