/*
 * Hit-tests canvas items. distanceToItem measures how far a point lies from an item by its shape,
 * taking half the stroke width off so that a point on a thick outline counts as on it. The lookups
 * over a DisplayList are built on it. topmostItemAt walks from the end of the list, so the item
 * latest in the list wins. closestItem walks from the start and gives ties to the later item.
 * Lines, pictures and text without points are infinitely far away.
 */
#include "common/displaylist.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {

double distanceToSegment(CanvasPoint p, CanvasPoint a, CanvasPoint b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0.0;
    // t is the projection of p onto line ab as a fraction of ab, clamped so that a point beyond b
    // measures to b. A zero-length segment keeps t at 0 and measures to its single point.
    if (lengthSquared > 0.0)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

namespace {

double distanceToBox(CanvasPoint p, double left, double top, double right, double bottom)
{
    // The distance is zero along an axis where p lies between the edges, so every point inside the
    // box has distance 0.
    const double dx = std::max({left - p.x, 0.0, p.x - right});
    const double dy = std::max({top - p.y, 0.0, p.y - bottom});
    return std::hypot(dx, dy);
}

struct Box {
    double left, top, right, bottom;
};

Box boundingBox(const CanvasItem& item)
{
    // Ovals and rectangles are spanned by their first two points in either corner order; with
    // fewer than two points the box collapses to the origin.
    if (item.points.size() < 2)
        return {0.0, 0.0, 0.0, 0.0};
    const CanvasPoint a = item.points[0];
    const CanvasPoint b = item.points[1];
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

double distanceToOval(const CanvasItem& item, CanvasPoint p)
{
    const Box box = boundingBox(item);
    const double half = item.width / 2.0;
    const double cx = (box.left + box.right) / 2.0;
    const double cy = (box.top + box.bottom) / 2.0;
    const double rx = (box.right - box.left) / 2.0;
    const double ry = (box.bottom - box.top) / 2.0;
    // A flat oval, with zero width or height, is measured as its collapsed box.
    if (rx <= 0.0 || ry <= 0.0)
        return std::max(distanceToBox(p, box.left, box.top, box.right, box.bottom) - half, 0.0);
    // Measured along the ray from the centre, which is exact for circles.
    const double dx = p.x - cx;
    const double dy = p.y - cy;
    const double reach = std::hypot(dx, dy);
    // At the exact centre the ray has no direction. A filled oval is hit there, while an outline
    // is as far away as its smaller radius minus half the stroke.
    if (reach == 0.0)
        return item.fill.empty() ? std::max(std::min(rx, ry) - half, 0.0) : 0.0;
    // scale is the fraction of the way out to p at which the ray meets the ellipse. For a circle
    // of radius 10 and p 15 away: hypot(1.5, 0) = 1.5, so the radius along the ray is 10 and
    // outside is 5.
    const double scale = 1.0 / std::hypot(dx / rx, dy / ry);
    const double radiusAlongRay = reach * scale;
    const double outside = reach - radiusAlongRay;
    if (outside > 0.0)
        return std::max(outside - half, 0.0);
    // Every point inside a filled oval is a hit; inside an outline, the distance is measured to
    // the outline, minus half the stroke.
    if (!item.fill.empty())
        return 0.0;
    return std::max(-outside - half, 0.0);
}

}  // namespace

bool CanvasItem::hasTag(const std::string& tag) const
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

double distanceToItem(const CanvasItem& item, CanvasPoint point)
{
    switch (item.shape) {
        case ItemShape::Line: {
            if (item.points.empty())
                return std::numeric_limits<double>::infinity();
            // A line of one point measures to that point; each further point adds a segment from
            // the point before it.
            double nearest = std::hypot(point.x - item.points[0].x, point.y - item.points[0].y);
            for (std::size_t i = 1; i < item.points.size(); ++i)
                nearest =
                    std::min(nearest, distanceToSegment(point, item.points[i - 1], item.points[i]));
            return std::max(nearest - item.width / 2.0, 0.0);
        }
        case ItemShape::Oval:
            return distanceToOval(item, point);
        case ItemShape::Rectangle: {
            const Box box = boundingBox(item);
            return std::max(
                distanceToBox(point, box.left, box.top, box.right, box.bottom) - item.width / 2.0,
                0.0);
        }
        case ItemShape::Picture: {
            if (item.points.empty())
                return std::numeric_limits<double>::infinity();
            const CanvasPoint c = item.points[0];
            // A picture is centred on its first point, and its box is not widened by any stroke
            // width.
            return distanceToBox(point, c.x - item.pictureWidth / 2.0,
                                 c.y - item.pictureHeight / 2.0, c.x + item.pictureWidth / 2.0,
                                 c.y + item.pictureHeight / 2.0);
        }
        case ItemShape::Text:
            if (item.points.empty())
                return std::numeric_limits<double>::infinity();
            // Text is measured only to its anchor point, not to the extent of the text.
            return std::hypot(point.x - item.points[0].x, point.y - item.points[0].y);
    }
    return std::numeric_limits<double>::infinity();
}

std::optional<std::size_t> topmostItemAt(const DisplayList& items,
                                         CanvasPoint point,
                                         double closeEnough)
{
    // i-- > 0 counts down from size() - 1 to 0 without wrapping the unsigned index.
    for (std::size_t i = items.size(); i-- > 0;)
        if (distanceToItem(items[i], point) <= closeEnough)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> closestItem(const DisplayList& items, CanvasPoint point)
{
    std::optional<std::size_t> closest;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const double distance = distanceToItem(items[i], point);
        // <= gives ties to the later item. Because infinity <= infinity, any nonempty list yields
        // an index even when no item can be measured.
        if (distance <= nearest) {
            nearest = distance;
            closest = i;
        }
    }
    return closest;
}

std::vector<std::size_t> itemsWithTag(const DisplayList& items, const std::string& tag)
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].hasTag(tag))
            found.push_back(i);
    return found;
}

}  // namespace qv
