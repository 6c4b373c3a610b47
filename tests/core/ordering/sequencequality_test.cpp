// The split into start and end part with its stars, the gap lists, the quality number and the
// comparison of two orders.
#include <climits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "entrybuilder.h"
#include "ordering/sequencequality.h"

using orderingtest::entry;
using orderingtest::entryWithRxSet;
using qv::Dataset;
using qv::DatasetEntry;
using qv::GapLists;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Reads the star flag of each entry in dataset order, so a dataset's stars compare as one vector
// against the expected list.
std::vector<bool> starsOf(const Dataset& data)
{
    std::vector<bool> stars;
    for (const DatasetEntry& each : data)
        stars.push_back(each.star);
    return stars;
}

// --- Start part and end part --------------------------------------------------------------

struct PartCase {
    std::string name;
    DatasetEntry entry;
    // Whether the single entry is expected in the start part; when false it must be in the end
    // part instead, and never in both.
    bool inStartPart;
};

class SplitMembership : public ::testing::TestWithParam<PartCase> {};

// Each case splits one entry at separator 19, so exactly one part gets it. An entry goes to the
// start part when any electrode, Tx or Rx, is 19 or below, and a remote electrode, id 0, counts as
// below. With 20 as its lowest electrode it stays in the end part.
TEST_P(SplitMembership, AnElectrodeUpToTheSeparatorPutsTheEntryInTheStartPart)
{
    Dataset data{GetParam().entry};
    const auto [start, end] = qv::splitdata(data, 19);
    EXPECT_EQ(start.size(), GetParam().inStartPart ? 1u : 0u);
    EXPECT_EQ(end.size(), GetParam().inStartPart ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    SplitMembership,
    ::testing::Values(PartCase{"AllAboveSeparator", entry({21, 24}, {{22, 23}}), false},
                      PartCase{"FirstAboveIsTwenty", entry({20, 24}, {{22, 23}}), false},
                      PartCase{"C1AtSeparator", entry({19, 24}, {{22, 23}}), true},
                      PartCase{"RxElectrodeAtSeparator", entry({21, 24}, {{19, 23}}), true},
                      PartCase{"RemoteC2", entry({21, 0}, {{22, 23}}), true},
                      PartCase{"RemoteP1", entry({21, 24}, {{0, 23}}), true}),
    [](const auto& info) { return info.param.name; });

TEST(Split, BothPartsKeepDatasetOrder)
{
    // Entries 1 and 3 lie at or below 19 and entries 0 and 2 lie above, so the expected parts
    // check that the split keeps the relative order of the dataset rather than sorting by
    // electrode.
    Dataset data{entry({21, 24}, {{22, 23}}), entry({1, 4}, {{2, 3}}), entry({25, 28}, {{26, 27}}),
                 entry({5, 8}, {{6, 7}})};
    const auto [start, end] = qv::splitdata(data, 19);
    EXPECT_THAT(start, ElementsAre(data[1], data[3]));
    EXPECT_THAT(end, ElementsAre(data[0], data[2]));
}

TEST(Split, EmptyDatasetGivesEmptyParts)
{
    Dataset data;
    const auto [start, end] = qv::splitdata(data, 19);
    EXPECT_THAT(start, IsEmpty());
    EXPECT_THAT(end, IsEmpty());
}

// --- Stars ----------------------------------------------------------------------------------

struct StarCase {
    std::string name;
    Dataset data;
    std::vector<bool> stars;
};

class StarMarking : public ::testing::TestWithParam<StarCase> {};

// splitdata marks stars on the dataset it is given, not only on the parts it returns. A shift by
// 20 is tried once the largest C2 reaches 40, and a shift by 40 once it reaches 60. An earlier
// entry is starred when its shifted Tx pair, in the same order, matches a later entry and they
// share an Rx pair, or when the earlier entry has no Rx pairs. Remote ids stay 0 under a shift.
TEST_P(StarMarking, EntriesRepeatedOneOrMoreSegmentsOnAreStarred)
{
    Dataset data = GetParam().data;
    const auto [start, end] = qv::splitdata(data, 19);
    EXPECT_EQ(starsOf(data), GetParam().stars) << "stars are marked in the dataset itself";

    // The parts hold the entries in another order than the dataset, so both star lists are sorted
    // first; this compares how many entries are starred and unstarred, not which entry carries
    // which star.
    Dataset parts = start;
    parts.insert(parts.end(), end.begin(), end.end());
    std::vector<bool> partStars = starsOf(parts);
    std::vector<bool> dataStars = starsOf(data);
    std::sort(partStars.begin(), partStars.end());
    std::sort(dataStars.begin(), dataStars.end());
    EXPECT_EQ(partStars, dataStars) << "the parts carry the same stars";
}

// In the first two cases only the largest C2 differs. With 39 no shift is tried. With 40, entry
// {1, 4} shifted by 20 becomes {21, 24}, matches the second entry through the shared Rx pair {22,
// 23}, and is starred.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    StarMarking,
    ::testing::Values(
        StarCase{
            "LargestC2Is39NoShiftIsTried",
            {entry({1, 4}, {{2, 3}}), entry({21, 24}, {{22, 23}}), entry({30, 39}, {{31, 32}})},
            {false, false, false}},
        StarCase{
            "LargestC2Is40ShiftsByTwenty",
            {entry({1, 4}, {{2, 3}}), entry({21, 24}, {{22, 23}}), entry({30, 40}, {{31, 32}})},
            {true, false, false}},
        StarCase{"OnlyTheFirstOfThreeEntries",
                 {entry({1, 4}, {{2, 3}}), entry({21, 24}, {{22, 23}, {25, 26}}),
                  entry({37, 40}, {{38, 39}})},
                 {true, false, false}},
        StarCase{"OneSharedRxPairIsEnough",
                 {entry({1, 4}, {{2, 3}, {5, 6}}), entry({21, 24}, {{25, 26}}),
                  entry({30, 40}, {{31, 32}})},
                 {true, false, false}},
        StarCase{
            "SameTxPairWithoutSharedRxPair",
            {entry({1, 4}, {{2, 3}}), entry({21, 24}, {{25, 26}}), entry({30, 40}, {{31, 32}})},
            {false, false, false}},
        StarCase{
            "TxPairInTheOtherOrderIsAnotherMeasurement",
            {entry({1, 4}, {{2, 3}}), entry({24, 21}, {{22, 23}}), entry({30, 40}, {{31, 32}})},
            {false, false, false}},
        StarCase{"EntryWithoutRxPairsNeedsOnlyTheTxPair",
                 {entry({1, 4}, {}), entry({21, 24}, {{25, 26}}), entry({30, 40}, {{31, 32}})},
                 {true, false, false}},
        StarCase{
            "TwoSegmentsOnWhenC2ReachesSixty",
            {entry({1, 4}, {{2, 3}}), entry({41, 44}, {{42, 43}}), entry({50, 60}, {{51, 52}})},
            {true, false, false}},
        StarCase{
            "TwoSegmentsOnAreNotTriedBelowSixty",
            {entry({1, 4}, {{2, 3}}), entry({41, 44}, {{42, 43}}), entry({50, 59}, {{51, 52}})},
            {false, false, false}},
        StarCase{"RemoteElectrodeStaysRemoteWhenShifted",
                 {entry({1, 0}, {{2, 3}}), entry({21, 0}, {{22, 23}}), entry({30, 40}, {{31, 32}})},
                 {true, false, false}},
        StarCase{
            "RemoteElectrodeIsNotElectrodeTwenty",
            {entry({1, 0}, {{2, 3}}), entry({21, 20}, {{22, 23}}), entry({30, 40}, {{31, 32}})},
            {false, false, false}},
        StarCase{"IdsFarUpTheLine",
                 {entry({900000001, 900000004}, {{900000002, 900000003}}),
                  entry({900000021, 900000024}, {{900000022, 900000023}})},
                 {true, false}},
        StarCase{"RemoteP1StaysRemote",
                 {entry({1, 4}, {{0, 3}}), entry({21, 24}, {{0, 23}}), entry({30, 40}, {{31, 32}})},
                 {true, false, false}},
        // Ids read untranslated from a file can be anything an int holds, the lowest included.
        StarCase{"LowestIdsAmongTheRxPairs",
                 {entry({1, 4}, {{2, 3}}), entry({21, 24}, {{INT_MIN, INT_MIN}, {22, 23}}),
                  entry({1, 4}, {{5, 6}}), entry({1, 4}, {{INT_MIN, INT_MIN + 1}}),
                  entry({30, 40}, {{31, 32}})},
                 {true, false, false, false, false}},
        StarCase{"BothTxElectrodesRemoteShiftOntoThemselves",
                 {entry({0, 0}, {{2, 3}}), entry({0, 0}, {{22, 23}}), entry({30, 40}, {{31, 32}})},
                 {true, false, false}}),
    [](const auto& info) { return info.param.name; });

