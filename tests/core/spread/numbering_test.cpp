/*
 * Checks how a Spread numbers its electrodes and places their x positions as cables and boreholes
 * are added and the overlap mode is switched on and off. Each test builds a spread with the qvtest
 * helpers, changes it through insertnewcable, insertnewborehole, setOverlapbool with
 * reorderoverlaps, or cableoverlap, and then compares ids, coordinates and addresses with the runs
 * built by run and realRun.
 */
#include <gtest/gtest.h>

#include "spreadprobe.h"

using qv::Spread;
using qvtest::idsOf;
using qvtest::realRun;
using qvtest::run;
using qvtest::xOf;

TEST(ElectrodeIds, CountInactiveSlotsButSkipTheOverlapSlot)
{
    Spread spread = qvtest::cablesLeftThenRight(21, 1);
    // The new right cable has 21 slots like the first, so its ids continue from 22 to 42 even
    // though the half deactivation leaves only 10 of them active.
    spread.insertnewcable({.rightofQV = true, .deactivatehalf = true});
    const qv::cableclass& half = spread.surfaceCable(2);
    EXPECT_EQ(half.activeelectrodes(), 10);
    EXPECT_EQ(idsOf(half), run(22, 42));

    // Setting the flag alone moves nothing; reorderoverlaps then turns slot 0 into the overlap
    // slot, which takes id -1, so the remaining slots carry 22 to 41.
    spread.surfaceCable(2).setOverlapbool(true);
    spread.reorderoverlaps();
    ASSERT_TRUE(half.isOverlapSlot(0));
    std::vector<int> expected = run(22, 41);
    expected.insert(expected.begin(), -1);
    EXPECT_EQ(idsOf(half), expected);
    EXPECT_EQ(half.electrodetext(0), "Electrode overlapping");
    EXPECT_EQ(half.electrodetext(1), "Electrode Id: 22");
}

TEST(Coordinates, OverlapSlotsShareTheNeighboursEndX)
{
    Spread spread = qvtest::cablesLeftThenRight(21, 4);
    spread.cableoverlap();
    ASSERT_TRUE(spread.surfaceCable(1).overlapbool());
    ASSERT_TRUE(spread.surfaceCable(2).overlapbool());
    ASSERT_FALSE(spread.surfaceCable(3).overlapbool());
    ASSERT_TRUE(spread.surfaceCable(4).overlapbool());
    EXPECT_EQ(xOf(spread.surfaceCable(1)), realRun(0, 20));
    EXPECT_EQ(xOf(spread.surfaceCable(2)), realRun(20, 40));
    EXPECT_EQ(xOf(spread.surfaceCable(3)), realRun(40, 60));
    EXPECT_EQ(xOf(spread.surfaceCable(4)), realRun(60, 80));
    // Counts the non-overlap slots over every line entry: 4 cables of 21 slots make 84, and the 3
    // overlap slots leave 81 distinct positions.
    int usable = 0;
    for (const qv::cableclass* cable : spread.borecabletabs)
        for (int k = 0; k < cable->slotCount(); ++k)
            usable += cable->isOverlapSlot(k) ? 0 : 1;
    EXPECT_EQ(usable, 81);
}

TEST(Coordinates, ASingleCableWithItsOverlapFlagKeepsDistinctPositions)
{
    Spread spread = qvtest::cablesLeftThenRight(16, 1);
    spread.surfaceCable(1).setOverlapbool(true);
    spread.reorderoverlaps();
    EXPECT_FALSE(spread.surfaceCable(1).isOverlapSlot(0));
    EXPECT_FALSE(spread.surfaceCable(1).isOverlapSlot(15));
    spread.cableoverlap();  // with one cable: recompute, the mode stays
    EXPECT_FALSE(spread.cableoverlapvar);
    EXPECT_EQ(xOf(spread.surfaceCable(1)), realRun(0, 15));
}

