#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// A point on a canvas, in pixels from its top-left corner.
struct CanvasPoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const CanvasPoint&) const = default;
};

enum class ItemShape { Line, Oval, Rectangle, Text, Picture };

// One primitive of a drawing. Colours are colour names ("red", "dark grey") or "#rrggbb".
struct CanvasItem {
    ItemShape shape = ItemShape::Line;
    // Line: its points in order. Oval and Rectangle: two opposite corners of the bounding box.
    // Text and Picture: the centre.
    std::vector<CanvasPoint> points;
    std::string outline;        // line colour, outline colour of an oval or rectangle, text colour
    std::string fill;           // fill of an oval or rectangle; empty: not filled
    double width = 1.0;         // line width, outline width
    std::string text;           // Text: the text shown. Picture: the picture's file name
    double pictureWidth = 0.0;  // Picture: its size in pixels
    double pictureHeight = 0.0;
    std::vector<std::string> tags;
    // What mouse button 1 on this item starts, named by whoever drew it (empty: nothing), and the
    // number that goes with it.
    std::string onClick;
    int onClickNumber = 0;

    bool hasTag(const std::string& tag) const;
    bool operator==(const CanvasItem&) const = default;
};

// A drawing as the plain list of its primitives, bottom first.
using DisplayList = std::vector<CanvasItem>;

// Distance in pixels from a point to the item's drawn area (0 inside or on it).
// The distance of a point from the segment a-b.
double distanceToSegment(CanvasPoint p, CanvasPoint a, CanvasPoint b);
double distanceToItem(const CanvasItem& item, CanvasPoint point);

// The topmost item whose drawn area lies within `closeEnough` pixels of the point: the item a
// click there lands on.
std::optional<std::size_t> topmostItemAt(const DisplayList& items,
                                         CanvasPoint point,
                                         double closeEnough = 1.0);

// The item nearest to the point; of equally near items the topmost.
std::optional<std::size_t> closestItem(const DisplayList& items, CanvasPoint point);

// Positions of the items that carry a tag, bottom first.
std::vector<std::size_t> itemsWithTag(const DisplayList& items, const std::string& tag);

}  // namespace qv