// Entry 0 comes in starred, and no later entry has Tx {21, 24} for its shift to match. The split
// still leaves the star in the dataset and in the start part.
TEST(Stars, AreOnlyEverAdded)
{
    // The repeat that earned the star is gone, yet the star stays.
    Dataset data{entry({1, 4}, {{2, 3}}, true), entry({30, 40}, {{31, 32}})};
    const auto [start, end] = qv::splitdata(data, 19);
    EXPECT_TRUE(data[0].star);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_TRUE(start[0].star);
}

// --- Gap lists ------------------------------------------------------------------------------

TEST(GapLists, FourEntriesWithTrailingBlock)
{
    const Dataset start{entryWithRxSet({1, 4}, {2, 3}), entryWithRxSet({2, 5}, {3, 4}),
                        entryWithRxSet({3, 6}, {4, 5}), entryWithRxSet({7, 10}, {8, 9})};
    // Entry 1's Rx set {3, 4} holds electrode 4 of entry 0's Tx {1, 4}, and entry 2's Rx set {4,
    // 5} holds 5 of entry 1's Tx {2, 5}, so both gaps are 0. Entries 2 and 3 meet no later Rx set
    // and take 4, the number of entries. No entry is starred, so both lists match.
    const GapLists lists = qv::xmlquality(start, {});
    EXPECT_THAT(lists.downset, ElementsAre(0, 0, 4, 4));
    EXPECT_THAT(lists.downstarset, ElementsAre(0, 0, 4, 4));
    // The four zeros, two per list, weigh 10000 each for 40000, and under gapok 3 the gaps of 4
    // add nothing. Under gapok 6 the four gaps of 4 add about 0.0514 each.
    EXPECT_DOUBLE_EQ(qv::qualitynumber(lists.downset, lists.downstarset, 3), 40000.0);
    EXPECT_NEAR(qv::qualitynumber(lists.downset, lists.downstarset, 6), 40000.0 + 0.2057, 1e-4);
}

