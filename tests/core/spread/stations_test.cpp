/*
 * Checks the station functions that work on a spread's `stations` list and its selected row
 * `curstationindex`. A station is made or altered only when its shift text parses as a whole
 * number, and that number becomes the X part of the shift. The selection decides which station
 * `alterstation`, `deletecurrent`, `swapstationorder`, `exclude` and `include` act on. Deleting
 * the selected station leaves nothing selected, and those calls then change nothing until a row is
 * picked again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spread/stations.h"
#include "spreadprobe.h"

using qv::Spread;
using testing::ElementsAre;

namespace {

// Station names in list order, so `ElementsAre` can check order after a delete or a drag.
std::vector<std::string> namesOf(const Spread& spread)
{
    std::vector<std::string> names;
    for (const qv::Station& station : spread.stations)
        names.push_back(station.name);
    return names;
}

// Two 16-slot cables and stations A, B, C with X shifts 0, 16 and 32.
Spread threeStations()
{
    Spread spread = qvtest::cablesLeftThenRight(16, 2);
    qv::createnewstation(spread, "A", "0");
    qv::createnewstation(spread, "B", "16");
    qv::createnewstation(spread, "C", "32");
    return spread;
}

}  // namespace

// Shift text paired with the expected X shift, or `nullopt` when the text must be refused.
struct ShiftCase {
    std::string text;
    std::optional<int> shift;
};

class StationShiftEntry : public testing::TestWithParam<ShiftCase> {};

TEST_P(StationShiftEntry, OnlyAWholeNumberAddsAStation)
{
    Spread spread;
    const bool added = qv::createnewstation(spread, "S", GetParam().text);
    EXPECT_EQ(added, GetParam().shift.has_value());
    if (GetParam().shift) {
        ASSERT_EQ(spread.stations.size(), 1u);
        // Only the X part is taken from the text; Y and Z are 0.
        EXPECT_EQ(spread.stations.front().shift, (std::array<int, 3>{*GetParam().shift, 0, 0}));
    } else {
        EXPECT_TRUE(spread.stations.empty());
    }
}

// Spaces around the number are accepted, while a decimal, letters or an empty text add no station.
INSTANTIATE_TEST_SUITE_P(Texts,
                         StationShiftEntry,
                         testing::Values(ShiftCase{"5", 5},
                                         ShiftCase{"-3", -3},
                                         ShiftCase{" 12 ", 12},
                                         ShiftCase{"0", 0},
                                         ShiftCase{"5.5", std::nullopt},
                                         ShiftCase{"abc", std::nullopt},
                                         ShiftCase{"", std::nullopt}));

TEST(Stations, TheFirstStationMadeIsSelectedAtOnce)
{
    Spread spread;
    // An empty name is accepted, and the first station made is selected without calling
    // `stationselect`.
    ASSERT_TRUE(qv::createnewstation(spread, "", "5"));
    ASSERT_NE(qv::selectedStation(spread), nullptr);
    EXPECT_EQ(qv::selectedStation(spread)->shift[0], 5);
    EXPECT_EQ(qv::selectedStation(spread)->name, "");
}

TEST(Stations, UpdateChangesNameAndShiftOfTheSelectedStationOnly)
{
    Spread spread = threeStations();
    qv::stationselect(spread, 1);
    // A refused shift leaves the name unchanged too: "B" and 16 stay, so the update is all or
    // nothing.
    EXPECT_FALSE(qv::alterstation(spread, "B2", "5.5"));
    EXPECT_EQ(spread.stations[1].name, "B");
    EXPECT_EQ(spread.stations[1].shift[0], 16);
    EXPECT_TRUE(qv::alterstation(spread, "B2", "-4"));
    EXPECT_EQ(spread.stations[1].name, "B2");
    EXPECT_EQ(spread.stations[1].shift[0], -4);
    EXPECT_THAT(namesOf(spread), ElementsAre("A", "B2", "C"));
}

TEST(Stations, DeletingTheSelectedStationLeavesNoneSelectedUntilTheListIsEmpty)
{
    Spread spread = threeStations();
    qv::stationselect(spread, 1);
    // After the delete, a redraw leaves no station selected, so a second delete and an update both
    // fail and the list stays A, C.
    ASSERT_TRUE(qv::deletecurrent(spread));
    EXPECT_THAT(namesOf(spread), ElementsAre("A", "C"));
    spread.redrawrules(false);
    EXPECT_EQ(qv::selectedStation(spread), nullptr);
    EXPECT_FALSE(qv::deletecurrent(spread));
    EXPECT_FALSE(qv::alterstation(spread, "X", "1"));
    EXPECT_THAT(namesOf(spread), ElementsAre("A", "C"));

    // Selecting row 0 twice deletes A and then C, emptying the list; the redraw then sets the
    // index to 0.
    qv::stationselect(spread, 0);
    ASSERT_TRUE(qv::deletecurrent(spread));
    qv::stationselect(spread, 0);
    ASSERT_TRUE(qv::deletecurrent(spread));
    spread.redrawrules(false);
    EXPECT_EQ(spread.curstationindex, 0);  // ready to select the next station made
}

TEST(Stations, SelectingARowReturnsItsStationForTheEntries)
{
    Spread spread = threeStations();
    // The returned station is the one the entry fields show, and the index follows the row.
    const qv::Station* station = qv::stationselect(spread, 2);
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->name, "C");
    EXPECT_EQ(spread.curstationindex, 2);
}

TEST(Stations, DraggingTheFirstOfThreeToTheBottomMakesItTheThirdStillSelected)
{
    Spread spread = threeStations();
    qv::stationselect(spread, 0);
    // Dragging moves the selected station one target row at a time, 0 to 1 and then 1 to 2, and
    // the selection moves with it. Asking for row 2 again returns false because the station is
    // already there.
    EXPECT_TRUE(qv::swapstationorder(spread, 1));
    EXPECT_TRUE(qv::swapstationorder(spread, 2));
    EXPECT_FALSE(qv::swapstationorder(spread, 2));  // the pointer stays on the same row
    EXPECT_THAT(namesOf(spread), ElementsAre("B", "C", "A"));
    EXPECT_EQ(spread.curstationindex, 2);
    EXPECT_EQ(spread.swapindex, 2);
}

TEST(Stations, DraggingWithoutASelectedStationMovesNothing)
{
    Spread spread = threeStations();
    qv::stationselect(spread, 0);
    // Deleting A leaves no selection, so the drag is refused and B, C keep their order.
    qv::deletecurrent(spread);
    EXPECT_FALSE(qv::swapstationorder(spread, 1));
    EXPECT_THAT(namesOf(spread), ElementsAre("B", "C"));
}

TEST(Stations, ExcludeAndIncludeActOnTheSelectedStation)
{
    Spread spread = threeStations();
    qv::stationselect(spread, 1);
    // Numbers are stored one lower than given and in the order added: excluding 2 and then 1 gives
    // {1, 0} on the selected station B only.
    qv::exclude(spread, 2);
    qv::exclude(spread, 1);
    EXPECT_THAT(spread.stations[1].excluded, ElementsAre(1, 0));
    EXPECT_TRUE(qv::excludedFromSelectedStation(spread, 2));
    EXPECT_TRUE(spread.stations[0].excluded.empty());
    // Including 2 removes the stored 1 and leaves 0.
    qv::include(spread, 2);
    EXPECT_THAT(spread.stations[1].excluded, ElementsAre(0));
    EXPECT_FALSE(qv::excludedFromSelectedStation(spread, 2));

    // Deleting B leaves nothing selected, so the later exclude changes neither A nor C.
    qv::deletecurrent(spread);
    qv::exclude(spread, 1);  // nothing selected: nothing to change
    for (const qv::Station& station : spread.stations)
        EXPECT_TRUE(station.excluded.empty());
}
