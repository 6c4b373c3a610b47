/*
 * Draws a block grid as black-outlined rectangles on the current view's main canvas, one per block
 * in grid order. The corners of each block are mapped through a PointMapping built from that
 * view's bounds, with the sign -1 for a borehole view and 1 for any other, and every rectangle is
 * tagged with blocksTag.
 */
#include "view/blockdrawing.h"

#include "view/canvasmapping.h"
#include "view/visualmodel.h"

namespace qv {

DisplayList drawblockgrid(const VisualModel& model, const BlockGrid& grid, const ViewArea& area)
{
    const ViewAddress view = model.curshow;
    const ViewCanvases canvases = viewCanvases(view.kind, area);
    const PointMapping mapping(canvases.main.height, canvases.main.width, model.boundsOf(view),
                               view.kind == ViewKind::Borehole ? -1 : 1);
    DisplayList items;
    items.reserve(grid.size());
    for (const Block& block : grid) {
        CanvasItem rectangle;
        rectangle.shape = ItemShape::Rectangle;
        rectangle.points = {mapping.centre({block.left, block.top}),
                            mapping.centre({block.right, block.bottom})};
        rectangle.outline = "black";
        rectangle.tags = {blocksTag};
        items.push_back(std::move(rectangle));
    }
    return items;
}

}  // namespace qv
