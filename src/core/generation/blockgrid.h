#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "generation/configuration.h"

namespace qv {

// A rectangle of the pseudosection in model metres, [[left, top], [right, bottom]] with depth
// growing downwards. Its edges belong to it, so a point on a shared edge lies in both blocks.
struct Block {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    bool holds(const EarthCoordinate& point) const
    {
        return left <= point[0] && point[0] <= right && top <= point[1] && point[1] <= bottom;
    }
    bool operator==(const Block&) const = default;
};

// The blocks in row order, top row first, each row from left to right.
using BlockGrid = std::vector<Block>;

// The five block controls of the generation dialog.
struct BlockShape {
    double baseWidth = 1.0;        // w0, model metres
    double baseHeight = 2.0;       // h0, model metres
    double widthIncrease = 20.0;   // per metre of depth, in %
    double heightIncrease = 20.0;  // per metre of depth, in %
    int capacity = 1;              // points per block
};

// Rows from `top` while the row top is <= `bottom`; in a row at depth t the blocks are
// (t gw + 1) w0 wide and (t gh + 1) h0 high, laid from 0 by repeated addition while their left
// edge is <= `rightEnd`. The last block of a row may reach beyond `rightEnd`, the last row beyond
// `bottom`. Growth factors are fractions (20 % is 0.2).
BlockGrid computegrid(double baseHeight,
                      double baseWidth,
                      double widthGrowth,
                      double heightGrowth,
                      double top,
                      double bottom,
                      double rightEnd);

// The grid of a view for the block controls: rows down to `bottom`, blocks up to the view's
// largest electrode position.
BlockGrid blockGridFor(const BlockShape& shape, double bottom, double rightEnd);

// Whether a point may go into block `block`: it lies in it and the block holds fewer than
// `capacity` points.
bool detectinblock(std::size_t block,
                   const EarthCoordinate& point,
                   const std::vector<int>& counts,
                   int capacity,
                   const BlockGrid& grid);

// Finds, for a point, the first block in grid order that holds it and still has room, without
// walking the whole grid: a point lies in at most two rows and in at most two blocks of a row.
// The answer is the one a walk over the grid in order gives.
class BlockFinder {
public:
    explicit BlockFinder(const BlockGrid& grid);

    // Calls `visit(block)` for each block that holds the point, in grid order (at most four),
    // until it returns true.
    template <typename Visit>
    void visitBlocksHolding(const EarthCoordinate& point, Visit visit) const;
    std::vector<std::size_t> blocksHolding(const EarthCoordinate& point) const;
    std::optional<std::size_t> firstWithRoom(const EarthCoordinate& point,
                                             const std::vector<int>& counts,
                                             int capacity) const;

    // Blocks fill and never empty again: marking a block full lets `roomAcross` skip it from then
    // on. Marks nothing until `watchRoom` is called with the counts.
    void watchRoom(const std::vector<int>& counts, int capacity);
    void markFull(std::size_t block);
    // Whether some block that still has room reaches across the lateral range from `left` to
    // `right`, at any depth or in a row holding `depth`: a point whose lateral position lies in
    // that range (at that depth) can find room only then.
    bool roomAcross(double left, double right, std::optional<double> depth = std::nullopt);

private:
    // The first block from `block` on, in grid order, that still has room.
    std::size_t nextWithRoom(std::size_t block);
    bool rowHasRoomAcross(std::size_t row, double left, double right);

    struct Row {
        double top = 0.0;
        double bottom = 0.0;
        std::size_t first = 0;  // index of its first block in the grid
        std::vector<double> lefts;
        std::vector<double> rights;
    };
    std::vector<Row> rows_;
    std::vector<std::size_t> nextRoom_;  // per block: a block at or after it that may have room
    std::vector<std::size_t> rowOf_;     // per block: its row
    std::vector<std::size_t> rowRoom_;   // per row: how many of its blocks have room
};

template <typename Visit>
void BlockFinder::visitBlocksHolding(const EarthCoordinate& point, Visit visit) const
{
    const double x = point[0];
    const double z = point[1];
    // Rows grow down the grid: the rows holding z start at the first one whose bottom is not
    // above it.
    auto row = std::lower_bound(rows_.begin(), rows_.end(), z,
                                [](const Row& r, double depth) { return r.bottom < depth; });
    for (; row != rows_.end() && row->top <= z; ++row) {
        if (!(z <= row->bottom))
            continue;
        // Right edges grow along a row: the first block whose right edge reaches x, and the next
        // one when the two share that edge.
        auto at = std::lower_bound(row->rights.begin(), row->rights.end(), x);
        for (; at != row->rights.end(); ++at) {
            const auto k = static_cast<std::size_t>(at - row->rights.begin());
            if (row->lefts[k] > x)
                break;
            if (visit(row->first + k))
                return;
        }
    }
}

}  // namespace qv
