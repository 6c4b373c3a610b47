/*
 * Builds the block grid of the pseudosection row by row and answers, for a point, which blocks
 * hold it and which still have room. `BlockFinder` keeps each row's depth range and its sorted
 * left and right edges, so the blocks holding a point are found by binary search rather than a
 * walk over the grid. After `watchRoom`, each block links forward to a block that may still have
 * room, and each row counts its blocks with room, so `roomAcross` can skip full blocks. `markFull`
 * must come after `watchRoom`; before that it changes nothing, and `roomAcross` answers true.
 */
#include "generation/blockgrid.h"

#include <algorithm>

namespace qv {

BlockGrid computegrid(double baseHeight,
                      double baseWidth,
                      double widthGrowth,
                      double heightGrowth,
                      double top,
                      double bottom,
                      double rightEnd)
{
    BlockGrid grid;
    double t = top;
    while (t <= bottom) {
        // Row sizes grow with the row's top depth: with w0 = 1, h0 = 2 and 20 % growth, the row at
        // t = 0 has blocks 1 by 2, so the next row starts at t = 2 with blocks 1.4 by 2.8.
        const double width = (t * widthGrowth + 1.0) * baseWidth;
        const double height = (t * heightGrowth + 1.0) * baseHeight;
        // Sizes that are not positive would never leave the row or the grid.
        if (!(width > 0.0) || !(height > 0.0))
            break;
        for (double x = 0.0; x <= rightEnd; x += width)
            grid.push_back({x, t, x + width, t + height});
        t += height;
    }
    return grid;
}

BlockGrid blockGridFor(const BlockShape& shape, double bottom, double rightEnd)
{
    return computegrid(shape.baseHeight, shape.baseWidth, shape.widthIncrease / 100.0,
                       shape.heightIncrease / 100.0, 0.0, bottom, rightEnd);
}

bool detectinblock(std::size_t block,
                   const EarthCoordinate& point,
                   const std::vector<int>& counts,
                   int capacity,
                   const BlockGrid& grid)
{
    // The index is checked against the grid first, so `grid[block]` and `counts[block]` are only
    // read for an existing block.
    return block < grid.size() && grid[block].holds(point) && counts[block] < capacity;
}

BlockFinder::BlockFinder(const BlockGrid& grid)
{
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const Block& block = grid[i];
        // Blocks of one row share their top, so a change of top starts a new row; the edges
        // appended below stay in increasing order along the row.
        if (rows_.empty() || rows_.back().top != block.top) {
            rows_.push_back({block.top, block.bottom, i, {}, {}});
        }
        rows_.back().lefts.push_back(block.left);
        rows_.back().rights.push_back(block.right);
    }
}

std::vector<std::size_t> BlockFinder::blocksHolding(const EarthCoordinate& point) const
{
    std::vector<std::size_t> found;
    visitBlocksHolding(point, [&found](std::size_t block) {
        found.push_back(block);
        // Returning false keeps the visit going, so every block holding the point is collected.
        return false;
    });
    return found;
}

void BlockFinder::watchRoom(const std::vector<int>& counts, int capacity)
{
    // One entry more than there are blocks: the last one links to itself and stands for "past the
    // end" when every later block is full.
    nextRoom_.resize(counts.size() + 1);
    for (std::size_t block = 0; block <= counts.size(); ++block)
        nextRoom_[block] = block;
    rowOf_.assign(counts.size(), 0);
    rowRoom_.assign(rows_.size(), 0);
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        // Every block of a row starts with room; `markFull` below takes the full ones off.
        rowRoom_[row] = rows_[row].lefts.size();
        for (std::size_t k = 0; k < rows_[row].lefts.size(); ++k)
            rowOf_[rows_[row].first + k] = row;
    }
    for (std::size_t block = 0; block < counts.size(); ++block)
        if (counts[block] >= capacity)
            markFull(block);
}

void BlockFinder::markFull(std::size_t block)
{
    // Blocks out of range, including the end entry, and blocks already marked are ignored, so a
    // row's count drops only once for each block.
    if (block + 1 >= nextRoom_.size() || nextRoom_[block] != block)
        return;
    nextRoom_[block] = block + 1;
    --rowRoom_[rowOf_[block]];
}

std::size_t BlockFinder::nextWithRoom(std::size_t block)
{
    // Following the links to a block with room, every link passed then points straight at it.
    std::size_t found = block;
    while (nextRoom_[found] != found)
        found = nextRoom_[found];
    while (nextRoom_[block] != found) {
        const std::size_t next = nextRoom_[block];
        nextRoom_[block] = found;
        block = next;
    }
    return found;
}

bool BlockFinder::rowHasRoomAcross(std::size_t r, double left, double right)
{
    if (rowRoom_[r] == 0)
        return false;
    const Row& row = rows_[r];
    // The first block of the row whose right edge reaches `left`.
    const auto reaching = std::lower_bound(row.rights.begin(), row.rights.end(), left);
    if (reaching == row.rights.end())
        return false;
    const std::size_t first = row.first + static_cast<std::size_t>(reaching - row.rights.begin());
    // The next block with room may lie in a later row or be the end entry, hence the check against
    // the row's end.
    const std::size_t room = nextWithRoom(first);
    const std::size_t end = row.first + row.lefts.size();
    // With lefts [0, 1, 2], rights [1, 2, 3] and the range 1.5 to 1.8, the search lands on the
    // second block; if it is full, the third one starts at 2, past 1.8, so the row has no room
    // there.
    return room < end && row.lefts[room - row.first] <= right;
}

bool BlockFinder::roomAcross(double left, double right, std::optional<double> depth)
{
    if (nextRoom_.empty())
        return true;
    if (!depth) {
        for (std::size_t r = 0; r < rows_.size(); ++r)
            if (rowHasRoomAcross(r, left, right))
                return true;
        return false;
    }
    // As `visitBlocksHolding` finds them: the rows whose depths reach the given one.
    const double z = *depth;
    auto row = std::lower_bound(rows_.begin(), rows_.end(), z,
                                [](const Row& r, double at) { return r.bottom < at; });
    for (; row != rows_.end() && row->top <= z; ++row)
        if (z <= row->bottom
            && rowHasRoomAcross(static_cast<std::size_t>(row - rows_.begin()), left, right))
            return true;
    return false;
}

std::optional<std::size_t> BlockFinder::firstWithRoom(const EarthCoordinate& point,
                                                      const std::vector<int>& counts,
                                                      int capacity) const
{
    std::optional<std::size_t> first;
    // Full blocks are passed over; the first block with room stops the visit, and no such block
    // leaves the result empty.
    visitBlocksHolding(point, [&](std::size_t block) {
        if (counts[block] >= capacity)
            return false;
        first = block;
        return true;
    });
    return first;
}

}  // namespace qv
