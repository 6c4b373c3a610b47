#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/xmltree.h"
#include "protocol/dataset.h"

namespace qv {

class Spread;

// The Measures a read left out, by why.
struct DroppedMeasures {
    std::size_t unknownIds = 0;  // name an electrode id the Spread file lacks
    std::size_t unreadable = 0;  // no Tx or Rx, a pair that is not two ids, a channel not 1 to 12
    std::size_t total() const { return unknownIds + unreadable; }
};

// The message telling the user how many Measures were left out and why; empty when none was.
std::string droppedMeasuresText(const DroppedMeasures& dropped);

// What a Protocol file holds, in the program's numbering.
struct ProtocolFileContent {
    Dataset dataset;
    ChannelOrder channelorder;
    std::optional<std::string> name;  // absent when the file has no `Name`
    std::optional<std::string> description;
    std::vector<std::string> spreadfiles;
    std::optional<int> arraycode;  // absent when missing or not an integer
    DroppedMeasures dropped;
};

// Reads a parsed Protocol file; nullopt when the root is not `Protocol`. With `spreadid` the ids
// are translated into their positions (from 1) in that list, 0 staying 0; a Measure that cannot be
// read or translated is dropped, counted in `dropped`, and the rest is read. A channel number
// must be 1 to 12, the channels an instrument has.
std::optional<ProtocolFileContent> xmltodata(const XmlDocument& document,
                                             const std::vector<int>* spreadid);

// What the Protocol file is written from.
struct ProtocolFileInput {
    std::string name;
    std::string description;
    std::vector<std::string> spreadfilenames;
    int arraycode = -1;
    const Dataset* dataset = nullptr;
    const ChannelOrder* channelorder = nullptr;
    // The switch address of electrode id at position id - 1.
    std::vector<int> switchaddresses;
};

// The text of the Protocol file: each Rx pair in ascending order of its switch addresses, with the
// channel the channel order gives it.
std::string protocolFileText(const ProtocolFileInput& input);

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