TEST(OverlapSwitch, FourSixteenSlotCablesOnAndOffAgain)
{
    Spread spread = qvtest::fourCableSpread();
    // Three shared positions reduce 64 slots to 61, so x ends at 60 and the last id is 61, while
    // cable 3 gets no overlap and has its check disabled.
    spread.cableoverlap();
    EXPECT_TRUE(spread.cableoverlapvar);
    EXPECT_TRUE(spread.testoverlap());
    EXPECT_FALSE(spread.surfaceCable(3).overlapbool());
    EXPECT_FALSE(spread.surfaceCable(3).overlapCheckEnabled());
    EXPECT_EQ(xOf(spread.surfaceCable(1)).front(), 0.0);
    EXPECT_EQ(xOf(spread.surfaceCable(4)).back(), 60.0);
    EXPECT_TRUE(spread.surfaceCable(4).isOverlapSlot(0));
    EXPECT_EQ(idsOf(spread.surfaceCable(4)).back(), 61);

    // A second call switches the mode off and must restore plain contiguous runs: cable n gets x
    // 16(n-1) to 16n-1 and ids 16(n-1)+1 to 16n, so cable 4 has x 48-63 and ids and addresses
    // 49-64.
    spread.cableoverlap();
    EXPECT_FALSE(spread.cableoverlapvar);
    EXPECT_FALSE(spread.testoverlap());
    for (int n = 1; n <= 4; ++n) {
        const qv::cableclass& cable = spread.surfaceCable(n);
        EXPECT_EQ(xOf(cable), realRun(16 * (n - 1), 16 * n - 1)) << "cable " << n;
        EXPECT_EQ(idsOf(cable), run(16 * (n - 1) + 1, 16 * n)) << "cable " << n;
        EXPECT_EQ(cable.activeelectrodes(), 16) << "cable " << n;
        EXPECT_TRUE(cable.overlapCheckEnabled()) << "cable " << n;
    }
    EXPECT_EQ(qvtest::addressesOf(spread.surfaceCable(4)), run(49, 64));
}

TEST(OverlapPass, NewLastCableTakesOverTheOverlapAtTheStart)
{
    Spread spread;
    // With the mode set before any cable exists, each insert runs the overlap pass: the third
    // cable, now last, takes the overlap at slot 0, and the former last cable gets its first slot
    // back as an active electrode.
    spread.cableoverlapvar = true;
    spread.insertnewcable({.rightofQV = false});
    spread.insertnewcable({.rightofQV = true});
    spread.insertnewcable({.rightofQV = true});
    const qv::cableclass& second = spread.surfaceCable(2);
    const qv::cableclass& third = spread.surfaceCable(3);
    EXPECT_FALSE(second.isOverlapSlot(0)) << "the former last cable frees its first slot";
    EXPECT_TRUE(second.electrodebool(0));
    EXPECT_TRUE(third.isOverlapSlot(0));
    EXPECT_FALSE(second.overlapbool());
    EXPECT_FALSE(second.overlapCheckEnabled());
    EXPECT_TRUE(spread.surfaceCable(1).overlapCheckEnabled());
}

TEST(LineOrder, BoreholesStandBesideTheirCableAndHangAtItsEnd)
{
    Spread spread = qvtest::cablesLeftThenRight(16, 2);
    spread.insertnewborehole(2, true);
    spread.insertnewborehole(1, false);
    ASSERT_EQ(spread.borecabletabs.size(), 4u);
    EXPECT_EQ(spread.borecabletabs[0]->name, "Borehole 1L");
    EXPECT_EQ(spread.borecabletabs[1]->name, "Cable 1");
    EXPECT_EQ(spread.borecabletabs[2]->name, "Cable 2");
    EXPECT_EQ(spread.borecabletabs[3]->name, "Borehole 2R");

    const qv::cableclass& right = *spread.borecabletabs[3];
    // The right borehole hangs at the end of cable 2, so it takes that cable's last x, and its
    // depth grows by one per slot, putting slot 3 at z 4.
    EXPECT_EQ(right.xyz(0).x, spread.surfaceCable(2).xyz(15).x);
    EXPECT_EQ(right.xyz(3).z, 4.0);
    // Right of the main unit's right neighbour there is room for 16: addresses 49-64.
    EXPECT_EQ(qvtest::addressesOf(right), run(49, 64));
    EXPECT_EQ(right.boreholeslotlimit, 64 - 48);
    // Ids run along the line order.
    EXPECT_EQ(idsOf(*spread.borecabletabs[0]), run(1, 16));
    EXPECT_EQ(idsOf(spread.surfaceCable(1)), run(17, 32));
    EXPECT_EQ(idsOf(right), run(49, 64));
}

TEST(LineOrder, BoreholesFollowTheirCableWhenTheOverlapMovesIt)
{
    Spread spread = qvtest::cablesLeftThenRight(16, 2);
    spread.insertnewborehole(2, true);
    // With the overlap on, two 16-slot cables span 0-15 and 15-30, so the borehole at the end of
    // cable 2 moves to x 30 while its depths stay 1 to 16.
    spread.cableoverlap();
    const qv::cableclass& hole = *spread.borecabletabs.back();
    ASSERT_TRUE(hole.borehole);
    EXPECT_EQ(spread.surfaceCable(2).xyz(15).x, 30.0);
    EXPECT_EQ(hole.xyz(0).x, 30.0);
    EXPECT_EQ(hole.xyz(15).z, 16.0);
}
