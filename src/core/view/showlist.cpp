/*
 * Lists the views of a spread: the texts of the "Showing" box, the map from each text to borehole
 * indices, and a `ViewAddress` for each view, together with the numbering of borehole-pair views.
 * A pair a > b gets number a(a-1)/2 + b. The pairs therefore run (1,0), (2,0), (2,1), (3,0) and so
 * on, and `buildShowlist`, `buildShowdict` and `allViews` all walk them in this same order.
 */
#include "view/showlist.h"

#include <algorithm>

#include "spread/spread.h"

namespace qv {

namespace {

std::string boreholeName(const Spread& spread, int i)
{
    return spread.boreholetabs[static_cast<std::size_t>(i)].cable->name;
}

int boreholeCountOf(const Spread& spread)
{
    return static_cast<int>(spread.boreholetabs.size());
}

}  // namespace

// Stores the higher index first, so both argument orders give the same address.
ViewAddress ViewAddress::pair(int a, int b)
{
    const int high = std::max(a, b);
    const int low = std::min(a, b);
    return {ViewKind::BoreholePair, pairViewNumber(high, low), {high, low}};
}

// For example, boreholes 3 and 1 give 3 x 2 / 2 + 1 = 4.
int pairViewNumber(int a, int b)
{
    const int high = std::max(a, b);
    const int low = std::min(a, b);
    return high * (high - 1) / 2 + low;
}

std::array<int, 2> pairViewBoreholes(int k)
{
    // Finds the smallest a with a(a+1)/2 > k. For k = 4, a rises to 3 (6 > 4), giving b = 4 - 3 =
    // 1. For k = 0 the loop stops at a = 1 and gives [1, 0].
    int a = 1;
    while ((a + 1) * a / 2 <= k)
        ++a;
    return {a, k - a * (a - 1) / 2};
}

// For example, 3 boreholes give 3 pairs, and 0 or 1 borehole give none.
int pairViewCount(int boreholeCount)
{
    return boreholeCount * (boreholeCount - 1) / 2;
}

std::vector<std::string> buildShowlist(const Spread& spread)
{
    std::vector<std::string> entries{surfaceViewEntry};
    const int count = boreholeCountOf(spread);
    for (int i = 0; i < count; ++i)
        entries.push_back(boreholeName(spread, i) + " Single Cable");
    for (int a = 0; a < count; ++a)
        for (int b = 0; b < a; ++b)
            entries.push_back(boreholeName(spread, b) + " vs. " + boreholeName(spread, a));
    return entries;
}

std::map<std::string, std::vector<int>> buildShowdict(const Spread& spread)
{
    std::map<std::string, std::vector<int>> entries{{surfaceViewEntry, {}}};
    const int count = boreholeCountOf(spread);
    for (int i = 0; i < count; ++i)
        entries[boreholeName(spread, i) + " Single Cable"] = {i};
    for (int a = 0; a < count; ++a)
        for (int b = 0; b < a; ++b)
            entries[boreholeName(spread, b) + " vs. " + boreholeName(spread, a)] = {a, b};
    return entries;
}

std::vector<ViewAddress> allViews(int boreholeCount)
{
    std::vector<ViewAddress> views{ViewAddress::surface()};
    for (int i = 0; i < boreholeCount; ++i)
        views.push_back(ViewAddress::borehole(i));
    for (int k = 0; k < pairViewCount(boreholeCount); ++k) {
        const std::array<int, 2> holes = pairViewBoreholes(k);
        views.push_back(ViewAddress::pair(holes[0], holes[1]));
    }
    return views;
}

}  // namespace qv
