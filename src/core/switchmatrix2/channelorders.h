#pragma once

#include <vector>

#include "switchmatrix2/switchmatrix.h"

namespace qv {

// The channel orders that the switch matrix assignment tries. Most of them walk the channels so
// that each channel shares a matrix row with the next one: a chain of Rx pairs whose neighbours
// share an electrode then needs one line of the matrix for two channels.

// Per channel (0 to `channels` - 1) its neighbours in ascending order: the channels that have an
// input in a matrix row where it has one. With 8 channels this is the ring 0, 4, 1, 5, 2, 6, 3, 7.
std::vector<std::vector<int>> channelRowGraph(int channels);

// Every order of all `channels` channels in which consecutive channels are neighbours, sorted
// position by position with the channels ranked 0, 10, 11, 1, 2, ..., 9 (plain ascending order
// for 8 channels). 640 orders for 12 channels, 16 for 8.
ChannelTestList chainOrders(int channels);

// The 12-channel table: the three fixed orders, then the 640 chain orders (643 orders).
ChannelTestList makeTwelveTestList();
// The 8-channel table: the two fixed orders, then the first 15 of the 16 chain orders (17 orders;
// 7, 3, 6, 2, 5, 1, 4, 0 is left out).
ChannelTestList makeEightTestList();

}  // namespace qv
