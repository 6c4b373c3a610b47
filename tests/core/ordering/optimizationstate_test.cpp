// Keeping the parts, unstarred entries and gap lists in step with the dataset, the hand exchange
// of two entries and the texts of the optimisation tab.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/datasetlists.h"
#include "app/guidata.h"
#include "entrybuilder.h"
#include "ordering/optimizationstate.h"
#include "ordering/sequencequality.h"

using orderingtest::entry;
using qv::Dataset;
using qv::GUIdata;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// S0 is starred: E0 makes its measurement one segment on (and E1 reaches C2 = 40).
const qv::DatasetEntry S0 = entry({1, 4}, {{2, 3}});
// With a separator of 19 the split tests put S0 and S1 in the start part and E0 and E1 in the end
// part; S1 shares no electrode with any of the other three.
const qv::DatasetEntry S1 = entry({5, 8}, {{6, 7}});
const qv::DatasetEntry E0 = entry({21, 24}, {{22, 23}});
const qv::DatasetEntry E1 = entry({37, 40}, {{38, 39}});

// entry() leaves star false, so an expectation on an entry starred by newdataset, or on a starred
// start entry, needs this copy with the flag raised.
qv::DatasetEntry starred(qv::DatasetEntry e)
{
    e.star = true;
    return e;
}

// Builds the state as opening a protocol does: newdataset runs after the dataset is set, because
// it derives the parts, the unstarred entries and the gap lists from it.
GUIdata withDataset(const Dataset& data)
{
    GUIdata gui("unused-settings.ini");
    gui.dataset = data;
    qv::newdataset(gui);
    return gui;
}

TEST(StartEndToSet, DatasetListsAndGapsFollowTheParts)
{
    GUIdata gui("unused-settings.ini");
    gui.datastart = Dataset{S1, starred(S0)};
    gui.dataend = Dataset{E0};
    // The start part is given as S1 then starred S0. The joined dataset keeps that order and
    // appends the end part, while nostardata drops the starred entry.
    qv::startendtoset(gui);
    EXPECT_THAT(*gui.dataset, ElementsAre(S1, starred(S0), E0));
    EXPECT_THAT(gui.nostardata, ElementsAre(S1, E0));
    // The expected gap lists come from xmlquality over the same two parts, so the check does not
    // depend on the gap numbers themselves.
    const qv::GapLists lists = qv::xmlquality(*gui.datastart, *gui.dataend);
    EXPECT_EQ(gui.downset, lists.downset);
    EXPECT_EQ(gui.downstarset, lists.downstarset);
}

TEST(StartEndToSet, WithoutPartsLeavesTheDatasetAndEmptiesTheLists)
{
    GUIdata gui("unused-settings.ini");
    gui.downset = {1, 2};
    gui.nostardata = {S0};
    // With neither part set, the dataset stays absent and the downset and nostardata filled in
    // beforehand are cleared.
    qv::startendtoset(gui);
    EXPECT_FALSE(gui.dataset.has_value());
    EXPECT_THAT(gui.downset, IsEmpty());
    EXPECT_THAT(gui.nostardata, IsEmpty());
}

TEST(NewDataset, SplitsAtTheSpreadsSeparator)
{
    // At 19 only S1 (electrodes 5 to 8) lands in the start part. At 25 E0 (21 to 24) joins it, and
    // only the 26 to 29 entry is left for the end part.
    for (int middlesep : {19, 25}) {
        GUIdata gui("unused-settings.ini");
        gui.spread.middlesep = middlesep;
        gui.dataset = Dataset{E0, S1, entry({26, 29}, {{27, 28}})};
        qv::newdataset(gui);
        if (middlesep == 19) {
            EXPECT_THAT(*gui.datastart, ElementsAre(S1));
            // The dataset is rewritten as start part then end part, which moves S1 ahead of E0.
            EXPECT_THAT(*gui.dataset, ElementsAre(S1, E0, entry({26, 29}, {{27, 28}})));
        } else {
            // Within a part the input order is kept: E0 came before S1 and still does.
            EXPECT_THAT(*gui.datastart, ElementsAre(E0, S1));
            EXPECT_THAT(*gui.dataend, ElementsAre(entry({26, 29}, {{27, 28}})));
        }
    }
}

