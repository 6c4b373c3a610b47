#include "protocol/protocolfile.h"

#include <algorithm>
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
    if (dropped.total() == 0)
        return {};
    const auto measures = [](std::size_t count) {
        return std::to_string(count) + (count == 1 ? " measurement" : " measurements");
    };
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
    text.back() = '.';
    return text;
}

namespace {

// The text of the Protocol file, handed to `out` in pieces of about a megabyte, so that a file of
// millions of measurements is never held whole.
template <class Out>
void protocolFilePieces(const ProtocolFileInput& input, Out&& out)
{
    constexpr std::size_t pieceBytes = std::size_t{1} << 20;
    XmlTextWriter xml(R"(<?xml version="1.0" encoding="utf-8"?>)");
    xml.open("Protocol");
    xml.textElement("Name", input.name);
    xml.textElement("Description", input.description);
    for (const std::string& file : input.spreadfilenames)
        xml.textElement("SpreadFile", file);
    xml.textElement("Arraycode", formatInteger(input.arraycode));
    xml.open("Sequence");

    static const Dataset noData;
    const Dataset& dataset = input.dataset ? *input.dataset : noData;
    const WrittenMeasurements written(input.channels, input.switchaddresses,
                                      input.fileIds.empty() ? nullptr : &input.fileIds);
    const auto pairText = [&written](const IdPair& pair) {
        return formatInteger(written.writtenId(pair[0])) + " "
               + formatInteger(written.writtenId(pair[1]));
    };
    for (const DatasetEntry& entry : dataset) {
        xml.open("Measure");
        xml.textElement("Tx", pairText(entry.tx));
        written.forEachRx(entry, [&xml, &pairText](const IdPair& rx, std::optional<int> channel) {
            const std::string text = pairText(rx);
            if (channel)
                xml.textElementWithChild("Rx", text, "Channel", formatInteger(*channel));
            else
                xml.textElement("Rx", text);
        });
        xml.close("Measure");
        if (xml.pending().size() >= pieceBytes) {
            out(xml.pending());
            xml.forgetPending();
        }
    }
    xml.close("Sequence");
    xml.close("Protocol");
    out(xml.pending());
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
    bool written = writer.open();
    if (written)
        protocolFilePieces(input, [&writer, &written](std::string_view piece) {
            written = written && writer.write(piece);
        });
    written = written && writer.commit();
    if (!written)
        error = writer.error();
    return written;
}

std::vector<int> switchAddressTable(const Spread& spread)
{
    std::vector<int> table;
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
    if (spreadIds.empty() || protocolIds.empty())
        return match;
    const std::set<int> used(protocolIds.begin(), protocolIds.end());
    const std::set<int> available(spreadIds.begin(), spreadIds.end());
    for (int id : spreadIds)
        if (!used.count(id))
            match.unusedSpreadIds.push_back(id);
    for (int id : used)
        if (!available.count(id))
            match.missingFromSpread.push_back(id);
    return match;
}

}  // namespace qv
