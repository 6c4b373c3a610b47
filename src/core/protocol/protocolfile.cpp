/*
 * Writes a dataset as the XML of a Protocol file, with helpers for the message on Measures a read
 * left out, the switch address table and the comparison of a protocol's ids with a spread's.
 * txChannels flattens channels per Tx pair; for each entry the writer finds that list by binary
 * search and each Rx pair's channel through a cursor stepping on in list order. Pieces of about a
 * megabyte go to a callback, which protocolFileText joins into a string and writeProtocolFile
 * passes to a file writer, committed only when every piece was written.
 */
#include "protocol/protocolfile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <set>

#include "common/filebytes.h"
#include "common/numbertext.h"
#include "common/xmlwriter.h"
#include "protocol/writtenmeasurements.h"
#include "spread/spread.h"

namespace qv {

std::string droppedMeasuresText(const DroppedMeasures& dropped)
{
    // No message at all when nothing was left out.
    if (dropped.total() == 0)
        return {};
    const auto measures = [](std::size_t count) {
        return std::to_string(count) + (count == 1 ? " measurement" : " measurements");
    };
    // With 1 unknown-id and 2 unreadable Measures: "3 measurements of the file were left out:",
    // then one line per cause.
    std::string text = measures(dropped.total()) + " of the file "
                       + (dropped.total() == 1 ? "was" : "were") + " left out:";
    if (dropped.unknownIds > 0) {
        text += '\n';
        text += measures(dropped.unknownIds);
        text += dropped.unknownIds == 1 ? " names an electrode id" : " name electrode ids";
        text += " that the Spread file does not have;";
    }
    if (dropped.unreadable > 0) {
        text += '\n';
        text += measures(dropped.unreadable);
        text +=
            " cannot be read (no Tx or Rx, a pair that is not two electrode ids, a pair "
            "that measures nothing, or a channel that is not 1 to 12);";
    }
    // Each cause line ends in ';', the heading in ':'; whichever comes last becomes '.'.
    text.back() = '.';
    return text;
}

namespace {

// Pending text is handed out once it reaches 2^20 bytes, checked after each Measure, so a piece
// can run over by one Measure.
constexpr std::size_t pieceBytes = std::size_t{1} << 20;

// The two ids of a pair as a file names them, "a b", into `text`.
std::string_view pairText(const WrittenMeasurements& written,
                          const IdPair& pair,
                          std::array<char, 32>& text)
{
    // Two ints and a space need at most 23 chars (11 for "-2147483648"), within the 32-byte
    // buffer.
    char* end =
        std::to_chars(text.data(), text.data() + text.size(), written.writtenId(pair[0])).ptr;
    *end++ = ' ';
    end = std::to_chars(end, text.data() + text.size(), written.writtenId(pair[1])).ptr;
    // The view points into `text`, so it is used before the buffer is filled again.
    return {text.data(), static_cast<std::size_t>(end - text.data())};
}

// The channels of one injection's pairs, looked up in its list: pairs asked in the list's order
// are found by stepping on.
class ChannelCursor {
public:
    explicit ChannelCursor(std::span<const ChannelAssignment::PairChannel> pairs) : pairs_(pairs) {}

    std::optional<int> channelOf(const IdPair& rx)
    {
        // The list holds each pair with its lower id first, so (7, 3) is looked up as (3, 7).
        const IdPair key = ascendingPair(rx);
        // Pairs asked in list order hit here each time, keeping a Measure linear in its pairs.
        if (next_ < pairs_.size() && pairs_[next_].rx == key)
            return pairs_[next_++].channel;
        const auto found = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                                            [](const ChannelAssignment::PairChannel& pair,
                                               const IdPair& k) { return pair.rx < k; });
        if (found == pairs_.end() || found->rx != key)
            return std::nullopt;
        next_ = static_cast<std::size_t>(found - pairs_.begin()) + 1;
        return found->channel;
    }

private:
    std::span<const ChannelAssignment::PairChannel> pairs_;
    std::size_t next_ = 0;
};

// Binary search, so `channels` must be in ascending Tx order; the Tx pair is matched as given, not
// reordered, and an empty span means no channels.
std::span<const ChannelAssignment::PairChannel> channelsOf(std::span<const TxChannels> channels,
                                                           const IdPair& tx)
{
    const auto found = std::lower_bound(
        channels.begin(), channels.end(), tx,
        [](const TxChannels& injection, const IdPair& key) { return injection.tx < key; });
    if (found == channels.end() || found->tx != tx)
        return {};
    return found->pairs;
}

}  // namespace

std::vector<TxChannels> txChannels(const ChannelAssignment& channels)
{
    std::vector<TxChannels> injections;
    injections.reserve(channels.records().size());
    for (const auto& [tx, injection] : channels.records()) {
        TxChannels& copy = injections.emplace_back();
        copy.tx = tx;
        copy.pairs.reserve(injection.channels.size());
        for (const auto& [rx, channel] : injection.channels)
            copy.pairs.push_back({rx, channel});
    }
    return injections;
}

