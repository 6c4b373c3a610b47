/*
 * Tests how a Spread deletes surface cables and boreholes. delcable removes the numbered cable
 * together with the boreholes hung on it, moves the cables after it left and renames them, and
 * keeps every remaining address. Numbers outside the existing cables change nothing.
 * deleteborehole counts boreholes in line order, not by name, which needs reorderboreholetabs to
 * have sorted the entries first. Ids are not renumbered by a borehole deletion.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spreadprobe.h"

using qv::Spread;
using qvtest::addressesOf;
using qvtest::idsOf;
using qvtest::realRun;
using qvtest::run;
using qvtest::xOf;
using testing::ElementsAre;

namespace {

// borecabletabs holds surface and borehole cables together in line order, so the names show both
// the order and the renaming that follows a deletion.
std::vector<std::string> lineOrderNames(const Spread& spread)
{
    std::vector<std::string> names;
    for (const qv::cableclass* cable : spread.borecabletabs)
        names.push_back(cable->name);
    return names;
}

// Cable 1 (1-16) left of the main unit, cable 2 (33-48) right of it, a borehole cable at the
// left end of cable 1 and one at the right end of cable 2.
Spread twoCablesWithBoreholes()
{
    // Two 16-slot cables, cable 1 left of the main unit and cable 2 right of it.
    Spread spread = qvtest::cablesLeftThenRight(16, 2);
    // The right-end hole is added first, so boreholetabs starts against the line order, with cable
    // 2's entry first. The test at 414 relies on this.
    spread.insertnewborehole(2, true);
    spread.insertnewborehole(1, false);
    return spread;
}

}  // namespace

TEST(DeleteCable, TheFirstCableGoesWithItsBoreholesAndTheRestMovesLeft)
{
    Spread spread = twoCablesWithBoreholes();
    // The addresses are taken before the deletion so that the test can show that none are
    // reassigned afterwards.
    const std::vector<int> remainingAddresses = addressesOf(spread.surfaceCable(2));
    const std::vector<int> boreholeAddresses = addressesOf(*spread.borecabletabs.back());

    spread.delcable(1);

    ASSERT_EQ(spread.surfaceCableCount(), 1);
    // Cable 2 and its right-end hole take the names "Cable 1" and "Borehole 1R", and the left hole
    // of the deleted cable has gone.
    EXPECT_THAT(lineOrderNames(spread), ElementsAre("Cable 1", "Borehole 1R"));
    ASSERT_EQ(spread.boreholetabs.size(), 1u);
    EXPECT_EQ(spread.boreholetabs.front().cablenumber, 1);
    EXPECT_EQ(idsOf(spread.surfaceCable(1)), run(1, 16));
    // The ids follow the new line order: the surface cable has 1-16 and the hole after it has
    // 17-32.
    EXPECT_EQ(idsOf(*spread.borecabletabs.back()), run(17, 32));
    EXPECT_EQ(xOf(spread.surfaceCable(1)), realRun(0, 15));
    // No address pass runs: the remaining cables keep their addresses.
    EXPECT_EQ(addressesOf(spread.surfaceCable(1)), remainingAddresses);
    EXPECT_EQ(addressesOf(*spread.borecabletabs.back()), boreholeAddresses);
}

TEST(DeleteCable, BoreholesHangAtTheMovedCableEnd)
{
    Spread spread = twoCablesWithBoreholes();
    spread.delcable(1);
    const qv::cableclass& hole = *spread.borecabletabs.back();
    // All 16 hole electrodes stand at x = 15, the last surface position after the move left.
    // Electrode 3 lies 4 m deep.
    EXPECT_EQ(xOf(hole), std::vector<double>(16, 15.0));
    EXPECT_EQ(hole.xyz(3).z, 4.0);
}

TEST(DeleteCable, TheLastCableFreesItsAddressesAndLeavesTheOthersAlone)
{
    Spread spread = qvtest::fourCableSpread(16);
    spread.delcable(4);
    ASSERT_EQ(spread.surfaceCableCount(), 3);
    // Cables 1 and 3 keep their addresses, 17-32 and 33-48. Removing cable 4 frees the right side
    // of the main unit again, which roomatQV reports.
    EXPECT_EQ(addressesOf(spread.surfaceCable(1)), run(17, 32));
    EXPECT_EQ(addressesOf(spread.surfaceCable(3)), run(33, 48));
    EXPECT_EQ(idsOf(spread.surfaceCable(3)), run(33, 48));
    EXPECT_TRUE(spread.roomatQV({.rightof = true}));
}

TEST(DeleteCable, AnUnknownCableChangesNothing)
{
    Spread spread = qvtest::fourCableSpread(16);
    // Cables are numbered from 1 to 4 here, so both 0 and 5 fall outside and are ignored.
    spread.delcable(0);
    spread.delcable(5);
    EXPECT_EQ(spread.surfaceCableCount(), 4);
}

TEST(DeleteBorehole, TheNumberCountsBoreholesInLineOrderWhateverTheirNames)
{
    // Added right-end first, so the entries start out against the line order.
    Spread spread = twoCablesWithBoreholes();
    // The renaming shows that the number given to deleteborehole picks a hole by its position,
    // never by its name.
    spread.borecabletabs.back()->name = "renamed";
    const std::vector<int> idsBefore = idsOf(spread.surfaceCable(2));

    // Counting in line order, hole 2 is the "renamed" one after cable 2. Only "Borehole 1L"
    // remains.
    spread.deleteborehole(2);

    EXPECT_THAT(lineOrderNames(spread), ElementsAre("Borehole 1L", "Cable 1", "Cable 2"));
    ASSERT_EQ(spread.boreholetabs.size(), 1u);
    // The entry that remains is the hole before cable 1, so `after` is false.
    EXPECT_FALSE(spread.boreholetabs.front().after);
    // The ids stay as they were until the next renumbering.
    EXPECT_EQ(idsOf(spread.surfaceCable(2)), idsBefore);

    spread.deleteborehole(1);
    EXPECT_THAT(lineOrderNames(spread), ElementsAre("Cable 1", "Cable 2"));
}

TEST(DeleteBorehole, EntriesAreSortedIntoLineOrderFirst)
{
    Spread spread = twoCablesWithBoreholes();
    ASSERT_EQ(spread.boreholetabs.front().cablenumber, 2);
    // The entries are sorted by cable number: cable 1's before-hole comes first, then cable 2's
    // after-hole.
    spread.reorderboreholetabs();
    EXPECT_EQ(spread.boreholetabs[0].cablenumber, 1);
    EXPECT_FALSE(spread.boreholetabs[0].after);
    EXPECT_EQ(spread.boreholetabs[1].cablenumber, 2);
    EXPECT_TRUE(spread.boreholetabs[1].after);
}
