#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "common/progress.h"
#include "generation/configuration.h"
#include "generation/linecomputations.h"

namespace qv {

// Limits of a generator run; an absent limit takes the generator's default (M is the highest
// electrode counter of the view): `mina` 1, `maxa` M, `minn` 1, `maxn` M, `maxs` 0, `maxt` 1,
// `minm` -`maxn`, `maxm` `maxn`, `minmindistsim` 0, `maxmindistsim` M.
struct ArrayLimits {
    std::optional<int> mina;
    std::optional<int> maxa;
    std::optional<int> minn;
    std::optional<int> maxn;
    std::optional<int> maxs;
    std::optional<int> maxt;
    std::optional<int> minm;
    std::optional<int> maxm;
    std::optional<double> minmindistsim;
    std::optional<double> maxmindistsim;
};

// What a generator run gives: the placements of every base along the line in emission order, in
// model metres (`databuild`), and the base-configuration table (`linecomputations`). A run that
// was stopped gives neither.
struct GeneratedArray {
    std::vector<Configuration> databuild;
    LineComputations linecomputations;
    bool stopped = false;
};

// The generators work on `spearcounter`, the electrode counters of the usable electrodes of the
// view. A progress report advances by one for each step of the outer walk (each separation a,
// each C2 of "Multiple Gradient", each C1 of "All Combinations"), so a run takes at most M steps;
// the run ends early, with nothing, when a stop is requested.
GeneratedArray getallWenner(const std::vector<int>& spearcounter,
                            const ArrayLimits& limits = {},
                            Progress* progress = nullptr);
GeneratedArray getallSchlumberger(const std::vector<int>& spearcounter,
                                  const ArrayLimits& limits = {},
                                  Progress* progress = nullptr);
GeneratedArray getallDipoleDipole(const std::vector<int>& spearcounter,
                                  const ArrayLimits& limits = {},
                                  Progress* progress = nullptr);
GeneratedArray getallRestrictedGradient(const std::vector<int>& spearcounter,
                                        const ArrayLimits& limits = {},
                                        Progress* progress = nullptr);
// "Multiple Gradient".
GeneratedArray getallGradient(const std::vector<int>& spearcounter,
                              const ArrayLimits& limits = {},
                              Progress* progress = nullptr);
GeneratedArray getallCombinations(const std::vector<int>& spearcounter,
                                  Progress* progress = nullptr);
GeneratedArray getallPoledipole(const std::vector<int>& spearcounter,
                                const ArrayLimits& limits = {},
                                Progress* progress = nullptr);
GeneratedArray getallPolepole(const std::vector<int>& spearcounter,
                              const ArrayLimits& limits = {},
                              Progress* progress = nullptr);

// Runs the generator of an array name of the type chooser; "Custom Pattern" and unknown names
// generate nothing.
GeneratedArray generateArray(std::string_view arrayName,
                             const std::vector<int>& spearcounter,
                             const ArrayLimits& limits = {},
                             Progress* progress = nullptr);

// The placements of a counter configuration: rightwards B + i for i = 0 ... M - (largest
// counter), or leftwards B - i for i = 0 ... (smallest counter) - 1, each kept when all its
// finite counters are usable. A base outside 1 ... M gives nothing.
std::vector<CounterConfiguration> shiftcoords(const CounterConfiguration& base,
                                              bool reverse,
                                              const std::vector<int>& spearcounter);

// The mirror image [M - C2 + 1, M - P2 + 1, M - P1 + 1, M - C1 + 1]; remote entries stay remote.
CounterConfiguration rxtxflip(const CounterConfiguration& base,
                              const std::vector<int>& spearcounter);

// Counter c becomes the position d (c - 1) in model metres; remote entries stay remote.
std::vector<Configuration> finalizebuild(const std::vector<CounterConfiguration>& configurations,
                                         const std::vector<int>& spearcounter);

// The array chosen for the resolution of the section rather than by a pattern; its candidates are
// those of "All Combinations".
inline constexpr std::string_view optimisedArrayName = "Optimised (resolution)";

// The array code of each array name, as the Protocol file carries it. The optimised sets have a
// code of their own, apart from the codes of the patterns.
inline constexpr std::array<std::pair<std::string_view, int>, 11> arraydict{{
    {"Wenner", 1},
    {"Schlumberger", 7},
    {"Dipole Dipole", 3},
    {"Restricted Gradient", 15},
    {"Multiple Gradient", 15},
    {"All Combinations", 11},
    {"Pole Dipole", 6},
    {"Pole Pole", 2},
    {"Custom Pattern", 11},
    {"General", 11},
    {optimisedArrayName, 30},
}};
inline constexpr int generalArrayCode = 11;

// The code of an array name; a name outside the table counts as "General".
int arraycode(std::string_view arrayName);

}  // namespace qv
