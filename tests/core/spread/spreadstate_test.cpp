/*
 * Checks the spread's shared state rather than its address arithmetic. The tests cover which cable
 * edits raise the modified flag `spreadupdated`, and that copies and moves keep reporting to their
 * own spread. They also cover how locking and unlocking set `middlesep` and open or close slots
 * and overlap checks, what `clearForReset` empties, and what `redrawrules` copies into cables or
 * restores. Each spread is built through the `qvtest` helpers, so cables arrive with addresses
 * already assigned by the insert pass.
 */
#include <gtest/gtest.h>

#include "spreadprobe.h"

using qv::Spread;

TEST(ModifiedFlag, RaisedByTracedValuesOnly)
{
    // One 4-slot cable left of the main unit; inserting it runs the address pass, which is why the
    // flag starts raised.
    Spread spread = qvtest::cablesLeftThenRight(4, 1);
    EXPECT_TRUE(spread.spreadupdated) << "adding a cable assigns addresses";
    qv::cableclass& cable = spread.surfaceCable(1);

    // Each entry pairs a label, used in the failure message, with one edit to a value the spread
    // traces.
    const std::vector<std::pair<const char*, std::function<void()>>> traced = {
        {"active", [&] { cable.setElectrodebool(0, false); }},
        {"ES flag", [&] { cable.setElectrodeones(0, true); }},
        {"address", [&] { cable.setSwitchaddress(0, 7); }},
        {"X", [&] { cable.setX(0, 3.0); }},
        {"Z", [&] { cable.setZ(0, 1.0); }},
        {"backwards", [&] { cable.setBackwards(true); }},
        {"overlap", [&] { cable.setOverlapbool(true); }},
    };
    for (const auto& [what, edit] : traced) {
        // Clearing before every edit makes each edit prove on its own that it raises the flag;
        // otherwise one working edit would let all later ones pass.
        spread.spreadupdated = false;
        edit();
        EXPECT_TRUE(spread.spreadupdated) << what;
    }

    // Text labels, the display copy of the address and renumbering the ids must leave the flag
    // down, even though they change the cable.
    spread.spreadupdated = false;
    cable.setElectrodetext(0, "Electrode Id: 9");
    cable.setFakeswitchaddress(0, 9);
    spread.setelectrodeids();
    EXPECT_FALSE(spread.spreadupdated) << "labels and the display copy are not modifications";
}

TEST(ModifiedFlag, ACopiedSpreadRaisesItsOwnFlag)
{
    Spread original = qvtest::cablesLeftThenRight(4, 2);
    // The copy must own its cables: an edit through the copy raises only the copy's flag and
    // leaves the original's X at 0.
    Spread copy = original;
    original.spreadupdated = false;
    copy.spreadupdated = false;
    copy.surfaceCable(1).setX(0, 5.0);
    EXPECT_TRUE(copy.spreadupdated);
    EXPECT_FALSE(original.spreadupdated);
    EXPECT_EQ(original.surfaceCable(1).xyz(0).x, 0.0);
    ASSERT_EQ(copy.borecabletabs.size(), 2u);
    // The copy's bore-cable list must point at the copy's own cables, not at the original's.
    EXPECT_EQ(copy.borecabletabs[0], copy.cabletabs[0].get());

    // After a move the cables must still report to the spread that now holds them.
    Spread moved = std::move(copy);
    moved.spreadupdated = false;
    moved.surfaceCable(2).setX(0, 1.0);
    EXPECT_TRUE(moved.spreadupdated);
}

TEST(Lock, DisablesEveryCableAndSetsTheStartPartSeparator)
{
    // Four 21-slot cables with the overlap layout; locked, the separator is 20, one below the
    // cable length, while the next test shows 16 for a 16-slot cable without overlap.
    Spread spread = qvtest::fourCableSpread(21);
    spread.cableoverlap();
    spread.disablespread();
    EXPECT_TRUE(spread.spreaddisabled);
    EXPECT_EQ(spread.middlesep, 20);
    for (const qv::cableclass* cable : spread.borecabletabs) {
        EXPECT_TRUE(cable->widgetsDisabled());
        EXPECT_FALSE(cable->slotOpen(3));
        EXPECT_FALSE(cable->overlapCheckEnabled());
    }

    // Unlocking reopens ordinary slots but not overlap slots, and re-enables overlap checks except
    // on the cable before an overlapping last cable.
    spread.enablespread();
    EXPECT_FALSE(spread.spreaddisabled);
    EXPECT_EQ(spread.middlesep, 20) << "unlocking keeps the separator";
    EXPECT_TRUE(spread.surfaceCable(1).slotOpen(3));
    EXPECT_FALSE(spread.surfaceCable(1).slotOpen(20)) << "overlap slots stay closed";
    EXPECT_TRUE(spread.surfaceCable(2).overlapCheckEnabled());
    EXPECT_FALSE(spread.surfaceCable(3).overlapCheckEnabled())
        << "before an overlapping last cable";
}

