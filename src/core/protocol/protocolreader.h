#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/channelassignment.h"
#include "protocol/dataset.h"

namespace qv {

class WorkPoll;

// The Measures a read left out, by why.
struct DroppedMeasures {
    std::size_t unknownIds = 0;  // name an electrode id the Spread file lacks
    std::size_t unreadable = 0;  // no Tx or Rx, a pair that is not two ids, a channel not 1 to 12
    std::size_t total() const { return unknownIds + unreadable; }
};

// What a Protocol file holds, in the program's numbering.
struct ProtocolFileContent {
    Dataset dataset;
    ChannelAssignment channels;       // the channel of every Rx pair written with one
    std::optional<std::string> name;  // absent when the file has no `Name`
    std::optional<std::string> description;
    std::vector<std::string> spreadfiles;
    std::optional<int> arraycode;  // absent when missing or not an integer
    DroppedMeasures dropped;
};

// Reads the text of a Protocol file; nullopt when it is not well-formed XML or its root is not
// `Protocol`. With `spreadid` the ids are translated into their positions (from 1) in that list,
// 0 staying 0; a Measure that cannot be read or translated is dropped, counted in
// `content.dropped`, and the rest is read. A channel number must be 1 to 12, the channels an
// instrument has. Each channel is kept with its own Rx pair, under the Measure's Tx pair.
std::optional<ProtocolFileContent> xmltodata(std::string_view text,
                                             const std::vector<int>* spreadid);

// The same read straight from the text into the dataset, with no copy of the text and no element
// tree, the dataset and every entry reserved to their counted sizes. `poll` is asked between
// slices of the text with the bytes read so far; when it answers stop, the read is abandoned.
struct ProtocolTextRead {
    bool stopped = false;
    std::optional<ProtocolFileContent> content;  // absent when stopped or not a Protocol file
};
ProtocolTextRead readProtocolText(std::string_view text,
                                  const std::vector<int>* spreadid,
                                  WorkPoll* poll);

// The Spread files a Protocol file links, in file order, read from the head of its text: once a
// link is found the read ends where the measurements begin. nullopt when the text is not a
// Protocol file.
std::optional<std::vector<std::string>> readProtocolSpreadFiles(std::string_view text);

}  // namespace qv
