#include "protocol/datasettransfer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/numbermap.h"
#include "generation/configuration.h"

namespace qv {

namespace {

// The id of each position of a group, the first one listed where positions repeat: a search in
// a short sorted list, cheaper than hashing a number for each of millions of electrodes.
class PositionIds {
public:
    explicit PositionIds(const ConfigurationGroup& group)
    {
        if (!group.positions || !group.ids)
            return;
        for (std::size_t i = 0; i < group.positions->size() && i < group.ids->size(); ++i)
            if (!std::isnan((*group.positions)[i]))
                entries_.push_back({(*group.positions)[i], (*group.ids)[i]});
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.position < b.position; });
    }
    // 0 for a position the group does not list.
    int idOf(double position) const
    {
        const auto found = std::lower_bound(
            entries_.begin(), entries_.end(), position,
            [](const Entry& entry, double value) { return entry.position < value; });
        return found != entries_.end() && found->position == position ? found->id : 0;
    }

private:
    struct Entry {
        double position;
        int id;
    };
    std::vector<Entry> entries_;
};

Dataset rebuiltFromGroups(const std::vector<ConfigurationGroup>& groups)
{
    Dataset rebuilt;
    NumberMap<std::size_t> entryOf;  // Tx pair -> its entry
    for (const ConfigurationGroup& group : groups) {
        if (!group.configurations)
            continue;
        const PositionIds idAt(group);
        const auto idOf = [&idAt](double position) {
            return isRemote(position) ? 0 : idAt.idOf(position);
        };
        ConfigurationList& configurations = *group.configurations;
        for (std::size_t n = 0; n < configurations.size(); ++n) {
            const Configuration configuration = configurations.inNormalForm(n);
            const IdPair tx{idOf(configuration[C1]), idOf(configuration[C2])};
            const IdPair rx{idOf(configuration[P1]), idOf(configuration[P2])};
            const auto key = (std::uint64_t{static_cast<std::uint32_t>(tx[0])} << 32)
                             | static_cast<std::uint32_t>(tx[1]);
            const std::size_t index = entryOf.insert(key, rebuilt.size());
            if (index == rebuilt.size())
                rebuilt.push_back({tx, {}, {}});
            rebuilt[index].rxpairs.push_back(rx);
        }
    }
    // The set of a single pair is in the pair's order; of more pairs it is ascending and without
    // repeats.
    for (DatasetEntry& entry : rebuilt) {
        std::vector<int>& rxset = entry.rxset;
        rxset.reserve(2 * entry.rxpairs.size());
        for (const IdPair& rx : entry.rxpairs) {
            rxset.push_back(rx[0]);
            rxset.push_back(rx[1]);
        }
        if (entry.rxpairs.size() == 1) {
            if (rxset[1] == rxset[0])
                rxset.pop_back();
            continue;
        }
        std::sort(rxset.begin(), rxset.end());
        rxset.erase(std::unique(rxset.begin(), rxset.end()), rxset.end());
        rxset.shrink_to_fit();
    }
    return rebuilt;
}

// The measurements of a dataset, each pair with its lower id first, sorted: datasets that hold
// the same measurements in any order of entries and pairs give the same list.
std::vector<std::array<int, 4>> measurementsOf(const Dataset& dataset)
{
    std::vector<std::array<int, 4>> measurements;
    measurements.reserve(rxPairCount(dataset));
    for (const DatasetEntry& entry : dataset)
        for (const IdPair& rx : entry.rxpairs)
            measurements.push_back({std::min(entry.tx[0], entry.tx[1]),
                                    std::max(entry.tx[0], entry.tx[1]), std::min(rx[0], rx[1]),
                                    std::max(rx[0], rx[1])});
    std::sort(measurements.begin(), measurements.end());
    return measurements;
}

}  // namespace

bool transfervisualtodataset(std::optional<Dataset>& dataset,
                             const std::vector<ConfigurationGroup>& groups)
{
    std::size_t configurations = 0;
    for (const ConfigurationGroup& group : groups)
        configurations += group.configurations ? group.configurations->size() : 0;
    if (configurations == 0)
        return false;
    Dataset rebuilt = rebuiltFromGroups(groups);
    // An order the optimiser found survives as long as the view holds the same measurements;
    // a point removed and another added (the count unchanged) is taken.
    const bool sameCount = dataset && !dataset->empty() && rxPairCount(*dataset) == configurations;
    if (sameCount && measurementsOf(*dataset) == measurementsOf(rebuilt))
        return true;
    dataset = std::move(rebuilt);
    return true;
}

}  // namespace qv
