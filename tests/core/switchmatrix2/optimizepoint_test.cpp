#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "switchmatrix2/channelorders.h"
#include "switchmatrix2/channelplacement.h"
#include "switchmatrix2/optimizepoint.h"

using qv::ChannelTestList;
using qv::PointCandidate;
using qv::PointSearch;
using qv::RxPair;

namespace {

const ChannelTestList& twelve()
{
    static const ChannelTestList table = qv::makeTwelveTestList();
    return table;
}

const ChannelTestList& eight()
{
    static const ChannelTestList table = qv::makeEightTestList();
    return table;
}

const ChannelTestList noTable;

const ChannelTestList* tableFor(int channels)
{
    return channels == 12 ? &twelve() : channels == 8 ? &eight() : nullptr;
}

// Electrodes 1 to `count` along the line; the addresses run over all four board columns of the
// main unit and on to an electrode selector, as on a long spread.
PointSearch lineSearch(int count, double tx1, double tx2, int channels)
{
    PointSearch search;
    search.channels = channels;
    search.table = tableFor(channels);
    for (int counter = 1; counter <= count; ++counter) {
        search.counters.push_back(counter);
        search.switches.push_back(((counter - 1) * 5) % 64 + 1 + (counter > 64 ? 64 : 0));
    }
    search.tx1Counter = tx1;
    search.tx2Counter = tx2;
    return search;
}

RxPair addressPair(const PointSearch& search, int counterA, int counterB)
{
    const int a = search.switches[static_cast<std::size_t>(counterA - 1)];
    const int b = search.switches[static_cast<std::size_t>(counterB - 1)];
    return a < b ? RxPair{a, b} : RxPair{b, a};
}

int counterOf(const PointSearch& search, std::size_t index)
{
    return search.counters[index];
}

class CountingProgress final : public qv::Progress {
public:
    void advance(int steps) override { advanced += steps; }
    bool stopRequested() override { return false; }
    int advanced = 0;
};

struct SearchCase {
    const char* name;
    double tx1;
    double tx2;
    int channels;
};

class CandidateRules : public testing::TestWithParam<SearchCase> {};

// Whatever the instrument and wherever the current electrodes stand (C1 left or right of C2, or
// C2 remote), every candidate keeps to one side of the current electrodes, never names one of
// them, never repeats a measured pair, and is exactly what the channel assignment accepts.
TEST_P(CandidateRules, CandidatesKeepToOneSideAndFitTheMatrix)
{
    const SearchCase& c = GetParam();
    PointSearch search = lineSearch(30, c.tx1, c.tx2, c.channels);
    const double lower = std::min(c.tx1, c.tx2);
    const double upper = std::max(c.tx1, c.tx2);
    // Three measured pairs of the injection, one of them on each side where there is room.
    search.existing = {addressPair(search, 2, 3), addressPair(search, 18, 19),
                       addressPair(search, 25, 27)};

    CountingProgress progress;
    const std::vector<PointCandidate> found = qv::optimizepoint(search, &progress);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(progress.advanced, static_cast<int>(qv::firstElectrodeCount(search)));

    const auto side = [&](int counter) { return counter < lower ? 0 : counter < upper ? 1 : 2; };
    std::vector<std::pair<int, int>> offered;
    for (const PointCandidate& candidate : found) {
        const int a = counterOf(search, candidate.first);
        const int b = counterOf(search, candidate.second);
        SCOPED_TRACE(std::to_string(a) + "-" + std::to_string(b));
        EXPECT_LT(a, b);
        EXPECT_NE(a, c.tx1);
        EXPECT_NE(b, c.tx1);
        EXPECT_NE(a, c.tx2);
        EXPECT_NE(b, c.tx2);
        EXPECT_EQ(side(a), side(b));
        const RxPair pair = addressPair(search, a, b);
        EXPECT_EQ(std::count(search.existing.begin(), search.existing.end(), pair), 0);
        offered.push_back({a, b});
    }

    // Nothing that fits is left out, and each candidate carries the assignment's channels.
    std::size_t next = 0;
    for (int a = 1; a <= 30; ++a) {
        for (int b = a + 1; b <= 30; ++b) {
            if (a == c.tx1 || a == c.tx2 || b == c.tx1 || b == c.tx2 || side(a) != side(b))
                continue;
            const RxPair pair = addressPair(search, a, b);
            if (std::count(search.existing.begin(), search.existing.end(), pair) != 0)
                continue;
            std::vector<RxPair> pairs = search.existing;
            pairs.push_back(pair);
            const qv::SwitchMatrixResult fit =
                qv::switchmatrix(c.channels, pairs, search.table ? *search.table : noTable);
            if (fit.status != 0)
                continue;
            ASSERT_LT(next, found.size());
            EXPECT_EQ(offered[next], std::make_pair(a, b));
            // Each channel by its pair: the measured pairs in their order, then the candidate.
            EXPECT_EQ(found[next].channels, fit.hasAssignment
                                                ? qv::channelsInPairOrder(pairs, fit).value()
                                                : std::vector<int>{});
            ++next;
        }
    }
    EXPECT_EQ(next, found.size());
}

INSTANTIATE_TEST_SUITE_P(
    Instruments,
    CandidateRules,
    testing::Values(SearchCase{"TwelveChannels", 8, 21, 12},
                    SearchCase{"EightChannels", 8, 21, 8},
                    SearchCase{"FourChannels", 8, 21, 4},
                    SearchCase{"C1RightOfC2", 21, 8, 12},
                    SearchCase{"RemoteC2", 8, std::numeric_limits<double>::infinity(), 12}),
    [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// The search asks the channel assignment once per class of pairs that it answers alike; on
// random wirings and measured pairs its candidates and channels are those of asking for every pair.
TEST(CandidateRules, SameAnswersAsAskingForEveryPair)
{
    std::mt19937 random(15);
    int roundsWithCandidates = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        const int channels = round % 3 == 0 ? 8 : 12;
        PointSearch search = lineSearch(22, 1 + static_cast<int>(random() % 6), 22, channels);
        std::vector<int> addresses;
        for (int a = 1; a <= 90; ++a)
            addresses.push_back(a);
        std::shuffle(addresses.begin(), addresses.end(), random);
        std::copy_n(addresses.begin(), 22, search.switches.begin());
        const int measured = 3 + static_cast<int>(random() % 9);
        while (static_cast<int>(search.existing.size()) < measured) {
            const int a = 8 + static_cast<int>(random() % 13);
            const RxPair pair = addressPair(search, a, a + 1 + static_cast<int>(random() % 2));
            if (std::count(search.existing.begin(), search.existing.end(), pair) == 0)
                search.existing.push_back(pair);
        }

        std::vector<PointCandidate> expected;
        for (std::size_t r = 0; r < search.counters.size(); ++r) {
            for (std::size_t q = r + 1; q < search.counters.size(); ++q) {
                const int a = search.counters[r];
                const int b = search.counters[q];
                if (a == search.tx1Counter || b == search.tx1Counter || b == search.tx2Counter
                    || (a < search.tx1Counter) != (b < search.tx1Counter))
                    continue;
                const RxPair pair = addressPair(search, a, b);
                if (std::count(search.existing.begin(), search.existing.end(), pair) != 0)
                    continue;
                std::vector<RxPair> pairs = search.existing;
                pairs.push_back(pair);
                const qv::SwitchMatrixResult fit = qv::switchmatrix(channels, pairs, *search.table);
                if (fit.status == 0)
                    expected.push_back({r, q, qv::channelsInPairOrder(pairs, fit).value()});
            }
        }
        EXPECT_EQ(qv::optimizepoint(search), expected);
        roundsWithCandidates += expected.empty() ? 0 : 1;
    }
    EXPECT_GT(roundsWithCandidates, 8);
}

// An injection that uses every channel leaves no room: no candidate, and no channel assignment is
// even needed to know it. On a 4-channel instrument four pairs are all one injection takes.
TEST(CandidateRules, NoCandidateOnceTheInjectionFillsTheChannels)
{
    for (const int channels : {4, 8, 12}) {
        SCOPED_TRACE(channels);
        PointSearch search = lineSearch(40, 10, 30, channels);
        for (int k = 0; k < channels; ++k)
            search.existing.push_back(addressPair(search, 11 + k, 12 + k));
        CountingProgress progress;
        EXPECT_TRUE(qv::optimizepoint(search, &progress).empty());
        EXPECT_EQ(progress.advanced, 38);
    }
}

TEST(CandidateRules, FourChannelCandidatesCarryNoChannels)
{
    PointSearch search = lineSearch(12, 1, 12, 4);
    search.existing = {addressPair(search, 2, 3), addressPair(search, 3, 4),
                       addressPair(search, 4, 5)};
    const std::vector<PointCandidate> found = qv::optimizepoint(search);
    // Every pair between the current electrodes but the three measured ones.
    EXPECT_EQ(found.size(), 10u * 9u / 2u - 3u);
    for (const PointCandidate& candidate : found)
        EXPECT_TRUE(candidate.channels.empty());
}

TEST(SearchProgress, ShowsTheShareDoneOneStepLate)
{
    EXPECT_EQ(qv::optimizeProgressText(0, 78), "progress: 0%");
    EXPECT_EQ(qv::optimizeProgressText(1, 78), "progress: 1.3%");
    EXPECT_EQ(qv::optimizeProgressText(39, 78), "progress: 50.0%");
    EXPECT_EQ(qv::optimizeProgressText(1, 3), "progress: 33.3%");
}

}  // namespace
