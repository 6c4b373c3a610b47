/*
 * Checks dopattern, which builds a custom pattern from electrode clicks on a view. Four clicks set
 * C1, C2, P1 and P2 of one configuration. A right click sets a shifted copy, and the next click
 * finishes, repeating the shift and committing the result. Pending configurations sit in databuild
 * and tempcoord while the clicks gather in patternbuild. Finishing moves them into spearconfigs,
 * or into boreboreconfigs in a borehole pair view. The cases cover a surface line, equal earth
 * coordinates, refused clicks, switching array or view, and cross-hole patterns with their pending
 * lines.
 */
#include <gtest/gtest.h>

#include <vector>

#include "design/patternclicks.h"
#include "view/patterndrawing.h"
#include "view/visualmodel.h"
#include "../view/viewprobe.h"

using qv::Configuration;
using qv::PatternClick;
using qv::PatternOutcome;
using qv::VisualModel;

namespace {

using Configurations = std::vector<Configuration>;

constexpr const char* custom = "Custom Pattern";

PatternClick at(double position)
{
    return PatternClick::electrode(position);
}

PatternClick right(double position)
{
    return PatternClick::electrode(position, true);
}

// Only the result of the last click is returned.
qv::PatternClickResult clickAll(VisualModel& model, const std::vector<PatternClick>& clicks)
{
    qv::PatternClickResult result;
    for (const PatternClick& click : clicks)
        result = qv::dopattern(model, custom, click);
    return result;
}

class SurfacePattern : public testing::Test {
protected:
    SurfacePattern() : spread(qvtest::surfaceLine(16)), model(spread)
    {
        model.rebuildElectrodeLists(spread);
    }

    qv::Spread spread;
    VisualModel model;
};

TEST_F(SurfacePattern, PendingConfigurationsFollowTheClicksAndTheFinishedPatternIsCommitted)
{
    // Clicks at 0 and 6 give C1 and C2 and clicks at 2 and 4 give P1 and P2, so the first
    // configuration is {0, 2, 4, 6}. The right click at 8 adds the copy shifted by 2.
    clickAll(model, {at(0), at(6), at(2), at(4), right(8)});
    EXPECT_EQ(model.databuild, (Configurations{{0, 2, 4, 6}, {2, 4, 6, 8}}));
    EXPECT_EQ(model.tempcoord.size(), 2u);
    EXPECT_EQ(model.geomfactors.size(), 2u);
    EXPECT_GT(model.bounds[1], 0.0);  // the extent reaches the pending depths

    // The click at 12 finishes by repeating the shift while C2 stays within 12, which gives C2 at
    // 6, 8, 10 and 12. The pending lists are then cleared.
    const qv::PatternClickResult last = qv::dopattern(model, custom, at(12));
    EXPECT_EQ(last.step.outcome, PatternOutcome::Finished);
    EXPECT_TRUE(last.committed);
    EXPECT_EQ(model.spearconfigs,
              (Configurations{{0, 2, 4, 6}, {2, 4, 6, 8}, {4, 6, 8, 10}, {6, 8, 10, 12}}));
    EXPECT_EQ(model.earthcoord.size(), 4u);
    EXPECT_EQ(model.arraytype, 11);
    EXPECT_TRUE(model.databuild.empty());
    EXPECT_TRUE(model.tempcoord.empty());
    EXPECT_TRUE(model.patternbuild.empty());
}

TEST_F(SurfacePattern, PointsOfEqualEarthCoordinatesAreKept)
{
    // Clicking P1 and P2 the other way round gives different configurations at the same earth
    // coordinates, and both sets are kept.
    clickAll(model, {at(0), at(6), at(2), at(4), right(8), at(8)});
    // The same pairs clicked the other way round lie on the same spots.
    const qv::PatternClickResult mirrored =
        clickAll(model, {at(0), at(6), at(4), at(2), right(8), at(8)});
    EXPECT_TRUE(mirrored.committed);
    ASSERT_EQ(model.spearconfigs,
              (Configurations{{0, 2, 4, 6}, {2, 4, 6, 8}, {0, 4, 2, 6}, {2, 6, 4, 8}}));
    EXPECT_EQ(model.earthcoord[0], model.earthcoord[2]);
    EXPECT_EQ(model.earthcoord[1], model.earthcoord[3]);

    // Committing the same configurations again adds nothing.
    EXPECT_FALSE(clickAll(model, {at(0), at(6), at(2), at(4), right(8), at(8)}).committed);
    EXPECT_EQ(model.spearconfigs.size(), 4u);
}

TEST_F(SurfacePattern, AFailedClickDropsThePendingConfigurations)
{
    clickAll(model, {at(0), at(6), at(2), at(4)});
    ASSERT_EQ(model.databuild.size(), 1u);
    // A fifth click at 6 is refused. The pending configuration is dropped and nothing is
    // committed.
    const qv::PatternClickResult failed = qv::dopattern(model, custom, at(6));
    EXPECT_EQ(failed.step.status, "Pattern not applicable, resetting");
    EXPECT_TRUE(model.databuild.empty());
    EXPECT_TRUE(model.tempcoord.empty());
    EXPECT_TRUE(model.spearconfigs.empty());
}

TEST_F(SurfacePattern, AnotherArrayOrAnotherViewEmptiesThePattern)
{
    clickAll(model, {at(0), at(6)});
    // A click under another array deactivates the pattern and empties it, and so does changing the
    // view.
    const qv::PatternClickResult other = qv::dopattern(model, "Wenner", at(2));
    EXPECT_EQ(other.step.outcome, PatternOutcome::Inactive);
    EXPECT_TRUE(model.patternbuild.empty());

    clickAll(model, {at(0), at(6)});
    model.showView("Surface Cables");
    EXPECT_TRUE(model.patternbuild.empty());
    // The next click starts a new pattern.
    EXPECT_EQ(qv::dopattern(model, custom, at(4)).step.status, " Select 2nd current electrode");
}

// Two boreholes of 16 slots 10 electrode steps apart: the left hole's positions run 0 ... 30 from
// the bottom up, the right hole's 52 ... 82 from the top down.
class PairPattern : public testing::Test {
protected:
    // Each hole is extended to 16 slots and its coordinates are recomputed. Electrode ids are set
    // once, after both holes.
    PairPattern() : spread(qvtest::boreholesAtBothEnds(11))
    {
        for (int i = 0; i < 2; ++i) {
            qv::cableclass& hole = qvtest::borehole(spread, i);
            while (hole.slotCount() < 16)
                hole.appendSlot();
            spread.addcoordinates(hole);
        }
        spread.setelectrodeids();
    }

