#pragma once

#include "protocol/dataset.h"

namespace qv {

// Adds the channel order items of an appended protocol to `order`, the channel order of the
// protocol `held` before the append. An appended item of an injection that `held` already has
// (same Tx pair, same order) continues that injection's channel list after the channels of its
// held Rx pairs, since the appended Rx pairs come after them; other items are added as they are.
void appendChannelOrder(ChannelOrder& order, const Dataset& held, const ChannelOrder& appended);

}  // namespace qv
