#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "protocol/dataset.h"

namespace orderingtest {

// An entry as the protocol holds it: the Rx set lists the electrodes of the Rx pairs in order of
// first use.
inline qv::DatasetEntry entry(qv::IdPair tx,
                              std::initializer_list<qv::IdPair> rxpairs,
                              bool star = false)
{
    qv::DatasetEntry result;
    result.tx = tx;
    result.rxpairs.assign(rxpairs.begin(), rxpairs.end());
    for (const qv::IdPair& pair : result.rxpairs) {
        for (int id : pair) {
            if (std::find(result.rxset.begin(), result.rxset.end(), id) == result.rxset.end())
                result.rxset.push_back(id);
        }
    }
    result.star = star;
    return result;
}

// An entry measuring on the electrodes `rxset` only, for orders where just the Rx set matters.
inline qv::DatasetEntry entryWithRxSet(qv::IdPair tx,
                                       std::initializer_list<int> rxset,
                                       bool star = false)
{
    qv::DatasetEntry result;
    result.tx = tx;
    result.rxset.assign(rxset.begin(), rxset.end());
    for (std::size_t i = 0; i + 1 < result.rxset.size(); i += 2)
        result.rxpairs.push_back({result.rxset[i], result.rxset[i + 1]});
    result.star = star;
    return result;
}

}  // namespace orderingtest
