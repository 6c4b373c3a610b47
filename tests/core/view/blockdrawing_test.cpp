/*
 * Checks that qv::drawblockgrid outlines each block of a grid where the point mapping would put
 * data points at the block's corners. It runs in the surface view and in the view of borehole 0.
 * Each block must give one unfilled black rectangle tagged "blocks", in grid order.
 */
#include <gtest/gtest.h>

#include "view/blockdrawing.h"
#include "view/canvasmapping.h"
#include "view/visualmodel.h"
#include "viewprobe.h"

namespace {

// Blocks are drawn where data points at their corners would be drawn, in the surface view and
// turned in a single-borehole view.
TEST(BlockDrawing, BlocksAreOutlinedAtTheCornersOfTheirPointsAndTagged)
{
    const qv::Spread spread = qvtest::boreholesAtBothEnds(16);
    qv::VisualModel model(spread);
    model.rebuildElectrodeLists(spread);
    const qv::BlockGrid grid = qv::computegrid(2.0, 1.0, 0.2, 0.2, 0.0, 3.0, 30.0);
    const qv::ViewArea area{400, 800};
    for (const qv::ViewAddress& view : {qv::ViewAddress::surface(), qv::ViewAddress::borehole(0)}) {
        model.curshow = view;
        // Bounds are recomputed after each view change and before boundsOf is read.
        model.computebounds();
        const bool hole = view.kind == qv::ViewKind::Borehole;
        const qv::ViewCanvases canvases = qv::viewCanvases(view.kind, area);
        // The last argument turns the mapping for the borehole view (-1) and keeps the surface
        // axes (1).
        const qv::PointMapping mapping(canvases.main.height, canvases.main.width,
                                       model.boundsOf(view), hole ? -1 : 1);
        const qv::DisplayList items = qv::drawblockgrid(model, grid, area);
        ASSERT_EQ(items.size(), grid.size());
        // Items follow the grid's order, so index i matches block i.
        for (std::size_t i = 0; i < grid.size(); ++i) {
            EXPECT_EQ(items[i].shape, qv::ItemShape::Rectangle);
            EXPECT_EQ(items[i].outline, "black");
            EXPECT_TRUE(items[i].fill.empty());
            EXPECT_EQ(items[i].tags, (std::vector<std::string>{"blocks"}));
            EXPECT_EQ(items[i].points[0], mapping.centre({grid[i].left, grid[i].top}));
            EXPECT_EQ(items[i].points[1], mapping.centre({grid[i].right, grid[i].bottom}));
        }
    }
}

}  // namespace
