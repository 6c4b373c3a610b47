#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/guidata.h"
#include "import/injectionfitting.h"
#include "wiring.h"

using qv::FittedInjection;
using qv::RxPair;

namespace {

const qv::ChannelTestList noTable;

const qv::ChannelTestList& table(int channels)
{
    static qv::GUIdata data{""};
    data.loadchanneltestlists();
    return *data.channeltotestlist(channels);
}

// Dipoles along a line: a chain of eight on the first two boards, one of eight on the next two
// and one of four on the third; each chain fits on eight channels at once.
std::vector<RxPair> threeChains()
{
    std::vector<RxPair> pairs;
    for (int first : {9, 25})
        for (int k = 0; k < 8; ++k)
            pairs.push_back({first + k, first + k + 1});
    for (int k = 0; k < 4; ++k)
        pairs.push_back({41 + k, 42 + k});
    return pairs;
}

std::vector<std::vector<std::size_t>> placesOf(const std::vector<FittedInjection>& injections)
{
    std::vector<std::vector<std::size_t>> places;
    for (const FittedInjection& injection : injections)
        places.push_back(injection.pairs);
    return places;
}

TEST(InjectionFitting, PairsBeyondTheChannelsOpenFurtherInjectionsInOrder)
{
    struct Case {
        int channels;
        std::vector<std::size_t> sizes;
    };
    const std::vector<RxPair> pairs = threeChains();
    for (const Case& c : {Case{8, {8, 8, 4}}, Case{4, {4, 4, 4, 4, 4}}}) {
        const std::vector<FittedInjection> injections = qv::fitInjections(
            pairs, c.channels, c.channels == 4 ? qv::ChannelTestList{} : table(c.channels));
        std::vector<std::size_t> sizes;
        std::size_t next = 0;
        for (const FittedInjection& injection : injections) {
            sizes.push_back(injection.pairs.size());
            for (std::size_t place : injection.pairs)
                EXPECT_EQ(place, next++) << "the pairs keep their order";
            if (c.channels == 4)
                EXPECT_TRUE(injection.channels.empty()) << "4 channels record none";
            else
                EXPECT_TRUE(qvtest::wiredOnChannels(pairs, injection, c.channels));
        }
        EXPECT_EQ(sizes, c.sizes) << c.channels << " channels";
    }
}

TEST(InjectionFitting, APairThatDoesNotFitWaitsForTheNextInjection)
{
    // Board column 0 has eight lines: the fifth pair of addresses 1 to 16 is one too many, the
    // pair on the next board goes on.
    const std::vector<RxPair> pairs{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {33, 34}, {11, 12}};
    const std::vector<FittedInjection> injections = qv::fitInjections(pairs, 8, table(8));

    EXPECT_EQ(placesOf(injections),
              (std::vector<std::vector<std::size_t>>{{0, 1, 2, 3, 5}, {4, 6}}));
    for (const FittedInjection& injection : injections)
        EXPECT_TRUE(qvtest::wiredOnChannels(pairs, injection, 8));
}

TEST(InjectionFitting, PairsOverSeveralBoardsEachGetAChannelOfTheirOwn)
{
    // Pairs on the first, second, third and fourth board, one sharing an electrode with another.
    const std::vector<RxPair> pairs{{40, 41}, {1, 2}, {39, 40}, {2, 3}, {17, 50}};
    const std::vector<FittedInjection> injections = qv::fitInjections(pairs, 12, table(12));
    ASSERT_EQ(injections.size(), 1u);
    EXPECT_EQ(injections[0].pairs, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(qvtest::wiredOnChannels(pairs, injections[0], 12));
    const std::set<int> distinct(injections[0].channels.begin(), injections[0].channels.end());
    EXPECT_EQ(distinct.size(), pairs.size());
}

}  // namespace
