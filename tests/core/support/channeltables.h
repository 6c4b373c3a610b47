#pragma once

#include "protocol/channelassignment.h"
#include "switchmatrix2/channelorders.h"

namespace qvtest {

// The channel order table of an 8- or 12-channel instrument, made once per test program; an
// empty table for any other count.
inline const qv::ChannelTestList& tableOf(int channels)
{
    static const qv::ChannelTestList eight = qv::makeEightTestList();
    static const qv::ChannelTestList twelve = qv::makeTwelveTestList();
    static const qv::ChannelTestList none;
    return channels == 8 ? eight : channels == 12 ? twelve : none;
}

// Both tables, as the channel assignment takes them.
inline const qv::ChannelTables& tables()
{
    static const qv::ChannelTables both{&tableOf(8), &tableOf(12)};
    return both;
}

}  // namespace qvtest
