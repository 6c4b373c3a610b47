#include "protocol/writtenmeasurements.h"

#include <algorithm>

namespace qv {

WrittenMeasurements::WrittenMeasurements(const Dataset& dataset,
                                         const ChannelOrder* channelorder,
                                         const std::vector<int>& switchaddresses)
    : switchaddresses_(switchaddresses), positions_(dataset)
{
    if (!channelorder)
        return;
    // Later items overwrite the positions they cover: the last long enough item decides.
    for (const ChannelOrderItem& item : *channelorder) {
        std::vector<int>& channels = channels_[item.tx];
        if (channels.size() < item.channels.size())
            channels.resize(item.channels.size(), 0);
        std::copy(item.channels.begin(), item.channels.end(), channels.begin());
    }
}

const std::vector<int>* WrittenMeasurements::channelsOf(const IdPair& tx) const
{
    const auto found = channels_.find(tx);
    return found == channels_.end() ? nullptr : &found->second;
}

std::optional<int> WrittenMeasurements::addressOf(int id) const
{
    if (id == 0)
        return 0;  // a remote electrode sits on no switch
    if (id < 1 || static_cast<std::size_t>(id) > switchaddresses_.size())
        return std::nullopt;
    return switchaddresses_[static_cast<std::size_t>(id - 1)];
}

IdPair WrittenMeasurements::writtenRx(const IdPair& pair) const
{
    const std::optional<int> first = addressOf(pair[0]);
    const std::optional<int> second = addressOf(pair[1]);
    if (first && second && *second < *first)
        return {pair[1], pair[0]};
    return pair;
}

}  // namespace qv
