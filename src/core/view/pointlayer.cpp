/*
 * Implements the compact point layer: sizing of its parallel arrays, colour names per look, hit
 * tests, a uniform grid index over oval centres, and conversion to separate canvas items. The
 * index uses a counting-sort bucket layout: cellStart_ holds per-cell offsets into cellPoints_,
 * which lists point numbers cell by cell. pointAt uses the grid when it is built and otherwise
 * scans; nearestPoint and pointsInRect always scan. Positions changed after buildIndex leave the
 * index stale until it is rebuilt.
 */
#include "view/pointlayer.h"

#include "common/hugepages.h"
#include "view/progressthrottle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/numbertext.h"

namespace qv {

void PointLayer::resize(std::size_t count)
{
    // Only from, to and factorColour go through reserveHuge, and `to` is sized only for lines, so
    // an oval layer keeps it empty.
    reserveHuge(from, count);
    from.resize(count);
    if (shape == PointShape::Line) {
        reserveHuge(to, count);
        to.resize(count);
    }
    reserveHuge(factorColour, count);
    factorColour.resize(count);
    look.resize(count, PointLook::Plain);
    drawn.resize(count, 0);
}

void PointLayer::reserve(std::size_t count)
{
    reserveHuge(from, count);
    if (shape == PointShape::Line)
        reserveHuge(to, count);
    reserveHuge(factorColour, count);
    look.reserve(count);
    drawn.reserve(count);
}

std::string PointLayer::outlineOf(std::size_t n) const
{
    const PointLook l = look[n];
    // A line has no fill, so its one colour carries the look; Plain and Temporary lines fall
    // through to the factor colour.
    if (shape == PointShape::Line) {
        switch (l) {
            case PointLook::Shaded:
                return "grey";
            case PointLook::Blackened:
                return "black";
            case PointLook::Highlighted:
            case PointLook::Selected:
                return "cyan";
            case PointLook::Plain:
            case PointLook::Temporary:
                break;
        }
        return colourText(factorColour[n]);
    }
    switch (l) {
        case PointLook::Highlighted:
        case PointLook::Temporary:
            return "white";
        case PointLook::Selected:
            return "green";
        case PointLook::Plain:
        case PointLook::Shaded:
        case PointLook::Blackened:
            break;
    }
    // Plain, Shaded and Blackened ovals share the yellow outline, and only their fill tells them
    // apart.
    return "yellow";
}

std::string PointLayer::fillOf(std::size_t n) const
{
    if (shape == PointShape::Line)
        return {};
    switch (look[n]) {
        case PointLook::Shaded:
            return "grey";
        case PointLook::Blackened:
            return "black";
        case PointLook::Highlighted:
            return "blue";
        case PointLook::Selected:
            return "cyan";
        case PointLook::Plain:
        case PointLook::Temporary:
            break;
    }
    return colourText(factorColour[n]);
}

void PointLayer::restoreAll()
{
    // A tagged layer of pending points goes back to Temporary rather than Plain, which keeps its
    // white outline.
    std::fill(look.begin(), look.end(), tag.empty() ? PointLook::Plain : PointLook::Temporary);
}

double PointLayer::reach(std::size_t n, CanvasPoint point) const
{
    // Gives the distance from the point to the shape's edge, clamped to 0 inside; for a line it is
    // the segment distance less half of lineWidth, so 5 pixels from the centreline of a width-3
    // line gives 3.5.
    if (shape == PointShape::Line)
        return std::max(distanceToSegment(point, from[n], to[n]) - lineWidth / 2.0, 0.0);
    // The outline of width 1 is centred on the circle.
    return std::max(std::hypot(point.x - from[n].x, point.y - from[n].y) - radius - 0.5, 0.0);
}

void PointLayer::buildIndex(ProgressThrottle* steps)
{
    cellStart_.clear();
    cellPoints_.clear();
    columns_ = rows_ = 0;
    // Lines and empty layers are never indexed; both leave cellStart_ empty, so pointAt falls back
    // to its scan.
    if (shape != PointShape::Oval || from.empty())
        return;
    double left = std::numeric_limits<double>::infinity();
    double top = left;
    double right = -left;
    double bottom = -left;
    for (const CanvasPoint& c : from) {
        left = std::min(left, c.x);
        top = std::min(top, c.y);
        right = std::max(right, c.x);
        bottom = std::max(bottom, c.y);
    }
    gridLeft_ = left;
    gridTop_ = top;
    // One column per 16-pixel span, plus one so that the rightmost centre lies inside: centres
    // from x 0 to 40 give 40 / 16 = 2.5, truncated to 2, plus 1 = 3 columns.
    columns_ = static_cast<int>((right - left) / cellSize) + 1;
    rows_ = static_cast<int>((bottom - top) / cellSize) + 1;
    const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    const auto cellOf = [&](const CanvasPoint& c) {
        const auto column = static_cast<std::size_t>((c.x - gridLeft_) / cellSize);
        const auto row = static_cast<std::size_t>((c.y - gridTop_) / cellSize);
        return row * static_cast<std::size_t>(columns_) + column;
    };
    // Counts go in shifted by one cell, and the prefix sum then turns them into start offsets, so
    // the points of cell c sit from cellStart_[c] up to cellStart_[c + 1].
    cellStart_.assign(cells + 1, 0);
    const auto step = [steps] {
        if (steps)
            steps->step();
    };
    for (const CanvasPoint& c : from) {
        ++cellStart_[cellOf(c) + 1];
        step();
    }
    for (std::size_t i = 1; i <= cells; ++i)
        cellStart_[i] += cellStart_[i - 1];
    cellPoints_.resize(from.size());
    // `fill` is a write cursor per cell, started at each cell's offset; points are written in
    // ascending number, so every cell lists its points in number order.
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t n = 0; n < from.size(); ++n) {
        cellPoints_[fill[cellOf(from[n])]++] = static_cast<std::uint32_t>(n);
        step();
    }
}

