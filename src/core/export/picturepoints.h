#pragma once

#include <cstddef>
#include <vector>

#include "view/pointlayer.h"

namespace qv {

// The points of a layer an exported picture paints, in drawing order: every drawn point except
// those that a later point covers because it stands on the same pixel (an oval's centre, both
// ends of a line). Later points are painted over earlier ones, so the picture looks the same,
// while a protocol of millions of points, most of them on a few thousand pixels, is drawn with
// as many shapes as it shows.
std::vector<std::size_t> paintedPoints(const PointLayer& layer);

}  // namespace qv
