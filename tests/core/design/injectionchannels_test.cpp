/*
 * Checks reassignInjections. It takes a design view, the spread's switch address table, a channel
 * test table, the named current injections and an instrument, writes each injection's Rx channels
 * into a ChannelAssignment pair by pair, and returns the injections it could not place. The cases
 * cover assignment for two Rx pairs, keeping or dropping channels once configurations are removed,
 * and an injection whose nine pairs are reported for an 8-channel instrument.
 */
#include <gtest/gtest.h>

#include <vector>

#include "channeltables.h"
#include "design/injectionchannels.h"
#include "protocol/channelassignment.h"
#include "protocol/protocolfile.h"
#include "selectionfixture.h"
#include "switchmatrix2/channelorders.h"

using qv::IdPair;
using qvtest::tables;

namespace {

// The configuration of electrode ids C1, P1, P2, C2 on a line whose ids are their counters.
qv::Configuration onLine(int c1, int p1, int p2, int c2)
{
    // Id 1 sits at 0 m and each next id 2 m further on.
    const auto at = [](int id) { return 2.0 * (id - 1); };
    return {at(c1), at(p1), at(p2), at(c2)};
}

TEST(InjectionChannelsOfTheDesignView, AssignTheWholeInjectionPairByPair)
{
    qvtest::DesignView design(qvtest::addressedLine(32));
    design.store({onLine(13, 11, 12, 14), onLine(13, 16, 17, 14), onLine(3, 1, 2, 4)});
    const std::vector<int> addresses = qv::switchAddressTable(design.spread);
    qv::ChannelAssignment channels;

    // On instrument 12, the two Rx pairs of injection (13, 14) get channels 1 and 2. An empty
    // result means every named injection was placed.
    EXPECT_TRUE(
        qv::reassignInjections(design.view, addresses, channels, {{13, 14}}, 12, tables()).empty());
    EXPECT_EQ(channels.channelOf({13, 14}, {11, 12}), 1);
    EXPECT_EQ(channels.channelOf({13, 14}, {16, 17}), 2);
    EXPECT_FALSE(channels.hasChannels({3, 4})) << "only the injections named";

    // With no instrument given, an injection with channels keeps its own and one without stays
    // without.
    design.view.spearconfigs.erase(design.view.spearconfigs.begin());
    EXPECT_TRUE(
        qv::reassignInjections(design.view, addresses, channels, {{13, 14}, {3, 4}}, 0, tables())
            .empty());
    // Without the first configuration, the remaining pair (16, 17) is assigned again on channel 1,
    // and the instrument 12 from before is kept.
    EXPECT_EQ(channels.instrumentOf({13, 14}), 12);
    EXPECT_EQ(channels.channelsOf({13, 14}),
              (std::vector<qv::ChannelAssignment::PairChannel>{{{16, 17}, 1}}));
    EXPECT_FALSE(channels.hasChannels({3, 4}));

    // An injection whose last configuration went loses its channels.
    design.view.spearconfigs.erase(design.view.spearconfigs.begin());
    qv::reassignInjections(design.view, addresses, channels, {{13, 14}}, 0, tables());
    EXPECT_FALSE(channels.hasChannels({13, 14}));
}

TEST(InjectionChannelsOfTheDesignView, ReportAnInjectionTooLargeForTheInstrument)
{
    qvtest::DesignView design(qvtest::addressedLine(32));
    std::vector<qv::Configuration> nine;
    // Injection (1, 2) gets nine Rx pairs, (3, 4) up to (11, 12). On instrument 8 it is returned
    // as unplaced, keeps instrument 8 and gets no channels.
    for (int p = 3; p < 12; ++p)
        nine.push_back(onLine(1, p, p + 1, 2));
    design.store(nine);
    qv::ChannelAssignment channels;
    EXPECT_EQ(qv::reassignInjections(design.view, qv::switchAddressTable(design.spread), channels,
                                     {{1, 2}}, 8, tables()),
              (std::vector<IdPair>{{1, 2}}));
    EXPECT_EQ(channels.instrumentOf({1, 2}), 8);
    EXPECT_TRUE(channels.channelsOf({1, 2}).empty());
}

}  // namespace