std::optional<std::size_t> PointLayer::pointAt(CanvasPoint point, double closeEnough) const
{
    std::optional<std::size_t> topmost;
    const auto consider = [&](std::size_t n) {
        if (drawn[n] && reach(n, point) <= closeEnough && (!topmost || n > *topmost))
            topmost = n;
    };
    // Without an index, scanning down from the highest number makes the first hit the topmost
    // point.
    if (cellStart_.empty()) {
        for (std::size_t n = size(); n-- > 0;) {
            if (drawn[n] && reach(n, point) <= closeEnough)
                return n;
        }
        return std::nullopt;
    }
    // The margin covers radius, half the outline and the tolerance, so no oval centred outside the
    // searched cells can reach the point; with radius 3 and closeEnough 0 it is 3.5.
    const double margin = radius + 0.5 + closeEnough;
    const auto clampedCell = [](double offset, int count) {
        return std::clamp(static_cast<int>(std::floor(offset / cellSize)), 0, count - 1);
    };
    // A point beyond the margin to the left of or above the grid misses every oval; a point past
    // the right or bottom edge is clamped into the last cells, and reach filters those.
    if (point.x < gridLeft_ - margin || point.y < gridTop_ - margin)
        return std::nullopt;
    const int firstColumn = clampedCell(point.x - margin - gridLeft_, columns_);
    const int lastColumn = clampedCell(point.x + margin - gridLeft_, columns_);
    const int firstRow = clampedCell(point.y - margin - gridTop_, rows_);
    const int lastRow = clampedCell(point.y + margin - gridTop_, rows_);
    // Cells are visited in grid order rather than number order, so `consider` keeps the largest
    // number that hits as the topmost.
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const std::size_t cell =
                static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_)
                + static_cast<std::size_t>(column);
            for (std::uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i)
                consider(cellPoints_[i]);
        }
    }
    return topmost;
}

std::optional<std::size_t> PointLayer::nearestPoint(CanvasPoint point) const
{
    std::optional<std::size_t> nearest;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t n = 0; n < size(); ++n) {
        if (!drawn[n])
            continue;
        const double distance = shape == PointShape::Line
                                    ? distanceToSegment(point, from[n], to[n])
                                    : std::hypot(point.x - from[n].x, point.y - from[n].y);
        // `<=` hands ties to the later point, which is drawn on top.
        if (distance <= best) {
            best = distance;
            nearest = n;
        }
    }
    return nearest;
}

std::vector<std::size_t> PointLayer::pointsInRect(CanvasPoint corner,
                                                  CanvasPoint oppositeCorner) const
{
    const double left = std::min(corner.x, oppositeCorner.x);
    const double right = std::max(corner.x, oppositeCorner.x);
    const double top = std::min(corner.y, oppositeCorner.y);
    const double bottom = std::max(corner.y, oppositeCorner.y);
    std::vector<std::size_t> inside;
    for (std::size_t n = 0; n < size(); ++n) {
        const CanvasPoint& c = from[n];
        if (drawn[n] && c.x >= left && c.x <= right && c.y >= top && c.y <= bottom)
            inside.push_back(n);
    }
    return inside;
}

std::string pointTag(std::size_t number)
{
    return formatInteger(static_cast<long long>(number));
}

CanvasItem layerItem(const PointLayer& layer, std::size_t n)
{
    CanvasItem item;
    if (layer.shape == PointShape::Line) {
        item.shape = ItemShape::Line;
        item.points = {layer.from[n], layer.to[n]};
        item.width = layer.lineWidth;
    } else {
        item.shape = ItemShape::Oval;
        const CanvasPoint c = layer.from[n];
        item.points = {{c.x - layer.radius, c.y - layer.radius},
                       {c.x + layer.radius, c.y + layer.radius}};
        item.fill = layer.fillOf(n);
    }
    item.outline = layer.outlineOf(n);
    // Items of a pending layer all carry the shared tag; all others carry their number as text,
    // the same as pointTag.
    item.tags = {layer.tag.empty() ? pointTag(n) : layer.tag};
    item.onClickNumber = static_cast<int>(n);
    return item;
}

DisplayList layerItems(const PointLayer& layer)
{
    DisplayList items;
    // Undrawn slots yield no item, so an item's position in the list can differ from its point
    // number; the tag and onClickNumber keep that number.
    items.reserve(layer.size());
    for (std::size_t n = 0; n < layer.size(); ++n)
        if (layer.drawn[n])
            items.push_back(layerItem(layer, n));
    return items;
}

}  // namespace qv
