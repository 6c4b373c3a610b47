#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "protocol/dataset.h"
#include "protocol/injectionpositions.h"

namespace qv {

// How the measurements of a dataset stand in a Protocol file: each Rx pair in ascending order of
// the switch addresses of its electrodes (equal addresses, a remote electrode or an id without
// an address keep the pair as it is), with the channel that the channel order gives its place in
// its current injection. The exports use the same rule, so that they name the measurements
// exactly as the instrument's file does.
class WrittenMeasurements {
public:
    // `switchaddresses` holds the switch address of electrode id at position id - 1.
    WrittenMeasurements(const Dataset& dataset,
                        const ChannelOrder* channelorder,
                        const std::vector<int>& switchaddresses);

    // The Rx pair as written.
    IdPair writtenRx(const IdPair& pair) const;

    // Calls `visit(writtenRx, channel)` for every Rx pair of the entry in order; the channel of
    // the pair at place k of its injection (see `InjectionPositions`) comes from the last channel
    // order item of the entry's Tx pair, in the same order, whose list has more than k numbers.
    // Call it for the entries in dataset order.
    template <class Visit>
    void forEachRx(const DatasetEntry& entry, Visit&& visit)
    {
        const std::vector<int>* channels = channelsOf(entry.tx);
        const std::vector<std::size_t>& places = positions_.next(entry);
        for (std::size_t i = 0; i < entry.rxpairs.size(); ++i)
            visit(writtenRx(entry.rxpairs[i]), channelAt(channels, places[i]));
    }

private:
    const std::vector<int>* channelsOf(const IdPair& tx) const;
    static std::optional<int> channelAt(const std::vector<int>* channels, std::size_t k)
    {
        if (!channels || k >= channels->size())
            return std::nullopt;
        return (*channels)[k];
    }
    std::optional<int> addressOf(int id) const;

    std::map<IdPair, std::vector<int>> channels_;
    const std::vector<int>& switchaddresses_;
    InjectionPositions positions_;
};

}  // namespace qv
