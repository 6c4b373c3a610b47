/*
 * Checks how clicks and rubber bands select data points, and how removal of those points works.
 * PointSelection keeps the active point, its click cycle and the list of neighbours. Each
 * dataclick on the same point advances the cycle and returns a Highlight: the points to show, the
 * selected one, the points to restore, electrode colours and a status line. applyHighlight turns a
 * Highlight into looks on a layer. The neighbour list then feeds deletedatapoints, which removes
 * configurations from the model and, when given channel data, assigns the injections it touched
 * afresh.
 */
#include <gtest/gtest.h>

#include "common/numbertext.h"
#include "design/pointremoval.h"
#include "protocol/protocolfile.h"
#include "switchmatrix2/channelorders.h"
#include "switchmatrix2/channelplacement.h"
#include "view/pointselection.h"
#include "view/visualmodel.h"
#include "viewprobe.h"

using qv::Configuration;
using qv::Highlight;
using qv::PointSelection;
using qv::remote;
using qv::VisualModel;

namespace {

// Positions 0, 2, ..., 30 on sixteen electrodes.
struct SurfaceFixture : ::testing::Test {
    qv::Spread spread = qvtest::surfaceLine(16);
    VisualModel model{spread};
    PointSelection selection;

    // The electrode lists are rebuilt once per test, before any configurations are set.
    void SetUp() override { model.rebuildElectrodeLists(spread); }