TEST(GapLists, EarlierEntryWithoutConflictKeepsItsCount)
{
    const Dataset start{entryWithRxSet({1, 2}, {9}), entryWithRxSet({3, 4}, {5, 6}),
                        entryWithRxSet({7, 8}, {3}), entryWithRxSet({10, 11}, {12})};
    // Entry 1's Tx {3, 4} meets entry 2's Rx set {3}, a gap of 0. Entry 0's Tx {1, 2} meets no
    // later Rx set, yet it expects 3, not the 4 given to the trailing entries 2 and 3.
    EXPECT_THAT(qv::xmlquality(start, {}).downset, ElementsAre(3, 0, 4, 4));
}

TEST(GapLists, SecondRunLeavesOutStarredEntries)
{
    const Dataset start{entryWithRxSet({1, 2}, {5}), entryWithRxSet({3, 4}, {1}, true),
                        entryWithRxSet({6, 7}, {1})};
    // In downset, entry 0's Tx {1, 2} meets the Rx set {1} of starred entry 1, a gap of 0.
    // downstarset covers only the two unstarred entries: entry 0 meets the former entry 2, now
    // right after it, again a gap of 0, and that last entry takes 2, the length of the shorter
    // list.
    const GapLists lists = qv::xmlquality(start, {});
    EXPECT_THAT(lists.downset, ElementsAre(0, 3, 3));
    EXPECT_THAT(lists.downstarset, ElementsAre(0, 2));
}

