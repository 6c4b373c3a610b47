#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace qv {

// Electrode positions [C1, P1, P2, C2] in model metres; +infinity is a remote electrode. The Tx
// pair is (C1, C2) and the Rx pair (P1, P2). Generators use the same type with 1-based electrode
// counters in place of metres.
using Configuration = std::array<double, 4>;
using CounterConfiguration = Configuration;

// [lateral position, depth of investigation] of a data point; in a borehole-pair view
// [depth in the left hole, depth in the right hole].
using EarthCoordinate = std::array<double, 2>;

// [largest position, largest depth, smallest position, smallest depth - 0.1] of a view.
using Bounds = std::array<double, 4>;

inline constexpr double remote = std::numeric_limits<double>::infinity();

inline constexpr int C1 = 0;
inline constexpr int P1 = 1;
inline constexpr int P2 = 2;
inline constexpr int C2 = 3;

inline bool isRemote(double position)
{
    return std::isinf(position);
}

// Normal form: a remote current electrode sits in C2, a remote potential electrode in P1.
inline void bringToNormalForm(Configuration& configuration)
{
    if (isRemote(configuration[C1]))
        std::swap(configuration[C1], configuration[C2]);
    if (isRemote(configuration[P2]))
        std::swap(configuration[P1], configuration[P2]);
}

// Hashes configurations that compare equal slot by slot alike (0.0 and -0.0 included).
struct ConfigurationHash {
    std::size_t operator()(const Configuration& configuration) const;
};
struct EarthCoordinateHash {
    std::size_t operator()(const EarthCoordinate& coordinate) const;
};

// Two electrodes of the configuration stand on one spot: both current or both potential
// electrodes remote, or two equal finite positions. Such a configuration can only come from a
// protocol file (a Tx pair naming one electrode twice, for instance); it has factor 0.
bool hasCoincidingElectrodes(const Configuration& configuration);

}  // namespace qv
