#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "generation/blockgrid.h"

using qv::Block;
using qv::BlockGrid;

namespace {

struct Row {
    std::size_t blocks;
    double width;
    double top;
    double bottom;
};

std::vector<Row> rowsOf(const BlockGrid& grid)
{
    std::vector<Row> rows;
    for (const Block& block : grid) {
        if (rows.empty() || rows.back().top != block.top)
            rows.push_back({0, block.right - block.left, block.top, block.bottom});
        ++rows.back().blocks;
    }
    return rows;
}

TEST(BlockGrid, RowsWidenAndDeepenWithDepth)
{
    // Base width 1.0, base height 2.0, 20 % growth each, down to 5.0 and across 16 electrodes.
    const BlockGrid grid = qv::computegrid(2.0, 1.0, 0.2, 0.2, 0.0, 5.0, 30.0);
    const std::vector<Row> rows = rowsOf(grid);
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<Row> expected{
        {31, 1.0, 0.0, 2.0}, {22, 1.4, 2.0, 4.8}, {16, 1.96, 4.8, 8.72}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].blocks, expected[i].blocks);
        EXPECT_NEAR(rows[i].width, expected[i].width, 1e-12);
        EXPECT_NEAR(rows[i].top, expected[i].top, 1e-12);
        EXPECT_NEAR(rows[i].bottom, expected[i].bottom, 1e-12);
    }
    // Rows follow one another without a gap, and blocks are laid by repeated addition.
    EXPECT_EQ(grid[31].top, grid[0].bottom);
    EXPECT_EQ(grid[33].left, grid[32].right);
}

TEST(BlockGrid, SizesThatCannotGrowTheGridEndIt)
{
    EXPECT_TRUE(qv::computegrid(0.0, 1.0, 0.2, 0.2, 0.0, 5.0, 30.0).empty());
    EXPECT_TRUE(qv::computegrid(2.0, 1.0, 0.2, 0.2, 0.0, -1.0, 30.0).empty());
}

// The finder must name exactly the blocks a walk over the whole grid in order finds, including
// points on shared edges and corners.
TEST(BlockFinder, AgreesWithAWalkOverTheGrid)
{
    const BlockGrid grid = qv::computegrid(2.0, 1.0, 0.2, 0.2, 0.0, 12.0, 30.0);
    const qv::BlockFinder finder(grid);
    std::vector<qv::EarthCoordinate> points;
    for (const Block& block : grid) {
        points.push_back({block.left, block.top});
        points.push_back({block.right, block.bottom});
        points.push_back({(block.left + block.right) / 2, block.top});
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(-1.0, 33.0);
    std::uniform_real_distribution<double> z(-1.0, 30.0);
    for (int i = 0; i < 2000; ++i)
        points.push_back({x(random), z(random)});

    for (const qv::EarthCoordinate& point : points) {
        std::vector<std::size_t> walked;
        for (std::size_t b = 0; b < grid.size(); ++b)
            if (grid[b].holds(point))
                walked.push_back(b);
        ASSERT_EQ(finder.blocksHolding(point), walked) << point[0] << ", " << point[1];
    }
}

TEST(BlockFinder, APointOnASharedEdgeTakesTheFirstBlockWithRoom)
{
    const BlockGrid grid = qv::computegrid(2.0, 1.0, 0.0, 0.0, 0.0, 1.0, 4.0);
    const qv::BlockFinder finder(grid);
    const qv::EarthCoordinate onEdge{2.0, 1.0};
    std::vector<int> counts(grid.size(), 0);
    EXPECT_EQ(finder.firstWithRoom(onEdge, counts, 1), 1u);
    counts[1] = 1;
    EXPECT_EQ(finder.firstWithRoom(onEdge, counts, 1), 2u);
    counts[2] = 1;
    EXPECT_EQ(finder.firstWithRoom(onEdge, counts, 1), std::nullopt);
    EXPECT_FALSE(qv::detectinblock(1, onEdge, counts, 1, grid));
    EXPECT_TRUE(qv::detectinblock(2, onEdge, counts, 2, grid));
}

// Fills the blocks of the grid one by one in a random order, calling `check(filled)` before
// each block and after the last.
template <typename Check>
void fillInRandomOrder(const BlockGrid& grid,
                       qv::BlockFinder& finder,
                       std::vector<int>& counts,
                       int capacity,
                       std::mt19937& random,
                       Check check)
{
    std::vector<std::size_t> order(grid.size());
    for (std::size_t b = 0; b < order.size(); ++b)
        order[b] = b;
    std::shuffle(order.begin(), order.end(), random);
    for (std::size_t filled = 0; filled <= order.size(); ++filled) {
        check(filled);
        if (filled == order.size())
            break;
        counts[order[filled]] = capacity;
        finder.markFull(order[filled]);
    }
}

}  // namespace

// As blocks fill in a random order, the room across a lateral range is the room a walk over the
// grid finds in the blocks that reach across it, edges included.
TEST(BlockFinder, RoomAcrossARangeFollowsTheBlocksAsTheyFill)
{
    const BlockGrid grid = qv::computegrid(2.0, 1.0, 0.2, 0.2, 0.0, 12.0, 30.0);
    qv::BlockFinder finder(grid);
    std::vector<int> counts(grid.size(), 0);
    counts[3] = 2;  // full from the start
    finder.watchRoom(counts, 2);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(-1.0, 33.0);
    fillInRandomOrder(grid, finder, counts, 2, random, [&](std::size_t filled) {
        for (int i = 0; i < 40; ++i) {
            // Every fourth range is a single lateral position, on a block's edge.
            double left = i % 4 == 0 ? grid[random() % grid.size()].left : x(random);
            double right = i % 4 == 0 ? left : x(random);
            if (right < left)
                std::swap(left, right);
            bool walked = false;
            for (std::size_t b = 0; b < grid.size(); ++b)
                walked =
                    walked || (counts[b] < 2 && grid[b].left <= right && left <= grid[b].right);
            ASSERT_EQ(finder.roomAcross(left, right), walked)
                << filled << ": " << left << ", " << right;
        }
    });
    EXPECT_FALSE(finder.roomAcross(-100.0, 100.0));
}

// At a given depth only the rows that hold it count, edges included: a block with room in
// another row leaves no room for a point at that depth.
TEST(BlockFinder, RoomAcrossARangeAtADepthCountsOnlyTheRowsHoldingIt)
{
    const BlockGrid grid = qv::computegrid(2.0, 1.0, 0.2, 0.2, 0.0, 12.0, 30.0);
    qv::BlockFinder finder(grid);
    std::vector<int> counts(grid.size(), 0);
    finder.watchRoom(counts, 1);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(-1.0, 33.0);
    std::uniform_real_distribution<double> z(-1.0, 16.0);
    fillInRandomOrder(grid, finder, counts, 1, random, [&](std::size_t filled) {
        for (int i = 0; i < 40; ++i) {
            double left = x(random);
            double right = i % 4 == 0 ? left : x(random);
            if (right < left)
                std::swap(left, right);
            // Every third depth is a row's edge, which belongs to the rows on both sides.
            const double depth = i % 3 == 0 ? grid[random() % grid.size()].top : z(random);
            bool walked = false;
            for (std::size_t b = 0; b < grid.size(); ++b)
                walked = walked
                         || (counts[b] < 1 && grid[b].left <= right && left <= grid[b].right
                             && grid[b].top <= depth && depth <= grid[b].bottom);
            ASSERT_EQ(finder.roomAcross(left, right, depth), walked)
                << filled << ": " << left << ", " << right << " at " << depth;
        }
    });
}
