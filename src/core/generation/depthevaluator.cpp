#include "generation/depthevaluator.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "generation/depthsampling.h"
#include "generation/geometry.h"
#include "generation/linecomputations.h"

namespace qv {

namespace ds = depthsampling;

namespace {

constexpr std::size_t chunk = 64;

std::uint64_t bitsOf(double value)
{
    return std::bit_cast<std::uint64_t>(value + 0.0);
}

}  // namespace

std::size_t DepthEvaluator::KeyHash::operator()(const Key& key) const
{
    std::uint64_t hash = 0x9e3779b97f4a7c15ULL;
    for (std::uint64_t bits : key) {
        hash ^= bits;
        hash *= 0xff51afd7ed558ccdULL;
        hash ^= hash >> 33;
    }
    return static_cast<std::size_t>(hash);
}

DepthEvaluator::Result DepthEvaluator::evaluate(const Configuration& configuration)
{
    const ds::Sampling& sampling = ds::standard();
    Configuration normal = configuration;
    bringToNormalForm(normal);
    if (hasCoincidingElectrodes(normal))
        return {sampling.depthAfter.back(), 0.0};

    const ds::Distances d = ds::distancesOf(normal);
    const Key key{bitsOf(d.am), bitsOf(d.an), bitsOf(d.bm), bitsOf(d.bn)};
    if (const auto found = results_.find(key); found != results_.end())
        return found->second;

    const double factor = ds::factorOf(d);
    const std::size_t accepted = acceptedSamples({d.am, d.an, d.bm, d.bn}, factor);
    const Result result{sampling.depthAfter[accepted], factor};
    results_.emplace(key, result);
    return result;
}

double DepthEvaluator::depth(const Configuration& configuration, const LineComputations* table)
{
    if (table && !isRemote(configuration[P1]) && !isRemote(configuration[C2])) {
        if (const std::optional<double> depth = table->depthOfShape(configuration))
            return *depth;
    }
    return evaluate(configuration).depth;
}

std::vector<double>& DepthEvaluator::column(double distance)
{
    return columns_[bitsOf(distance)];
}

void DepthEvaluator::extend(std::vector<double>& values, double distance, std::size_t size)
{
    const std::vector<double>& z = ds::standard().z;
    size = std::min(size, z.size());
    const bool vanishes = ds::kernelVanishes(distance);
    for (std::size_t i = values.size(); i < size; ++i)
        values.push_back(vanishes ? 0.0 : ds::kernel(z[i], distance));
}

std::size_t DepthEvaluator::acceptedSamples(const std::array<double, 4>& distances, double factor)
{
    const std::size_t count = ds::standard().z.size();
    if (factor == 0.0)
        return count;  // g vanishes everywhere
    std::array<std::vector<double>*, 4> columns{};
    for (std::size_t j = 0; j < 4; ++j)
        columns[j] = &column(distances[j]);

    for (std::size_t start = 0; start < count; start += chunk) {
        const std::size_t end = std::min(start + chunk, count);
        for (std::size_t j = 0; j < 4; ++j)
            if (columns[j]->size() < end)
                extend(*columns[j], distances[j], std::max(end, 2 * columns[j]->size()));
        const double* am = columns[0]->data();
        const double* an = columns[1]->data();
        const double* bm = columns[2]->data();
        const double* bn = columns[3]->data();
        for (std::size_t i = start; i < end; ++i) {
            const double g = factor * (am[i] - an[i] - bm[i] + bn[i]);
            if (!(std::abs(g) <= 0.5))
                return i;
        }
    }
    return count;
}

}  // namespace qv
