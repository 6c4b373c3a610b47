// The order optimiser: choosing the entry to move, the forced list, the trial exchanges, the
// random perturbation and the optimisation loop with its best order, progress and stop.
#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/guidata.h"
#include "entrybuilder.h"
#include "ordering/optimizationstate.h"
#include "ordering/orderoptimizer.h"

using orderingtest::entryWithRxSet;
using qv::Dataset;
using qv::DatasetEntry;
using qv::OrderPart;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Draws answered from a script, recording each range asked for.
class ScriptedRandom final : public qv::RandomSource {
public:
    explicit ScriptedRandom(std::deque<int> answers) : answers_(std::move(answers)) {}
    // The range is recorded before any check, so ranges lists every draw asked for, scripted or
    // not. An unscripted or out-of-range answer fails the test but returns low so the code under
    // test can go on.
    int uniform(int low, int high) override
    {
        ranges.emplace_back(low, high);
        if (answers_.empty()) {
            ADD_FAILURE() << "unscripted draw from " << low << " to " << high;
            return low;
        }
        const int answer = answers_.front();
        answers_.pop_front();
        if (answer < low || answer > high) {
            ADD_FAILURE() << answer << " outside " << low << ".." << high;
            return low;
        }
        return answer;
    }
    // True once every scripted answer has been consumed; a leftover answer means fewer draws were
    // made than scripted.
    bool allUsed() const { return answers_.empty(); }
    // Ranges in call order as (low, high) pairs; answers are checked against both bounds
    // inclusively.
    std::vector<std::pair<int, int>> ranges;

private:
    std::deque<int> answers_;
};

// Named entries for hand-built orders. P has just carried current on electrodes 1 and 2; Q1 and Q2
// measure on electrode 1; F0 .. F3 share no electrode with anything.
const std::map<std::string, DatasetEntry>& named()
{
    // The map is built once on first call, and callers copy entries out of it, so the shared map
    // is never changed.
    static const std::map<std::string, DatasetEntry> entries = [] {
        std::map<std::string, DatasetEntry> result;
        // With a single Rx electrode, entryWithRxSet makes no Rx pair, so only the Rx set carries
        // meaning for these entries.
        result["P"] = entryWithRxSet({1, 2}, {50});
        result["Q1"] = entryWithRxSet({10, 11}, {1});
        result["Q2"] = entryWithRxSet({12, 13}, {1});
        const char* const fillers[] = {"F0", "F1", "F2", "F3"};
        for (int k = 0; k < 4; ++k)
            result[fillers[k]] = entryWithRxSet({100 + 2 * k, 101 + 2 * k}, {200 + k});
        // A uses electrodes 1 and 2 like P, so it conflicts with Q1 and Q2. B, C and D share no
        // electrode with each other or with A.
        result["A"] = entryWithRxSet({1, 2}, {3});
        result["B"] = entryWithRxSet({4, 5}, {6});
        result["C"] = entryWithRxSet({7, 8}, {9});
        result["D"] = entryWithRxSet({30, 31}, {32});
        return result;
    }();
    return entries;
}

// Labels to entries; a trailing "*" stars the entry.
Dataset order(const std::vector<std::string>& labels)
{
    Dataset data;
    for (const std::string& label : labels) {
        // The star suffix is stripped before the lookup; at() throws on an unknown label.
        const bool starred = !label.empty() && label.back() == '*';
        DatasetEntry entry = named().at(starred ? label.substr(0, label.size() - 1) : label);
        entry.star = starred;
        data.push_back(entry);
    }
    return data;
}

// --- Choosing the entry to move -------------------------------------------------------------

struct ChoiceCase {
    std::string name;
    std::vector<std::string> dataset;
    // firstrun holds one gap per dataset entry and secondrun one per unstarred entry, both in
    // dataset order.
    std::vector<int> firstrun;
    std::vector<int> secondrun;
    std::vector<std::string> tried;  // "-" for the absent mark
    std::optional<std::vector<std::string>> forced;
    std::string chosen;  // empty: none
};

