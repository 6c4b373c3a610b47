/*
 * Exercises the cable-tab rules: toggling slot activity by the parity of each slot's label id,
 * reading that id from a label, resizing a borehole cable with its ids, depths and switch
 * addresses, deciding which cables may use their ES checks, and the overlap, backwards and
 * typed-coordinate entries. Each test builds a spread through the `spreadprobe` helpers and calls
 * one `qv` rule. It then compares the cable's state with expected ids, addresses or flags. Most
 * tests snapshot the active flags or reset `spreadupdated` first, so the assertions see only what
 * the rule under test changed.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "spread/cabletabrules.h"
#include "spreadprobe.h"

using qv::CoordinateAxis;
using qv::Spread;
using qv::ToggleKind;
using qvtest::addressesOf;
using qvtest::idsOf;
using qvtest::run;

namespace {

// Three 21-slot cables in the overlap layout: cable 1 ends in its overlap slot, cable 2 has none
// and carries the ids 21-41, cable 3 starts with its overlap slot.
Spread threeOverlappingCables()
{
    Spread spread = qvtest::cablesLeftThenRight(21, 3);
    spread.cableoverlap();
    return spread;
}

// Returns, in ascending order, the slots whose active flag differs from the snapshot. `before`
// must hold one flag per slot of this same cable, as `activeFlags` produces.
std::vector<int> flippedSlots(const qv::cableclass& cable, const std::vector<bool>& before)
{
    std::vector<int> flipped;
    for (int k = 0; k < cable.slotCount(); ++k)
        if (cable.electrodebool(k) != before[static_cast<std::size_t>(k)])
            flipped.push_back(k);
    return flipped;
}

// Snapshot of the active flag of every slot in slot order, taken before an operation so
// `flippedSlots` can diff against it.
std::vector<bool> activeFlags(const qv::cableclass& cable)
{
    std::vector<bool> flags;
    for (int k = 0; k < cable.slotCount(); ++k)
        flags.push_back(cable.electrodebool(k));
    return flags;
}

// Inclusive arithmetic run: `every(0, 20, 2)` gives 0, 2, …, 20 (eleven values), and `every(1, 19,
// 2)` gives 1, 3, …, 19; it is empty when `first` exceeds `last`.
std::vector<int> every(int first, int last, int step)
{
    std::vector<int> values;
    for (int v = first; v <= last; v += step)
        values.push_back(v);
    return values;
}

// Depth of each slot in slot order, compared with `realRun` to check that borehole slots stand at
// depths 1, 2, 3, and so on.
std::vector<double> zOf(const qv::cableclass& cable)
{
    std::vector<double> values;
    for (int k = 0; k < cable.slotCount(); ++k)
        values.push_back(cable.xyz(k).z);
    return values;
}

// Every main-unit address of the spread with the number of slots holding it.
std::map<int, int> mainUnitAddressUse(const Spread& spread)
{
    // Slots on the ES (`electrodeones`) and slots with address 0, which are unwired, are skipped,
    // so only main-unit wiring is counted; any value above 1 means two slots share an address.
    std::map<int, int> use;
    for (const qv::cableclass* cable : spread.borecabletabs)
        for (int k = 0; k < cable->slotCount(); ++k)
            if (!cable->electrodeones(k) && cable->switchaddress(k) != 0)
                ++use[cable->switchaddress(k)];
    return use;
}

// Cable 1 left of the main unit, cable 2 right of it, a borehole cable at the right end of
// cable 2; eight slots per cable.
Spread boreholeRightOfTheMainUnit()
{
    Spread spread = qvtest::cablesLeftThenRight(8, 2);
    // The borehole cable starts with eight slots (`TheSameCountChangesNothing` relies on this) and
    // a limit of 24.
    spread.insertnewborehole(2, true);
    return spread;
}

}  // namespace

// --- Toggles -------------------------------------------------------------------------------------

struct ToggleCase {
    // Used as the name suffix of each instantiated test.
    const char* name;
    ToggleKind kind;
    // Slot k carries id 21 + k, so odd ids sit on even slots.
    std::vector<int> flippedOnCable2;  // ids 21-41 on slots 0-20
    // Slot k ≥ 1 carries id 41 + k, so id 43 is on slot 2 and id 42 on slot 1.
    std::vector<int> flippedOnCable3;  // overlap slot 0, then ids 42-61
};

class Toggle : public testing::TestWithParam<ToggleCase> {};

TEST_P(Toggle, FlipsTheSlotsWhoseLabelIdFitsAndNeverTheOverlapSlot)
{
    Spread spread = threeOverlappingCables();
    qv::cableclass& second = spread.surfaceCable(2);
    qv::cableclass& third = spread.surfaceCable(3);
    // These two assertions pin down the layout the expected slot lists are computed from; if the
    // overlap numbering changed, the parameter tables would no longer match.
    ASSERT_EQ(second.electrodeId(0), 21);
    ASSERT_TRUE(third.isOverlapSlot(0));
    // Taken before any toggle so each cable's diff covers only that cable's own toggle.
    const std::vector<bool> secondBefore = activeFlags(second);
    const std::vector<bool> thirdBefore = activeFlags(third);

    qv::toggle(second, GetParam().kind);
    qv::toggle(third, GetParam().kind);

    EXPECT_EQ(flippedSlots(second, secondBefore), GetParam().flippedOnCable2);
    EXPECT_EQ(flippedSlots(third, thirdBefore), GetParam().flippedOnCable3);
    // The overlap slot is inactive and stays so, even under `All`, since it never appears in a
    // flipped list.
    EXPECT_FALSE(third.electrodebool(0));
}

// Worked example for Odd: cable 2 flips ids 21, 23, …, 41 on slots 0, 2, …, 20, and cable 3 flips
// ids 43, …, 61 on slots 2, …, 20. For Even: ids 22–40 on cable 2 slots 1–19, and ids 42–60 on
// cable 3 slots 1–19.
INSTANTIATE_TEST_SUITE_P(
    Buttons,
    Toggle,
    testing::Values(ToggleCase{"All", ToggleKind::All, run(0, 20), run(1, 20)},
                    ToggleCase{"Odd", ToggleKind::Odd, every(0, 20, 2), every(2, 20, 2)},
                    ToggleCase{"Even", ToggleKind::Even, every(1, 19, 2), every(1, 19, 2)}),
    [](const testing::TestParamInfo<ToggleCase>& info) { return std::string(info.param.name); });

// Per the cases, a short id is read whole ("7", "22", "123"), a four-digit id is cut to its last
// three digits ("1234" gives 234), and labels ending in text, or an empty label, yield no id.
TEST(ToggleLabelId, ReadsTheLastThreeCharactersElseTheLastTwo)
{
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"Electrode Id: 7", 7},
        {"Electrode Id: 22", 22},
        {"Electrode Id: 123", 123},
        {"Electrode Id: 1234", 234},
        {"Renumbering pending", std::nullopt},
        {"Electrode overlapping", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [label, id] : cases)
        EXPECT_EQ(qv::toggleLabelId(label), id) << label;
}

TEST(Toggle, ALabelWithoutIdIsFlippedOnlyByToggleAll)
{
    Spread spread = qvtest::cablesLeftThenRight(4, 1);
    qv::cableclass& cable = spread.surfaceCable(1);
    // Slot 1 loses its numeric label, so the parity toggles no longer see an id for it.
    cable.setElectrodetext(1, qv::renumberingPendingLabel);

    // With ids 1–4 on slots 0–3, Odd flips slots 0 and 2 and Even flips only slot 3, since slot 1
    // has no id; slot 1 therefore keeps its initial true.
    qv::toggle(cable, ToggleKind::Odd);
    qv::toggle(cable, ToggleKind::Even);
    EXPECT_TRUE(cable.electrodebool(1));
    EXPECT_FALSE(cable.electrodebool(0));
    EXPECT_FALSE(cable.electrodebool(2));

    // `All` ignores the label, so it is the only toggle that reaches slot 1.
    qv::toggle(cable, ToggleKind::All);
    EXPECT_FALSE(cable.electrodebool(1));
}

TEST(Toggle, ALockedCableIsNotTouched)
{
    Spread spread = qvtest::cablesLeftThenRight(4, 1);
    // Locks the spread; the flag is then cleared so the test can show that none of the three
    // toggles sets it again.
    spread.disablespread();
    spread.spreadupdated = false;
    for (const ToggleKind kind : {ToggleKind::All, ToggleKind::Odd, ToggleKind::Even})
        qv::toggle(spread.surfaceCable(1), kind);
    EXPECT_EQ(activeFlags(spread.surfaceCable(1)), std::vector<bool>(4, true));
    EXPECT_FALSE(spread.spreadupdated);
}

// --- Borehole slot count -------------------------------------------------------------------------

TEST(BoreholeAmount, GrowingGivesTheNewSlotsDepthIdsAndFreeAddresses)
{
    Spread spread = boreholeRightOfTheMainUnit();
    qv::cableclass& hole = *spread.boreholetabs.front().cable;
    ASSERT_EQ(hole.boreholeslotlimit, 24);
    qv::alterboreholeamount(spread, hole, 16);
    // Cleared after the first resize so the final check sees only the effect of growing from 16 to
    // 20.
    spread.spreadupdated = false;

    qv::alterboreholeamount(spread, hole, 20);

    ASSERT_EQ(hole.slotCount(), 20);
    EXPECT_EQ(zOf(hole), qvtest::realRun(1, 20));
    for (int k = 0; k < 20; ++k) {
        // With eight slots per cable and unit spacing, cable 2 covers X 8–15, so every borehole
        // slot hangs at X 15.
        EXPECT_EQ(hole.xyz(k).x, 15.0) << "hangs at cable 2's last slot";
        EXPECT_EQ(hole.fakeswitchaddress(k), hole.switchaddress(k));
    }
    // Surface ids 1–16 come first, so the 20 borehole slots take ids 17–36.
    EXPECT_EQ(idsOf(hole), run(17, 36));
    // The right side starts at 33; cable 2 uses 33–40, so the borehole continues at 41 through 60,
    // while the surface cables keep their addresses.
    EXPECT_EQ(addressesOf(hole), run(41, 60));
    EXPECT_EQ(addressesOf(spread.surfaceCable(1)), run(1, 8));
    EXPECT_EQ(addressesOf(spread.surfaceCable(2)), run(33, 40));
    EXPECT_TRUE(spread.spreadupdated);
}

TEST(BoreholeAmount, ShrinkingDropsTheLastSlotsWithTheirAddresses)
{
    Spread spread = qvtest::cablesLeftThenRight(8, 2);
    // The borehole hangs before cable 1 on the left side, so it comes first in id order but is
    // wired after cable 1's addresses 1–8.
    spread.insertnewborehole(1, false);  // before cable 1: the first cable of the line
    qv::cableclass& hole = *spread.boreholetabs.front().cable;
    qv::alterboreholeamount(spread, hole, 14);
    // Cable 1 holds 1–8, so 14 borehole slots take 9–22.
    ASSERT_EQ(addressesOf(hole), run(9, 22));

    qv::alterboreholeamount(spread, hole, 10);

    EXPECT_EQ(hole.slotCount(), 10);
    EXPECT_EQ(zOf(hole), qvtest::realRun(1, 10));
    // Shrinking to 10 keeps the first ten addresses, 9–18; the four dropped slots take 19–22 with
    // them.
    EXPECT_EQ(addressesOf(hole), run(9, 18));
    EXPECT_EQ(idsOf(hole), run(1, 10));
    // Borehole ids 1–10 shift cable 1 to 11–18 and cable 2 to 19–26.
    EXPECT_EQ(idsOf(spread.surfaceCable(1)), run(11, 18)) << "the cables after it follow on";
    EXPECT_EQ(idsOf(spread.surfaceCable(2)), run(19, 26));
}

TEST(BoreholeAmount, TheSameCountChangesNothing)
{
    Spread spread = boreholeRightOfTheMainUnit();
    qv::cableclass& hole = *spread.boreholetabs.front().cable;
    spread.spreadupdated = false;
    // Eight is the starting count, so neither the slots nor the update flag may change.
    qv::alterboreholeamount(spread, hole, 8);
    EXPECT_EQ(hole.slotCount(), 8);
    EXPECT_FALSE(spread.spreadupdated);
}

TEST(BoreholeAmount, AFullSideLeavesTheSurplusWithoutAddressAndNeverTwice)
{
    // Cable 3 stands beyond the borehole cable on the right side: the 36 right slots cannot all
    // be wired, the cable farthest from the main unit comes last and its tail gets no address.
    Spread spread = qvtest::cablesLeftThenRight(8, 3);
    spread.insertnewborehole(2, true);
    qv::cableclass& hole = *spread.boreholetabs.front().cable;
    ASSERT_EQ(hole.boreholeslotlimit, 24);

    // The right side holds the 32 addresses 33–64; cable 2 (8), the borehole (20) and cable 3 (8)
    // need 36. After cable 2 and the borehole take 33–60, cable 3 gets the last four and the
    // remaining four slots get 0.
    qv::alterboreholeamount(spread, hole, 20);

    EXPECT_EQ(addressesOf(spread.surfaceCable(2)), run(33, 40));
    EXPECT_EQ(addressesOf(hole), run(41, 60));
    EXPECT_EQ(addressesOf(spread.surfaceCable(3)), (std::vector<int>{61, 62, 63, 64, 0, 0, 0, 0}));
    // Zero addresses are left out by `mainUnitAddressUse`, so this loop checks only that no real
    // address was given out twice.
    for (const auto& [address, slots] : mainUnitAddressUse(spread))
        EXPECT_EQ(slots, 1) << "address " << address;
}

TEST(BoreholeAmount, ASpreadRightOfTheMainUnitStaysOnTheRightSide)
{
    // The readdressing reassigns every slot; the surface cable holding 33 must keep its side.
    Spread spread;
    spread.electrodes = 12;
    // Built from an empty spread so the only surface cable lies right of the main unit with 12
    // slots, wired at 33–44.
    spread.insertnewcable({.rightofQV = true});
    spread.insertnewborehole(1, true);
    qv::cableclass& hole = *spread.boreholetabs.front().cable;
    ASSERT_EQ(addressesOf(spread.surfaceCable(1)), run(33, 44));

    qv::alterboreholeamount(spread, hole, 20);

    EXPECT_EQ(addressesOf(spread.surfaceCable(1)), run(33, 44));
    // 12 + 20 fills the right side exactly: 33–44, then 45–64.
    EXPECT_EQ(addressesOf(hole), run(45, 64));
}

TEST(BoreholeAmount, AnEsBoreholeGrowsWithEsSlotsAndOpensTheirChecks)
{
    Spread spread = qvtest::cablesLeftThenRight(8, 1);
    // Inserted at the start of the line, this ES cable becomes surface cable 1, and the main-unit
    // cable moves to surface cable 2.
    spread.insertnewcable({.rightofQV = false, .EScable = true});
    spread.insertnewborehole(1, false);
    qv::cableclass& hole = *spread.boreholetabs.front().cable;
    // Closed before the resize; the final assertions show that growing the borehole opens it.
    ASSERT_FALSE(hole.esChecksEnabled());

    qv::alterboreholeamount(spread, hole, 12);

    std::vector<int> esAddresses;
    for (const qv::cableclass* cable : {&hole, &spread.surfaceCable(1)})
        for (int k = 0; k < cable->slotCount(); ++k) {
            EXPECT_TRUE(cable->electrodeones(k));
            esAddresses.push_back(cable->switchaddress(k));
        }
    std::sort(esAddresses.begin(), esAddresses.end());
    // The ES cable's 8 slots and the borehole's 12 slots share one ES address range, 1–20. The
    // sort is needed because the order between the two cables is not asserted.
    EXPECT_EQ(esAddresses, run(1, 20));
    EXPECT_EQ(addressesOf(spread.surfaceCable(2)), run(1, 8)) << "main unit untouched";
    EXPECT_TRUE(hole.esChecksEnabled());
    EXPECT_FALSE(spread.surfaceCable(2).esChecksEnabled());
}

// --- ES check access -----------------------------------------------------------------------------

TEST(EsAccess, OnlyCablesWithAnEsSlotAndNeverWhileLocked)
{
    // ES-QV shared cable 1, ES cable 2 with a borehole cable, main-unit cables 3 and 4.
    Spread spread = qvtest::cablesLeftThenRight(8, 2);
    spread.insertnewcable({.rightofQV = false, .EScable = true});
    spread.insertnewborehole(1, false);
    spread.insertnewcable({.rightofQV = false, .deactivatehalf = true, .ESonotherhalf = true});
    // Names, in line order, the cables whose ES checks are currently open.
    const auto access = [&] {
        std::vector<std::string> open;
        for (const qv::cableclass* cable : spread.borecabletabs)
            if (cable->esChecksEnabled())
                open.push_back(cable->name);
        return open;
    };
    // Main-unit cables 3 and 4 have no ES slot and so are never listed.
    const std::vector<std::string> esCables{"Cable 1", "Borehole 2L", "Cable 2"};

    qv::handleesaccess(spread);
    EXPECT_EQ(access(), esCables);

    spread.disablespread();
    // While locked, the decision closes every cable's ES checks.
    qv::handleesaccess(spread);
    EXPECT_TRUE(access().empty());

    // Unlocking reopens the same cables without another call to `handleesaccess`.
    spread.enablespread();
    EXPECT_EQ(access(), esCables);
}

TEST(EsAccess, IsDecidedWhenAskedNotOnEveryCheck)
{
    // Taking the last slot of a cable off the ES keeps its checks usable until the next decision,
    // so the user can put it back.
    Spread spread = qvtest::cablesLeftThenRight(2, 1);
    spread.insertnewcable({.rightofQV = false, .EScable = true});
    // The first decision opens the ES cable, since both of its slots are on the ES.
    qv::handleesaccess(spread);
    qv::cableclass& es = spread.surfaceCable(1);
    es.setElectrodeones(0, false);
    es.setElectrodeones(1, false);
    // The flag is not recomputed on each slot change, so the checks stay open after the last ES
    // slot is removed.
    EXPECT_TRUE(es.esChecksEnabled());

    // Only a new decision closes them.
    qv::handleesaccess(spread);
    EXPECT_FALSE(es.esChecksEnabled());
}

// --- Option checks -------------------------------------------------------------------------------

TEST(OptionChecks, OverlapClickMarksTheSlotAndADisabledCheckIgnoresIt)
{
    Spread spread = qvtest::cablesLeftThenRight(4, 2);
    qv::cableclass& first = spread.surfaceCable(1);
    qv::cableclass& second = spread.surfaceCable(2);

    // The second cable's slot 0 becomes the overlap slot with id -1, and its remaining slots keep
    // 5–7.
    qv::clickOverlapCheck(spread, second);
    EXPECT_TRUE(second.overlapbool());
    EXPECT_TRUE(second.isOverlapSlot(0));
    EXPECT_EQ(idsOf(second), (std::vector<int>{-1, 5, 6, 7}));
    // Cable 1's overlap check is disabled, so the next click must leave it and its ids 1–4 as they
    // are.
    ASSERT_FALSE(first.overlapCheckEnabled());

    qv::clickOverlapCheck(spread, first);
    EXPECT_FALSE(first.overlapbool());
    EXPECT_EQ(idsOf(first), run(1, 4));

    // A second click on the second cable removes the overlap, and the slot numbering returns to
    // 5–8.
    qv::clickOverlapCheck(spread, second);
    EXPECT_FALSE(second.isOverlapSlot(0));
    EXPECT_EQ(idsOf(second), run(5, 8));
}

TEST(OptionChecks, BackwardsClickReversesTheAddressesUnlessLocked)
{
    Spread spread = qvtest::cablesLeftThenRight(4, 1);
    qv::cableclass& cable = spread.surfaceCable(1);

    // Reverses cable 1's addresses from 1–4 to 4–1.
    qv::clickBackwardsCheck(spread, cable);
    EXPECT_TRUE(cable.backwards());
    EXPECT_EQ(addressesOf(cable), run(4, 1));

    spread.disablespread();
    // The spread is locked, so this second click neither flips the flag back nor restores the
    // addresses.
    qv::clickBackwardsCheck(spread, cable);
    EXPECT_TRUE(cable.backwards());
    EXPECT_EQ(addressesOf(cable), run(4, 1));
}

// --- Typed coordinates ---------------------------------------------------------------------------

struct TypedCase {
    const char* text;
    CoordinateAxis axis;
    // The value expected to be stored, or nullopt when the text must be rejected.
    std::optional<double> taken;
};

class TypedCoordinate : public testing::TestWithParam<TypedCase> {};

// `typeCoordinate` returns true only when the text is taken; a rejected entry must leave both the
// slot and `spreadupdated` untouched.
TEST_P(TypedCoordinate, OnlyAFiniteNumberReachesTheModel)
{
    Spread spread = qvtest::cablesLeftThenRight(4, 1);
    qv::cableclass& cable = spread.surfaceCable(1);
    // Distinct known values on all three axes make any write to the wrong axis visible.
    cable.setXyz(2, {2.0, 0.5, 0.25});
    const qv::Coordinates before = cable.xyz(2);
    spread.spreadupdated = false;

    const TypedCase& typed = GetParam();
    EXPECT_EQ(qv::typeCoordinate(cable, 2, typed.axis, typed.text), typed.taken.has_value());

    qv::Coordinates expected = before;
    // The expected point differs from the old one only on the typed axis, and only when the entry
    // is accepted.
    if (typed.taken) {
        double& axis = typed.axis == CoordinateAxis::X   ? expected.x
                       : typed.axis == CoordinateAxis::Y ? expected.y
                                                         : expected.z;
        axis = *typed.taken;
    }
    EXPECT_EQ(cable.xyz(2), expected);
    EXPECT_EQ(spread.spreadupdated, typed.taken.has_value());
}

// Accepted entries show that surrounding spaces and exponent notation are read. Rejected ones
// cover text, empty input, a lone sign, a comma decimal, two points, and the non-finite `inf` and
// `nan`.
INSTANTIATE_TEST_SUITE_P(Entries,
                         TypedCoordinate,
                         testing::Values(TypedCase{"12.5", CoordinateAxis::X, 12.5},
                                         TypedCase{" -3 ", CoordinateAxis::Y, -3.0},
                                         TypedCase{"1e1", CoordinateAxis::Z, 10.0},
                                         TypedCase{"abc", CoordinateAxis::X, std::nullopt},
                                         TypedCase{"", CoordinateAxis::X, std::nullopt},
                                         TypedCase{"-", CoordinateAxis::Y, std::nullopt},
                                         TypedCase{"12,5", CoordinateAxis::X, std::nullopt},
                                         TypedCase{"4.2.1", CoordinateAxis::Z, std::nullopt},
                                         TypedCase{"inf", CoordinateAxis::X, std::nullopt},
                                         TypedCase{"nan", CoordinateAxis::Z, std::nullopt}));
