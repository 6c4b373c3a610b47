#include "generation/geometry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "generation/depthsampling.h"
#include "generation/linecomputations.h"

namespace qv {

namespace ds = depthsampling;

std::vector<double> frange(double x, double y, double step)
{
    std::vector<double> values;
    if (!(step > 0.0))
        return values;
    for (double value = x; value <= y; value += step)
        values.push_back(value);
    return values;
}

double geometricfactor(Configuration& configuration)
{
    bringToNormalForm(configuration);
    if (hasCoincidingElectrodes(configuration))
        return 0.0;
    return ds::factorOf(ds::distancesOf(configuration));
}

double frechetkernel(double z, double r)
{
    if (z == 0.0 || ds::kernelVanishes(r))
        return 0.0;
    return ds::kernel(z, r);
}

namespace {

// F at z for a distance, 0 where the kernel vanishes.
inline double kernelOrZero(double z, double r, bool vanishes)
{
    return vanishes ? 0.0 : ds::kernel(z, r);
}

// Number of leading samples at which |g| stays within the fraction.
std::size_t acceptedSamples(const ds::Sampling& sampling,
                            const ds::Distances& d,
                            double factor,
                            double fraction)
{
    const std::size_t count = sampling.z.size();
    if (factor == 0.0 && fraction >= 0.0)
        return count;  // g vanishes everywhere
    const bool amZero = ds::kernelVanishes(d.am);
    const bool anZero = ds::kernelVanishes(d.an);
    const bool bmZero = ds::kernelVanishes(d.bm);
    const bool bnZero = ds::kernelVanishes(d.bn);
    for (std::size_t i = 0; i < count; ++i) {
        const double z = sampling.z[i];
        const double fam = kernelOrZero(z, d.am, amZero);
        // Equal distances give equal kernel values; evaluate each distinct one once.
        const double fan = d.an == d.am ? fam : kernelOrZero(z, d.an, anZero);
        const double fbm = d.bm == d.am ? fam : d.bm == d.an ? fan : kernelOrZero(z, d.bm, bmZero);
        const double fbn = d.bn == d.am   ? fam
                           : d.bn == d.an ? fan
                           : d.bn == d.bm ? fbm
                                          : kernelOrZero(z, d.bn, bnZero);
        const double g = factor * (fam - fan - fbm + fbn);
        if (!(std::abs(g) <= fraction))
            return i;
    }
    return count;
}

}  // namespace

double finddepth(const Configuration& configuration, const DepthOptions& options)
{
    if (options.table && !isRemote(configuration[P1]) && !isRemote(configuration[C2])) {
        if (const std::optional<double> depth = options.table->depthOfShape(configuration))
            return *depth;
    }
    const bool standardSampling = options.step == 0.1 && options.deepest == 150.0;
    ds::Sampling custom;
    if (!standardSampling)
        custom = ds::make(options.deepest, options.step);
    const ds::Sampling& sampling = standardSampling ? ds::standard() : custom;

    Configuration normal = configuration;
    bringToNormalForm(normal);
    if (hasCoincidingElectrodes(normal))
        return sampling.depthAfter.back();
    const ds::Distances distances = ds::distancesOf(normal);
    const double factor = options.factor ? *options.factor : ds::factorOf(distances);
    return sampling.depthAfter[acceptedSamples(sampling, distances, factor, options.fraction)];
}

double largestDepth()
{
    return ds::standard().depthAfter.back();
}

namespace {

// 1 / distance^exponent, the weight of an electrode pair. A spread has few distinct distances
// and a configuration one of three exponents, while `pow` is the dearest step of a lateral
// position: the weights met last are kept in a small table of each thread, looked up by the
// bits of the distance and the exponent.
double pairWeight(double distance, double exponent)
{
    struct Entry {
        double distance = -1.0;  // never asked: distances are positive
        double exponent = 0.0;
        double weight = 0.0;
    };
    constexpr std::size_t tableSize = 1024;
    thread_local std::array<Entry, tableSize> table;
    const auto distanceBits = std::bit_cast<std::uint64_t>(distance);
    const auto exponentBits = std::bit_cast<std::uint64_t>(exponent);
    const std::uint64_t mixed =
        (distanceBits ^ (exponentBits * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
    Entry& entry = table[static_cast<std::size_t>(mixed >> 54)];
    if (entry.distance != distance || entry.exponent != exponent)
        entry = {distance, exponent, 1.0 / std::pow(distance, exponent)};
    return entry.weight;
}

}  // namespace

double findlateral(Configuration& configuration)
{
    bringToNormalForm(configuration);
    const double a = configuration[C1];
    const double m = configuration[P1];
    const double n = configuration[P2];
    const double b = configuration[C2];
    const std::array<std::array<double, 2>, 6> pairs{
        {{b, m}, {b, n}, {a, m}, {a, n}, {a, b}, {m, n}}};

    int finitePositions = 0;
    for (double position : configuration)
        finitePositions += isRemote(position) ? 0 : 1;
    if (finitePositions == 0)
        return a;

    // A pair with a remote end is infinitely long and has no midpoint; this also covers two
    // remote electrodes of a configuration with coinciding electrodes.
    std::array<double, 6> distance{};
    int finiteDistances = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto [x, y] = pairs[i];
        distance[i] = isRemote(x) || isRemote(y) ? remote : std::abs(x - y);
        finiteDistances += isRemote(distance[i]) ? 0 : 1;
    }
    const double exponent = static_cast<double>(finiteDistances) / finitePositions;

    double weightedSum = 0.0;
    double weightSum = 0.0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const double weight =
            distance[i] == 0.0 || isRemote(distance[i]) ? 0.0 : pairWeight(distance[i], exponent);
        const auto [x, y] = pairs[i];
        if (!isRemote(x) && !isRemote(y))
            weightedSum += weight * ((x + y) / 2.0);
        weightSum += weight;
    }
    if (weightSum == 0.0)
        return a;
    return weightedSum / weightSum;
}

namespace depthsampling {

Sampling make(double deepest, double step)
{
    Sampling sampling;
    sampling.depthAfter.push_back(0.0);
    double depth = 0.0;
    if (!(step > 0.0))
        return sampling;
    for (double z = firstSample; z <= deepest; z += step) {
        sampling.z.push_back(z);
        depth += step;
        sampling.depthAfter.push_back(depth);
    }
    return sampling;
}

const Sampling& standard()
{
    static const Sampling sampling = make(150.0, 0.1);
    return sampling;
}

}  // namespace depthsampling

}  // namespace qv