// A protocol being opened is split aside; the state that takes the split equals the state that
// splits its dataset itself, stars, unstarred entries and gap lists included.
TEST(NewDataset, ASplitTakenEqualsTheSplitMade)
{
    // E0 comes first and the fifth entry falls in the end part, so the split must regroup the
    // entries and also star S0.
    const Dataset data{E0, S0, S1, E1, entry({26, 29}, {{27, 28}})};
    GUIdata made("unused-settings.ini");
    made.spread.middlesep = 19;
    made.dataset = data;
    qv::newdataset(made);

    // Asked between its copies, a poll that goes on changes nothing; one that stops gets no split.
    struct StopAt final : qv::WorkPoll {
        std::size_t calls = 0;
        std::size_t stopAt;
        explicit StopAt(std::size_t at) : stopAt(at) {}
        bool poll(std::size_t, std::size_t) override { return ++calls == stopAt; }
    };
    StopAt never(0);
    StopAt third(3);
    // Stopped on the third poll, splitDataset returns an empty optional rather than a partial
    // split.
    EXPECT_FALSE(qv::splitDataset(data, 19, &third));
    const std::optional<qv::SplitDataset> split = qv::splitDataset(data, 19, &never);
    ASSERT_TRUE(split);
    // More polls are counted than there are entries, so a stop can fall between the copies that
    // make up one split.
    EXPECT_GT(never.calls, data.size());

    GUIdata taken("unused-settings.ini");
    // takeSplit only installs lists computed aside; each list must then match what newdataset made
    // on its own.
    qv::takeSplit(taken, *split);
    EXPECT_EQ(taken.dataset, made.dataset);
    EXPECT_EQ(taken.datastart, made.datastart);
    EXPECT_EQ(taken.dataend, made.dataend);
    EXPECT_EQ(taken.nostardata, made.nostardata);
    EXPECT_EQ(taken.downset, made.downset);
    EXPECT_EQ(taken.downstarset, made.downstarset);
    EXPECT_TRUE(
        (*taken.dataset)[0].star);  // S0, first of the start part, made one segment on by E0
}

// The dataset, its parts and its unstarred entries hold one copy of the Rx pairs of an entry, and
// a change of the pairs of one list leaves the others.
TEST(NewDataset, TheListsOfASplitShareTheRxPairsOfAnEntry)
{
    // Split at 19, the dataset becomes S0*, S1, E0, E1 with start S0*, S1 and end E0, E1. So
    // dataset[1] and datastart[1] are S1, nostardata[0] is S1, and dataset[3] and dataend[1] are
    // E1.
    const Dataset data{E0, S0, S1, E1};
    std::optional<qv::SplitDataset> split = qv::splitDataset(data, 19);
    ASSERT_TRUE(split);
    GUIdata made("unused-settings.ini");
    made.spread.middlesep = 19;
    made.dataset = data;
    qv::newdataset(made);
    EXPECT_TRUE((*made.dataset)[1].rxpairs.sharesWith((*made.datastart)[1].rxpairs));
    EXPECT_TRUE(made.nostardata[0].rxpairs.sharesWith((*made.datastart)[1].rxpairs));
    EXPECT_TRUE((*made.dataset)[3].rxpairs.sharesWith((*made.dataend)[1].rxpairs));
    // The split computed aside shows the same sharing as the one newdataset made.
    EXPECT_TRUE(split->dataset[1].rxpairs.sharesWith(split->datastart[1].rxpairs));
    EXPECT_TRUE(split->nostardata[0].rxpairs.sharesWith(split->datastart[1].rxpairs));
    EXPECT_TRUE(split->dataset[3].rxpairs.sharesWith(split->dataend[1].rxpairs));
    const qv::DatasetLists kept = qv::DatasetLists::of(made);  // as undo keeps them
    // The snapshot shares the pairs too, rather than holding its own copy.
    EXPECT_TRUE((*kept.dataset)[1].rxpairs.sharesWith((*made.dataset)[1].rxpairs));

    (*made.dataset)[1].rxpairs.push_back({30, 31});
    EXPECT_EQ((*made.datastart)[1], S1);
    EXPECT_EQ(made.nostardata[0], S1);
}

