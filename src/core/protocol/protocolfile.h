#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/dataset.h"
#include "protocol/protocolreader.h"

namespace qv {

class Spread;

// The message telling the user how many Measures a read left out and why; empty when none was.
std::string droppedMeasuresText(const DroppedMeasures& dropped);

// What the Protocol file is written from.
struct ProtocolFileInput {
    std::string name;
    std::string description;
    std::vector<std::string> spreadfilenames;
    int arraycode = -1;
    const Dataset* dataset = nullptr;
    const ChannelAssignment* channels = nullptr;
    // The switch address of electrode id at position id - 1.
    std::vector<int> switchaddresses;
    // The Spread file's id of electrode id at position id - 1, written in its place; empty while
    // the program's ids are the Spread file's.
    std::vector<int> fileIds;
};

// The channels of one injection: its pairs that have a channel, by the pair's ids in ascending
// order, as `ChannelAssignment::channelsOf` gives them.
struct TxChannels {
    IdPair tx{0, 0};
    std::vector<ChannelAssignment::PairChannel> pairs;
};
// Those of every injection with channels, in ascending order of the Tx pairs.
std::vector<TxChannels> txChannels(const ChannelAssignment& channels);

// The text of the Protocol file of `fields` (whose dataset and channels are not read) for these
// entries and channels, handed to `out` in pieces of about a megabyte, so that a file of millions
// of measurements is never held whole.
void protocolFilePieces(const ProtocolFileInput& fields,
                        std::span<const DatasetEntry> entries,
                        std::span<const TxChannels> channels,
                        const std::function<void(std::string_view)>& out);

// The text of the Protocol file: each electrode by the Spread file's id, each Rx pair in ascending
// order of its switch addresses, with the channel kept for it.
std::string protocolFileText(const ProtocolFileInput& input);
// Writes that text to a file through the program's one writer, piece by piece; false with the
// reason.
bool writeProtocolFile(const std::string& path, const ProtocolFileInput& input, std::string& error);

// The switch addresses of all electrodes that carry an id, in line order, so that position id - 1
// holds the address of electrode id.
std::vector<int> switchAddressTable(const Spread& spread);

// The electrode ids the dataset uses: Tx ids and Rx electrode sets.
std::vector<int> datasetElectrodeIds(const Dataset& dataset);

// Compares the ids a protocol uses with a spread's ids: first the spread's ids the protocol does
// not use (in spread order), then the protocol's ids the spread lacks (each once). Both empty when
// either side has no ids.
struct SpreadMatch {
    std::vector<int> unusedSpreadIds;
    std::vector<int> missingFromSpread;
};
SpreadMatch protocolspreadtest(const std::vector<int>& protocolIds,
                               const std::vector<int>& spreadIds);

}  // namespace qv
