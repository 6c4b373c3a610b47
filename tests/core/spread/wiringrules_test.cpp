/*
 * Checks the wiring rules on single cables: `handlebackwards`, which puts a cable's address order
 * in line with its backwards flag, and half activation. Half activation covers `normalizehalfs` on
 * partly active cables, half-deactivated insertion, and a shared cable whose other half goes to
 * the ES. Spreads come from the `qvtest` builders, so addresses are already assigned when each
 * test begins.
 */
#include <gtest/gtest.h>

#include "spreadprobe.h"

using qv::Spread;
using qvtest::addressesOf;
using qvtest::run;

TEST(Backwards, ReversesOnlyWhenTheFlagAndTheAddressesDisagree)
{
    Spread spread = qvtest::cablesLeftThenRight(16, 1);
    qv::cableclass& cable = spread.surfaceCable(1);

    // Ascending addresses and a clear flag agree, so nothing changes.
    spread.handlebackwards(cable);  // ascending and not backwards: nothing to do
    EXPECT_EQ(addressesOf(cable), run(1, 16));

    cable.setBackwards(true);
    spread.handlebackwards(cable);
    EXPECT_EQ(addressesOf(cable), run(16, 1));
    // The display copy follows the reversal: slot 0 now shows 16.
    EXPECT_EQ(cable.fakeswitchaddress(0), 16);

    spread.handlebackwards(cable);  // already descending
    EXPECT_EQ(addressesOf(cable), run(16, 1));

    cable.setBackwards(false);
    spread.handlebackwards(cable);
    EXPECT_EQ(addressesOf(cable), run(1, 16));
}

TEST(Backwards, InactiveSlotsKeepTheirPlaceInTheReversal)
{
    Spread spread = qvtest::cablesLeftThenRight(4, 1);
    qv::cableclass& cable = spread.surfaceCable(1);
    // Slot 1 is set to 0, so the cable reads {1, 0, 3, 4}. Reversed back to front this gives {4,
    // 3, 0, 1}.
    cable.setSwitchaddress(1, 0);
    cable.setBackwards(true);
    spread.handlebackwards(cable);
    EXPECT_EQ(addressesOf(cable), (std::vector<int>{4, 3, 0, 1}));
}

TEST(Backwards, ACableWithoutAddressesIsLeftAlone)
{
    Spread spread = qvtest::cablesLeftThenRight(4, 1);
    qv::cableclass& cable = spread.surfaceCable(1);
    // With every address 0 there is no order to reverse, so the flag alone changes nothing.
    for (int k = 0; k < 4; ++k)
        cable.setSwitchaddress(k, 0);
    cable.setBackwards(true);
    spread.handlebackwards(cable);
    EXPECT_EQ(addressesOf(cable), std::vector<int>(4, 0));
}

TEST(HalfActivation, PartlyActiveEndCableTakesTheEvenSlots)
{
    // Two 8-slot cables; slots 1 and 2 of the right cable are turned off, leaving it partly
    // active.
    Spread spread = qvtest::cablesLeftThenRight(8, 1);
    spread.insertnewcable({.rightofQV = true});
    qv::cableclass& right = spread.surfaceCable(2);
    right.setElectrodebool(1, false);
    right.setElectrodebool(2, false);

    // Normalizing makes the end cable active on slots 0, 2, 4 and 6 only.
    spread.normalizehalfs();
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(right.electrodebool(k), k % 2 == 0) << "slot " << k;
    // Both sides of the main unit are in use, so the pass that follows reassigns everything and
    // the active slots get consecutive addresses.
    EXPECT_EQ(addressesOf(right), (std::vector<int>{33, 0, 34, 0, 35, 0, 36, 0}));
}

TEST(HalfActivation, FullyActiveCablesAreNotTouched)
{
    Spread spread = qvtest::fourCableSpread();
    // A copy taken before the call, so any change to the addresses can be detected.
    const Spread before = spread;
    spread.spreadupdated = false;
    spread.normalizehalfs();
    // Nothing to change on fully active cables, so the modified flag stays down.
    EXPECT_FALSE(spread.spreadupdated);
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(addressesOf(spread.surfaceCable(n)), addressesOf(before.surfaceCable(n)));
}

TEST(HalfActivation, ALeftHalfCableKeepsItsFirstThirdFifthSlots)
{
    // Cable 2 holds left addresses 1 to 21. The half cable has 11 active slots (0, 2, ... 20) and
    // takes 22 onward, which ends at 32.
    Spread spread = qvtest::cablesLeftThenRight(21, 1);
    spread.insertnewcable({.rightofQV = false, .deactivatehalf = true});
    const qv::cableclass& half = spread.surfaceCable(1);
    EXPECT_EQ(half.activeelectrodes(), 11);
    EXPECT_TRUE(half.electrodebool(0));
    EXPECT_FALSE(half.electrodebool(1));
    EXPECT_EQ(half.switchaddress(0), 22);
    // Normalizing leaves the already half-activated cable at 11 active slots.
    spread.normalizehalfs();
    EXPECT_EQ(half.activeelectrodes(), 11);
}

TEST(HalfActivation, SharedCablePutsTheOtherHalfOnTheEs)
{
    Spread spread = qvtest::cablesLeftThenRight(8, 1);
    // The shared cable keeps all 8 slots active; the odd slots carry the ES flag.
    spread.insertnewcable({.rightofQV = false, .deactivatehalf = true, .ESonotherhalf = true});
    const qv::cableclass& shared = spread.surfaceCable(1);
    for (int k = 0; k < 8; ++k) {
        EXPECT_TRUE(shared.electrodebool(k));
        EXPECT_EQ(shared.electrodeones(k), k % 2 == 1) << "slot " << k;
    }
    // Even slots take main-unit addresses 9 to 12, after cable 2's 1 to 8, and odd slots take ES
    // addresses 1 to 4.
    EXPECT_EQ(addressesOf(shared), (std::vector<int>{9, 1, 10, 2, 11, 3, 12, 4}));
}
