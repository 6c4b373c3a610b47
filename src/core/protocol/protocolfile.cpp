#include "protocol/protocolfile.h"

#include <algorithm>
#include <map>
#include <set>

#include "common/numbertext.h"
#include "common/xmlwriter.h"
#include "protocol/injectionpositions.h"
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
        text += " cannot be read (no Tx or Rx, a pair that is not two electrode ids, or a "
                "channel that is not 1 to 12);";
    }
    text.back() = '.';
    return text;
}

std::string protocolFileText(const ProtocolFileInput& input)
{
    XmlTextWriter xml(R"(<?xml version="1.0" encoding="utf-8"?>)");
    xml.open("Protocol");
    xml.textElement("Name", input.name);
    xml.textElement("Description", input.description);
    for (const std::string& file : input.spreadfilenames)
        xml.textElement("SpreadFile", file);
    xml.textElement("Arraycode", formatInteger(input.arraycode));
    xml.open("Sequence");

    // For each Tx pair, the channel of the k-th Rx pair of that injection: the last channel order
    // item of that pair whose channel list is long enough decides.
    std::map<IdPair, std::vector<int>> channelsOf;
    if (input.channelorder) {
        for (const ChannelOrderItem& item : *input.channelorder) {
            std::vector<int>& channels = channelsOf[item.tx];
            if (channels.size() < item.channels.size())
                channels.resize(item.channels.size(), 0);
            std::copy(item.channels.begin(), item.channels.end(), channels.begin());
        }
    }
    const auto addressOf = [&](int id) -> std::optional<int> {
        if (id == 0)
            return 0;  // a remote electrode sits on no switch
        if (id < 1 || static_cast<std::size_t>(id) > input.switchaddresses.size())
            return std::nullopt;
        return input.switchaddresses[static_cast<std::size_t>(id - 1)];
    };

    static const Dataset noData;
    const Dataset& dataset = input.dataset ? *input.dataset : noData;
    InjectionPositions positions(dataset);
    for (const DatasetEntry& entry : dataset) {
        xml.open("Measure");
        xml.textElement("Tx", formatInteger(entry.tx[0]) + " " + formatInteger(entry.tx[1]));
        const auto channels = channelsOf.find(entry.tx);
        const std::vector<std::size_t>& places = positions.next(entry);
        for (std::size_t i = 0; i < entry.rxpairs.size(); ++i) {
            const IdPair& pair = entry.rxpairs[i];
            IdPair written = pair;
            const std::optional<int> first = addressOf(pair[0]);
            const std::optional<int> second = addressOf(pair[1]);
            if (first && second && *second < *first)
                written = {pair[1], pair[0]};
            const std::string text = formatInteger(written[0]) + " " + formatInteger(written[1]);
            const std::size_t k = places[i];
            if (channels != channelsOf.end() && k < channels->second.size())
                xml.textElementWithChild("Rx", text, "Channel",
                                         formatInteger(channels->second[k]));
            else
                xml.textElement("Rx", text);
        }
        xml.close("Measure");
    }
    xml.close("Sequence");
    xml.close("Protocol");
    return xml.take();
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
