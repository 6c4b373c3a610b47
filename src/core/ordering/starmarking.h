#pragma once

#include "protocol/dataset.h"

namespace qv {

// Marks with a star every entry of `data` whose measurement, moved along the line by whole cable
// segments of `Txsep` + 1 electrodes, is already made by another entry: an entry whose Tx pair,
// so moved, is the Tx pair of some entry, and which has no Rx pairs or one Rx pair that, moved
// the same way, is an Rx pair of an entry with that Tx pair. Stars are only ever added.
void markstars(Dataset& data, int Txsep);

}  // namespace qv
