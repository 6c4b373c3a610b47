#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "protocol/channelassignment.h"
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

// A protocol with its channels.
struct ChannelledProtocol {
    qv::Dataset dataset;
    qv::ChannelAssignment channels;
};

// Every current pair of the electrodes 1 to 64, each with the first 992 potential pairs of the
// other electrodes on channels 2, 3, ..., 12, 1, 2, ...: about two million Rx pairs, as many as
// All Combinations gives on 64 electrodes.
inline ChannelledProtocol twoMillionRx()
{
    ChannelledProtocol p;
    for (int c1 = 1; c1 <= 64; ++c1)
        for (int c2 = c1 + 1; c2 <= 64; ++c2) {
            qv::DatasetEntry entry{{c1, c2}, {}, {}};
            for (int p1 = 1; p1 <= 64 && entry.rxpairs.size() < 992; ++p1)
                for (int p2 = p1 + 1; p2 <= 64 && entry.rxpairs.size() < 992; ++p2) {
                    if (p1 == c1 || p1 == c2 || p2 == c1 || p2 == c2)
                        continue;
                    entry.rxpairs.push_back({p1, p2});
                    p.channels.setChannel({c1, c2}, {p1, p2},
                                          static_cast<int>(entry.rxpairs.size() % 12) + 1);
                }
            for (int id = 1; id <= 64; ++id)
                if (id != c1 && id != c2)
                    entry.rxset.push_back(id);
            p.dataset.push_back(std::move(entry));
        }
    return p;
}

}  // namespace benchdatasets
