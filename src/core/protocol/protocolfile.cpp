#include "protocol/protocolfile.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "common/numbertext.h"
#include "common/xmlwriter.h"
#include "spread/spread.h"

namespace qv {

namespace {

// Splits at single spaces, dropping empty pieces; false when a piece is not an integer.
bool readIds(const std::string& text, std::vector<int>& ids)
{
    ids.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start) {
            long long id = 0;
            if (!parseInteger(text.substr(start, end - start), id) || id < INT32_MIN
                || id > INT32_MAX)
                return false;
            ids.push_back(static_cast<int>(id));
        }
        start = end + 1;
    }
    return true;
}

class IdTranslation {
public:
    explicit IdTranslation(const std::vector<int>* spreadid)
    {
        if (!spreadid)
            return;
        active_ = true;
        for (std::size_t i = 0; i < spreadid->size(); ++i)
            position_.emplace((*spreadid)[i], static_cast<int>(i) + 1);  // the first wins
    }
    bool translate(int& id) const
    {
        if (!active_ || id == 0)
            return true;
        const auto found = position_.find(id);
        if (found == position_.end())
            return false;
        id = found->second;
        return true;
    }

private:
    bool active_ = false;
    std::unordered_map<int, int> position_;
};

}  // namespace

std::optional<ProtocolFileContent> xmltodata(const XmlDocument& document,
                                             const std::vector<int>* spreadid)
{
    if (document.elements.empty() || document.root().name != "Protocol")
        return std::nullopt;
    const XmlElement& root = document.root();
    ProtocolFileContent content;
    if (const XmlElement* name = document.child(root, "Name"))
        content.name = trimmedText(name->text);
    if (const XmlElement* description = document.child(root, "Description"))
        content.description = trimmedText(description->text);
    for (const XmlElement* file : document.children(root, "SpreadFile"))
        content.spreadfiles.push_back(trimmedText(file->text));
    if (const XmlElement* code = document.child(root, "Arraycode")) {
        long long value = 0;
        if (parseInteger(trimmedText(code->text), value) && value >= INT32_MIN && value <= INT32_MAX)
            content.arraycode = static_cast<int>(value);
    }

    const IdTranslation translation(spreadid);
    const XmlElement* sequence = document.child(root, "Sequence");
    if (!sequence)
        return content;
    std::vector<int> ids;
    for (const XmlElement* measure : document.children(*sequence, "Measure")) {
        const XmlElement* tx = document.child(*measure, "Tx");
        const std::vector<const XmlElement*> rxElements = document.children(*measure, "Rx");
        if (!tx || rxElements.empty()) {
            ++content.dropped.unreadable;
            continue;
        }
        DatasetEntry entry;
        ChannelOrderItem item;
        if (!readIds(trimmedText(tx->text), ids) || ids.size() != 2) {
            ++content.dropped.unreadable;
            continue;
        }
        bool readable = true;
        bool translated = translation.translate(ids[0]) && translation.translate(ids[1]);
        entry.tx = {ids[0], ids[1]};
        for (const XmlElement* rx : rxElements) {
            if (!translated)
                break;
            const XmlElement* channel = document.child(*rx, "Channel");
            if (channel) {
                long long number = 0;
                if (parseInteger(trimmedText(channel->text), number)) {
                    // An instrument has 4, 8 or 12 receiver channels.
                    if (number < 1 || number > 12) {
                        readable = false;
                        break;
                    }
                    item.channels.push_back(static_cast<int>(number));
                }
            }
            if (!readIds(trimmedText(rx->text), ids)) {
                readable = false;
                break;
            }
            if (ids.empty() && !channel)
                continue;  // an Rx without text contributes nothing
            if (ids.size() != 2) {
                // A pair needs exactly two electrodes; a malformed one spoils its Measure.
                readable = false;
                break;
            }
            for (int& id : ids)
                translated = translated && translation.translate(id);
            if (!translated)
                break;
            const IdPair pair{ids[0], ids[1]};
            entry.rxpairs.push_back(pair);
            for (int id : pair)
                if (std::find(entry.rxset.begin(), entry.rxset.end(), id) == entry.rxset.end())
                    entry.rxset.push_back(id);
        }
        if (!readable) {
            ++content.dropped.unreadable;
            continue;
        }
        if (!translated) {
            ++content.dropped.unknownIds;
            continue;
        }
        item.tx = entry.tx;
        content.dataset.push_back(std::move(entry));
        content.channelorder.push_back(std::move(item));
    }
    return content;
}

std::string droppedMeasuresText(const DroppedMeasures& dropped)
{
    if (dropped.total() == 0)
        return {};
    const auto measures = [](std::size_t count) {
        return std::to_string(count) + (count == 1 ? " measurement" : " measurements");
    };
    std::string text = measures(dropped.total()) + " of the file "
                       + (dropped.total() == 1 ? "was" : "were") + " left out:";
    if (dropped.unknownIds > 0)
        text += "\n" + measures(dropped.unknownIds)
                + (dropped.unknownIds == 1 ? " names an electrode id" : " name electrode ids")
                + " that the Spread file does not have;";
    if (dropped.unreadable > 0)
        text += "\n" + measures(dropped.unreadable)
                + " cannot be read (no Tx or Rx, a pair that is not two electrode ids, or a "
                  "channel that is not 1 to 12);";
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

    // For each Tx pair, the channel of the k-th Rx pair: the last channel order item of that pair
    // whose channel list is long enough decides.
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
    std::map<IdPair, std::size_t> firstPosition;
    for (const DatasetEntry& entry : input.dataset ? *input.dataset : noData) {
        xml.open("Measure");
        xml.textElement("Tx", formatInteger(entry.tx[0]) + " " + formatInteger(entry.tx[1]));
        const auto channels = channelsOf.find(entry.tx);
        firstPosition.clear();
        for (std::size_t k = 0; k < entry.rxpairs.size(); ++k)
            firstPosition.emplace(entry.rxpairs[k], k);
        for (const IdPair& pair : entry.rxpairs) {
            IdPair written = pair;
            const std::optional<int> first = addressOf(pair[0]);
            const std::optional<int> second = addressOf(pair[1]);
            if (first && second && *second < *first)
                written = {pair[1], pair[0]};
            const std::string text = formatInteger(written[0]) + " " + formatInteger(written[1]);
            const std::size_t k = firstPosition[pair];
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
