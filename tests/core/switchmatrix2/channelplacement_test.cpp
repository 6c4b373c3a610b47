/*
 * Checks qv::placesOnChannels, which answers whether each RxPair can be wired onto the 1-based
 * channel at the same index. A table of hand-made cases fixes its answers on good and bad input. A
 * random run then ties it to qv::switchmatrix: every complete assignment that switchmatrix returns
 * must be accepted when laid again pair by pair.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "switchmatrix2/channelorders.h"
#include "switchmatrix2/channelplacement.h"
#include "switchmatrix2/switchmatrix.h"

using qv::RxPair;

namespace {

struct PlacementCase {
    const char* what;
    std::vector<RxPair> pairs;
    std::vector<int> channels;
    bool places;
};

TEST(ChannelPlacement, ConnectsOnlyWhatTheBoardsCanWire)
{
    // Refused here: channels 0 and 13, which lie outside 1 to 12, one channel used twice, a pair
    // left without a channel, and address 0.
    const PlacementCase cases[] = {
        {"the switch matrix's own answer", {{11, 12}, {16, 17}}, {1, 2}, true},
        {"a chain on its first channels", {{1, 2}, {2, 3}, {3, 4}}, {1, 2, 3}, true},
        {"a neighbour's channels: no order wires them", {{11, 12}, {16, 17}}, {4, 12}, false},
        {"two pairs on one channel", {{1, 2}, {3, 4}}, {1, 1}, false},
        {"a channel beyond twelve", {{1, 2}}, {13}, false},
        {"a channel below one", {{1, 2}}, {0}, false},
        {"a pair without a channel", {{1, 2}, {3, 4}}, {1}, false},
        {"a remote electrode has no line", {{0, 5}}, {1}, false},
        {"a line across boards", {{1, 17}, {2, 18}}, {1, 2}, true},
    };
    for (const PlacementCase& c : cases)
        EXPECT_EQ(qv::placesOnChannels(c.pairs, c.channels), c.places) << c.what;
}

TEST(ChannelPlacement, PlacesEveryAssignmentOfTheSwitchMatrix)
{
    // Whatever the switch matrix assigns, laid again pair by pair on its channels, must wire.
    const qv::ChannelTestList twelve = qv::makeTwelveTestList();
    const qv::ChannelTestList eight = qv::makeEightTestList();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> address(1, 64);
    std::uniform_int_distribution<int> count(1, 12);
    int fitting = 0;
    for (int trial = 0; trial < 400; ++trial) {
        // Odd trials take 12 channels and even ones 8, each with its own order table.
        const int channels = trial % 2 ? 12 : 8;
        std::vector<RxPair> pairs;
        // At most one pair per channel: a draw of 11 on 8 channels gives 8 pairs.
        const int n = std::min(count(random), channels);
        for (int k = 0; k < n; ++k) {
            int a = address(random);
            int b = address(random);
            while (b == a)
                b = address(random);
            pairs.push_back({std::min(a, b), std::max(a, b)});
        }
        const qv::SwitchMatrixResult result =
            qv::switchmatrix(channels, pairs, channels == 12 ? twelve : eight);
        // Only complete assignments carry channels to lay again.
        if (result.status != 0 || !result.hasAssignment)
            continue;
        ++fitting;
        EXPECT_TRUE(qv::placesOnChannels(result.pairs, result.channels)) << "trial " << trial;
    }
    // More than 100 of the 400 trials must fit, or the check shows little.
    EXPECT_GT(fitting, 100);
}

}  // namespace