class FindBestStep : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(FindBestStep, ChoosesTheUntriedEntryWithTheSmallestGaps)
{
    const ChoiceCase& c = GetParam();
    qv::TriedList tried;
    for (const std::string& label : c.tried) {
        // A "-" label becomes an empty slot in the tried list, which must not block any entry.
        if (label == "-")
            tried.push_back(std::nullopt);
        else
            tried.push_back(order({label}).front());
    }
    const std::optional<Dataset> forced =
        c.forced ? std::optional<Dataset>(order(*c.forced)) : std::nullopt;
    // The forced list is passed as a pointer, null when the case has none.
    const std::optional<DatasetEntry> chosen = qv::findbeststep(
        order(c.dataset), c.firstrun, c.secondrun, tried, forced ? &*forced : nullptr);
    if (c.chosen.empty()) {
        EXPECT_FALSE(chosen.has_value());
    } else {
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(*chosen, order({c.chosen}).front());
    }
}

// In the tie case A and B both have first-run gap 2, and B wins with second-run 3 against 7. In
// FirstRunCandidateWinsATie, A's first-run 2 and B's second-run 2 tie, and A, the first-run
// candidate, is taken. A* is chosen on its first-run gap 0. One entry with gap 3 is above twice
// the count, 2, so nothing is chosen. A lone starred entry gives none even with gap 0.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    FindBestStep,
    ::testing::Values(
        ChoiceCase{"SmallestFirstRunGap", {"A", "B", "C"}, {5, 1, 3}, {5, 4, 3}, {}, {}, "B"},
        ChoiceCase{"SmallestSecondRunGap", {"A", "B", "C"}, {5, 4, 3}, {5, 4, 1}, {}, {}, "C"},
        ChoiceCase{"TieGoesToTheSmallerGapInTheOtherList",
                   {"A", "B", "C"},
                   {2, 2, 9},
                   {7, 3, 9},
                   {},
                   {},
                   "B"},
        ChoiceCase{"FirstRunCandidateWinsATie", {"A", "B"}, {2, 5}, {5, 2}, {}, {}, "A"},
        ChoiceCase{"TriedEntriesAreSkipped",
                   {"A", "B", "C"},
                   {1, 2, 3},
                   {9, 9, 9},
                   {"A", "-"},
                   {},
                   "B"},
        ChoiceCase{"AllTriedGivesNone", {"A", "B"}, {1, 2}, {1, 2}, {"A", "B"}, {}, ""},
        ChoiceCase{"StarredCandidateCountsTheUnstarredEntries",
                   {"A*", "B", "C"},
                   {0, 4, 4},
                   {3, 1},
                   {},
                   {},
                   "A*"},
        ChoiceCase{"ForcedListRestrictsTheChoice",
                   {"A", "B", "C"},
                   {0, 5, 3},
                   {0, 5, 3},
                   {},
                   std::vector<std::string>{"B", "C"},
                   "C"},
        ChoiceCase{"ForcedChoiceStillSkipsTriedEntries",
                   {"A", "B", "C"},
                   {0, 4, 3},
                   {0, 4, 3},
                   {"C"},
                   std::vector<std::string>{"B", "C"},
                   "B"},
        ChoiceCase{"GapsAboveTwiceTheCountGiveNone", {"A"}, {3}, {3}, {}, {}, ""},
        ChoiceCase{"OnlyStarredEntriesGiveNone", {"A*"}, {0}, {}, {}, {}, ""}),
    [](const auto& info) { return info.param.name; });

struct ForceListCase {
    std::string name;
    std::vector<std::string> dataset;
    std::vector<int> firstrun;
    std::vector<int> secondrun;
    // before is the forced list on entry; after is what populateforcelist must leave in it.
    std::vector<std::string> before;
    std::vector<std::string> after;
};

class PopulateForceList : public ::testing::TestWithParam<ForceListCase> {};

