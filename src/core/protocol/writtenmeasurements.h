#pragma once

#include <optional>
#include <vector>

#include "protocol/channelassignment.h"
#include "protocol/dataset.h"

namespace qv {

// How the measurements of a dataset stand in a Protocol file: each Rx pair in ascending order of
// the switch addresses of its electrodes (equal addresses, a remote electrode or an id without
// an address keep the pair as it is), with the channel kept for that pair, and every electrode
// named by the Spread file's own id. The exports use the same rule, so that they name the
// measurements exactly as the instrument's file does.
class WrittenMeasurements {
public:
    // `switchaddresses` holds the switch address of electrode id at position id - 1, `fileIds`
    // (when given) the Spread file's id of electrode id at position id - 1.
    WrittenMeasurements(const ChannelAssignment* channels,
                        const std::vector<int>& switchaddresses,
                        const std::vector<int>* fileIds = nullptr);

    // The Rx pair as written, in the program's ids.
    IdPair writtenRx(const IdPair& pair) const;
    // The id a file names the electrode by: the Spread file's id; 0 stays 0.
    int writtenId(int id) const;

    // Calls `visit(writtenRx, channel)` for every Rx pair of the entry in order.
    template <class Visit>
    void forEachRx(const DatasetEntry& entry, Visit&& visit) const
    {
        for (const IdPair& rx : entry.rxpairs)
            visit(writtenRx(rx), channels_ ? channels_->channelOf(entry.tx, rx) : std::nullopt);
    }

private:
    std::optional<int> addressOf(int id) const;

    const ChannelAssignment* channels_;
    const std::vector<int>& switchaddresses_;
    const std::vector<int>* fileIds_;
};

}  // namespace qv
