/*
 * Tests VisualModel on small spreads: the per-view electrode lists built from the spread, the
 * positions and depths of the borehole-pair view, filing dataset entries into surface, single-hole
 * and pair views, the geometric-factor range and its labels, earth coordinates and bounds,
 * committing pending points (adddatabuildtoearth) and array generation. Most tests first build the
 * lists with rebuildElectrodeLists and then switch views with showView before computing. The
 * dataset fixture shows the stepwise order of calls: file the configurations, compute coordinates
 * and bounds per view, then compute factors on the surface view. buildFromDataset must reach the
 * same result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "generation/arraygenerators.h"
#include "generation/geometry.h"
#include "spreadprobe.h"
#include "view/visualmodel.h"
#include "viewprobe.h"

using qv::Bounds;
using qv::Configuration;
using qv::EarthCoordinate;
using qv::remote;
using qv::ViewAddress;
using qv::VisualModel;

namespace {

constexpr const char* pairEntry = "Borehole 1L vs. Borehole 1R";

// Construction is followed by rebuildElectrodeLists, so the counters, ids and positions that the
// tests read come from the given spread.
VisualModel builtModel(const qv::Spread& spread)
{
    VisualModel model(spread);
    model.rebuildElectrodeLists(spread);
    return model;
}

double lateralOf(Configuration configuration)
{
    return qv::findlateral(configuration);
}

// Adds 0.1 n times rather than computing n * 0.1. The two can differ in the last bits, and the
// checks below compare doubles with EXPECT_EQ.
double steps(int n)
{
    double depth = 0.0;
    for (int i = 0; i < n; ++i)
        depth += 0.1;
    return depth;
}

// --- Electrode lists -----------------------------------------------------------------------------

TEST(ElectrodeLists, SurfaceCountersCountEverySlotButTheOverlapSlot)
{
    qv::Spread spread = qvtest::cablesLeftThenRight(8, 2);
    spread.cableoverlap();
    ASSERT_TRUE(spread.surfaceCable(2).isOverlapSlot(0));
    spread.surfaceCable(2).setElectrodebool(3, false);  // id 11
    spread.surfaceCable(1).setSwitchaddress(2, 0);      // id 3
    const VisualModel model = builtModel(spread);

    // Counter 3, whose slot got a switch address, and counter 11, whose electrode is inactive, are
    // left out. Every other slot but the overlap slot stays.
    const std::vector<int> counters{1, 2, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15};
    EXPECT_EQ(model.spearcounter, counters);
    EXPECT_EQ(model.spearids, counters);
    std::vector<double> positions;
    for (int counter : counters)
        positions.push_back(2.0 * (counter - 1));  // the counter is X + 1
    EXPECT_EQ(model.singlespears, positions);
    EXPECT_EQ(model.spearswad, (std::vector<int>{1, 2, 4, 5, 6, 7, 8, 34, 35, 37, 38, 39, 40}));
}

TEST(ElectrodeLists, BoreholeListsStayParallelWithInactiveElectrodes)
{
    qv::Spread spread = qvtest::boreholesAtBothEnds(6);
    qvtest::borehole(spread, 0).setElectrodebool(1, false);
    qvtest::borehole(spread, 0).setElectrodebool(4, false);
    const VisualModel model = builtModel(spread);

    // Slots 1 and 4 of the left hole are inactive, so slots 0, 2, 3 and 5 remain, with counters
    // slot + 1 and positions 2 * counter.
    EXPECT_EQ(model.borelogsingles[0], (std::vector<double>{2, 6, 8, 12}));  // the top at d
    EXPECT_EQ(model.borelogcounters[0], (std::vector<int>{1, 3, 4, 6}));
    EXPECT_EQ(model.borelogspearids[0], (std::vector<int>{1, 3, 4, 6}));
    EXPECT_EQ(model.borelogswitches[0].size(), 4u);
    // The right hole's ids continue after the 6 left-hole ids and the 6 surface ids.
    EXPECT_EQ(model.borelogspearids[1], (std::vector<int>{13, 14, 15, 16, 17, 18}));
}

// Two boreholes of 16 slots, 10 electrode steps apart.
qv::Spread sixteenSlotHolesTenStepsApart()
{
    // With 11 electrodes the two holes hang at X = 0 and X = 10.
    qv::Spread spread = qvtest::boreholesAtBothEnds(11);
    for (int i = 0; i < 2; ++i) {
        qv::cableclass& hole = qvtest::borehole(spread, i);
        while (hole.slotCount() < 16)
            hole.appendSlot();
        // Coordinates are added again after appending slots, and ids are then reassigned over the
        // whole spread.
        spread.addcoordinates(hole);
    }
    spread.setelectrodeids();
    return spread;
}

TEST(PairView, RunsUpTheLeftHoleAndDownTheRightHole)
{
    const qv::Spread spread = sixteenSlotHolesTenStepsApart();
    VisualModel model(spread);
    model.showView(pairEntry);
    model.computesinglespears(spread);

    // The left hole takes positions 0 to 30 (16 slots). The right hole starts at 30 + 10 * 2 + 2 =
    // 52, that is the gap of 10 steps plus one more step.
    std::vector<double> expected;
    for (int p = 0; p <= 30; p += 2)
        expected.push_back(p);
    for (int p = 52; p <= 82; p += 2)
        expected.push_back(p);
    EXPECT_EQ(model.boreboresingles[0], expected);
    std::vector<int> ids = qvtest::run(16, 1);
    for (int id : qvtest::run(28, 43))
        ids.push_back(id);
    EXPECT_EQ(model.boreborespearids[0], ids);

    EXPECT_EQ(model.horseshoetodepth(26), 6.0);  // left hole, Z = 3
    EXPECT_EQ(model.horseshoetodepth(56), 6.0);  // right hole, Z = 3
    EXPECT_EQ(model.boreboreaverage({26, 56, 58, 30}), (EarthCoordinate{4.0, 7.0}));
}

TEST(PairView, InactiveLeftSlotsKeepTheHolesApart)
{
    qv::Spread spread = sixteenSlotHolesTenStepsApart();
    // Slots 5, 14 and 15 of the left hole become inactive, which leaves 13 + 16 = 29 positions.
    qvtest::borehole(spread, 0).setElectrodebool(15, false);  // the deepest two
    qvtest::borehole(spread, 0).setElectrodebool(14, false);
    qvtest::borehole(spread, 0).setElectrodebool(5, false);
    VisualModel model(spread);
    model.showView(pairEntry);
    model.computesinglespears(spread);

    const std::vector<double>& positions = model.boreboresingles[0];
    ASSERT_EQ(positions.size(), 29u);
    // Inactive slots keep their places instead of closing up. The deepest active left slot
    // therefore starts at 4 rather than 0, while the left top stays at 30 and the right top at 52.
    EXPECT_EQ(positions.front(), 4.0);  // Z = 14 lies 2 steps above the last slot
    EXPECT_EQ(positions[12], 30.0);
    EXPECT_EQ(positions[13], 52.0);
    // Position 4 is slot index 13, at depth 28, or 2 per slot.
    EXPECT_EQ(model.horseshoetodepth(4.0), 28.0);
    EXPECT_EQ(model.horseshoetodepth(30.0), 2.0);
    EXPECT_EQ(model.horseshoetodepth(52.0), 2.0);
    EXPECT_EQ(model.boreborespearids[0].size(), positions.size());
}

// --- Configurations from the dataset -------------------------------------------------------------

// Borehole 1L has ids 1-6, the surface cable 7-12 (X 0-5), Borehole 1R 13-18; all usable.
class DatasetFiling : public testing::Test {
protected:
    // The model is built from the spread in the initializer list, so spread must be declared
    // before model, as it is below.
    DatasetFiling() : spread(qvtest::boreholesAtBothEnds(6)), model(builtModel(spread)) {}

    void file(const std::vector<qv::DatasetEntry>& entries) { model.computespearconfigs(entries); }

    qv::Spread spread;
    VisualModel model;
};

TEST_F(DatasetFiling, FilesEachRxPairIntoTheViewOfItsElectrodesInNormalForm)
{
    // Id 0 is filed as remote. For example, tx 7 and 10 with rx 8 and 9 map to X positions 0, 6, 2
    // and 4 and give {0, 2, 4, 6}. The entry on ids 1 to 4 lands in the left hole's list as {2, 4,
    // 6, 8}.
    file({
        {{7, 10}, {8, 9}, {{8, 9}, {9, 0}}},
        {{0, 8}, {11, 12}, {{11, 12}}},
        {{1, 4}, {2, 3}, {{2, 3}}},
        {{1, 13}, {2, 14}, {{2, 14}}},
    });
    EXPECT_EQ(model.spearconfigs,
              (std::vector<Configuration>{{0, 2, 4, 6}, {0, remote, 4, 6}, {2, 8, 10, remote}}));
    EXPECT_EQ(model.borelogconfigs[0], (std::vector<Configuration>{{2, 4, 6, 8}}));
    EXPECT_TRUE(model.borelogconfigs[1].empty());
    // The left hole runs 0 (id 6) up to 10 (id 1); the right hole starts at 10 + 5 d + d.
    EXPECT_EQ(model.boreboreconfigs[0], (std::vector<Configuration>{{10, 8, 24, 22}}));
    model.showView(pairEntry);
    EXPECT_EQ(model.boreboreaverage(model.boreboreconfigs[0][0]), (EarthCoordinate{3.0, 3.0}));
}

TEST_F(DatasetFiling, MeasurementsWithoutAViewAreLeftOut)
{
    // A measurement that mixes hole and surface electrodes, one with an id no view has, and one
    // with only zeros are each dropped. Only the all-surface entry is filed, as {0, 4, 6, 2}.
    file({
        {{1, 7}, {8, 9}, {{8, 9}}},    // borehole and surface electrodes
        {{99, 7}, {8, 9}, {{8, 9}}},   // an electrode the views lack
        {{0, 0}, {0}, {{0, 0}}},       // no electrode on the line
        {{7, 8}, {9, 10}, {{9, 10}}},  // the one that stays
    });
    EXPECT_EQ(model.spearconfigs, (std::vector<Configuration>{{0, 4, 6, 2}}));
    EXPECT_TRUE(model.borelogconfigs[0].empty());
    EXPECT_TRUE(model.borelogconfigs[1].empty());
    EXPECT_TRUE(model.boreboreconfigs[0].empty());
}

TEST_F(DatasetFiling, ATxPairOfOneElectrodeTwiceHasFactorZeroAndNoNaN)
{
    // A tx pair of electrode 7 twice gives a factor of 0, and its depth falls back to largestDepth
    // instead of becoming NaN.
    file({{{7, 7}, {8, 9}, {{8, 9}}}, {{7, 10}, {8, 9}, {{8, 9}}}});
    ASSERT_EQ(model.spearconfigs.size(), 2u);
    model.computeearthcoords();
    model.computebounds();
    EXPECT_EQ(model.geomfactors[0], 0.0);
    EXPECT_EQ(model.minfactor, 0.0);
    EXPECT_EQ(model.earthcoord[0][1], qv::largestDepth());
    EXPECT_FALSE(std::isnan(model.earthcoord[0][0]));
    EXPECT_EQ(model.bounds[1], qv::largestDepth());
}

// The whole build from a dataset: a stop asked between slices gives up, a full build equals the
// step-by-step one, and a view that takes a model built aside holds the same lists.
TEST_F(DatasetFiling, ABuildFromTheDatasetStopsWhenAskedAndOtherwiseEqualsTheStepwiseOne)
{
    // Three surface entries with two rx pairs each give the six surface configurations asserted
    // below. One more entry lies in the left hole and one spans both holes.
    std::vector<qv::DatasetEntry> dataset;
    for (int c = 7; c <= 9; ++c)
        dataset.push_back({{c, 12}, {c + 1, c + 2, 0}, {{c + 1, c + 2}, {c + 1, 0}}});
    dataset.push_back({{1, 4}, {2, 3}, {{2, 3}}});
    dataset.push_back({{1, 13}, {2, 14}, {{2, 14}}});

    class StopAt final : public qv::WorkPoll {
    public:
        explicit StopAt(std::size_t calls) : left_(calls) {}
        // Returns true on the call after `calls` earlier polls, so StopAt(0) stops at the first
        // poll and StopAt(3) at the fourth.
        bool poll(std::size_t, std::size_t) override { return left_-- == 0; }
        std::size_t left_;
    };
    for (std::size_t calls : {0u, 3u}) {
        VisualModel stopped(spread);
        StopAt stop(calls);
        EXPECT_FALSE(stopped.buildFromDataset(spread, dataset, &stop)) << calls;
    }

    VisualModel built(spread);
    // A budget of 1000 polls lets the build run to the end, as the assertion shows.
    StopAt never(1000);
    ASSERT_TRUE(built.buildFromDataset(spread, dataset, &never));
    // The stepwise build files the dataset, computes coordinates and bounds view by view, then
    // computes factors with the surface view shown.
    model.computespearconfigs(dataset);
    for (const qv::ViewAddress& view : model.views()) {
        model.curshow = view;
        model.computeearthcoords(false);
        model.computebounds();
    }
    model.curshow = qv::ViewAddress::surface();
    model.computegeomfactors();
    for (const qv::ViewAddress& view : model.views()) {
        EXPECT_EQ(built.configsOf(view), model.configsOf(view));
        EXPECT_EQ(built.earthOf(view), model.earthOf(view));
        EXPECT_EQ(built.boundsOf(view), model.boundsOf(view));
    }
    EXPECT_EQ(built.geomfactors, model.geomfactors);
    ASSERT_EQ(built.spearconfigs.size(), 6u);

    VisualModel taking(spread);
    // takeViewsOf gets the moved model, and its lists match the stepwise ones.
    taking.takeViewsOf(std::move(built));
    EXPECT_EQ(taking.spearids, model.spearids);
    EXPECT_EQ(taking.earthcoord, model.earthcoord);
    EXPECT_EQ(taking.boreboreearthcoords, model.boreboreearthcoords);
    EXPECT_EQ(taking.borelogbounds, model.borelogbounds);
}

// --- Factor range --------------------------------------------------------------------------------

TEST(FactorRange, AnEmptyViewTakesTheReferenceConfiguration)
{
    // The labels are set beforehand so the test can show that an empty view clears them: only the
    // prefix stays on the minimum label.
    VisualModel model = builtModel(qvtest::surfaceLine(16));
    model.geometricmin = "Geometric Factors: 3.0";
    model.geometricmax = "9.0";
    model.computegeomfactors();
    Configuration reference{0, 16, 18, 30};  // p0, p8, p9, p15
    EXPECT_EQ(model.maxfactor, qv::geometricfactor(reference));
    EXPECT_EQ(model.minfactor, 0.0);
    EXPECT_EQ(model.geometricmin, "Geometric Factors: ");
    EXPECT_EQ(model.geometricmax, "");
}

TEST(FactorRange, LabelsRoundToOneDecimal)
{
    VisualModel model = builtModel(qvtest::surfaceLine(16));
    // One stored and one pending point give two factors. {0, 2, 4, 6} gives 4π ≈ 12.6, the lower
    // label.
    model.spearconfigs = {{0, 2, 4, 6}};
    model.databuild = {{0, 6, 8, 2}};
    model.computegeomfactors();
    EXPECT_EQ(model.geomfactors.size(), 2u);
    EXPECT_EQ(model.geometricmin, "Geometric Factors: 12.6");
    EXPECT_EQ(model.geometricmax, "150.8");

    // The reference range with its labels, as for a gradient array before generation.
    model.computegeomfactors({.onlymaxmin = true, .gradient = true});
    Configuration reference{0, 16, 18, 30};
    EXPECT_EQ(model.maxfactor, qv::geometricfactor(reference));
    EXPECT_EQ(model.geometricmin, "Geometric Factors: 0.0");
    EXPECT_EQ(model.geometricmax, "333.3");
}

class FewElectrodes : public testing::TestWithParam<int> {};

TEST_P(FewElectrodes, GiveAReferenceFactorOfZero)
{
    // With 1 to 4 electrodes the reference factor and the minimum are both 0.
    VisualModel model = builtModel(qvtest::surfaceLine(GetParam()));
    model.computegeomfactors();
    EXPECT_EQ(model.maxfactor, 0.0);
    EXPECT_EQ(model.minfactor, 0.0);
}

INSTANTIATE_TEST_SUITE_P(BelowFive, FewElectrodes, testing::Values(1, 2, 3, 4));

TEST(FactorRange, PairViewsAndFinalisingViews)
{
    const qv::Spread spread = qvtest::boreholesAtBothEnds(6);
    VisualModel model = builtModel(spread);
    model.showView(pairEntry);
    // Showing a pair view sets the range to 1 and 0.
    EXPECT_EQ(model.maxfactor, 1.0);
    EXPECT_EQ(model.minfactor, 0.0);

    model.showView("Surface Cables");
    const double reference = model.maxfactor;
    model.spearconfigs = {{0, 2, 4, 6}};
    model.finalizing = true;
    // While finalizing, a call that passes .show leaves maxfactor unchanged. The later call
    // without options, with finalizing still set, updates it to 4π.
    model.computegeomfactors({.show = ViewAddress::surface()});
    EXPECT_EQ(model.maxfactor, reference);  // left alone while finalising
    model.computegeomfactors();
    EXPECT_DOUBLE_EQ(model.maxfactor, 4 * std::numbers::pi);
}

// --- Earth coordinates and bounds ----------------------------------------------------------------

TEST(EarthCoordinates, StoredPointsAreComputedAndPendingOnesTakeTheBaseTable)
{
    VisualModel model = builtModel(qvtest::surfaceLine(8));
    model.spearconfigs = {{0, 2, 4, 6}, {4, 6, 8, 10}};
    // The table entry gives its depth of 5.0 to the pending {4, 6, 8, 10}, while that point's
    // lateral is still computed. The stored copy of the same configuration gets steps(11) instead.
    model.linecomputations.append({{0, 2, 4, 6}, 5.0, 1.0});
    model.databuild = {{4, 6, 8, 10}, {0, remote, 2, remote}};
    model.computeearthcoords();
    EXPECT_EQ(model.earthcoord,
              (std::vector<EarthCoordinate>{{lateralOf({0, 2, 4, 6}), steps(11)},
                                            {lateralOf({4, 6, 8, 10}), steps(11)}}));
    EXPECT_EQ(model.tempcoord,
              (std::vector<EarthCoordinate>{{lateralOf({4, 6, 8, 10}), 5.0}, {1.0, steps(18)}}));

    model.spearconfigs.clear();
    // With the flag set, stored points are not recomputed: earthcoord keeps 2 entries although
    // spearconfigs is empty.
    model.computeearthcoords(true);
    EXPECT_EQ(model.earthcoord.size(), 2u);  // only the pending ones were recomputed
}

TEST(Bounds, SpanElectrodesAndDepthsOfStoredAndPendingPoints)
{
    VisualModel model = builtModel(qvtest::surfaceLine(8));
    model.computebounds();
    // For 8 electrodes the first bound is 14, the last position 2 * 7.
    EXPECT_EQ(model.bounds, (Bounds{14, 1, 0, 0}));

    model.earthcoord = {{3.0, 1.5}, {5.0, 0.5}};
    model.tempcoord = {{4.0, 3.0}};
    model.computebounds();
    // The second bound takes the largest depth over stored and pending points (3.0 from
    // tempcoord). The fourth takes the smallest depth less 0.1.
    EXPECT_EQ(model.bounds, (Bounds{14, 3.0, 0, 0.5 - 0.1}));
}

TEST(Bounds, APairViewSpansItsSlotsAtTheSliderDistance)
{
    const qv::Spread spread = qvtest::boreholesAtBothEnds(6);
    VisualModel model = builtModel(spread);
    // The slider distance is set before the view is shown, and the pair bounds take it as their
    // third entry (3).
    model.meterscale = 3.0;
    model.showView(pairEntry);
    model.computebounds();
    EXPECT_EQ(model.boreborebounds[0], (Bounds{18, 1, 3, 0}));
}

// --- Commit --------------------------------------------------------------------------------------

struct CodeCase {
    int before;
    const char* array;
    int after;
};

class ArrayCodeOfACommit : public testing::TestWithParam<CodeCase> {};

TEST_P(ArrayCodeOfACommit, KeepsOneCodeOrBecomesGeneral)
{
    VisualModel model = builtModel(qvtest::surfaceLine(10));
    // A Wenner commit sets code -1 to 1 and keeps 1. From 3 it gives 11. A commit that matches the
    // current code keeps it, and Custom Pattern turns -1 into 11.
    model.arraytype = GetParam().before;
    model.databuild = qv::getallWenner(model.spearcounter).databuild;
    EXPECT_TRUE(model.adddatabuildtoearth(GetParam().array, true));
    EXPECT_EQ(model.arraytype, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Codes,
                         ArrayCodeOfACommit,
                         testing::Values(CodeCase{-1, "Wenner", 1},
                                         CodeCase{3, "Wenner", 11},
                                         CodeCase{1, "Wenner", 1},
                                         CodeCase{15, "Multiple Gradient", 15},
                                         CodeCase{11, "Dipole Dipole", 11},
                                         CodeCase{-1, "Custom Pattern", 11}));

TEST(Commit, AddsPendingPointsInNormalFormWithTheirCoordinates)
{
    VisualModel model = builtModel(qvtest::surfaceLine(10));
    // The pending {0, 2, remote, 6} is stored in normal form as {0, remote, 2, 6}. Its zero
    // tempcoord is replaced by coordinates from findlateral and finddepth.
    model.databuild = {{0, 2, 4, 6}, {0, 2, remote, 6}};
    model.tempcoord = {{0, 0}, {0, 0}};
    ASSERT_TRUE(model.adddatabuildtoearth("Custom Pattern"));
    EXPECT_EQ(model.spearconfigs, (std::vector<Configuration>{{0, 2, 4, 6}, {0, remote, 2, 6}}));
    Configuration pending{0, remote, 2, 6};
    EXPECT_EQ(model.earthcoord[1],
              (EarthCoordinate{qv::findlateral(pending), qv::finddepth(pending)}));
    EXPECT_TRUE(model.databuild.empty());
    EXPECT_EQ(model.geomfactors.size(), 2u);
    // The committed point is the deepest, so it sets the second bound.
    EXPECT_EQ(model.bounds[1], qv::finddepth({0, remote, 2, 6}));
}

TEST(Commit, StoredConfigurationsChangeNothingNotEvenTheCode)
{
    VisualModel model = builtModel(qvtest::surfaceLine(10));
    model.spearconfigs = {{0, 2, 4, 6}, {18, 14, 16, remote}};
    model.arraytype = 3;
    // The mirrored pole-dipole equals the stored one once in normal form.
    model.databuild = {{0, 2, 4, 6}, {remote, 14, 16, 18}};
    EXPECT_FALSE(model.adddatabuildtoearth("Wenner"));
    EXPECT_EQ(model.arraytype, 3);
    EXPECT_EQ(model.spearconfigs.size(), 2u);
}

TEST(Commit, DroppingOverlapsKeepsTheFirstPointOfEachPlace)
{
    for (const bool deleteoverlaps : {false, true}) {
        VisualModel model = builtModel(qvtest::surfaceLine(10));
        model.spearconfigs = {{0, 2, 4, 6}};
        // Coordinates for the stored point are computed first, so earthcoord is parallel to
        // spearconfigs before the commit.
        model.computeearthcoords();
        // A reciprocal of the stored point, a repeated point and one more.
        model.databuild = {{2, 0, 6, 4}, {4, 6, 8, 10}, {4, 6, 8, 10}, {0, 4, 8, 12}};
        ASSERT_TRUE(model.adddatabuildtoearth("Wenner", deleteoverlaps));
        // With deleteoverlaps, the reciprocal {2, 0, 6, 4}, which sits at the stored point's
        // place, and the second {4, 6, 8, 10} are dropped. Without it all four are appended.
        const std::vector<Configuration> kept =
            deleteoverlaps
                ? std::vector<Configuration>{{0, 2, 4, 6}, {4, 6, 8, 10}, {0, 4, 8, 12}}
                : std::vector<Configuration>{
                    {0, 2, 4, 6}, {2, 0, 6, 4}, {4, 6, 8, 10}, {4, 6, 8, 10}, {0, 4, 8, 12}};
        EXPECT_EQ(model.spearconfigs, kept) << deleteoverlaps;
        EXPECT_EQ(model.earthcoord.size(), kept.size());
    }
}

TEST(Generate, RunsOnTheCountersOfTheCurrentView)
{
    qv::Spread spread = qvtest::boreholesAtBothEnds(6);
    // The inactive slot changes the left hole's counters, and generation has to follow them.
    qvtest::borehole(spread, 0).setElectrodebool(2, false);
    VisualModel model = builtModel(spread);
    model.showView("Borehole 1L Single Cable");
    ASSERT_TRUE(model.generate("Pole Pole"));
    const qv::GeneratedArray expected = qv::getallPolepole(model.borelogcounters[0]);
    EXPECT_EQ(model.databuild, expected.databuild);
    EXPECT_EQ(model.linecomputations.entries(), expected.linecomputations.entries());

    // In a pair view, generate returns true but leaves databuild empty.
    model.showView(pairEntry);
    ASSERT_TRUE(model.generate("Wenner"));
    EXPECT_TRUE(model.databuild.empty());
}

}  // namespace