TEST_P(PopulateForceList, AddsEntriesAtTheSmallestGapItsSuccessorOrTheListLength)
{
    const ForceListCase& c = GetParam();
    // The forced list is changed in place. Entries already in it stay first and new ones follow in
    // dataset order, as the result B, A, C shows.
    Dataset forced = order(c.before);
    qv::populateforcelist(c.firstrun, c.secondrun, order(c.dataset), forced);
    EXPECT_EQ(forced, order(c.after));
}

// Second-run gaps index the unstarred entries A, B, C, so the third value names C, never D*.
// Neither D* with first-run gap 9 nor A with first-run gap 5 alone is added.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    PopulateForceList,
    ::testing::Values(ForceListCase{"FirstRunValues",
                                    {"A", "B", "C", "D*"},
                                    {2, 3, 4, 9},
                                    {5, 9, 2},
                                    {},
                                    {"A", "B", "C"}},
                      ForceListCase{"KeepsWhatIsThereWithoutDuplicates",
                                    {"A", "B", "C", "D*"},
                                    {2, 3, 4, 9},
                                    {5, 9, 2},
                                    {"B"},
                                    {"B", "A", "C"}},
                      ForceListCase{"SecondRunAddsUnstarredEntries",
                                    {"A", "B", "C", "D*"},
                                    {5, 9, 9, 9},
                                    {9, 9, 3},
                                    {},
                                    {"C"}},
                      ForceListCase{"NoGapsAddNothing", {}, {}, {}, {"A"}, {"A"}}),
    [](const auto& info) { return info.param.name; });

// --- Trial exchanges ------------------------------------------------------------------------

struct MoveCase {
    std::string name;
    std::vector<std::string> start;
    std::vector<std::string> end;
    // part selects the list that e indexes into. zeroqualok is set for forced exchanges, which may
    // accept an exchange that leaves the gaps no better. gapok is the gap limit passed on, 6
    // unless a case gives another.
    OrderPart part;
    std::size_t e;
    bool zeroqualok;
    std::vector<std::string> startAfter;
    std::vector<std::string> endAfter;
    bool moved;
    int gapok = 6;
};

class MoveEntry : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveEntry, TriesNearestPositionsFirstAndKeepsTheFirstAcceptedExchange)
{
    const MoveCase& c = GetParam();
    Dataset start = order(c.start);
    Dataset end = order(c.end);
    // The reference gap lists are taken from the order before the move, so every trial exchange is
    // judged against the starting gaps.
    const qv::GapLists reference = qv::xmlquality(start, end);
    // Both parts are checked as well as the result, because a forced fallback can change a part
    // while returning false.
    EXPECT_EQ(qv::moveentry(start, end, c.part, c.e, reference, c.gapok, c.zeroqualok), c.moved);
    EXPECT_EQ(start, order(c.startAfter));
    EXPECT_EQ(end, order(c.endAfter));
}

