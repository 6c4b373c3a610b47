/*
 * Tests the drop-down menus of the main unit, the surface cables and the boreholes. Each test
 * checks which entries a given spread offers and what choosing them does. The menus are reduced to
 * their texts, so each expectation reads like the menu on screen. choose looks up an action entry
 * by its text and passes its action to applyLayoutAction on a GUIdata, as a click does, so the
 * same entries drive the changes to the spread that follow. A parameterised suite covers cables at
 * different places on the line. Station tests show that the station entry leads the menu and stays
 * while the spread is locked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/guidata.h"
#include "app/layoutactions.h"
#include "spread/cablemenus.h"
#include "spread/stations.h"
#include "spreadprobe.h"

using qv::MenuEntries;
using qv::MenuEntry;
using qv::Spread;
using qvtest::addressesOf;
using qvtest::run;
using testing::ElementsAre;

namespace {

// The menu as its lines read, separators as "-".
std::vector<std::string> textsOf(const MenuEntries& menu)
{
    // Separators become "-" so that their position in the menu can be checked along with the
    // entries.
    std::vector<std::string> texts;
    for (const MenuEntry& entry : menu)
        texts.push_back(entry.kind == MenuEntry::Kind::Separator ? "-" : entry.text);
    return texts;
}

std::vector<std::string> cableMenu(const Spread& spread, int cable)
{
    // When no menu opens, the result is empty. The "(no menu)" text turns that case into a list
    // that can be compared like any other, as the test at 617 does.
    const std::optional<MenuEntries> menu = qv::cabledropmenuEntries(spread, cable);
    return menu ? textsOf(*menu) : std::vector<std::string>{"(no menu)"};
}

// Chooses an entry by its text and runs it, as a click in the menu does.
void choose(qv::GUIdata& app, const MenuEntries& menu, const std::string& text)
{
    // Only Action entries can match, so separators are never chosen, and the first entry with the
    // text wins.
    for (const MenuEntry& entry : menu) {
        if (entry.kind == MenuEntry::Kind::Action && entry.text == text) {
            qv::applyLayoutAction(app, entry.action);
            return;
        }
    }
    // Reached only when no action entry carries the text. FAIL records the failure and returns
    // from choose.
    FAIL() << "no entry " << text;
}

Spread withElectrodes(int electrodes)
{
    Spread spread;
    // The electrode count sets the slots per cable, as the 21-slot cases below use it.
    spread.electrodes = electrodes;
    return spread;
}

}  // namespace

TEST(MainUnitMenu, OffersBothSidesUntilEachIsTaken)
{
    Spread spread;
    // An empty spread offers both sides of the main unit. Each insertion that follows removes the
    // entry for the side it took, and with both sides taken only the separator and Cancel are
    // left.
    EXPECT_THAT(
        textsOf(qv::QVdropdownEntries(spread)),
        ElementsAre("Add Cable to the Left of QV", "Add Cable to the Right of QV", "-", "Cancel"));
    spread.insertnewcable({.rightofQV = false});
    EXPECT_THAT(textsOf(qv::QVdropdownEntries(spread)),
                ElementsAre("Add Cable to the Right of QV", "-", "Cancel"));
    spread.insertnewcable({.rightofQV = true});
    EXPECT_THAT(textsOf(qv::QVdropdownEntries(spread)), ElementsAre("-", "Cancel"));
}

TEST(MainUnitMenu, OffersOnlyCancelWhileTheSpreadIsLocked)
{
    Spread spread;
    spread.disablespread();
    // While the spread is locked, even the separator goes, and only Cancel remains.
    EXPECT_THAT(textsOf(qv::QVdropdownEntries(spread)), ElementsAre("Cancel"));
}

// spread is a factory, so each instance builds a fresh spread. cable is numbered from 1, and
// entries lists the expected texts in order.
struct CableMenuCase {
    const char* name;
    std::function<Spread()> spread;
    int cable;
    std::vector<std::string> entries;
};

class CableMenu : public testing::TestWithParam<CableMenuCase> {};

TEST_P(CableMenu, OffersWhatFitsWhereTheCableStands)
{
    EXPECT_EQ(cableMenu(GetParam().spread(), GetParam().cable), GetParam().entries);
}

// The last argument names each instance after its name field, so every name must be unique and
// usable as a test name.
INSTANTIATE_TEST_SUITE_P(
    Spreads,
    CableMenu,
    testing::Values(
        // 17-32, 1-16, 33-48, 49-64: both sides of the main unit are full.
        CableMenuCase{"FullSpreadLastCable",
                      [] { return qvtest::fourCableSpread(16); },
                      4,
                      {"Delete Cable 4", "-", "Cancel"}},
        CableMenuCase{"FullSpreadInnerCable",
                      [] { return qvtest::fourCableSpread(16); },
                      2,
                      {"Cancel"}},
        CableMenuCase{
            "FullSpreadFirstCable",
            [] { return qvtest::fourCableSpread(16); },
            1,
            {"Add ES Cable at the Start of Cable 1", "-", "Delete Cable 1", "-", "Cancel"}},
        // 21 slots, one cable on the left (1-21): 11 left addresses remain.
        CableMenuCase{"HalfCableFitsLeft",
                      [] {
                          Spread spread = withElectrodes(21);
                          // Left of the main unit, the single 21-slot cable takes addresses 1-21.
                          spread.insertnewcable({.rightofQV = false});
                          return spread;
                      },
                      1,
                      {"Add half-activated QV Cable at the Start of Cable 1",
                       "Add ES Cable at the Start of Cable 1",
                       "Add half-activated ES Cable at the Start of Cable 1",
                       "Add ES-QV shared Cable at the Start of Cable 1", "-", "Delete Cable 1", "-",
                       "Cancel"}},
        // 21 slots, one cable on the right (33-53).
        CableMenuCase{"HalfCableFitsRight",
                      [] {
                          Spread spread = withElectrodes(21);
                          // On the right the cable takes addresses 33-53, and only the
                          // half-activated QV cable is offered at its end.
                          spread.insertnewcable({.rightofQV = true});
                          return spread;
                      },
                      1,
                      {"Add half-activated QV Cable at the End of Cable 1", "-", "Delete Cable 1",
                       "-", "Cancel"}},
        CableMenuCase{"TwoSixteenSlotCables",
                      [] { return qvtest::cablesLeftThenRight(16, 2); },
                      2,
                      {"Add QV Cable at the End of Cable 2", "-", "Attach Borehole After Cable 2",
                       "-", "Delete Cable 2", "-", "Cancel"}},
        CableMenuCase{
            "LeftCableOfTwo",
            [] { return qvtest::cablesLeftThenRight(16, 2); },
            1,
            {"Add QV Cable at the Start of Cable 1", "Add ES Cable at the Start of Cable 1", "-",
             "Attach Borehole Before Cable 1", "-", "Delete Cable 1", "-", "Cancel"}},
        CableMenuCase{"BoreholeAlreadyAttached",
                      [] {
                          Spread spread = qvtest::cablesLeftThenRight(16, 2);
                          // Once a hole hangs after cable 2, both the attach entry and the QV
                          // cable at its end disappear, and only Delete is left.
                          spread.insertnewborehole(2, true);
                          return spread;
                      },
                      2,
                      {"Delete Cable 2", "-", "Cancel"}},
        // An ES cable first: neither main-unit cables nor borehole cables at the line's start,
        // whatever room the main unit has; ES cables are offered still.
        CableMenuCase{
            "ESCableFirst",
            [] {
                Spread spread = qvtest::cablesLeftThenRight(16, 2);
                // The ES cable is inserted on the left and becomes cable 1, so its menu is checked
                // as cable 1.
                spread.insertnewcable({.rightofQV = false, .EScable = true});
                return spread;
            },
            1,
            {"Add ES Cable at the Start of Cable 1", "-", "Delete Cable 1", "-", "Cancel"}},
        CableMenuCase{"Locked",
                      [] {
                          Spread spread = qvtest::cablesLeftThenRight(16, 2);
                          // A locked spread hides every action on the cable, Delete included.
                          spread.disablespread();
                          return spread;
                      },
                      2,
                      {"Cancel"}}),
    [](const testing::TestParamInfo<CableMenuCase>& info) { return info.param.name; });

TEST(CableMenuStations, TheStationEntryComesFirstAndStaysWhileLocked)
{
    Spread spread = qvtest::cablesLeftThenRight(16, 2);
    // createnewstation's result is asserted, so it reports success. The station entry then leads
    // the cable menu, followed by its own separator.
    ASSERT_TRUE(qv::createnewstation(spread, "S1", "0"));
    EXPECT_THAT(
        cableMenu(spread, 2),
        ElementsAre("Deactivate Cable 2 from Station", "-", "Add QV Cable at the End of Cable 2",
                    "-", "Attach Borehole After Cable 2", "-", "Delete Cable 2", "-", "Cancel"));
    // Cable 2 is excluded from the station before locking, so the locked menu offers Reactivate,
    // not Deactivate.
    qv::exclude(spread, 2);
    spread.disablespread();
    EXPECT_THAT(cableMenu(spread, 2), ElementsAre("Reactivate Cable 2 in Station", "-", "Cancel"));
}

TEST(CableMenuStations, NoMenuOpensWhileStationsExistButNoneIsSelected)
{
    Spread spread = qvtest::cablesLeftThenRight(16, 2);
    ASSERT_TRUE(qv::createnewstation(spread, "S1", "0"));
    ASSERT_TRUE(qv::createnewstation(spread, "S2", "5"));
    // Two stations are created, and deleting the current one leaves none selected. Selecting
    // station 0 brings the cable menu back, starting with its station entry.
    ASSERT_TRUE(qv::deletecurrent(spread));
    EXPECT_THAT(cableMenu(spread, 1), ElementsAre("(no menu)"));
    qv::stationselect(spread, 0);
    EXPECT_EQ(cableMenu(spread, 1).front(), "Deactivate Cable 1 from Station");
}

TEST(BoreholeMenu, NamesTheSymbolCountedFromOne)
{
    Spread spread;
    // The borehole index counts from 0, so index 1 names "Borehole 2". An empty spread still gets
    // this menu.
    EXPECT_THAT(textsOf(qv::holedropmenuEntries(spread, 1)),
                ElementsAre("Delete Borehole 2", "-", "Cancel"));
    spread.disablespread();
    EXPECT_THAT(textsOf(qv::holedropmenuEntries(spread, 1)), ElementsAre("Cancel"));
}

TEST(MenuActions, TheWorkedExampleBuiltThroughTheMenus)
{
    // GUIdata is built with a settings file path.
    qv::GUIdata app("unused-settings.ini");
    choose(app, qv::QVdropdownEntries(app.spread), "Add Cable to the Left of QV");
    // Adding the first cable turns on the new-protocol and save-spread buttons.
    EXPECT_TRUE(app.newprotocolenabled);
    EXPECT_TRUE(app.savespreadbuttonenabled);
    choose(app, qv::QVdropdownEntries(app.spread), "Add Cable to the Right of QV");
    choose(app, *qv::cabledropmenuEntries(app.spread, 2), "Add QV Cable at the End of Cable 2");
    // Adding at the start of cable 1 makes the new cable cable 1, with addresses 17-32 but ids
    // 1-16: addresses follow the main unit's order, while ids follow the line.
    choose(app, *qv::cabledropmenuEntries(app.spread, 1), "Add QV Cable at the Start of Cable 1");

    const Spread& spread = app.spread;
    ASSERT_EQ(spread.surfaceCableCount(), 4);
    EXPECT_EQ(addressesOf(spread.surfaceCable(1)), run(17, 32));
    EXPECT_EQ(addressesOf(spread.surfaceCable(2)), run(1, 16));
    EXPECT_EQ(addressesOf(spread.surfaceCable(3)), run(33, 48));
    EXPECT_EQ(addressesOf(spread.surfaceCable(4)), run(49, 64));
    EXPECT_EQ(qvtest::idsOf(spread.surfaceCable(1)), run(1, 16));
    EXPECT_EQ(qvtest::idsOf(spread.surfaceCable(4)), run(49, 64));
}

TEST(MenuActions, TheHalfActivatedStartCableKeepsItsOddCountedSlots)
{
    qv::GUIdata app("unused-settings.ini");
    // 21 slots per cable, an odd count.
    app.spread.electrodes = 21;
    choose(app, qv::QVdropdownEntries(app.spread), "Add Cable to the Left of QV");
    choose(app, *qv::cabledropmenuEntries(app.spread, 1),
           "Add half-activated QV Cable at the Start of Cable 1");
    const qv::cableclass& added = app.spread.surfaceCable(1);
    // Only even slots are active, which gives 11 of the 21.
    for (int k = 0; k < 21; ++k)
        EXPECT_EQ(added.electrodebool(k), k % 2 == 0) << k;
    EXPECT_EQ(added.activeelectrodes(), 11);
}

TEST(MenuActions, StationEntriesExcludeAndIncludeTheCable)
{
    qv::GUIdata app("unused-settings.ini");
    app.spread = qvtest::cablesLeftThenRight(16, 2);
    ASSERT_TRUE(qv::createnewstation(app.spread, "S1", "0"));
    choose(app, *qv::cabledropmenuEntries(app.spread, 2), "Deactivate Cable 2 from Station");
    // excluded holds 1 for cable 2. Reactivating cable 2 empties the list again.
    EXPECT_THAT(app.spread.stations.front().excluded, ElementsAre(1));
    choose(app, *qv::cabledropmenuEntries(app.spread, 2), "Reactivate Cable 2 in Station");
    EXPECT_TRUE(app.spread.stations.front().excluded.empty());
}
