/*
 * Keeps the base configurations of a generator run in order and indexes them by shape, the three
 * signed gaps between successive electrodes. `append` records an entry and, when its shape is
 * usable, the index of the first entry with that shape. `depthOfShape` answers a configuration
 * from that index.
 */
#include "generation/linecomputations.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace qv {

void LineComputations::clear()
{
    // Both are cleared together because the map holds indices into `entries_`.
    entries_.clear();
    firstOfShape_.clear();
}

void LineComputations::reserve(std::size_t entries)
{
    entries_.reserve(entries);
    firstOfShape_.reserve(entries);
}

void LineComputations::append(const BaseConfiguration& entry)
{
    entries_.push_back(entry);
    if (const std::optional<Shape> shape = shapeOf(entry.configuration))
        firstOfShape_.try_emplace(*shape, entries_.size() - 1);
}

std::optional<double> LineComputations::depthOfShape(const Configuration& configuration) const
{
    // A remote P1 or C2 would make the gaps infinite or NaN, so no lookup is made.
    if (isRemote(configuration[P1]) || isRemote(configuration[C2]))
        return std::nullopt;
    const std::optional<Shape> shape = shapeOf(configuration);
    if (!shape)
        return std::nullopt;
    const auto found = firstOfShape_.find(*shape);
    if (found == firstOfShape_.end())
        return std::nullopt;
    return entries_[found->second].depth;
}

std::optional<LineComputations::Shape> LineComputations::shapeOf(const Configuration& c)
{
    // Adding 0.0 turns -0.0 into 0.0, so that equal distances hash alike.
    const Shape shape{c[P1] - c[C1] + 0.0, c[P2] - c[P1] + 0.0, c[C2] - c[P2] + 0.0};
    for (double distance : shape)
        if (std::isnan(distance))
            return std::nullopt;  // equal to nothing
    return shape;
}

std::size_t LineComputations::ShapeHash::operator()(const Shape& shape) const
{
    std::uint64_t hash = 0x9e3779b97f4a7c15ULL;
    // Each gap's bits are mixed in turn, so the same gaps in another order hash differently.
    for (double distance : shape) {
        hash ^= std::bit_cast<std::uint64_t>(distance);
        hash *= 0xff51afd7ed558ccdULL;
        hash ^= hash >> 33;
    }
    return static_cast<std::size_t>(hash);
}

}  // namespace qv