// P at 2 swaps with Q1 at 3, so Q1's read on electrode 1 comes before P. With Q2 also present, the
// swap with Q1 still leaves Q2 right after P, so the swap with F1 below is kept. At index 0
// nothing is below, so Q2, two up, is tried. In the fallbacks both neighbours of F0 put Q1 right
// after A; neither is accepted, and the swap with Q1 stays. In the end-part case P stays in the
// start part, and Q1 after it is judged across the boundary.
INSTANTIATE_TEST_SUITE_P(Cases,
                         MoveEntry,
                         ::testing::Values(MoveCase{"OneUpBeforeOneDown",
                                                    {"F0", "F1", "P", "Q1", "F2"},
                                                    {},
                                                    OrderPart::Start,
                                                    2,
                                                    false,
                                                    {"F0", "F1", "Q1", "P", "F2"},
                                                    {},
                                                    true},
                                           MoveCase{"OneDownBeforeTwoUp",
                                                    {"F0", "F1", "P", "Q1", "Q2", "F2"},
                                                    {},
                                                    OrderPart::Start,
                                                    2,
                                                    false,
                                                    {"F0", "P", "F1", "Q1", "Q2", "F2"},
                                                    {},
                                                    true},
                                           MoveCase{"UpwardsGoesOnWhenNothingIsBelow",
                                                    {"P", "Q1", "Q2", "F0", "F1"},
                                                    {},
                                                    OrderPart::Start,
                                                    0,
                                                    false,
                                                    {"Q2", "Q1", "P", "F0", "F1"},
                                                    {},
                                                    true},
                                           MoveCase{"NothingBetterLeavesThePart",
                                                    {"F0", "F1", "F2"},
                                                    {},
                                                    OrderPart::Start,
                                                    1,
                                                    false,
                                                    {"F0", "F1", "F2"},
                                                    {},
                                                    false},
                                           MoveCase{"ForcedAcceptsAnExchangeAddingNoZeroGap",
                                                    {"F0", "F1", "F2"},
                                                    {},
                                                    OrderPart::Start,
                                                    1,
                                                    true,
                                                    {"F0", "F2", "F1"},
                                                    {},
                                                    true},
                                           MoveCase{"ForcedFallsBackToTheCheapestExchange",
                                                    {"A", "F0", "Q1"},
                                                    {},
                                                    OrderPart::Start,
                                                    1,
                                                    true,
                                                    {"A", "Q1", "F0"},
                                                    {},
                                                    false},
                                           // With gapok 1 both exchanges cost one gap of 0 in each
                                           // run: the first tried wins.
                                           MoveCase{"ForcedFallbackTakesTheFirstOfEqualCosts",
                                                    {"A", "F0", "Q1"},
                                                    {},
                                                    OrderPart::Start,
                                                    1,
                                                    true,
                                                    {"A", "Q1", "F0"},
                                                    {},
                                                    false,
                                                    1},
                                           MoveCase{"ForcedOnASingleEntryDoesNothing",
                                                    {"F0"},
                                                    {"F1"},
                                                    OrderPart::Start,
                                                    0,
                                                    true,
                                                    {"F0"},
                                                    {"F1"},
                                                    false},
                                           MoveCase{"EndPartMovesWithinItselfJudgedOnTheWholeOrder",
                                                    {"P"},
                                                    {"Q1", "F0", "F1"},
                                                    OrderPart::End,
                                                    0,
                                                    false,
                                                    {"P"},
                                                    {"F0", "Q1", "F1"},
                                                    true}),
                         [](const auto& info) { return info.param.name; });

TEST(TakeStep, ChosenEntryMovesOnlyInsideItsOwnPart)
{
    Dataset start = order({"P", "F0"});
    Dataset end = order({"Q1", "F1", "F2"});
    ScriptedRandom random({});
    const qv::GapLists lists = qv::xmlquality(start, end);
    // Q1 is found in the end part and exchanged with F1 there, while the start part holding P is
    // left alone. With an empty script, any draw would fail the test.
    EXPECT_TRUE(qv::takestep(start, end, named().at("Q1"), lists, 6, false, random));
    EXPECT_EQ(start, order({"P", "F0"}));
    EXPECT_EQ(end, order({"F1", "Q1", "F2"}));
    EXPECT_TRUE(random.ranges.empty()) << "a chosen entry draws nothing";
}

TEST(TakeStep, EntryInNeitherPartMovesNothing)
{
    Dataset start = order({"P", "F0"});
    Dataset end = order({"Q1"});
    ScriptedRandom random({});
    // F3 is in neither part, so takestep returns false, changes neither part and draws nothing.
    EXPECT_FALSE(
        qv::takestep(start, end, named().at("F3"), qv::xmlquality(start, end), 6, false, random));
    EXPECT_EQ(start, order({"P", "F0"}));
    EXPECT_EQ(end, order({"Q1"}));
}

// --- Random perturbation --------------------------------------------------------------------

struct PerturbationCase {
    std::string name;
    Dataset start;
    Dataset end;
    std::deque<int> draws;
    // ranges lists every expected draw range in order. startOrder and endOrder give the expected
    // parts as positions of the original entries.
    std::vector<std::pair<int, int>> ranges;
    std::vector<int> startOrder;  // positions of the original start part
    std::vector<int> endOrder;
    bool moved;
};

