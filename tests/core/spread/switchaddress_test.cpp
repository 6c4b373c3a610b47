/*
 * Checks the switch-address pass that runs when cables are inserted and when `computeswitchadd` is
 * called. Main-unit addresses 1 to 32 go to cables left of the main unit and 33 to 64 to cables on
 * the right, while electrode ids and cable names follow position along the line. ES cables are
 * numbered in their own range, group by group. Further cases cover inactive slots, overlap slots,
 * a side with too few free addresses (the `addzeros` option), and backwards cables through a full
 * reassignment (`reordereverything`).
 */
#include <gtest/gtest.h>

#include "spreadprobe.h"
#include "spread/cabletabrules.h"

using qv::Spread;
using qvtest::addressesOf;
using qvtest::idsOf;
using qvtest::run;

TEST(SwitchAddressPass, FourCablesBuiltFromBothSidesTakeTheWholeMainUnit)
{
    // Cable 1 of 16 slots, left of the main unit, takes 1 to 16.
    Spread spread = qvtest::cablesLeftThenRight(16, 1);
    EXPECT_EQ(addressesOf(spread.surfaceCable(1)), run(1, 16));

    spread.insertnewcable({.rightofQV = true});
    EXPECT_EQ(addressesOf(spread.surfaceCable(2)), run(33, 48));

    spread.insertnewcable({.rightofQV = true});
    EXPECT_EQ(addressesOf(spread.surfaceCable(3)), run(49, 64));

    // A left cable inserted at the start becomes cable 1 with 17 to 32; the others move up one
    // position but keep their addresses.
    spread.insertnewcable({.rightofQV = false});
    EXPECT_EQ(addressesOf(spread.surfaceCable(1)), run(17, 32));
    EXPECT_EQ(addressesOf(spread.surfaceCable(2)), run(1, 16));
    EXPECT_EQ(addressesOf(spread.surfaceCable(3)), run(33, 48));
    EXPECT_EQ(addressesOf(spread.surfaceCable(4)), run(49, 64));
    for (int n = 1; n <= 4; ++n) {
        // Ids run along the line whatever the addresses are: cable n holds 16(n-1)+1 to 16n, so
        // cable 2, addressed 1 to 16, holds ids 17 to 32.
        EXPECT_EQ(idsOf(spread.surfaceCable(n)), run(16 * (n - 1) + 1, 16 * n)) << "cable " << n;
        EXPECT_EQ(spread.surfaceCable(n).name, "Cable " + std::to_string(n));
        EXPECT_EQ(spread.surfaceCable(n).fakeswitchaddress(0), spread.surfaceCable(n).switchaddress(0));
    }
}

TEST(SwitchAddressPass, FirstCableGoesToTheSideItWasAddedOn)
{
    Spread left = qvtest::cablesLeftThenRight(16, 1);
    EXPECT_EQ(addressesOf(left.surfaceCable(1)), run(1, 16));

    Spread right;
    // With no left cable, the first cable added on the right takes 33 to 48.
    right.insertnewcable({.rightofQV = true});
    EXPECT_EQ(addressesOf(right.surfaceCable(1)), run(33, 48));
}

// Case name, number of ES cables inserted before the main-unit cable, and the expected addresses
// of each ES cable.
struct EsGroupCase {
    const char* name;
    int esCables;
    std::vector<std::vector<int>> expected;  // addresses per ES cable, cable 1 first
};

class EsGrouping : public ::testing::TestWithParam<EsGroupCase> {};

// ES cables added at the start of a main-unit cable of 16 active slots.
TEST_P(EsGrouping, NumbersEachGroupFromTheMiddleOutwards)
{
    const EsGroupCase& c = GetParam();
    // ES addresses are counted apart from the main unit's, so the main-unit cable keeps 1 to 16
    // while an ES cable also holds 1 to 16.
    Spread spread = qvtest::cablesLeftThenRight(16, 1);
    for (int i = 0; i < c.esCables; ++i)
        spread.insertnewcable({.rightofQV = false, .EScable = true});
    for (int n = 1; n <= c.esCables; ++n)
        EXPECT_EQ(addressesOf(spread.surfaceCable(n)), c.expected[static_cast<std::size_t>(n - 1)])
            << "ES cable " << n;
    EXPECT_EQ(addressesOf(spread.surfaceCable(c.esCables + 1)), run(1, 16)) << "main-unit cable";
}