TEST(Lock, WithoutOverlapTheSeparatorIsTheCableLength)
{
    Spread spread = qvtest::cablesLeftThenRight(16, 2);
    spread.disablespread();
    EXPECT_EQ(spread.middlesep, 16);
}

TEST(Lock, ABoreholeBeforeCableOneMovesTheSeparatorPastItsIds)
{
    Spread spread = qvtest::cablesLeftThenRight(16, 2);
    // A borehole inserted before cable 1 puts its own slots first, so the separator moves by the
    // hole's slot count, for example 16 plus the hole's slots.
    spread.insertnewborehole(1, false);
    ASSERT_FALSE(spread.borecabletabs.empty());
    const int holeSlots = spread.borecabletabs.front()->slotCount();
    ASSERT_GT(holeSlots, 0);
    spread.disablespread();
    EXPECT_EQ(spread.middlesep, holeSlots + 16) << "the last id of cable 1, after the hole's ids";
}

TEST(Lock, AFullReassignmentOfALockedSpreadAddressesEverySlot)
{
    Spread spread = qvtest::cablesLeftThenRight(8, 1);
    // A half-deactivated 8-slot cable on the right; a full reassignment of the locked spread must
    // still give all 8 slots the addresses 33 to 40.
    spread.insertnewcable({.rightofQV = true, .deactivatehalf = true});
    spread.disablespread();
    ASSERT_TRUE(spread.computeswitchadd({.reordereverything = true}));
    EXPECT_EQ(qvtest::addressesOf(spread.surfaceCable(2)), qvtest::run(33, 40));
}

TEST(Reset, EmptiesTheSpreadAndEndsTheOverlapLayout)
{
    Spread spread = qvtest::fourCableSpread();
    spread.spreadname = "Line A";
    spread.spreadremotec2 = true;
    spread.stations.push_back({"S1", {5, 0, 0}, {1}});
    spread.cableoverlap();
    spread.disablespread();

    // Reset must clear cables, name, remote flag and stations, put the station index back to 0 and
    // end both the overlap layout and the lock.
    spread.clearForReset();
    EXPECT_FALSE(spread.hasCables());
    EXPECT_TRUE(spread.borecabletabs.empty());
    EXPECT_TRUE(spread.spreadname.empty());
    EXPECT_FALSE(spread.spreadremotec2);
    EXPECT_TRUE(spread.stations.empty());
    EXPECT_EQ(spread.curstationindex, 0);
    EXPECT_FALSE(spread.cableoverlapvar);
    EXPECT_FALSE(spread.spreaddisabled);
    EXPECT_TRUE(spread.electrodessliderenabled);
}

TEST(RedrawRules, CopyTheOverlapModeIntoEnabledCablesUnlessFreshlyOpened)
{
    Spread spread = qvtest::cablesLeftThenRight(16, 3);
    spread.cableoverlapvar = true;
    // With `true` (freshly opened) the spread's overlap mode is not copied into the cables; with
    // `false` it is copied into each one.
    spread.redrawrules(true);
    EXPECT_FALSE(spread.surfaceCable(1).overlapbool());

    spread.redrawrules(false);
    EXPECT_TRUE(spread.surfaceCable(1).overlapbool());
    EXPECT_TRUE(spread.surfaceCable(2).overlapbool());
    EXPECT_TRUE(spread.surfaceCable(3).overlapbool());
    // Only the flag is copied: slot 15 of a 16-slot cable is not marked as an overlap slot,
    // because no overlap pass runs.
    EXPECT_FALSE(spread.surfaceCable(1).isOverlapSlot(15)) << "the copy runs no overlap pass";
}

TEST(RedrawRules, NoCableLeftEnablesTheSlider)
{
    Spread spread;
    spread.electrodessliderenabled = false;
    spread.curstationindex = -1;
    // With no cables left, redrawing turns the slider back on and moves the station index from -1
    // to 0.
    spread.redrawrules(false);
    EXPECT_TRUE(spread.electrodessliderenabled);
    EXPECT_EQ(spread.curstationindex, 0);
}

TEST(RedrawRules, AFirstCableGetsItsCoordinatesWhenDrawn)
{
    Spread spread = qvtest::cablesLeftThenRight(4, 1);
    // Insertion leaves X at 0 for every slot; only drawing gives the first cable the positions 0,
    // 1, 2, 3.
    EXPECT_EQ(qvtest::xOf(spread.surfaceCable(1)), std::vector<double>(4, 0.0));
    spread.redrawrules(true);
    EXPECT_EQ(qvtest::xOf(spread.surfaceCable(1)), qvtest::realRun(0, 3));
}
