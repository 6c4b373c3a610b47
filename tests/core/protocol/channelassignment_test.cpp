/*
 * Tests the store that keeps, for each Tx pair, an instrument channel count and one channel per Rx
 * pair, and the two routines that fill it from the switch matrix: assignInjection for one
 * injection and checkChannels for a whole dataset before writing. The store treats an Rx pair in
 * either order as one pair, but the same Tx pair in the other order is a separate injection.
 * assignInjection replaces an injection's channels with what the matrix wires; on failure it
 * clears them and keeps the instrument. checkChannels reassigns injections whose stored channels
 * cannot be wired and lists those that never can.
 */
#include <gtest/gtest.h>

#include <vector>

#include "channeltables.h"
#include "protocol/channelassignment.h"
#include "switchmatrix2/channelorders.h"
#include "switchmatrix2/channelplacement.h"

using qv::ChannelAssignment;
using qv::IdPair;
using qv::RxPair;
using qvtest::tables;

namespace {

// Ids equal to switch addresses, 1 to 64.
std::vector<int> plainAddresses()
{
    std::vector<int> table;
    for (int id = 1; id <= 64; ++id)
        table.push_back(id);
    return table;
}

// assign sets the instrument and all channels of a Tx pair at once. A later assign drops any Rx
// pair it does not repeat, and forget removes the Tx pair, leaving the store empty.
TEST(ChannelAssignmentStore, KeepsEachChannelWithItsPairInEitherOrder)
{
    ChannelAssignment channels;
    channels.assign({13, 14}, 12, {{{11, 12}, 1}, {{17, 16}, 2}});
    EXPECT_EQ(channels.channelOf({13, 14}, {11, 12}), 1);
    EXPECT_EQ(channels.channelOf({13, 14}, {12, 11}), 1);
    EXPECT_EQ(channels.channelOf({13, 14}, {16, 17}), 2);
    EXPECT_EQ(channels.channelOf({14, 13}, {11, 12}), std::nullopt)
        << "the Tx pair in the other order is another injection";
    EXPECT_EQ(channels.instrumentOf({13, 14}), 12);

    channels.assign({13, 14}, 8, {{{16, 17}, 3}});
    EXPECT_EQ(channels.channelOf({13, 14}, {11, 12}), std::nullopt)
        << "a new assignment replaces the whole injection";
    EXPECT_EQ(channels.channelOf({13, 14}, {16, 17}), 3);

    channels.forget({13, 14});
    EXPECT_TRUE(channels.empty());
}

TEST(ChannelAssignmentStore, ChannelsReadFromAFileNameTheirInstrument)
{
    ChannelAssignment channels;
    // setChannel derives the instrument from the channel: channel 5 gives 8, and channel 11 raises
    // it to 12. Clearing the channel of {2, 3} then leaves it at 12.
    channels.setChannel({1, 4}, {2, 3}, 5);
    EXPECT_EQ(channels.instrumentOf({1, 4}), 8);
    channels.setChannel({1, 4}, {5, 6}, 11);
    EXPECT_EQ(channels.instrumentOf({1, 4}), 12);
    channels.clearChannel({1, 4}, {2, 3});
    EXPECT_EQ(channels.channelOf({1, 4}, {2, 3}), std::nullopt);
    EXPECT_EQ(channels.instrumentOf({1, 4}), 12) << "the injection keeps its instrument";
}

// Many pairs set at once end as the same pairs set one by one in that order: a pair given
// twice, or held already, takes the last channel given; pairs in either order are one pair.
TEST(ChannelAssignmentStore, ManyChannelsSetAtOnceEqualThemSetOneByOne)
{
    const IdPair tx{1, 20};
    const std::vector<std::vector<ChannelAssignment::PairChannel>> batches{
        {{{5, 6}, 1}, {{3, 2}, 2}, {{9, 7}, 3}},
        {{{2, 3}, 4}, {{8, 4}, 5}, {{4, 8}, 9}, {{11, 10}, 6}},
        {},
        {{{6, 5}, 7}, {{12, 13}, 8}, {{1, 2}, 10}}};
    ChannelAssignment oneByOne;
    ChannelAssignment atOnce;
    for (const auto& batch : batches) {
        for (const ChannelAssignment::PairChannel& pair : batch)
            oneByOne.setChannel(tx, pair.rx, pair.channel);
        atOnce.setChannels(tx, batch);
        // Both stores must compare equal after every batch, including the empty one.
        EXPECT_EQ(atOnce, oneByOne);
    }
    // {3, 2} got 2, then 4 when given again as {2, 3}; {8, 4} took 5 and then 9 as {4, 8} in the
    // same batch. Seven distinct Rx pairs remain, and channel 10 puts the instrument at 12.
    EXPECT_EQ(atOnce.channelOf(tx, {3, 2}), 4);
    EXPECT_EQ(atOnce.channelOf(tx, {4, 8}), 9);
    EXPECT_EQ(atOnce.instrumentOf(tx), 12);
    EXPECT_EQ(atOnce.channelCount(tx), 7u);
}

TEST(ChannelAssignmentOfInjection, StoresTheSwitchMatrixAnswerPairByPair)
{
    // Tx 19 20 on a line of 64 electrodes: the matrix wires (1, 2), (17, 18) and (63, 64) on
    // channels 1, 2 and 3, whatever order the pairs come in.
    ChannelAssignment channels;
    const std::vector<IdPair> rx{{17, 18}, {1, 2}, {64, 63}};
    const std::vector<RxPair> addresses{{17, 18}, {1, 2}, {64, 63}};
    // rx holds the ids and addresses their switch addresses, equal here. {64, 63} is looked up
    // below as {63, 64}, since Rx order does not matter.
    ASSERT_TRUE(qv::assignInjection(channels, {19, 20}, rx, addresses, 12, tables()));
    EXPECT_EQ(channels.channelOf({19, 20}, {17, 18}), 2);
    EXPECT_EQ(channels.channelOf({19, 20}, {1, 2}), 1);
    EXPECT_EQ(channels.channelOf({19, 20}, {63, 64}), 3);
}

TEST(ChannelAssignmentOfInjection, AnInjectionThatCannotBeWiredKeepsItsInstrumentOnly)
{
    ChannelAssignment channels;
    channels.assign({1, 2}, 8, {{{3, 4}, 1}});
    // Nine pairs on eight channels.
    std::vector<IdPair> rx;
    std::vector<RxPair> addresses;
    for (int k = 3; k < 12; ++k) {
        rx.push_back({k, k + 1});
        addresses.push_back({k, k + 1});
    }
    // The call fails, the channel stored earlier for {3, 4} is gone, and instrument 8 stays.
    EXPECT_FALSE(qv::assignInjection(channels, {1, 2}, rx, addresses, 8, tables()));
    EXPECT_EQ(channels.instrumentOf({1, 2}), 8);
    EXPECT_TRUE(channels.channelsOf({1, 2}).empty());
    // A remote potential electrode has no line in the matrix.
    EXPECT_FALSE(qv::assignInjection(channels, {1, 2}, {{0, 5}}, {{0, 5}}, 12, tables()));
}

TEST(ChannelCheckBeforeWriting, AssignsAfreshWhatCannotBeWiredAndReportsWhatNeverCan)
{
    const std::vector<int> addresses = plainAddresses();
    // Each entry gives its Tx pair, an Rx electrode set and its Rx pairs. The last entry, added
    // below, has nine Rx pairs on an 8-channel instrument.
    qv::Dataset dataset{
        {{13, 14}, {11, 12, 16, 17}, {{11, 12}, {16, 17}}},  // a neighbour's channels
        {{1, 4}, {2, 3}, {{2, 3}}},                          // sound: stays
        {{5, 9}, {6, 7, 8}, {{6, 7}, {7, 8}}},               // one pair without a channel
        {{20, 21}, {}, {}},                                  // no channels at all: not checked
        {{30, 31}, {32, 33}, {{32, 33}}},                    // channel beyond an 8-channel count
    };
    std::vector<IdPair> tooMany;
    for (int k = 40; k < 49; ++k)
        tooMany.push_back({k, k + 1});
    dataset.push_back({{38, 39}, {}, tooMany});

    ChannelAssignment channels;
    channels.assign({13, 14}, 12, {{{11, 12}, 4}, {{16, 17}, 12}});
    channels.assign({1, 4}, 8, {{{2, 3}, 3}});
    channels.assign({5, 9}, 8, {{{6, 7}, 1}});
    channels.assign({30, 31}, 8, {{{32, 33}, 9}});
    std::vector<ChannelAssignment::PairChannel> nine;
    // Only the first eight of the nine pairs get channels 1 to 8, so the ninth has none.
    for (std::size_t k = 0; k < tooMany.size() && k < 8; ++k)
        nine.push_back({tooMany[k], static_cast<int>(k) + 1});
    channels.assign({38, 39}, 8, nine);

    // {13, 14} moves from channels 4 and 12 to 1 and 2. {1, 4} keeps channel 3. {5, 9} gains a
    // channel for {7, 8}. {30, 31} drops to a channel within 8. {38, 39} loses all its channels
    // and is reported instead.
    const qv::ChannelCheck check = qv::checkChannels(dataset, channels, addresses, tables());
    EXPECT_EQ(check.reassigned, (std::vector<IdPair>{{13, 14}, {5, 9}, {30, 31}}));
    EXPECT_EQ(check.unassignable, (std::vector<IdPair>{{38, 39}}));
    EXPECT_EQ(channels.channelOf({13, 14}, {11, 12}), 1);
    EXPECT_EQ(channels.channelOf({13, 14}, {16, 17}), 2);
    EXPECT_EQ(channels.channelOf({1, 4}, {2, 3}), 3);
    EXPECT_TRUE(channels.channelOf({5, 9}, {7, 8}).has_value());
    EXPECT_LE(*channels.channelOf({30, 31}, {32, 33}), 8);
    EXPECT_TRUE(channels.channelsOf({38, 39}).empty());

    // Every injection with channels now wires, and a second check finds nothing.
    for (const qv::DatasetEntry& entry : dataset) {
        // Injections left without channels, such as {38, 39}, or never stored, such as {20, 21},
        // are skipped.
        if (!channels.hasChannels(entry.tx) || channels.channelsOf(entry.tx).empty())
            continue;
        std::vector<RxPair> pairs;
        std::vector<int> onChannels;
        for (const IdPair& rx : entry.rxpairs) {
            // Each pair goes to placesOnChannels low id first, and a pair with no stored channel
            // is passed as channel 0.
            pairs.push_back({std::min(rx[0], rx[1]), std::max(rx[0], rx[1])});
            onChannels.push_back(channels.channelOf(entry.tx, rx).value_or(0));
        }
        EXPECT_TRUE(qv::placesOnChannels(pairs, onChannels));
    }
    // The second check reassigns nothing, yet reports {38, 39} again, since nine pairs never fit.
    const qv::ChannelCheck again = qv::checkChannels(dataset, channels, addresses, tables());
    EXPECT_TRUE(again.reassigned.empty());
    EXPECT_EQ(again.unassignable, (std::vector<IdPair>{{38, 39}}));
}

TEST(ChannelCheckBeforeWriting, AnotherMeasureOfTheSameTxPairKeepsItsChannels)
{
    // Two Measures of one Tx pair are two injections: both may use channel 1.
    const qv::Dataset dataset{
        {{1, 4}, {2, 3}, {{2, 3}}},
        {{1, 4}, {5, 6}, {{5, 6}}},
    };
    ChannelAssignment channels;
    // Both Rx pairs use channel 1 under one Tx key. The check treats each dataset entry as its own
    // injection, so it neither reassigns nor reports them, and the store is unchanged.
    channels.setChannel({1, 4}, {2, 3}, 1);
    channels.setChannel({1, 4}, {5, 6}, 1);
    const ChannelAssignment before = channels;
    const qv::ChannelCheck check = qv::checkChannels(dataset, channels, plainAddresses(), tables());
    EXPECT_TRUE(check.reassigned.empty());
    EXPECT_TRUE(check.unassignable.empty());
    EXPECT_EQ(channels, before);
}

}  // namespace