// With four ES cables the group repeats the main unit's layout 17-32, 1-16, 33-48, 49-64. A fifth
// cable, outermost as cable 1, opens the next group at 65 to 80.
INSTANTIATE_TEST_SUITE_P(
    Cases, EsGrouping,
    ::testing::Values(
        EsGroupCase{"OneCable", 1, {run(1, 16)}},
        EsGroupCase{"ThreeCables", 3, {run(17, 32), run(1, 16), run(33, 48)}},
        EsGroupCase{"FourCablesFillOneEs", 4, {run(17, 32), run(1, 16), run(33, 48), run(49, 64)}},
        EsGroupCase{"FifthCableOpensTheNextEs",
                    5,
                    {run(65, 80), run(17, 32), run(1, 16), run(33, 48), run(49, 64)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SwitchAddressPass, EsAddressesAreRenumberedOnEveryPassAndAnInactiveSlotKeepsItsOwn)
{
    Spread spread = qvtest::cablesLeftThenRight(16, 1);
    spread.insertnewcable({.rightofQV = false, .EScable = true});
    qv::cableclass& es = spread.surfaceCable(1);
    ASSERT_EQ(addressesOf(es), run(1, 16));

    // Slot 0 made inactive, after which the pass renumbers the 15 active slots 1 to 15.
    es.setElectrodebool(0, false);
    ASSERT_TRUE(spread.computeswitchadd());
    std::vector<int> expected = run(1, 15);
    // The inactive slot is not cleared and keeps 1, so slots 0 and 1 both show 1.
    expected.insert(expected.begin(), 1);  // the inactive slot keeps what it had
    EXPECT_EQ(addressesOf(es), expected);
}

// With the overlap mode on, the second cable's first slot is its overlap slot.
static Spread twoCablesWithOverlapSlot()
{
    Spread spread;
    // Overlap mode is set before inserting, so the second cable gets its overlap slot at index 0.
    spread.cableoverlapvar = true;
    spread.insertnewcable({.rightofQV = false});
    spread.insertnewcable({.rightofQV = true});
    return spread;
}

TEST(SwitchAddressPass, OnlyAFullReassignmentGivesTheOverlapSlotAnAddress)
{
    Spread spread = twoCablesWithOverlapSlot();
    const qv::cableclass& second = spread.surfaceCable(2);
    ASSERT_TRUE(second.isOverlapSlot(0));
    // A normal pass leaves the overlap slot at 0 and starts the active slots at 33.
    EXPECT_EQ(second.switchaddress(0), 0);
    EXPECT_EQ(addressesOf(second)[1], 33);

    // A full reassignment addresses every slot, the overlap slot included, so all 16 slots hold 33
    // to 48.
    ASSERT_TRUE(spread.computeswitchadd({.reordereverything = true}));
    EXPECT_EQ(addressesOf(second), run(33, 48));
}

TEST(SwitchAddressPass, AnOverfullSideFailsUnlessZerosAreAllowed)
{
    // The first cable takes left addresses 1 to 20, leaving 21 to 32, 12 addresses for the 20 new
    // slots. The new cable stays all zero and the normal pass reports failure.
    Spread spread = qvtest::cablesLeftThenRight(20, 1);
    spread.insertnewcable({.rightofQV = false});  // 20 more slots for 12 free left addresses
    const qv::cableclass& added = spread.surfaceCable(1);
    EXPECT_EQ(addressesOf(added), std::vector<int>(20, 0));
    EXPECT_FALSE(spread.computeswitchadd());

    // With `addzeros`, the first 12 slots take 21 to 32 and the other 8 keep 0, and the call
    // succeeds.
    EXPECT_TRUE(spread.computeswitchadd({.addzeros = true}));
    std::vector<int> expected = run(21, 32);
    expected.resize(20, 0);
    EXPECT_EQ(addressesOf(added), expected);
    EXPECT_EQ(addressesOf(spread.surfaceCable(2)), run(1, 20));
}

TEST(SwitchAddressPass, HalfActivatedAndFullLeftCablesWithOverlapSlotsFillTheLeftSide)
{
    // Four 21-slot cables with the overlap layout; cable 1 half-activated.
    Spread spread = qvtest::cablesLeftThenRight(21, 3);
    // Three 21-slot cables, then a half-activated cable inserted at the start; the overlap layout
    // then marks slot 20 of both left cables.
    spread.insertnewcable({.rightofQV = false, .deactivatehalf = true});
    spread.cableoverlap();
    const qv::cableclass& half = spread.surfaceCable(1);
    const qv::cableclass& full = spread.surfaceCable(2);
    ASSERT_TRUE(half.isOverlapSlot(20));
    ASSERT_TRUE(full.isOverlapSlot(20));

    // The right side cannot take its two full cables; only the left side matters here.
    ASSERT_TRUE(spread.computeswitchadd({.reordereverything = true, .addzeros = true}));
    // Collects active slots and closed slots (the overlap slots) of both left cables; sorted, they
    // must hold 1 to 32, each exactly once.
    std::vector<int> leftSide;
    for (const qv::cableclass* cable : {&half, &full})
        for (int k = 0; k < cable->slotCount(); ++k)
            if (cable->electrodebool(k) || !cable->slotOpen(k))
                leftSide.push_back(cable->switchaddress(k));
    std::sort(leftSide.begin(), leftSide.end());
    EXPECT_EQ(leftSide, run(1, 32));
}

// Both sides of the main unit in use make the next pass a full reassignment; a backwards cable
// keeps its reversed addresses through it, so its check and its addresses agree.
TEST(SwitchAddressPass, ABackwardsCableStaysReversedThroughAFullReassignment)
{
    Spread spread = qvtest::cablesLeftThenRight(16, 2);
    qv::clickBackwardsCheck(spread, spread.surfaceCable(1));
    qv::clickBackwardsCheck(spread, spread.surfaceCable(2));
    // Clicking the check reverses each cable's addresses: 16 down to 1, and 48 down to 33.
    ASSERT_EQ(addressesOf(spread.surfaceCable(1)), run(16, 1));
    ASSERT_EQ(addressesOf(spread.surfaceCable(2)), run(48, 33));

    // Inserting a left cable puts both sides in use; the new cable takes 17 to 32 and both
    // backwards cables stay reversed.
    spread.insertnewcable({.rightofQV = false});
    EXPECT_EQ(addressesOf(spread.surfaceCable(1)), run(17, 32));
    EXPECT_EQ(addressesOf(spread.surfaceCable(2)), run(16, 1));
    EXPECT_EQ(addressesOf(spread.surfaceCable(3)), run(48, 33));
    EXPECT_TRUE(spread.surfaceCable(2).backwards());

    // The check still works both ways on the reassigned cable.
    qv::clickBackwardsCheck(spread, spread.surfaceCable(2));
    EXPECT_EQ(addressesOf(spread.surfaceCable(2)), run(1, 16));
    spread.computeswitchadd({.reordereverything = true});
    EXPECT_EQ(addressesOf(spread.surfaceCable(2)), run(1, 16));
    EXPECT_EQ(addressesOf(spread.surfaceCable(3)), run(48, 33));
}
