#pragma once

#include <cstddef>
#include <vector>

#include "protocol/dataset.h"

namespace benchdatasets {

// Gradient points along a line of electrode ids, up to `count`: every current pair with every
// potential pair of one electrode step between them, then of two steps, and so on.
inline qv::Dataset gradientPoints(const std::vector<int>& ids, std::size_t count)
{
    qv::Dataset dataset;
    const std::size_t n = ids.size();
    for (std::size_t gap = 1; gap < n && dataset.size() < count; ++gap)
        for (std::size_t c1 = 0; c1 < n && dataset.size() < count; ++c1)
            for (std::size_t c2 = c1 + gap + 2; c2 < n && dataset.size() < count; ++c2)
                for (std::size_t p1 = c1 + 1; p1 + gap < c2 && dataset.size() < count; ++p1) {
                    qv::DatasetEntry entry;
                    entry.tx = {ids[c1], ids[c2]};
                    const qv::IdPair rx{ids[p1], ids[p1 + gap]};
                    entry.rxpairs = {rx};
                    entry.rxset = {rx[0], rx[1]};
                    dataset.push_back(entry);
                }
    return dataset;
}

}  // namespace benchdatasets