// Start part: the first entry's first low electrode is 3, used last by S2.
const Dataset perturbationStart{entryWithRxSet({3, 4}, {5, 6}), entryWithRxSet({7, 8}, {9, 10}),
                                entryWithRxSet({11, 12}, {3, 13})};
// End part: electrode 21 in the Tx pair of E0 and E2; the last entry E3 reads on 62, which E1
// also uses.
const Dataset perturbationEnd{
    entryWithRxSet({21, 24}, {22, 23}), entryWithRxSet({25, 62}, {63, 64}),
    entryWithRxSet({21, 30}, {31, 32}), entryWithRxSet({40, 41}, {62, 42})};
// Electrodes 1 to 9: the low ones are 1 to 5, so T0's first low electrode is 5, used last by T2.
const Dataset lowerHalfStart{entryWithRxSet({5, 8}, {7}), entryWithRxSet({1, 2}, {3}),
                             entryWithRxSet({5, 6}, {4, 9})};
// The end part keeps E1 and E3 of perturbationEnd, dropping both users of electrode 21.
const Dataset endWithout21{entryWithRxSet({25, 62}, {63, 64}), entryWithRxSet({40, 41}, {62, 42})};

class RandomPerturbation : public ::testing::TestWithParam<PerturbationCase> {};

// The first draw, 0 to 5, is the number of repetitions. Each repetition rolls a die from 0 to 6,
// then for each entry it moves draws an offset from minus that entry's index to 0, exchanging the
// entry with the one that many places back.
TEST_P(RandomPerturbation, MovesEntriesOfTheRolledElectrodesBackwards)
{
    const PerturbationCase& c = GetParam();
    Dataset start = c.start;
    Dataset end = c.end;
    ScriptedRandom random(c.draws);
    // A null entry asks for a random perturbation instead of moving a chosen entry.
    EXPECT_EQ(qv::takestep(start, end, std::nullopt, qv::xmlquality(start, end), 6, false, random),
              c.moved);
    // Checking ranges together with allUsed pins down exactly how many draws were made and what
    // each one could return.
    EXPECT_EQ(random.ranges, c.ranges);
    EXPECT_TRUE(random.allUsed());
    Dataset expectedStart;
    for (int p : c.startOrder)
        expectedStart.push_back(c.start[static_cast<std::size_t>(p)]);
    Dataset expectedEnd;
    for (int p : c.endOrder)
        expectedEnd.push_back(c.end[static_cast<std::size_t>(p)]);
    EXPECT_EQ(start, expectedStart);
    EXPECT_EQ(end, expectedEnd);
}

using Ranges = std::vector<std::pair<int, int>>;

// A repetition count of 0 moves nothing. S2, last user of 3, draws -2 and swaps with S0. E2, last
// user of 21, draws -1 and swaps with E1. Die 2 adds a second draw, -3..0, for E3, last user of
// 62, and -3 swaps it with E0. In the lower half, T2, last user of 5, draws -1 and swaps with T1.
// Without 21 the first entry, at index 0, gets 0..0. With empty parts two dice are rolled and no
// offset is drawn.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    RandomPerturbation,
    ::testing::Values(PerturbationCase{"NoRepetitions",
                                       perturbationStart,
                                       perturbationEnd,
                                       {0},
                                       Ranges{{0, 5}},
                                       {0, 1, 2},
                                       {0, 1, 2, 3},
                                       false},
                      PerturbationCase{"HighDieMovesInTheStartPart",
                                       perturbationStart,
                                       perturbationEnd,
                                       {1, 5, -2},
                                       Ranges{{0, 5}, {0, 6}, {-2, 0}},
                                       {2, 1, 0},
                                       {0, 1, 2, 3},
                                       true},
                      PerturbationCase{"LowDieMovesTheLastEntryInjectingAt21",
                                       perturbationStart,
                                       perturbationEnd,
                                       {1, 0, -1},
                                       Ranges{{0, 5}, {0, 6}, {-2, 0}},
                                       {0, 1, 2},
                                       {0, 2, 1, 3},
                                       true},
                      PerturbationCase{"DieTwoAlsoMovesTheLastUserOfAHighElectrode",
                                       perturbationStart,
                                       perturbationEnd,
                                       {1, 2, 0, -3},
                                       Ranges{{0, 5}, {0, 6}, {-2, 0}, {-3, 0}},
                                       {0, 1, 2},
                                       {3, 1, 2, 0},
                                       true},
                      PerturbationCase{"LowElectrodesAreTheLowerHalfAndOneMore",
                                       lowerHalfStart,
                                       {},
                                       {1, 3, -1},
                                       Ranges{{0, 5}, {0, 6}, {-2, 0}},
                                       {0, 2, 1},
                                       {},
                                       true},
                      PerturbationCase{"WithoutElectrode21TheFirstEntryMoves",
                                       perturbationStart,
                                       endWithout21,
                                       {1, 1, 0},
                                       Ranges{{0, 5}, {0, 6}, {0, 0}},
                                       {0, 1, 2},
                                       {0, 1},
                                       true},
                      PerturbationCase{"EmptyPartsMoveNothing",
                                       {},
                                       {},
                                       {2, 0, 5},
                                       Ranges{{0, 5}, {0, 6}, {0, 6}},
                                       {},
                                       {},
                                       false}),
    [](const auto& info) { return info.param.name; });