    VisualModel pairModel()
    {
        VisualModel model(spread);
        model.rebuildElectrodeLists(spread);
        model.showView("Borehole 1L vs. Borehole 1R");
        return model;
    }

    qv::Spread spread;
};

TEST_F(PairPattern, CrossHolePatternAddsLinesAtTheDepthsOfItsSlots)
{
    VisualModel model = pairModel();
    // Z = 3 is p = 26 in the left hole and p = 56 in the right one, both at depth 6.
    const qv::PatternClickResult result =
        clickAll(model, {at(26), at(56), at(24), at(58), right(60), at(64)});
    EXPECT_TRUE(result.committed);
    // Each repeat moves 4 deeper in both holes: left positions fall by 4 while right positions
    // rise by 4, until the right C2 reaches 64. The earth coordinates step from (7, 7) to (15,
    // 15).
    EXPECT_EQ(model.boreboreconfigs[0],
              (Configurations{{26, 24, 58, 56}, {22, 20, 62, 60}, {18, 16, 66, 64}}));
    EXPECT_EQ(model.boreboreearthcoords[0],
              (std::vector<qv::EarthCoordinate>{{7, 7}, {11, 11}, {15, 15}}));
    EXPECT_TRUE(model.spearconfigs.empty());
}

TEST_F(PairPattern, InactiveLeftSlotsDropOnlyTheRepetitionsOnThem)
{
    qvtest::borehole(spread, 0).setElectrodebool(15, false);  // the deepest two
    qvtest::borehole(spread, 0).setElectrodebool(14, false);
    qvtest::borehole(spread, 0).setElectrodebool(9, false);  // Z = 10, p = 12
    VisualModel model = pairModel();
    ASSERT_EQ(model.boreboresingles[0][13], 52.0);

    // A fourth repeat, {14, 12, 70, 68}, would use left position 12, which is switched off. Only
    // that repeat is dropped, and the first three match the run that ended at 64.
    clickAll(model, {at(26), at(56), at(24), at(58), right(60), at(68)});
    EXPECT_EQ(model.boreboreconfigs[0],
              (Configurations{{26, 24, 58, 56}, {22, 20, 62, 60}, {18, 16, 66, 64}}));
    EXPECT_EQ(model.boreboreearthcoords[0][2], (qv::EarthCoordinate{15, 15}));
}

TEST_F(PairPattern, PendingCrossHoleConfigurationsAreDrawnAsLinesAcrossTheView)
{
    VisualModel model = pairModel();
    clickAll(model, {at(26), at(56), at(24), at(58), right(60)});
    ASSERT_EQ(model.tempcoord.size(), 2u);

    // The view area is 400 by 600.
    const qv::ViewArea area{400.0, 600.0};
    const qv::PointLayer lines = qv::pendingPairLines(model, area);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.shape, qv::PointShape::Line);
    EXPECT_EQ(lines.tag, "tempdata");
    const double width = qv::viewCanvases(qv::ViewKind::BoreholePair, area).main.width;
    // Each pending line runs across the whole width of the main canvas and is drawn as temporary.
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(lines.from[k].x, 0.0);
        EXPECT_EQ(lines.to[k].x, width);
        EXPECT_EQ(lines.look[k], qv::PointLook::Temporary);
    }
    // The shifted copy lies deeper in both holes.
    EXPECT_GT(lines.from[1].y, lines.from[0].y);
    EXPECT_GT(lines.to[1].y, lines.to[0].y);

    // Outside the pair view, there are no pending lines to draw.
    model.showView("Surface Cables");
    EXPECT_TRUE(qv::pendingPairLines(model, area).empty());
}

}  // namespace
