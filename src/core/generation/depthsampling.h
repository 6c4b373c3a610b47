#pragma once

// The sampling behind the depth of investigation, shared by `finddepth` and `DepthEvaluator` so
// that both give bit for bit the same depths.

#include <cmath>
#include <numbers>
#include <vector>

#include "generation/configuration.h"

namespace qv::depthsampling {

// Sample depths z_i and the depth after n accepted samples, both formed by repeated addition.
struct Sampling {
    std::vector<double> z;           // every sample depth up to the deepest one
    std::vector<double> depthAfter;  // z.size() + 1 values, depthAfter[0] = 0.0
};

inline constexpr double firstSample = 0.01;

// 0.1 steps down to 150, built once.
const Sampling& standard();
Sampling make(double deepest, double step);

// F(z, r) for a finite, non-zero distance r and z != 0. Every kernel value of the program is
// computed by this one expression.
inline double kernel(double z, double r)
{
    return (1.0 - 1.0 / std::sqrt(4.0 * z * z / (r * r) + 1.0)) / (2.0 * std::numbers::pi * r);
}

inline bool kernelVanishes(double r)
{
    return r == 0.0 || std::isinf(r);
}

// The four distances of a configuration in normal form, in the order of g(z):
// g = K (F(AM) - F(AN) - F(BM) + F(BN)).
struct Distances {
    double am = 0.0;
    double an = 0.0;
    double bm = 0.0;
    double bn = 0.0;
};

inline Distances distancesOf(const Configuration& c)
{
    Distances d;
    d.am = std::abs(c[C1] - c[P1]);
    d.an = std::abs(c[C1] - c[P2]);
    d.bn = std::abs(c[P2] - c[C2]);
    d.bm = isRemote(c[C2]) && isRemote(c[P1]) ? remote : std::abs(c[C2] - c[P1]);
    return d;
}

// K from the distances of a configuration in normal form without coinciding electrodes.
inline double factorOf(const Distances& d)
{
    const double sum = 1.0 / d.am - 1.0 / d.an + 1.0 / d.bn - 1.0 / d.bm;
    return sum == 0.0 ? 0.0 : 2.0 * std::numbers::pi / std::abs(sum);
}

}  // namespace qv::depthsampling