TEST(NewDataset, ProtocolWithoutMeasurementsGivesEmptyPartsAndLists)
{
    // An absent dataset and an empty one both end with a present, empty dataset and empty parts,
    // gap lists and line texts.
    for (bool absent : {true, false}) {
        GUIdata gui("unused-settings.ini");
        if (!absent)
            gui.dataset = Dataset{};
        qv::newdataset(gui);
        ASSERT_TRUE(gui.dataset.has_value());
        EXPECT_THAT(*gui.dataset, IsEmpty());
        EXPECT_THAT(*gui.datastart, IsEmpty());
        EXPECT_THAT(*gui.dataend, IsEmpty());
        EXPECT_THAT(gui.downset, IsEmpty());
        EXPECT_THAT(gui.downstarset, IsEmpty());
        EXPECT_THAT(qv::firstRunLines(gui), IsEmpty());
        EXPECT_THAT(qv::secondRunLines(gui), IsEmpty());
    }
}

// --- List lines ----------------------------------------------------------------------------

TEST(Lines, EveryEntryWithItsGap)
{
    // Entries 0 and 1 each share electrodes with the entry after them and show gap 0. Entries 2
    // and 3 share none with a later entry and show 4, with four entries in the list.
    const GUIdata gui = withDataset({entry({1, 4}, {{2, 3}}), entry({2, 5}, {{3, 4}}),
                                     entry({3, 6}, {{4, 5}}), entry({7, 10}, {{8, 9}})});
    // The first-run line keeps a column for the star mark, empty here, hence two spaces before Gap
    // Quality; the second-run line has no such column.
    EXPECT_THAT(qv::firstRunLines(gui), ElementsAre("0: Tx: [1, 4] Rx: [2, 3]  Gap Quality: 0",
                                                    "1: Tx: [2, 5] Rx: [3, 4]  Gap Quality: 0",
                                                    "2: Tx: [3, 6] Rx: [4, 5]  Gap Quality: 4",
                                                    "3: Tx: [7, 10] Rx: [8, 9]  Gap Quality: 4"));
    EXPECT_THAT(qv::secondRunLines(gui), ElementsAre("0: Tx: [1, 4] Rx: [2, 3] Gap Quality: 0",
                                                     "1: Tx: [2, 5] Rx: [3, 4] Gap Quality: 0",
                                                     "2: Tx: [3, 6] Rx: [4, 5] Gap Quality: 4",
                                                     "3: Tx: [7, 10] Rx: [8, 9] Gap Quality: 4"));
}

TEST(Lines, StarredEntryIsMarkedAndLeftOutOfTheSecondRun)
{
    // Only the first entry is starred by newdataset, and the [37, 0] entry is listed second, where
    // the regrouped dataset places it.
    const GUIdata gui = withDataset({entry({1, 4}, {{2, 3}}), entry({21, 24}, {{22, 23}, {25, 26}}),
                                     entry({37, 0}, {{0, 39}}), entry({37, 40}, {{38, 39}})});
    EXPECT_THAT(qv::firstRunLines(gui),
                ElementsAre("0: Tx: [1, 4] Rx: [2, 3] * Gap Quality: 4",
                            "1: Tx: [37, 0] Rx: [0, 39]  Gap Quality: 4",
                            "2: Tx: [21, 24] Rx: [22, 23, 25, 26]  Gap Quality: 4",
                            "3: Tx: [37, 40] Rx: [38, 39]  Gap Quality: 4"));
    // The second run lists the three unstarred entries renumbered from 0, and shows 3 where the
    // first run showed 4, matching its three entries.
    EXPECT_THAT(qv::secondRunLines(gui),
                ElementsAre("0: Tx: [37, 0] Rx: [0, 39] Gap Quality: 3",
                            "1: Tx: [21, 24] Rx: [22, 23, 25, 26] Gap Quality: 3",
                            "2: Tx: [37, 40] Rx: [38, 39] Gap Quality: 3"));
}

// --- Hand exchange -------------------------------------------------------------------------

struct SwapCase {
    std::string name;
    long long e1;
    long long e2;
    bool nostar;
    std::vector<qv::DatasetEntry> after;  // empty: the dataset stays as it was
};

class SwapDataset : public ::testing::TestWithParam<SwapCase> {};