TEST(GapLists, EndPartFollowsStartPart)
{
    const Dataset start{entryWithRxSet({1, 2}, {5}), entryWithRxSet({3, 4}, {6})};
    const Dataset end{entryWithRxSet({20, 21}, {1})};
    // The end part is searched after the start part as one sequence. Entry 0's Tx {1, 2} meets the
    // end entry's Rx set {1} with one entry between them, a gap of 1.
    EXPECT_THAT(qv::xmlquality(start, end).downset, ElementsAre(1, 3, 3));
}

TEST(GapLists, RemoteElectrodesMeetAsId0)
{
    // The id is all there is to compare: a remote current electrode and a remote potential
    // electrode are both 0.
    const Dataset start{entryWithRxSet({1, 0}, {2, 3}), entryWithRxSet({4, 0}, {0, 5})};
    // The second entry's Rx set holds 0, the remote C2 of entry 0, so the two conflict at gap 0.
    EXPECT_THAT(qv::xmlquality(start, {}).downset, ElementsAre(0, 2));
}

TEST(GapLists, NoEntriesGiveEmptyLists)
{
    const GapLists lists = qv::xmlquality({}, {});
    EXPECT_THAT(lists.downset, IsEmpty());
    EXPECT_THAT(lists.downstarset, IsEmpty());
}

TEST(Repulse, LaterRxSetMeetsEarlierTxPair)
{
    const DatasetEntry earlier = entryWithRxSet({1, 4}, {2, 3});
    // The later Rx set is checked against both electrodes of the earlier Tx pair: it holds 4 in
    // the first call and 1 in the second.
    EXPECT_TRUE(qv::repulse(earlier, entryWithRxSet({7, 8}, {4, 9})));
    EXPECT_TRUE(qv::repulse(earlier, entryWithRxSet({7, 8}, {1})));
    // Only the later Rx set {2, 3} is compared, and it does not touch Tx {1, 4}; the later Tx pair
    // is not looked at.
    EXPECT_FALSE(qv::repulse(earlier, entryWithRxSet({1, 4}, {2, 3})))
        << "a later Tx pair on the same electrodes is no conflict";
}

// --- Quality number -------------------------------------------------------------------------

struct WeightCase {
    int gap;
    int gapok;
    double weight;
};

class GapWeight : public ::testing::TestWithParam<WeightCase> {};

// A gap weighs the same in downset as in downstarset, and the sums of both lists add up, so one
// gap in each gives twice the weight.
TEST_P(GapWeight, ShortGapsWeighHeavily)
{
    const WeightCase c = GetParam();
    EXPECT_NEAR(qv::qualitynumber({c.gap}, {}, c.gapok), c.weight, 5e-5);
    EXPECT_NEAR(qv::qualitynumber({}, {c.gap}, c.gapok), c.weight, 5e-5);
    EXPECT_NEAR(qv::qualitynumber({c.gap}, {c.gap}, c.gapok), 2 * c.weight, 1e-4);
}

// Weights fall steeply with the gap: 10000 at 0, about 7.7 at 1 and about 0.01 at 6. A gap above
// gapok weighs 0, as 7 under gapok 6 and 4 under gapok 3 show. A gap of 120 under gapok 120 is
// within the tolerance of 0.
INSTANTIATE_TEST_SUITE_P(Cases,
                         GapWeight,
                         ::testing::Values(WeightCase{0, 6, 10000.0},
                                           WeightCase{1, 6, 7.7160},
                                           WeightCase{2, 6, 0.6830},
                                           WeightCase{3, 6, 0.1526},
                                           WeightCase{4, 6, 0.0514},
                                           WeightCase{6, 6, 0.0108},
                                           WeightCase{7, 6, 0.0},
                                           WeightCase{4, 3, 0.0},
                                           WeightCase{120, 120, 0.0}));

