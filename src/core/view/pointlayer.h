#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/displaylist.h"
#include "view/factorcolour.h"

namespace qv {

class ProgressThrottle;

// How a data point is shown. The colour names are those of the drawing:
//   Plain        outline "yellow", fill the factor colour     (a line: the factor colour)
//   Shaded       outline "yellow", fill "grey"                (a line: "grey")
//   Blackened    outline "yellow", fill "black"               (a line: "black")
//   Highlighted  outline "white",  fill "blue"                (a line: "cyan")
//   Selected     outline "green",  fill "cyan"                (a line: "cyan")
//   Temporary    outline "white",  fill the factor colour     (pending points, tag "tempdata")
enum class PointLook : std::uint8_t { Plain, Shaded, Blackened, Highlighted, Selected, Temporary };
inline constexpr std::size_t lookCount = 6;

enum class PointShape : std::uint8_t {
    Oval,  // a circle of `radius` around `from[n]` (surface and single-borehole views)
    Line,  // a line of `lineWidth` from `from[n]` to `to[n]` (pair views)
};

// The data points of one view as one compact layer instead of one primitive per point: point n of
// the layer is data point n of the view (slot n of `drawnearthpoints`), its identity and its tag
// are the decimal text of n (`pointTag`), except for a layer of pending points, whose points all
// carry `tag` ("tempdata"). Later points are drawn over earlier ones. A slot that was not drawn
// (a partial redraw) has `drawn[n]` false and is neither painted nor found.
struct PointLayer {
    PointShape shape = PointShape::Oval;
    double radius = 3.0;
    double lineWidth = 3.0;
    std::string tag;  // empty: each point is tagged with its number
    std::vector<CanvasPoint> from;
    std::vector<CanvasPoint> to;  // lines only
    std::vector<Rgb> factorColour;
    std::vector<PointLook> look;
    std::vector<std::uint8_t> drawn;

    std::size_t size() const { return from.size(); }
    bool empty() const { return from.empty(); }
    void resize(std::size_t count);
    // Room for `count` points, to be added point by point: the memory is touched as they come.
    void reserve(std::size_t count);

    std::string outlineOf(std::size_t n) const;  // the outline colour name; a line's colour
    std::string fillOf(std::size_t n) const;     // the fill colour name; empty for a line
    // Every drawn point back to its factor colour.
    void restoreAll();

    // The topmost drawn point whose oval or line lies within `closeEnough` pixels of the point:
    // the data point a click there lands on. Uses the grid index when it is built.
    std::optional<std::size_t> pointAt(CanvasPoint point, double closeEnough = 0.0) const;
    // The drawn point whose centre (a line: the line) is nearest; of equally near the topmost.
    std::optional<std::size_t> nearestPoint(CanvasPoint point) const;
    // The drawn points whose centre lies inside the rectangle, edges included, in number order.
    std::vector<std::size_t> pointsInRect(CanvasPoint corner, CanvasPoint oppositeCorner) const;

    // Builds the grid index over the current positions; call again after positions change.
    void buildIndex(ProgressThrottle* steps = nullptr);
    bool indexed() const { return !cellStart_.empty(); }
    // Calls `visit(n)` for every point, drawn or not, whose centre lies in the rectangle from
    // `low` to `high`, edges included, in no particular order. Needs the index.
    template <class Visit>
    void forEachCentreIn(CanvasPoint low, CanvasPoint high, const Visit& visit) const;

private:
    double reach(std::size_t n, CanvasPoint point) const;

    static constexpr double cellSize = 16.0;
    double gridLeft_ = 0.0;
    double gridTop_ = 0.0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::uint32_t> cellStart_;
    std::vector<std::uint32_t> cellPoints_;
};

template <class Visit>
void PointLayer::forEachCentreIn(CanvasPoint low, CanvasPoint high, const Visit& visit) const
{
    if (cellStart_.empty() || high.x < gridLeft_ || high.y < gridTop_)
        return;
    const auto cellOf = [](double offset, int count) {
        return std::min(static_cast<int>(std::max(offset, 0.0) / cellSize), count - 1);
    };
    const int firstColumn = cellOf(low.x - gridLeft_, columns_);
    const int lastColumn = cellOf(high.x - gridLeft_, columns_);
    const int firstRow = cellOf(low.y - gridTop_, rows_);
    const int lastRow = cellOf(high.y - gridTop_, rows_);
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::size_t base = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
        for (std::uint32_t i = cellStart_[base + firstColumn];
             i < cellStart_[base + lastColumn + 1]; ++i) {
            const std::uint32_t n = cellPoints_[i];
            const CanvasPoint c = from[n];
            if (c.x >= low.x && c.x <= high.x && c.y >= low.y && c.y <= high.y)
                visit(static_cast<std::size_t>(n));
        }
    }
}

// The tag of data point n.
std::string pointTag(std::size_t number);

// Point n of the layer as a primitive (an oval or a line with its tag).
CanvasItem layerItem(const PointLayer& layer, std::size_t n);

// The layer as separate primitives, for small layers and tests.
DisplayList layerItems(const PointLayer& layer);

}  // namespace qv
