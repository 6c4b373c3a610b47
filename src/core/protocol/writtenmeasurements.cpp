/*
 * Turns the program's electrode ids into the form a Protocol file writes: each Rx pair is ordered
 * by switch address, and each id is mapped through the Spread file's own ids when that list is
 * given.
 */
#include "protocol/writtenmeasurements.h"

namespace qv {

WrittenMeasurements::WrittenMeasurements(const ChannelAssignment* channels,
                                         const std::vector<int>& switchaddresses,
                                         const std::vector<int>* fileIds)
    : channels_(channels), switchaddresses_(switchaddresses), fileIds_(fileIds)
{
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
    // Example: ids 3 and 5 with addresses 20 and 7 come back as 5, 3; a missing address on either
    // side leaves the pair as given.
    if (first && second && *second < *first)
        return {pair[1], pair[0]};
    return pair;
}

int WrittenMeasurements::writtenId(int id) const
{
    // Without a list, and for 0 or an id past its end, the id is written unchanged.
    if (!fileIds_ || id < 1 || static_cast<std::size_t>(id) > fileIds_->size())
        return id;
    return (*fileIds_)[static_cast<std::size_t>(id - 1)];
}

}  // namespace qv