TEST(QualityNumber, TableWeightsGiveTheSameSum)
{
    const std::vector<int> first{0, 3, 1, 9, 2, 4, 200, 6, 5};
    const std::vector<int> second{2, 2, 0, 7, 130};
    for (int gapok : {1, 3, 6, 120}) {
        // The table for one gapok must give exactly the direct sum, with gaps far above gapok,
        // such as 200 and 130, and with a gapok as small as 1.
        EXPECT_EQ(qv::GapWeights(gapok).qualitynumber(first, second),
                  qv::qualitynumber(first, second, gapok))
            << "gapok " << gapok;
    }
}

// --- Comparing two orders -------------------------------------------------------------------

struct CompareCase {
    std::string name;
    std::vector<int> orig;
    std::vector<int> changed;
    int gapok;
    bool swapok;
    // 1 when changed beats orig, -1 when it is worse, and 0 when neither wins.
    int result;
};

class CompareQuality : public ::testing::TestWithParam<CompareCase> {};

// Counts of each gap length are compared from 0 upward, and the first count that differs decides;
// fewer short gaps in changed wins.
TEST_P(CompareQuality, FirstDifferingCountOfShortGapsDecides)
{
    const CompareCase& c = GetParam();
    EXPECT_EQ(qv::comparequality(c.orig, c.changed, c.gapok, c.swapok), c.result);

    // The precounted comparison of the optimiser agrees, whatever split into two runs.
    for (std::size_t cut = 0; cut <= c.orig.size(); ++cut) {
        const std::vector<int> first(c.orig.begin(), c.orig.begin() + cut);
        const std::vector<int> second(c.orig.begin() + cut, c.orig.end());
        qv::GapCountComparison comparison(first, second, c.gapok);
        EXPECT_EQ(comparison.compare({c.changed, {}}, c.swapok), c.result) << "cut " << cut;
    }
}

// Gaps above gapok, and the largest gap of both lists, are not compared, so {1} against {1, 2}
// ties. swapok turns equal counts of zeros into 1 as long as some gap is compared. So {2, 4}
// against {1, 4} gives 1 without reaching the ones, while all zeros or empty lists stay 0.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CompareQuality,
    ::testing::Values(CompareCase{"FewerZeros", {0, 0, 5}, {0, 1, 5}, 6, false, 1},
                      CompareCase{"SameCounts", {0, 3}, {0, 3}, 6, false, 0},
                      CompareCase{"SameZerosWithSwapOk", {0, 3}, {0, 3}, 6, true, 1},
                      CompareCase{"MoreZerosEvenWithSwapOk", {0, 1}, {0, 0}, 6, true, -1},
                      CompareCase{"FewerOnesAfterEqualZeros", {1, 4}, {2, 4}, 6, false, 1},
                      CompareCase{"MoreOnesAfterEqualZeros", {2, 4}, {1, 4}, 6, false, -1},
                      CompareCase{"SwapOkDecidesAtZeroAlone", {2, 4}, {1, 4}, 6, true, 1},
                      CompareCase{"DifferenceAboveGapOk", {0, 4}, {0, 3}, 2, false, 0},
                      CompareCase{"DifferenceAtGapOk", {0, 4}, {0, 3}, 3, false, -1},
                      CompareCase{"LargestGapIsNotCompared", {1}, {1, 2}, 6, false, 0},
                      CompareCase{"AllZerosCompareNothing", {0, 0}, {0, 0}, 6, true, 0},
                      CompareCase{"BothEmpty", {}, {}, 6, true, 0}),
    [](const auto& info) { return info.param.name; });

}  // namespace