// --- The optimisation loop ------------------------------------------------------------------

// Stands in for the tab: records what is shown, and presses "Stop Optimization" while the
// events of step `stopAtStep` are processed.
class RecordingProgress final : public qv::OptimizeProgress {
public:
    RecordingProgress(qv::GUIdata& gui, int stopAtStep) : gui_(gui), stopAtStep_(stopAtStep) {}

    // advance counts steps and raises gui.stopiter during step stopAtStep, which is how the loop
    // sees the stop. valueAfterAdvance records the bar after each call.
    void advance(int steps) override
    {
        value += steps;
        ++stepsRun;
        valueAfterAdvance.push_back(value);
        if (stepsRun == stopAtStep_)
            gui_.stopiter = true;
    }
    // Always false, so any stop here comes through gui.stopiter.
    bool stopRequested() override { return false; }
    void setProgressMaximum(int value) override { maximum = value; }
    // Records the step during which the bar was set, so resets can be told apart from advances.
    void setProgressValue(int newValue) override
    {
        value = newValue;
        valuesSet.emplace_back(stepsRun, newValue);
    }
    void showIterations(const std::string& text) override { iterations.push_back(text); }
    void showQualityMeasure(const std::string& text) override { qualities.push_back(text); }
    // Snapshots the dataset each time a best order is shown, for comparison with the final
    // dataset.
    void bestOrderShown() override { shownOrders.push_back(*gui_.dataset); }

    int stepsRun = 0;
    int value = 0;
    // -100 marks a maximum that was never set.
    int maximum = -100;
    std::vector<int> valueAfterAdvance;
    std::vector<std::pair<int, int>> valuesSet;  // (step, value)
    std::vector<std::string> iterations;
    std::vector<std::string> qualities;
    std::vector<Dataset> shownOrders;

private:
    qv::GUIdata& gui_;
    int stopAtStep_;
};

struct OptimizerRun {
    qv::GUIdata gui{"unused-settings.ini"};
    Dataset startedWith;

    explicit OptimizerRun(Dataset dataset)
    {
        gui.dataset = std::move(dataset);
        // The parts and gap lists are derived before the run, so startedWith holds the regrouped
        // order, not the input order.
        qv::newdataset(gui);
        startedWith = *gui.dataset;
    }

    RecordingProgress run(int gapok, int stopAtStep, std::uint32_t seed = 1)
    {
        RecordingProgress progress(gui, stopAtStep);
        // A fixed seed makes each run repeatable.
        qv::StandardRandomSource random(seed);
        // stopiter is cleared before each run, because a finished run leaves it set.
        gui.stopiter = false;
        qv::randomoptimizexml(gapok, gui, progress, random);
        return progress;
    }
};