    // Every new configuration list has its earth coordinates, bounds and factors recomputed before
    // it is clicked, since selection reads them.
    void use(std::vector<Configuration> configurations)
    {
        model.spearconfigs = std::move(configurations);
        model.computeearthcoords();
        model.computebounds();
        model.computegeomfactors();
    }
};

// Moves are compared per electrode after rounding to five decimals. Point 7's moves from point 0
// are 6.000004, 6.000001, 6 and 6.000002, all 6 at five decimals, but point 8's 6.00001 stays
// 6.00001.
const std::vector<Configuration> shapes{
    {0, 2, 4, 10},                          // 0
    {2, 4, 6, 12},                          // 1: 0 moved by 2
    {0, 6, 8, 10},                          // 2: the current electrodes of 0, mirrored
    {4, 10, 12, 14},                        // 3: 2 moved by 4
    {4, 6, 8, 14},                          // 4: 0 moved by 4
    {0, 2, 6, 10},                          // 5: the current electrodes of 0
    {6, 8, 10, 12},                         // 6: nothing of 0
    {6.000004, 8.000001, 10.0, 16.000002},  // 7: 0 moved by 6 to 5 decimals
    {6.00001, 8, 10, 16},                   // 8: not a move of 0 to 5 decimals
};

TEST_F(SurfaceFixture, FiveClicksOnOnePointRunThroughTheFourModesAndBack)
{
    use(shapes);
    // Mode 1 holds 0's same-Tx points 2 and 5, and mode 2 the same-factor points. Mode 3 lists the
    // shifts of 0 (1, 4 and 7), then the same-Tx point 2 with its shift 3, then 5.
    const std::vector<std::vector<int>> shown{
        {0}, {0, 2, 5}, {0, 1, 2, 3, 4}, {0, 1, 4, 7, 2, 3, 5}, {0}};
    const std::vector<std::string> status{
        "Tx positions: [0.0, 10.0] Rx positions: [2.0, 4.0] (x,z) pseudo-position: (",
        qv::sameTxText, qv::sameFactorText, qv::shiftsText,
        "Tx positions: [0.0, 10.0] Rx positions: [2.0, 4.0] (x,z) pseudo-position: ("};
    // activecycle counts clicks on the same point from 0, and the surface mode is that count
    // modulo 4, so the fifth click is back at the single point.
    for (int click = 0; click < 5; ++click) {
        const std::optional<Highlight> highlight = selection.dataclick(model, 0);
        ASSERT_TRUE(highlight) << click;
        EXPECT_EQ(selection.activecycle, click);
        EXPECT_EQ(selection.mode(qv::ViewKind::Surface), click % 4);
        EXPECT_EQ(highlight->highlighted, shown[static_cast<std::size_t>(click)]) << click;
        EXPECT_EQ(highlight->selected, 0);
        EXPECT_TRUE(highlight->restoreAll);
        ASSERT_TRUE(highlight->status);
        EXPECT_EQ(highlight->status->rfind(status[static_cast<std::size_t>(click)], 0), 0u)
            << *highlight->status;
        // dataneighbours holds the highlighted points' configurations in the same order.
        ASSERT_EQ(selection.dataneighbours.size(), shown[static_cast<std::size_t>(click)].size());
        EXPECT_EQ(selection.dataneighbours.back().configuration,
                  shapes[static_cast<std::size_t>(shown[static_cast<std::size_t>(click)].back())]);
    }
    // Another point starts again at mode 0.
    selection.dataclick(model, 6);
    EXPECT_EQ(selection.activecycle, 0);
    EXPECT_EQ(selection.activedatapoint, 6);
}

TEST_F(SurfaceFixture, ShiftsOfPolePointsKeepTheirRemoteElectrode)
{
    // Point 1 moves every electrode of 0 by 4 and keeps the remote. Point 3 moves the same but has
    // a real fourth electrode, so it is no shift. Point 2 shares 0's current electrodes, and 4 is
    // 2 moved by 2.
    use({{0, 2, 4, remote},
         {4, 6, 8, remote},
         {0, 2, 6, remote},
         {4, 6, 8, 10},
         {2, 4, 8, remote}});
    for (int click = 0; click < 3; ++click)
        selection.dataclick(model, 0);
    EXPECT_EQ(selection.dataclick(model, 0)->highlighted, (std::vector<int>{0, 1, 2, 4}));
}

TEST_F(SurfaceFixture, ThePointDescriptionUsesTheSliderMetres)
{
    model.meterscale = 3.0;  // displayed metres are 1.5 times the model metres
    use({{0, 2, 4, 6}, {0, 2, 4, remote}});
    const std::string first = *selection.dataclick(model, 0)->status;
    const double lateral = model.earthcoord[0][0] * 1.5;
    const double depth = model.earthcoord[0][1] * 1.5;
    // At 1.5 times, positions 0, 2, 4, 6 read 0, 3, 6, 9. Tx shows the first and fourth electrodes
    // and Rx the middle two, and the pseudo-position is rounded half to even to 2 decimals.
    EXPECT_EQ(first, "Tx positions: [0.0, 9.0] Rx positions: [3.0, 6.0] (x,z) pseudo-position: ("
                         + qv::formatReal(qv::roundHalfEven(lateral, 2)) + ", "
                         + qv::formatReal(qv::roundHalfEven(depth, 2))
                         + ") Geometric Factor: 12.6");
    EXPECT_DOUBLE_EQ(lateral, 4.5);
    const std::string pole = *selection.dataclick(model, 1)->status;
    // A remote fourth electrode shows as inf in the Tx list.
    EXPECT_EQ(pole.rfind("Tx positions: [0.0, inf] Rx positions: [3.0, 6.0] (x,z)", 0), 0u) << pole;
}

TEST_F(SurfaceFixture, ElectrodesShowTheClickedAndTheSameTxPoints)
{
    use(shapes);
    const Highlight mode0 = *selection.dataclick(model, 0);
    std::vector<std::string> expected(16, "black");
    expected[0] = expected[5] = "blue";   // C1 0 and C2 10
    expected[1] = expected[2] = "green";  // P1 2 and P2 4
    expected[3] = expected[4] = "brown";  // the potentials 6 and 8 of the same-Tx points
    EXPECT_EQ(mode0.electrodes.fills, expected);
    EXPECT_EQ(mode0.electrodes.c2, "black");

    // Remote electrodes light the boxes: a pole-pole point lights C2 blue and P2 green, and a
    // same-Tx point's remote potential electrode P2 brown.
    use({{0, remote, 4, remote}, {0, remote, 8, remote}, {2, 4, 6, remote}});
    const Highlight pole = *selection.dataclick(model, 2);
    // Point 2's fourth electrode is remote, so the C2 box turns blue. Its P2 at 6 is a real
    // electrode, so the P2 box stays black.
    EXPECT_EQ(pole.electrodes.c2, "blue");
    EXPECT_EQ(pole.electrodes.p2, "black");
    const Highlight polePole = *selection.dataclick(model, 0);
    EXPECT_EQ(polePole.electrodes.c2, "blue");
    EXPECT_EQ(polePole.electrodes.p2, "green");
    EXPECT_EQ(polePole.electrodes.fills[4], "brown");  // P2 8 of point 1

    // Without the special selection (the movie) the clicked point keeps the highlighted colours
    // and its potential electrodes stay brown, while its current electrodes show blue.
    PointSelection movie;
    // Called with true, activatedatapoint marks no point as selected, so selected is -1.
    const Highlight quiet = movie.activatedatapoint(model, 0, true);
    EXPECT_EQ(quiet.selected, -1);
    EXPECT_EQ(quiet.electrodes.c2, "blue");
    EXPECT_EQ(quiet.electrodes.fills[0], "blue");
    EXPECT_EQ(quiet.electrodes.p2, "brown");
    EXPECT_EQ(quiet.electrodes.fills[2], "brown");
}

TEST_F(SurfaceFixture, SameFactorPointsMatchWithinARelativeBillionth)
{
    use({{0, 2, 4, 10}, {0, 2, 4, 10}, {0, 2, 4, 10}, {0, 2, 6, 10}});
    const double factor = model.geomfactors[0];
    // Points 0, 1 and 2 share one configuration; only their factors are nudged by 0.5 and 1.2
    // billionths. Point 2 is 1.2e-9 from point 0 and is left out, but only about 0.7e-9 from point
    // 1 and is included.
    model.geomfactors[1] = factor * (1 + 0.5e-9);  // a mirrored one, rounded differently
    model.geomfactors[2] = factor * (1 + 1.2e-9);
    EXPECT_EQ(qv::sameFactorPoints(model, 0), (std::vector<int>{0, 1}));
    EXPECT_EQ(qv::sameFactorPoints(model, 1), (std::vector<int>{0, 1, 2}));
}

TEST(PointShift, ShiftsCompareTheMovesRoundedToFiveDecimals)
{
    // Every electrode must move by the same rounded amount, and a remote may only face a remote.
    // 1.000004 rounds to 1, but 1.00001 does not.
    EXPECT_TRUE(qv::isShift({0, 2, 4, 10}, {0, 2, 4, 10}));
    EXPECT_TRUE(qv::isShift({0, 2, 4, remote}, {4, 6, 8, remote}));
    EXPECT_FALSE(qv::isShift({0, 2, 4, remote}, {4, 6, 8, 12}));
    EXPECT_TRUE(qv::isShift({0, 2, 4, 10}, {1.000004, 3.0, 5.000001, 11.0}));
    EXPECT_FALSE(qv::isShift({0, 2, 4, 10}, {1.00001, 3.0, 5.0, 11.0}));
}

TEST_F(SurfaceFixture, TheRubberBandHoldsThePointsOnItsEdgesAndOpensTheMenu)
{
    use(shapes);
    qv::PointLayer layer;
    layer.resize(shapes.size());
    // The points stand at x 0, 10, ..., 80 on the line y 20, and all are drawn.
    for (std::size_t n = 0; n < shapes.size(); ++n) {
        layer.from[n] = {10.0 * static_cast<double>(n), 20.0};
        layer.drawn[n] = 1;
    }
    // A click and a band of 5 x 5 select nothing.
    EXPECT_FALSE(selection.selectdatainrect(model, layer, {0, 20}, {0, 20}));
    // The 5 by 5 band holds point 2 at (20, 20), yet so small a band still selects nothing.
    EXPECT_FALSE(selection.selectdatainrect(model, layer, {18, 18}, {23, 23}));

    selection.dataclick(model, 0);
    selection.dataclick(model, 0);  // mode 1: 0, 2, 5 highlighted
    // Corners (50, 25) and (20, 19) span x 20 to 50, so points 2 to 5 are inside, with the edges
    // included.
    const std::optional<Highlight> band =
        selection.selectdatainrect(model, layer, {50, 25}, {20, 19});
    ASSERT_TRUE(band);
    EXPECT_EQ(band->highlighted, (std::vector<int>{2, 3, 4, 5}));
    // restore repeats the mode-1 highlight 0, 2, 5, followed by the previously active point 0.
    EXPECT_EQ(band->restore, (std::vector<int>{0, 2, 5, 0}));
    EXPECT_TRUE(band->openMenu);
    EXPECT_EQ(band->electrodes.fills, std::vector<std::string>(16, "black"));
    // After a band the active point is -2, not a point index.
    EXPECT_EQ(selection.activedatapoint, -2);
    EXPECT_EQ(selection.dataneighbours.size(), 4u);

    // The band came after a same-Tx click but holds points of several injections: the menu offers
    // no channel-optimised points for it.
    EXPECT_FALSE(selection.offersChannelPoints());
    EXPECT_EQ(selection.selectionMenu(),
              (std::vector<std::string>{"Remove selection", "", "Cancel"}));
    selection.dataclick(model, 1);
    EXPECT_EQ(selection.selectionMenu(),
              (std::vector<std::string>{"Remove selection", "", "Cancel"}));

    // While finalizing, both bands and clicks return nothing.
    model.finalizing = true;
    EXPECT_FALSE(selection.selectdatainrect(model, layer, {0, 0}, {100, 100}));
    EXPECT_FALSE(selection.dataclick(model, 1));
}

TEST_F(SurfaceFixture, DeactivationRestoresOnlyWhatWasHighlighted)
{
    use(shapes);
    // With no active point there is nothing to restore.
    EXPECT_TRUE(selection.deactivatedatapoint(model).restore.empty());
    selection.dataclick(model, 0);
    selection.dataclick(model, 0);
    const Highlight cancel = selection.deactivatedatapoint(model);
    EXPECT_EQ(cancel.restore, (std::vector<int>{0, 2, 5, 0}));
    EXPECT_EQ(cancel.electrodes.fills, std::vector<std::string>(16, "black"));

    qv::PointLayer layer;
    layer.resize(3);
    // Highlighted points fill blue with a white outline, the selected one cyan with a green
    // outline, and the rest stay plain; a restore sets a point back to plain.
    qv::applyHighlight(layer, {.highlighted = {0, 1}, .selected = 1});
    EXPECT_EQ(layer.look,
              (std::vector<qv::PointLook>{qv::PointLook::Highlighted, qv::PointLook::Selected,
                                          qv::PointLook::Plain}));
    EXPECT_EQ(layer.fillOf(1), "cyan");
    EXPECT_EQ(layer.outlineOf(1), "green");
    EXPECT_EQ(layer.fillOf(0), "blue");
    EXPECT_EQ(layer.outlineOf(0), "white");
    qv::applyHighlight(layer, {.restore = {1}});
    EXPECT_EQ(layer.look[1], qv::PointLook::Plain);
}

TEST_F(SurfaceFixture, TheColourBarSelectsTheFirstPointOfLargestFactor)
{
    use({});
    EXPECT_FALSE(selection.highestfactorselect(model));
    // Points 0 and 3 are equal, and point 1 is the first point with the largest factor, so it
    // becomes both active and selected.
    use({{0, 2, 4, 6}, {0, 10, 12, 30}, {2, 12, 14, 30}, {0, 2, 4, 6}});
    const std::optional<Highlight> highest = selection.highestfactorselect(model);
    ASSERT_TRUE(highest);
    EXPECT_EQ(selection.activedatapoint, 1);
    EXPECT_EQ(highest->selected, 1);
}

TEST_F(SurfaceFixture, RemovingAShiftSelectionRemovesEachListedPointOnce)
{
    std::vector<Configuration> configurations = shapes;
    configurations.push_back(shapes[0]);  // 9: a copy of 0
    use(configurations);
    for (int click = 0; click < 4; ++click)
        selection.dataclick(model, 0);
    // Shifts of 0 include its copy 9 once, though both same-Tx points 0 and 9 find it.
    ASSERT_EQ(selection.dataneighbours.size(), 8u);

    const std::vector<qv::EarthCoordinate> earthBefore = model.earthcoord;
    // All eight listed points go, leaving 6 and 8, and earthcoord shrinks along with spearconfigs.
    // geomfactors has two entries once rebuildAfterRemoval has run.
    EXPECT_EQ(qv::deletedatapoints(model, selection.dataneighbours), 8u);
    EXPECT_EQ(model.spearconfigs, (std::vector<Configuration>{shapes[6], shapes[8]}));
    EXPECT_EQ(model.earthcoord, (std::vector<qv::EarthCoordinate>{earthBefore[6], earthBefore[8]}));
    qv::rebuildAfterRemoval(model);
    EXPECT_EQ(model.geomfactors.size(), 2u);
}

TEST_F(SurfaceFixture, RemovalTakesTheLastEqualConfigurationAndSkipsAbsentOnes)
{
    const Configuration a{0, 2, 4, 6};
    const Configuration b{2, 4, 6, 8};
    use({a, b, a});
    const std::vector<qv::EarthCoordinate> earth = model.earthcoord;
    // Removing a takes the last equal entry, index 2, so the list becomes a, b.
    EXPECT_EQ(qv::deletedatapoints(model, {{a, 0}}), 1u);
    EXPECT_EQ(model.spearconfigs, (std::vector<Configuration>{a, b}));
    // The first a removes the remaining copy. The second a and the configuration 1, 3, 5, 7 are no
    // longer present and are skipped, so the count is 1.
    EXPECT_EQ(qv::deletedatapoints(model, {{a, 0}, {a, 2}, {{1, 3, 5, 7}, 4}}), 1u);
    EXPECT_EQ(model.spearconfigs, (std::vector<Configuration>{b}));
    EXPECT_EQ(model.earthcoord, (std::vector<qv::EarthCoordinate>{earth[1]}));
}

// Removing points of an injection with channels: the injection is assigned afresh for its own
// instrument, the pairs left each on a channel that wires; an injection without channels stays
// without, and one whose last point went has none.
TEST_F(SurfaceFixture, RemovingPointsAssignsTheirInjectionsAfresh)
{
    // Electrode ids 1 to 16 stand at 0, 2, ..., 30.
    const Configuration first{0, 2, 4, 6}, second{0, 8, 10, 6}, third{0, 12, 14, 6};
    const Configuration other{2, 4, 8, 10}, unassigned{6, 16, 18, 10};
    // Traced by id: first, second and third inject at (1, 4) with pairs (2, 3), (5, 6) and (7, 8).
    // other injects at (2, 6) with pair (3, 5), and unassigned at (4, 6) with pair (9, 10).
    use({first, other, second, third, unassigned});
    static const qv::ChannelTestList eight = qv::makeEightTestList();
    static const qv::ChannelTestList twelve = qv::makeTwelveTestList();
    qv::ChannelAssignment assignment;
    assignment.assign({1, 4}, 12, {{{2, 3}, 3}, {{5, 6}, 7}, {{7, 8}, 9}});
    assignment.assign({2, 6}, 8, {{{3, 5}, 5}});
    const qv::InjectionChannels channels{
        assignment, qv::switchAddressTable(spread), {&eight, &twelve}};

    // Removing second and unassigned leaves (1, 4) with pairs (2, 3) and (7, 8). The check then
    // confirms that their new channels place both pairs at their switch addresses.
    EXPECT_EQ(qv::deletedatapoints(model, {{second, 2}, {unassigned, 4}}, &channels), 2u);
    EXPECT_EQ(assignment.instrumentOf({1, 4}), 12);
    const std::vector<qv::ChannelAssignment::PairChannel> left = assignment.channelsOf({1, 4});
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].rx, (qv::IdPair{2, 3}));
    EXPECT_EQ(left[1].rx, (qv::IdPair{7, 8}));
    const auto address = [&](int id) { return qv::switchAddressOf(channels.switchaddresses, id); };
    EXPECT_TRUE(qv::placesOnChannels({{address(2), address(3)}, {address(7), address(8)}},
                                     {left[0].channel, left[1].channel}));
    EXPECT_EQ(assignment.channelsOf({2, 6}),
              (std::vector<qv::ChannelAssignment::PairChannel>{{{3, 5}, 5}}))
        << "another injection keeps its channels";
    EXPECT_FALSE(assignment.hasChannels({4, 6})) << "an injection without channels stays so";

    // Removing first and other leaves (1, 4) with third's pair alone, and leaves (2, 6) with no
    // points and no channels.
    EXPECT_EQ(qv::deletedatapoints(model, {{first, 0}, {other, 1}}, &channels), 2u);
    EXPECT_EQ(assignment.channelsOf({1, 4}).size(), 1u);
    EXPECT_FALSE(assignment.hasChannels({2, 6})) << "its last point went";
    EXPECT_EQ(model.spearconfigs, (std::vector<Configuration>{third}));
}