TEST_P(SwapDataset, ExchangesTwoEntriesOfOnePart)
{
    const SwapCase& c = GetParam();
    // newdataset stars S0, giving start part S0*, S1 and end part E0, E1; the unstarred list is
    // S1, E0, E1.
    GUIdata gui = withDataset({S0, S1, E0, E1});
    const Dataset before = *gui.dataset;
    ASSERT_THAT(before, ElementsAre(starred(S0), S1, E0, E1));
    ASSERT_THAT(gui.nostardata, ElementsAre(S1, E0, E1));

    // The result, the dataset and protocolchanged must agree: a refused exchange leaves all three
    // untouched.
    const bool swapped = qv::swapdataset(gui, c.e1, c.e2, c.nostar);
    EXPECT_EQ(swapped, !c.after.empty());
    EXPECT_EQ(*gui.dataset, c.after.empty() ? before : Dataset(c.after));
    EXPECT_EQ(gui.protocolchanged, !c.after.empty());
    // The gap lists are compared with a fresh xmlquality of the parts, so they must have been
    // recomputed after an accepted exchange.
    const qv::GapLists lists = qv::xmlquality(*gui.datastart, *gui.dataend);
    EXPECT_EQ(gui.downset, lists.downset) << "the gap lists follow the new order";
}

// Second-run indices go through the unstarred list: 1 and 2 there are E0 and E1, a pair within the
// end part, while 0 and 1 are S1 and E0, which straddle the parts. Index 4 equals the first-run
// line count and 3 the second-run count, and both are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    SwapDataset,
    ::testing::Values(
        SwapCase{"TwoStartEntries", 0, 1, false, {S1, starred(S0), E0, E1}},
        SwapCase{"TwoEndEntries", 3, 2, false, {starred(S0), S1, E1, E0}},
        SwapCase{"AcrossThePartsIsIgnored", 1, 2, false, {}},
        SwapCase{"IndexEqualToTheLineCount", 0, 4, false, {}},
        SwapCase{"NegativeIndex", -1, 0, false, {}},
        SwapCase{"SecondRunLinesStandForTheirEntries", 1, 2, true, {starred(S0), S1, E1, E0}},
        SwapCase{"SecondRunAcrossTheParts", 0, 1, true, {}},
        SwapCase{"SecondRunIndexBeyondItsList", 0, 3, true, {}}),
    [](const auto& info) { return info.param.name; });

TEST(SwapDataset, AnEntryTwiceInTheProtocolStaysInItsPart)
{
    // S1 occurs twice in the start part; exchanging one of them with an end entry would carry
    // an end entry into the start part.
    GUIdata gui = withDataset({S1, S1, E0, entry({25, 28}, {{26, 27}})});
    const Dataset before = *gui.dataset;
    EXPECT_FALSE(qv::swapdataset(gui, 1, 2, false));
    EXPECT_EQ(*gui.dataset, before);
}

// --- Texts -----------------------------------------------------------------------------------

struct MeasureCase {
    double quality;
    std::size_t entries;
    std::string text;
};

class QualityMeasureText : public ::testing::TestWithParam<MeasureCase> {};

// The text shows quality / entries × 200 with at most two decimals and at least one, rounded half
// to even. For example, 1.0 over 1600 entries is 0.125 → 0.12, 3.0 over 1600 is 0.375 → 0.38, and
// 40000 over 4 is 2000000.0.
TEST_P(QualityMeasureText, ScaledTo200PerEntryRoundedHalfToEven)
{
    EXPECT_EQ(qv::qualityMeasureText(GetParam().quality, GetParam().entries), GetParam().text);
}

// 10000 over 3 gives 666666.666…, which rounds to .67. The values 0.125 and 0.375 are exact in
// binary, so those two cases are true ties.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    QualityMeasureText,
    ::testing::Values(MeasureCase{0.0, 5, "overall quality measure: 0.0"},
                      MeasureCase{1.0, 200, "overall quality measure: 1.0"},
                      MeasureCase{1.0, 1600, "overall quality measure: 0.12"},
                      MeasureCase{3.0, 1600, "overall quality measure: 0.38"},
                      MeasureCase{10000.0, 3, "overall quality measure: 666666.67"},
                      MeasureCase{40000.0, 4, "overall quality measure: 2000000.0"}));

TEST(IterationsText, CountsSteps)
{
    // The count is printed as a plain integer with no digit grouping.
    EXPECT_EQ(qv::iterationsText(1), "iterations: 1");
    EXPECT_EQ(qv::iterationsText(12345), "iterations: 12345");
}

}  // namespace