// Entries with disjoint electrodes: every gap runs to the end, whatever the order.
Dataset conflictFree(int count)
{
    Dataset data;
    for (int k = 0; k < count; ++k)
        data.push_back(entryWithRxSet({100 + 3 * k, 101 + 3 * k}, {102 + 3 * k}));
    return data;
}

// A protocol over electrodes 1 to 40 with many short gaps, in both parts.
Dataset crowdedProtocol(std::uint32_t seed, int count)
{
    std::mt19937 random(seed);
    // a runs from 1 to 34, so an entry's electrodes a to a + 5 stay within 1 to 39.
    std::uniform_int_distribution<int> position(1, 34);
    Dataset data;
    for (int k = 0; k < count; ++k) {
        const int a = position(random);
        // Tx (a, a + 3) with Rx pairs (a + 1, a + 2) and (a + 4, a + 5), so nearby values of a
        // share electrodes and make short gaps.
        data.push_back(orderingtest::entry({a, a + 3}, {{a + 1, a + 2}, {a + 4, a + 5}}));
    }
    return data;
}

std::string qualityTextOf(const qv::GUIdata& gui, int gapok)
{
    // The quality is recomputed from the final parts with the same gapok, so the last quality text
    // shown must belong to the final dataset.
    const qv::GapLists lists = qv::xmlquality(*gui.datastart, *gui.dataend);
    return qv::qualityMeasureText(qv::qualitynumber(lists.downset, lists.downstarset, gapok),
                                  gui.dataset->size());
}

TEST(Optimizer, OrderWithoutShortGapsShowsZeroAndStaysAsItIs)
{
    OptimizerRun run(conflictFree(5));
    // With gapok 3 and a stop during step 3, four iteration texts and one quality text appear, and
    // the bar maximum is 4 for five entries.
    const RecordingProgress progress = run.run(3, 3);
    EXPECT_THAT(progress.qualities, ElementsAre("overall quality measure: 0.0"));
    EXPECT_THAT(progress.iterations,
                ElementsAre("iterations: 1", "iterations: 2", "iterations: 3", "iterations: 4"));
    EXPECT_EQ(progress.maximum, 4);
    EXPECT_EQ(*run.gui.dataset, run.startedWith);
    EXPECT_FALSE(run.gui.protocolchanged);
    // stopiter stays set after the loop returns.
    EXPECT_TRUE(run.gui.stopiter);
}

TEST(Optimizer, StopDuringTheFirstStepKeepsTheStartingOrderRegrouped)
{
    const Dataset interleaved{entryWithRxSet({21, 24}, {22, 23}), entryWithRxSet({1, 4}, {2, 3}),
                              entryWithRxSet({25, 26}, {21, 30}), entryWithRxSet({5, 6}, {1, 7}),
                              entryWithRxSet({31, 32}, {33, 34})};
    // The start order has two gaps of 0, so no order is best before both are gone: step 1 moves
    // one entry, step 2 another, and step 3 finds the first better order.
    for (int stopAtStep : {1, 3}) {
        qv::GUIdata gui("unused-settings.ini");
        Dataset data = interleaved;
        // splitdata with the default separator gives the parts, and regrouped is the start part
        // followed by the end part, the order the optimiser starts from.
        auto [start, end] = qv::splitdata(data, gui.spread.middlesep);
        Dataset regrouped = start;
        regrouped.insert(regrouped.end(), end.begin(), end.end());
        gui.dataset = interleaved;
        gui.datastart = start;
        gui.dataend = end;

        RecordingProgress progress(gui, stopAtStep);
        qv::StandardRandomSource random(5);
        gui.stopiter = false;
        qv::randomoptimizexml(6, gui, progress, random);
        // Stopping in step 1 must leave the regrouped starting order; stopping in step 3 must
        // leave a moved order.
        if (stopAtStep == 1)
            EXPECT_EQ(*gui.dataset, regrouped);
        else
            EXPECT_NE(*gui.dataset, regrouped) << "the first step did move an entry";
    }
}

