/*
 * Picks the points of a layer that an exported picture must draw, dropping each point that a later
 * drawn point on the same pixel covers. Points become integer pixel keys, are sorted so the latest
 * point leads each key, and the survivors are returned in drawing order.
 */
#include "export/picturepoints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace qv {

namespace {

std::int32_t pixelOf(double coordinate)
{
    // Far outside any picture, all positions are one pixel; nothing there is seen anyway.
    constexpr double far = 1e9;
    // The clamp keeps the floor well inside the int32 range, so the cast is always defined.
    return static_cast<std::int32_t>(std::floor(std::clamp(coordinate, -far, far)));
}

struct Placed {
    std::array<std::int32_t, 4> pixels;
    std::uint32_t number;
};

}  // namespace

std::vector<std::size_t> paintedPoints(const PointLayer& layer)
{
    std::vector<Placed> placed;
    placed.reserve(layer.size());
    const bool lines = layer.shape == PointShape::Line;
    for (std::size_t n = 0; n < layer.size(); ++n) {
        if (!layer.drawn[n])
            continue;
        const CanvasPoint from = layer.from[n];
        // For ovals `to` stays zero, so only the `from` pixel tells points apart; a line needs
        // both ends on the same pixels.
        const CanvasPoint to = lines ? layer.to[n] : CanvasPoint{};
        placed.push_back({{pixelOf(from.x), pixelOf(from.y), pixelOf(to.x), pixelOf(to.y)},
                          static_cast<std::uint32_t>(n)});
    }
    // Per pixel the last point drawn there comes first.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        // Equal keys are ordered by falling index: points 2, 5 and 9 on one pixel sort as 9, 5, 2.
        return a.pixels != b.pixels ? a.pixels < b.pixels : a.number > b.number;
    });
    std::vector<std::size_t> painted;
    // Only the first of each key survives, so of points 2, 5 and 9 only 9 is painted.
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (i == 0 || placed[i].pixels != placed[i - 1].pixels)
            painted.push_back(placed[i].number);
    // Sorting the indices again restores drawing order.
    std::sort(painted.begin(), painted.end());
    return painted;
}

}  // namespace qv
