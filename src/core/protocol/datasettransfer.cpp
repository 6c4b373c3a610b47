#include "protocol/datasettransfer.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

#include "generation/configuration.h"

namespace qv {

namespace {

struct PairHash {
    std::size_t operator()(const IdPair& pair) const
    {
        return std::hash<long long>()((static_cast<long long>(pair[0]) << 32)
                                      ^ static_cast<unsigned>(pair[1]));
    }
};

Dataset rebuiltFromGroups(const std::vector<ConfigurationGroup>& groups)
{
    Dataset rebuilt;
    std::unordered_map<IdPair, std::size_t, PairHash> entryOf;
    for (const ConfigurationGroup& group : groups) {
        if (!group.configurations)
            continue;
        std::unordered_map<double, int> idAt;
        if (group.positions && group.ids)
            for (std::size_t i = 0; i < group.positions->size() && i < group.ids->size(); ++i)
                idAt.emplace((*group.positions)[i], (*group.ids)[i]);
        const auto idOf = [&](double position) {
            if (isRemote(position))
                return 0;
            const auto found = idAt.find(position);
            return found == idAt.end() ? 0 : found->second;
        };
        for (Configuration& configuration : *group.configurations) {
            bringToNormalForm(configuration);
            const IdPair tx{idOf(configuration[C1]), idOf(configuration[C2])};
            const IdPair rx{idOf(configuration[P1]), idOf(configuration[P2])};
            const auto found = entryOf.find(tx);
            if (found == entryOf.end()) {
                entryOf.emplace(tx, rebuilt.size());
                std::vector<int> rxset{rx[0]};
                if (rx[1] != rx[0])
                    rxset.push_back(rx[1]);
                rebuilt.push_back({tx, std::move(rxset), {rx}});
                continue;
            }
            DatasetEntry& entry = rebuilt[found->second];
            std::vector<int>& rxset = entry.rxset;
            if (entry.rxpairs.size() == 1) {
                // The set of a single pair is in the pair's order; from the second pair on it
                // is ascending and without repeats.
                rxset.push_back(rx[0]);
                rxset.push_back(rx[1]);
                std::sort(rxset.begin(), rxset.end());
                rxset.erase(std::unique(rxset.begin(), rxset.end()), rxset.end());
            } else {
                for (int id : rx)
                    if (const auto at = std::lower_bound(rxset.begin(), rxset.end(), id);
                        at == rxset.end() || *at != id)
                        rxset.insert(at, id);
            }
            entry.rxpairs.push_back(rx);
        }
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