TEST(Optimizer, AfterStoppingTheDatasetIsTheLastShownBestOrder)
{
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        OptimizerRun run(crowdedProtocol(seed, 30));
        const RecordingProgress progress = run.run(6, 60, seed);
        ASSERT_GE(progress.shownOrders.size(), 2u) << "better orders were found";
        // After the stop the dataset is the last order passed to bestOrderShown, and the last
        // quality text matches a fresh computation over its parts.
        EXPECT_EQ(*run.gui.dataset, progress.shownOrders.back());
        EXPECT_EQ(progress.qualities.back(), qualityTextOf(run.gui, 6));
        EXPECT_NE(*run.gui.dataset, run.startedWith);
        EXPECT_TRUE(run.gui.protocolchanged);
    }
}

TEST(Optimizer, EntriesNeverLeaveTheirPart)
{
    for (std::uint32_t seed : {4u, 5u, 6u, 7u}) {
        OptimizerRun run(crowdedProtocol(seed, 24));
        Dataset startPart = *run.gui.datastart;
        ASSERT_FALSE(startPart.empty());
        ASSERT_FALSE(run.gui.dataend->empty());
        // Sorting on Tx and Rx set compares the start entries as a multiset, ignoring their order
        // within the part.
        const auto sortedStart = [](Dataset data) {
            std::sort(data.begin(), data.end(), [](const DatasetEntry& a, const DatasetEntry& b) {
                return std::tie(a.tx, a.rxset) < std::tie(b.tx, b.rxset);
            });
            return data;
        };
        // Long enough for forced phases and random perturbations to come by.
        const RecordingProgress progress = run.run(6, 400, seed);
        std::vector<Dataset> orders = progress.shownOrders;
        orders.push_back(*run.gui.dataset);
        for (const Dataset& shown : orders) {
            // The first startPart.size() entries of each shown order and of the final dataset must
            // be the start entries in some order.
            const Dataset front(shown.begin(),
                                shown.begin() + static_cast<std::ptrdiff_t>(startPart.size()));
            ASSERT_EQ(sortedStart(front), sortedStart(startPart)) << "seed " << seed;
        }
    }
}

TEST(Optimizer, ForcedPhaseBeginsAfterNMinusOneIdleSteps)
{
    // No exchange ever changes a gap, so after the first evaluation nothing moves or improves.
    OptimizerRun run(conflictFree(5));
    const RecordingProgress progress = run.run(6, 7);
    std::vector<std::pair<int, int>> laterResets;
    // Resets made during step 1 belong to the first evaluation and are skipped.
    for (const auto& [step, value] : progress.valuesSet) {
        if (step > 1)
            laterResets.emplace_back(step, value);
    }
    ASSERT_FALSE(laterResets.empty());
    // With five entries, the first later reset falls in step 5 and sets the bar to 0.
    EXPECT_EQ(laterResets.front(), std::make_pair(5, 0)) << "the bar empties at step n";
    EXPECT_EQ(progress.valueAfterAdvance[3], 3);
    // valueAfterAdvance[4] is the bar after the fifth advance: 4, the maximum, before that reset
    // in the same step.
    EXPECT_EQ(progress.valueAfterAdvance[4], 4) << "full bar: n - 1 steps without progress";
    EXPECT_EQ(*run.gui.dataset, run.startedWith)
        << "the forced exchanges were no better, so the best order stays";
}

TEST(Optimizer, EmptyProtocolRunsUntilStopped)
{
    OptimizerRun run(Dataset{});
    // An empty protocol shows no quality text, but the loop still counts iterations until stopped
    // in step 3, showing four texts as the five-entry run does.
    const RecordingProgress progress = run.run(6, 3);
    EXPECT_TRUE(run.gui.dataset->empty());
    EXPECT_TRUE(run.gui.datastart->empty());
    EXPECT_TRUE(run.gui.downset.empty());
    EXPECT_TRUE(progress.qualities.empty());
    EXPECT_EQ(progress.iterations.size(), 4u);
}

}  // namespace
