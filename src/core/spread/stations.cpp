/*
 * Keeps the roll-along stations of a spread and the selection index curstationindex that points
 * into them. Every operation on the current station goes through selectedStation, which returns
 * null whenever the index is out of range, so with nothing selected those operations return false
 * or do nothing. Callers pass cable numbers counted from 1, and they are stored 0-based in
 * `excluded`.
 */
#include "spread/stations.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "common/numbertext.h"

namespace qv {

const Station* selectedStation(const Spread& spread)
{
    const int index = spread.curstationindex;
    if (index < 0 || index >= static_cast<int>(spread.stations.size()))
        return nullptr;
    return &spread.stations[static_cast<std::size_t>(index)];
}

Station* selectedStation(Spread& spread)
{
    // Reuses the const lookup; the pointer it returns points into the non-const spread passed
    // here.
    return const_cast<Station*>(selectedStation(std::as_const(spread)));
}

bool excludedFromSelectedStation(const Spread& spread, int cable)
{
    const Station* station = selectedStation(spread);
    if (!station)
        return false;
    return std::find(station->excluded.begin(), station->excluded.end(), cable - 1)
           != station->excluded.end();
}

std::optional<int> stationShift(const std::string& text)
{
    long long value = 0;
    // Values that do not fit in an int are rejected rather than truncated.
    if (!parseInteger(text, value) || value < std::numeric_limits<int>::min()
        || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

bool createnewstation(Spread& spread, const std::string& name, const std::string& shiftText)
{
    const std::optional<int> shift = stationShift(shiftText);
    if (!shift)
        return false;
    spread.stations.push_back({name, {*shift, 0, 0}, {}});
    return true;
}

bool alterstation(Spread& spread, const std::string& name, const std::string& shiftText)
{
    Station* station = selectedStation(spread);
    const std::optional<int> shift = stationShift(shiftText);
    if (!station || !shift)
        return false;
    station->name = name;
    station->shift[0] = *shift;
    return true;
}

bool deletecurrent(Spread& spread)
{
    if (!selectedStation(spread))
        return false;
    // The index is valid here because selectedStation has just checked it.
    spread.stations.erase(spread.stations.begin() + spread.curstationindex);
    // Clears the selection so it does not silently move to the station that slid into the erased
    // place.
    spread.curstationindex = -1;
    return true;
}

const Station* stationselect(Spread& spread, int row)
{
    // The row is stored even when it is out of range; selectedStation then returns null for it.
    spread.curstationindex = row;
    return selectedStation(spread);
}

bool swapstationorder(Spread& spread, int row)
{
    // swapindex is recorded before the checks, so it is set even when nothing is swapped.
    spread.swapindex = row;
    const int count = static_cast<int>(spread.stations.size());
    const int current = spread.curstationindex;
    if (current < 0 || current >= count || row < 0 || row >= count || row == current)
        return false;
    std::swap(spread.stations[static_cast<std::size_t>(current)],
              spread.stations[static_cast<std::size_t>(row)]);
    // The selection follows the station that moved, so it stays on the same station.
    spread.curstationindex = row;
    return true;
}

void exclude(Spread& spread, int cable)
{
    if (Station* station = selectedStation(spread))
        station->excluded.push_back(cable - 1);
}

void include(Spread& spread, int cable)
{
    Station* station = selectedStation(spread);
    if (!station)
        return;
    const auto found = std::find(station->excluded.begin(), station->excluded.end(), cable - 1);
    if (found != station->excluded.end())
        station->excluded.erase(found);
}

}  // namespace qv