TEST(PairSelection, ClicksAlternateTwoModesAndNameTheBoreholeElectrodes)
{
    qv::Spread spread = qvtest::boreholesAtBothEnds(6);
    VisualModel model(spread);
    model.rebuildElectrodeLists(spread);
    model.curshow = qv::ViewAddress::pair(1, 0);
    const std::vector<double>& p = model.boreboresingles[0];
    ASSERT_EQ(model.boreborelayouts[0].leftCount, 6u);
    // The left positions run deepest first. So point 0 has C1 at p[5] (1L, 2.0 m), P1 at p[4] (1L,
    // 4.0 m), P2 at p[6] (1R, 2.0 m) and C2 at p[7] (1R, 4.0 m). Point 1 shares its current
    // electrodes.
    model.databuild = {{p[5], p[4], p[6], p[7]}, {p[5], p[3], p[8], p[7]}};
    ASSERT_TRUE(model.adddatabuildtoearth("Custom Pattern"));

    PointSelection selection;
    for (int click = 0; click < 3; ++click) {
        const Highlight highlight = *selection.dataclick(model, 0);
        // The pair view alternates two modes, the point alone and the point with its same-Tx
        // points, and never marks a point selected.
        EXPECT_EQ(selection.mode(qv::ViewKind::BoreholePair), click % 2);
        EXPECT_EQ(highlight.highlighted,
                  (click % 2 == 0 ? std::vector<int>{0} : std::vector<int>{0, 1}));
        EXPECT_EQ(highlight.selected, -1);
        EXPECT_EQ(*highlight.status,
                  "Tx positions: ['Borehole 1L{2.0m}', 'Borehole 1R{4.0m}'] Rx positions: "
                  "['Borehole 1L{4.0m}', 'Borehole 1R{2.0m}'] Geometric Factor: "
                      + qv::formatReal(qv::roundHalfEven(model.geomfactors[0], 1)));
        // Electrode fills index the pair's positions: 5 is C1, blue; 4 is P1, green; and 3 is
        // point 1's P1, brown.
        EXPECT_EQ(highlight.electrodes.fills[5], "blue");
        EXPECT_EQ(highlight.electrodes.fills[4], "green");
        EXPECT_EQ(highlight.electrodes.fills[3], "brown");
    }
    EXPECT_TRUE(selection.selectionMenu().size() == 3u);  // cycle 2
    qv::PointLayer layer;
    EXPECT_FALSE(selection.selectdatainrect(model, layer, {0, 0}, {100, 100}));
    // Deactivation empties the neighbour list.
    selection.deactivatedatapoint(model);
    EXPECT_TRUE(selection.dataneighbours.empty());
}

}  // namespace
