#include "protocol/dataset.h"

namespace qv {

std::size_t rxPairCount(const Dataset& dataset)
{
    std::size_t count = 0;
    for (const DatasetEntry& entry : dataset)
        count += entry.rxpairs.size();
    return count;
}

}  // namespace qv
