#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace qv {

class Spread;

enum class ViewKind { Surface = 0, Borehole = 1, BoreholePair = 2 };

// `curshow`: the surface view [0, 0], the single-borehole view of borehole i [1, i], or the
// borehole-pair view number k [2, k, [a, b]] with the borehole indices a > b as `showdict` maps
// them. Borehole indices count entries of the spread's `boreholetabs`.
struct ViewAddress {
    ViewKind kind = ViewKind::Surface;
    int index = 0;
    std::array<int, 2> boreholes{};

    static ViewAddress surface() { return {}; }
    static ViewAddress borehole(int i) { return {ViewKind::Borehole, i, {}}; }
    static ViewAddress pair(int a, int b);  // either order of the two boreholes

    // The hole drawn on the left (the lower index) and on the right of a pair view.
    int leftBorehole() const { return boreholes[0] < boreholes[1] ? boreholes[0] : boreholes[1]; }
    int rightBorehole() const { return boreholes[0] < boreholes[1] ? boreholes[1] : boreholes[0]; }

    bool operator==(const ViewAddress&) const = default;
};

// The number k of the pair view of two boreholes: a (a - 1) / 2 + b for b < a.
int pairViewNumber(int a, int b);
// The boreholes [a, b], a > b, of pair view number k.
std::array<int, 2> pairViewBoreholes(int k);
int pairViewCount(int boreholeCount);

inline constexpr const char* surfaceViewEntry = "Surface Cables";

// The entries of the "Showing" box in order: "Surface Cables", "<name> Single Cable" for each
// borehole, then "<name of b> vs. <name of a>" for each borehole a and each b < a.
std::vector<std::string> buildShowlist(const Spread& spread);
// Entry text to borehole indices: none, [i], or [a, b].
std::map<std::string, std::vector<int>> buildShowdict(const Spread& spread);

// Every view in order: the surface view, the single-borehole views, then the pair views by number.
std::vector<ViewAddress> allViews(int boreholeCount);

}  // namespace qv
