/*
 * Two sums over a dataset's entries: the Rx pairs they hold, and the bytes reserved by the entry
 * vector and each entry's lists.
 */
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

namespace qv {

std::size_t datasetMemory(const Dataset& dataset)
{
    // Capacity, not size, since reserved space is held even when unused.
    std::size_t bytes = dataset.capacity() * sizeof(DatasetEntry);
    for (const DatasetEntry& entry : dataset)
        bytes += entry.rxset.capacity() * sizeof(int) + entry.rxpairs.capacity() * sizeof(IdPair);
    return bytes;
}

}  // namespace qv
