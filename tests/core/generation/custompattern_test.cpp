/*
 * Replays clicks through qv::dopattern, which keeps its progress in one PatternBuild between
 * calls, and checks the PatternStep each click returns: its status text, outcome, pending
 * configurations and colours. Configurations list positions as C1, P1, P2, C2. The worked example
 * shows this: C1 at 0, C2 at 6 and the pair 2, 4 give {0, 2, 4, 6}. The helpers build a surface
 * line with electrodes 2 apart or a pair of boreholes, mark clicks as left or right, and collect
 * one step per click. A refused click resets the build, so the tests check that it is empty
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "generation/boreholegeometry.h"
#include "generation/custompattern.h"

using qv::Configuration;
using qv::PatternBuild;
using qv::PatternClick;
using qv::PatternGeometry;
using qv::PatternOutcome;
using qv::PatternStep;
using qv::remote;

namespace {

using Configurations = std::vector<Configuration>;

// Surface electrodes at 0, 2, ..., 2 (count - 1), without the listed positions.
PatternGeometry line(int count, std::vector<double> missing = {})
{
    // Positions are compared as exact doubles, so each missing entry must be an even value 2 i;
    // line(4, {2}) gives 0, 4, 6.
    PatternGeometry geometry;
    for (int i = 0; i < count; ++i)
        if (std::find(missing.begin(), missing.end(), 2.0 * i) == missing.end())
            geometry.positions.push_back(2.0 * i);
    return geometry;
}

// Two boreholes of 16 slots 10 steps apart: the left hole 0 ... 30 from the bottom up, the right
// hole 52 ... 82 from the top down.
PatternGeometry holePair()
{
    PatternGeometry geometry;
    geometry.borehole = true;
    for (int p = 0; p <= 30; p += 2)
        geometry.positions.push_back(p);
    for (int p = 52; p <= 82; p += 2)
        geometry.positions.push_back(p);
    // leftCount matches the 16 positions pushed for the left hole; the layout also feeds the
    // boreboreaverage checks at the end of this file.
    qv::PairViewLayout layout;
    layout.leftCount = 16;
    layout.leftBottom = 32.0;
    layout.leftTop = 30.0;
    layout.holeDistance = 20.0;
    geometry.pair = layout;
    return geometry;
}

PatternClick at(double position)
{
    return PatternClick::electrode(position);
}

// The true flag marks a right click. The tests show it starting a shift once a pair is complete,
// and otherwise counting as a potential electrode.
PatternClick right(double position)
{
    return PatternClick::electrode(position, true);
}

// steps holds one result per click in click order; pattern is the build as left after the last
// click.
struct Clicked {
    std::vector<PatternStep> steps;
    PatternBuild pattern;

    const PatternStep& last() const { return steps.back(); }
};

// Every call starts a fresh build that all its clicks share, so the order of the clicks decides
// each outcome.
Clicked click(const std::vector<PatternClick>& clicks, const PatternGeometry& geometry)
{
    Clicked clicked;
    for (const PatternClick& c : clicks)
        clicked.steps.push_back(qv::dopattern(clicked.pattern, c, geometry));
    return clicked;
}

// --- The worked example ------------------------------------------------------------------------

TEST(CustomPattern, WorkedExampleRepeatsThePatternUpToTheEnd)
{
    // C1 is 0, C2 is 6 and the pair is 2, 4. The right click at 8 sets a shift of 8 − 6 = 2, and
    // the click at 12 ends it. C2 steps through 6, 8, 10, 12, giving four copies of the pattern.
    const Clicked clicked = click({at(0), at(6), at(2), at(4), right(8), at(12)}, line(16));

    // The third click, the first electrode of the pair, gives no status text.
    const std::vector<std::optional<std::string>> statuses{
        " Select 2nd current electrode",
        "Select the first Rx pair",
        std::nullopt,
        "Select additional Rx pairs, or start shift pattern by right-clicking on an electrode "
        "to the right of 2nd current electrode",
        "Select the end of shift pattern by clicking on final position for 2nd current electrode",
        "Data pattern completed",
    };
    ASSERT_EQ(clicked.steps.size(), statuses.size());
    for (std::size_t i = 0; i < statuses.size(); ++i)
        EXPECT_EQ(clicked.steps[i].status, statuses[i]) << "click " << i;

    EXPECT_EQ(clicked.steps[4].outcome, PatternOutcome::Extended);
    // The right click already adds the first shifted copy; the shift electrode shows lightblue
    // beside the blue currents and the brown pair.
    EXPECT_EQ(clicked.steps[4].check.pending, (Configurations{{0, 2, 4, 6}, {2, 4, 6, 8}}));
    const qv::PatternColours shifting{
        {{0, "blue"}, {6, "blue"}, {2, "brown"}, {4, "brown"}, {8, "lightblue"}}, "", ""};
    EXPECT_EQ(clicked.steps[4].check.colours, shifting);

    EXPECT_EQ(clicked.last().outcome, PatternOutcome::Finished);
    EXPECT_EQ(clicked.last().check.pending,
              (Configurations{{0, 2, 4, 6}, {2, 4, 6, 8}, {4, 6, 8, 10}, {6, 8, 10, 12}}));
    // The end electrode turns darkblue, and the build is cleared once the pattern is finished.
    EXPECT_EQ(clicked.last().check.colours.electrodes.at(12), "darkblue");
    EXPECT_TRUE(clicked.pattern.empty());
}

TEST(CustomPattern, OpenPairIsWhiteAndFurtherPairsRepeatWithThePattern)
{
    // The click at 8 opens a second pair: its electrode shows white and adds nothing to pending
    // until the pair is complete.
    const Clicked open = click({at(0), at(6), at(2), at(4), at(8)}, line(16));
    EXPECT_EQ(open.last().status, std::nullopt);
    EXPECT_EQ(open.last().check.colours.electrodes.at(8), "white");
    EXPECT_EQ(open.last().check.pending, (Configurations{{0, 2, 4, 6}}));

    // A second pair right of C2; the right click ends the pairs and drops a half-clicked one.
    const Clicked two =
        click({at(0), at(6), at(2), at(4), at(8), at(10), at(14), right(10), at(10)}, line(16));
    EXPECT_EQ(two.last().outcome, PatternOutcome::Finished);
    EXPECT_EQ(two.last().check.pending,
              (Configurations{{0, 2, 4, 6}, {0, 8, 10, 6}, {4, 6, 8, 10}, {4, 12, 14, 10}}));
}

TEST(CustomPattern, BoreholeViewsGuideWithBelow)
{
    // The clicks are the same as on a surface line with borehole set; only the guidance wording
    // changes from right of to below.
    PatternGeometry hole = line(16);
    hole.borehole = true;
    const Clicked clicked = click({at(0), at(6), at(2), at(4)}, hole);
    EXPECT_EQ(clicked.last().status,
              "Select additional Rx pairs, or start shift pattern by right-clicking on an "
              "electrode below 2nd current electrode");
}

// --- Rules --------------------------------------------------------------------------------------

struct RefusedCase {
    const char* name;
    std::vector<PatternClick> clicks;
};

class RefusedPatterns : public testing::TestWithParam<RefusedCase> {};

// Only the last click of each case may refuse. It must clear pending, colours and the build, and
// no earlier click may already have been NotApplicable.
TEST_P(RefusedPatterns, ResetWithTheNotApplicableText)
{
    const Clicked clicked = click(GetParam().clicks, line(16));
    const PatternStep& last = clicked.last();
    EXPECT_EQ(last.outcome, PatternOutcome::NotApplicable);
    EXPECT_EQ(last.status, "Pattern not applicable, resetting");
    EXPECT_TRUE(last.check.pending.empty());
    EXPECT_TRUE(last.check.colours.electrodes.empty());
    EXPECT_TRUE(clicked.pattern.empty());
    for (std::size_t i = 0; i + 1 < clicked.steps.size(); ++i)
        EXPECT_NE(clicked.steps[i].outcome, PatternOutcome::NotApplicable) << "click " << i;
}

// In the shift cases C2 is 6. right(8) puts the first shifted C2 at 8, so an end at 6 lies before
// it. right(6) gives a shift of 0 and right(0) a backward one, and neither can reach 12.
INSTANTIATE_TEST_SUITE_P(
    CustomPattern,
    RefusedPatterns,
    testing::Values(
        RefusedCase{"SecondCurrentBeforeTheFirst", {at(6), at(4)}},
        RefusedCase{"SecondCurrentOnTheFirst", {at(6), at(6)}},
        RefusedCase{"BothCurrentsRemote", {PatternClick::c2Box(), PatternClick::c2Box()}},
        RefusedCase{"PairAcrossC1LeftToRight", {at(4), at(10), at(2), at(6)}},
        RefusedCase{"PairAcrossC1RightToLeft", {at(4), at(10), at(6), at(2)}},
        RefusedCase{"PairAcrossC2", {at(4), at(10), at(12), at(8)}},
        RefusedCase{"PairOnOneElectrode", {at(4), at(10), at(12), at(12)}},
        RefusedCase{"RemoteP2ThenC1", {at(4), at(10), PatternClick::p2Box(), at(4)}},
        RefusedCase{"BothPotentialsRemote",
                    {at(4), at(10), PatternClick::p2Box(), PatternClick::p2Box()}},
        RefusedCase{"OpenPairOnC2", {at(0), at(6), at(6)}},
        RefusedCase{"EndBeforeTheFirstShiftedC2", {at(0), at(6), at(2), at(4), right(8), at(6)}},
        RefusedCase{"NoShiftWithAnEndBeyond", {at(0), at(6), at(2), at(4), right(6), at(12)}},
        RefusedCase{"ShiftBackwardsWithAnEndBeyond",
                    {at(0), at(6), at(2), at(4), right(0), at(12)}}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST(CustomPattern, RemotePotentialBesideRemoteCurrentIsAPoleConfiguration)
{
    // The C2 box makes C2 remote and the P2 box adds a remote potential, which lands in the P1
    // slot of {10, remote, 14, remote}. Each box takes the colour of the role it fills.
    const Clicked clicked =
        click({at(10), PatternClick::c2Box(), PatternClick::p2Box(), at(14)}, line(16));
    EXPECT_EQ(clicked.last().outcome, PatternOutcome::Extended);
    EXPECT_EQ(clicked.last().check.pending, (Configurations{{10, remote, 14, remote}}));
    EXPECT_EQ(clicked.last().check.colours.c2Box, "blue");
    EXPECT_EQ(clicked.last().check.colours.p2Box, "brown");
}

TEST(CustomPattern, AShiftFromTheSecondCurrentElectrodeItselfAddsThePatternOnce)
{
    // right(6) on C2 itself is a shift of 0, so an end at 6 keeps the single pattern.
    const Clicked clicked = click({at(0), at(6), at(2), at(4), right(6), at(6)}, line(16));
    EXPECT_EQ(clicked.last().outcome, PatternOutcome::Finished);
    EXPECT_EQ(clicked.last().check.pending, (Configurations{{0, 2, 4, 6}}));
    // Such a shift never reaches an end beyond the pattern.
    EXPECT_EQ(click({at(0), at(6), at(2), at(4), right(6), at(10)}, line(16)).last().outcome,
              PatternOutcome::NotApplicable);
}

TEST(CustomPattern, RemoteC2ShiftsFromC1AndEndsOnC1)
{
    // With C2 remote, the shift is measured from C1: right(6) gives 6 − 0 = 6, and the end at 12
    // lets C1 take 0, 6 and 12.
    const std::vector<PatternClick> pattern{at(0), PatternClick::c2Box(), at(2), at(4), right(6)};
    std::vector<PatternClick> clicks = pattern;
    clicks.push_back(at(12));
    const Clicked clicked = click(clicks, line(16));
    EXPECT_EQ(clicked.last().outcome, PatternOutcome::Finished);
    EXPECT_EQ(clicked.last().check.pending,
              (Configurations{{0, 2, 4, remote}, {6, 8, 10, remote}, {12, 14, 16, remote}}));

    // The end test reads C1 of the shifted copy: 6 lies beyond an end at 4.
    clicks.back() = at(4);
    EXPECT_EQ(click(clicks, line(16)).last().outcome, PatternOutcome::NotApplicable);
}

TEST(CustomPattern, ConfigurationsOffTheElectrodesAreDropped)
{
    // 32 lies beyond the line: the shifted copy of the far pair goes, the near one stays.
    const Clicked beyond =
        click({at(0), at(2), at(4), at(6), at(28), at(30), right(4), at(4)}, line(16));
    EXPECT_EQ(beyond.last().outcome, PatternOutcome::Finished);
    EXPECT_EQ(beyond.last().check.pending,
              (Configurations{{0, 4, 6, 2}, {0, 28, 30, 2}, {2, 6, 8, 4}}));

    // An inactive electrode at 10 removes the repetitions that use it.
    const Clicked gap = click({at(0), at(6), at(2), at(4), right(8), at(14)}, line(16, {10}));
    EXPECT_EQ(gap.last().check.pending, (Configurations{{0, 2, 4, 6}, {2, 4, 6, 8}}));
}

TEST(CustomPattern, ClicksThatFitNoStepAreIgnored)
{
    // A P2 box on an empty build fits no step: nothing changes and no status is set.
    PatternBuild pattern;
    const PatternGeometry geometry = line(16);
    PatternStep step = qv::dopattern(pattern, PatternClick::p2Box(), geometry);
    EXPECT_EQ(step.outcome, PatternOutcome::Ignored);
    EXPECT_EQ(step.status, std::nullopt);
    EXPECT_TRUE(pattern.empty());

    for (const PatternClick& c : {at(0), at(6), at(2)})
        qv::dopattern(pattern, c, geometry);
    // The C2 box as a potential electrode: the pattern and its colours stay.
    step = qv::dopattern(pattern, PatternClick::c2Box(), geometry);
    EXPECT_EQ(step.outcome, PatternOutcome::Ignored);
    EXPECT_EQ(step.check.colours.electrodes.at(2), "white");
    EXPECT_EQ(pattern.size(), 3u);

    // A right click before any pair is complete only fills the pair.
    step = qv::dopattern(pattern, right(4), geometry);
    EXPECT_EQ(step.outcome, PatternOutcome::Extended);
    EXPECT_EQ(step.check.pending, (Configurations{{0, 2, 4, 6}}));

    // A right click between the current electrodes is a potential electrode, not a shift.
    step = qv::dopattern(pattern, right(2), geometry);
    // 2 lies between C1 at 0 and C2 at 6, so the build keeps size 3 and 2 shows white again.
    // right(8) lies right of C2 and grows the build to 4.
    EXPECT_EQ(pattern.size(), 3u);
    EXPECT_EQ(step.check.colours.electrodes.at(2), "white");
    step = qv::dopattern(pattern, right(8), geometry);
    EXPECT_EQ(pattern.size(), 4u);

    // Remote boxes are no end.
    step = qv::dopattern(pattern, PatternClick::p2Box(), geometry);
    EXPECT_EQ(step.outcome, PatternOutcome::Ignored);
    EXPECT_EQ(pattern.size(), 4u);
}

// --- Cross-hole patterns ------------------------------------------------------------------------

TEST(CrossHolePattern, ShiftsDeeperInBothHolesToTheEndOnEitherStrip)
{
    // Currents at the top of both holes, then a pair one slot deeper, shifted two slots.
    const std::vector<Configuration> expected{{30, 28, 54, 52}, {26, 24, 58, 56}, {22, 20, 62, 60}};
    for (double end : {60.0, 22.0}) {
        const Clicked clicked =
            click({at(52), at(30), at(54), at(28), right(56), at(end)}, holePair());
        EXPECT_EQ(clicked.steps[3].status,
                  "Select additional Rx pairs, or start shift pattern by right-clicking on an "
                  "electrode below 2nd current electrode");
        ASSERT_EQ(clicked.last().outcome, PatternOutcome::Finished) << end;
        EXPECT_EQ(clicked.last().check.pending, expected) << end;
    }
}

TEST(CrossHolePattern, OrdersCurrentsAndPairsAndHasNoEnclosureRule)
{
    // A pair around both current electrodes is fine across the holes.
    const Clicked clicked = click({at(56), at(26), at(60), at(20)}, holePair());
    EXPECT_EQ(clicked.last().outcome, PatternOutcome::Extended);
    EXPECT_EQ(clicked.last().check.pending, (Configurations{{26, 20, 60, 56}}));
    EXPECT_EQ(clicked.pattern.currents, (std::vector<double>{26, 56}));
    const qv::PatternColours colours{
        {{26, "blue"}, {56, "blue"}, {20, "brown"}, {60, "brown"}}, "", ""};
    EXPECT_EQ(clicked.last().check.colours, colours);
}

TEST(CrossHolePattern, RefusedPatterns)
{
    // The last case follows the surface rule: right(52) is C2 itself, a shift of 0 that never
    // reaches 60.
    const std::vector<std::pair<const char*, std::vector<PatternClick>>> cases{
        {"same electrode twice", {at(26), at(26)}},
        {"all four in the left hole", {at(26), at(20), at(10), at(12)}},
        {"pair on one electrode", {at(26), at(56), at(60), at(60)}},
        {"pair on a current electrode", {at(26), at(56), at(56)}},
        {"no shift with an end beyond", {at(30), at(52), at(54), at(28), right(52), at(60)}},
    };
    for (const auto& [name, clicks] : cases) {
        const Clicked clicked = click(clicks, holePair());
        EXPECT_EQ(clicked.last().outcome, PatternOutcome::NotApplicable) << name;
        EXPECT_EQ(clicked.last().status, "Pattern not applicable, resetting") << name;
        EXPECT_TRUE(clicked.pattern.empty()) << name;
    }
}

TEST(CrossHolePattern, AllPositionsOfOneHoleStillSpanWithTheOtherHolesPair)
{
    // Both currents in the left hole, the pair in the right one.
    const Clicked clicked = click({at(20), at(26), at(56), at(60)}, holePair());
    EXPECT_EQ(clicked.last().check.pending, (Configurations{{20, 56, 60, 26}}));
}

TEST(CrossHoleAverage, AHoleWithoutElectrodesTakesTheOtherHolesDepth)
{
    // Two configurations, each with all its present electrodes in one hole, give the same
    // coordinate; an all-remote configuration gives the origin.
    const PatternGeometry geometry = holePair();
    const qv::EarthCoordinate allLeft =
        qv::boreboreaverage({26, remote, 24, remote}, geometry.positions, *geometry.pair);
    EXPECT_EQ(allLeft, (qv::EarthCoordinate{7.0, 7.0}));
    const qv::EarthCoordinate allRight =
        qv::boreboreaverage({56, 58, remote, remote}, geometry.positions, *geometry.pair);
    EXPECT_EQ(allRight, (qv::EarthCoordinate{7.0, 7.0}));
    const qv::EarthCoordinate none =
        qv::boreboreaverage({remote, remote, remote, remote}, geometry.positions, *geometry.pair);
    EXPECT_EQ(none, (qv::EarthCoordinate{0.0, 0.0}));
}

}  // namespace