void protocolFilePieces(const ProtocolFileInput& fields,
                        std::span<const DatasetEntry> entries,
                        std::span<const TxChannels> channels,
                        const std::function<void(std::string_view)>& out)
{
    XmlTextWriter xml(R"(<?xml version="1.0" encoding="utf-8"?>)");
    xml.open("Protocol");
    xml.textElement("Name", fields.name);
    xml.textElement("Description", fields.description);
    for (const std::string& file : fields.spreadfilenames)
        xml.textElement("SpreadFile", file);
    xml.textElement("Arraycode", formatInteger(fields.arraycode));
    xml.open("Sequence");

    // An empty fileIds is passed as null.
    const WrittenMeasurements written(nullptr, fields.switchaddresses,
                                      fields.fileIds.empty() ? nullptr : &fields.fileIds);
    std::array<char, 32> pair;
    std::array<char, 16> channelText;
    for (const DatasetEntry& entry : entries) {
        xml.open("Measure");
        xml.textElement("Tx", pairText(written, entry.tx, pair));
        // A fresh cursor per Measure starts at the head of that Tx pair's list.
        ChannelCursor cursor(channelsOf(channels, entry.tx));
        for (const IdPair& rx : entry.rxpairs) {
            // The written pair can differ from rx, but the channel is looked up by rx.
            const std::string_view text = pairText(written, written.writtenRx(rx), pair);
            if (const std::optional<int> channel = cursor.channelOf(rx)) {
                const char* end = std::to_chars(channelText.data(),
                                                channelText.data() + channelText.size(), *channel)
                                      .ptr;
                xml.textElementWithChild(
                    "Rx", text, "Channel",
                    {channelText.data(), static_cast<std::size_t>(end - channelText.data())});
            } else
                xml.textElement("Rx", text);
        }
        xml.close("Measure");
        // Flushed only between Measures, so no Measure is split across pieces.
        if (xml.pending().size() >= pieceBytes) {
            out(xml.pending());
            xml.forgetPending();
        }
    }
    xml.close("Sequence");
    xml.close("Protocol");
    // Whatever remains is handed out last: the whole text when it never reached a megabyte.
    out(xml.pending());
}

namespace {

// The pieces of the text of a whole input.
void protocolFilePieces(const ProtocolFileInput& input,
                        const std::function<void(std::string_view)>& out)
{
    // A missing dataset still writes the header and an empty Sequence.
    static const Dataset noData;
    const Dataset& dataset = input.dataset ? *input.dataset : noData;
    const std::vector<TxChannels> channels =
        input.channels ? txChannels(*input.channels) : std::vector<TxChannels>{};
    protocolFilePieces(input, dataset, channels, out);
}

}  // namespace

std::string protocolFileText(const ProtocolFileInput& input)
{
    std::string text;
    protocolFilePieces(input, [&text](std::string_view piece) { text += piece; });
    return text;
}

bool writeProtocolFile(const std::string& path, const ProtocolFileInput& input, std::string& error)
{
    FileWriter writer(path);
    // Once a write fails, later pieces are still made but no longer written.
    bool written = writer.open();
    if (written)
        protocolFilePieces(input, [&writer, &written](std::string_view piece) {
            written = written && writer.write(piece);
        });
    // commit runs only after every write succeeded; on any failure the writer's error is passed
    // back.
    written = written && writer.commit();
    if (!written)
        error = writer.error();
    return written;
}

std::vector<int> switchAddressTable(const Spread& spread)
{
    std::vector<int> table;
    // Overlap slots get no entry, so addresses follow cables in borecabletabs order and slots
    // within each.
    for (const cableclass* cable : spread.borecabletabs)
        for (int k = 0; k < cable->slotCount(); ++k)
            if (!cable->isOverlapSlot(k))
                table.push_back(cable->switchaddress(k));
    return table;
}

std::vector<int> datasetElectrodeIds(const Dataset& dataset)
{
    std::vector<int> ids;
    for (const DatasetEntry& entry : dataset) {
        ids.push_back(entry.tx[0]);
        ids.push_back(entry.tx[1]);
        ids.insert(ids.end(), entry.rxset.begin(), entry.rxset.end());
    }
    return ids;
}

SpreadMatch protocolspreadtest(const std::vector<int>& protocolIds,
                               const std::vector<int>& spreadIds)
{
    SpreadMatch match;
    // Either side empty gives two empty lists rather than listing everything as unmatched.
    if (spreadIds.empty() || protocolIds.empty())
        return match;
    const std::set<int> used(protocolIds.begin(), protocolIds.end());
    const std::set<int> available(spreadIds.begin(), spreadIds.end());
    // Spread {3, 3, 5} and protocol {5, 7}: unused is [3, 3], since the spread's repeats are kept,
    // and missing is [7].
    for (int id : spreadIds)
        if (!used.count(id))
            match.unusedSpreadIds.push_back(id);
    // Missing ids come out ascending and once each, following the set.
    for (int id : used)
        if (!available.count(id))
            match.missingFromSpread.push_back(id);
    return match;
}

}  // namespace qv
