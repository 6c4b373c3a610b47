/*
 * Finds depths of investigation and geometric factors for many configurations, reusing earlier
 * work. `evaluate` brings a copy into normal form, gives each of its four distances a small number
 * through `distanceNumber`, and packs the four numbers into one key for the result table. Only a
 * key not seen before reaches `acceptedSamples`, which fills kernel columns lazily through
 * `extend` and scans them in chunks. The four tables are cleared together when the distance
 * numbering is full.
 */
#include "generation/depthevaluator.h"

#include <algorithm>
#include <cmath>

#include "generation/depthsampling.h"
#include "generation/geometry.h"
#include "generation/linecomputations.h"

namespace qv {

namespace ds = depthsampling;

namespace {

// Samples checked per pass before columns are grown again.
constexpr std::size_t chunk = 64;

}  // namespace

DepthEvaluator::Result DepthEvaluator::evaluate(const Configuration& configuration)
{
    const ds::Sampling& sampling = ds::standard();
    Configuration normal = configuration;
    bringToNormalForm(normal);
    if (hasCoincidingElectrodes(normal))
        return {sampling.depthAfter.back(), 0.0};

    const ds::Distances d = ds::distancesOf(normal);
    // A key holds four 16-bit numbers, and this call may add up to four new distances. Clearing
    // first keeps every number at or below 65535, and the numbers all come from one numbering. Old
    // keys would clash with the new numbering, so the results are dropped too.
    if (distances_.size() + 4 > distanceLimit) {
        // So many distances: start the tables afresh rather than widen the keys.
        numbers_.clear();
        distances_.clear();
        columns_.clear();
        results_.clear();
    }
    const std::array<std::uint32_t, 4> numbers{distanceNumber(d.am), distanceNumber(d.an),
                                               distanceNumber(d.bm), distanceNumber(d.bn)};
    // For example, numbers {0, 1, 1, 2} give the key 0x0000000100010002.
    const std::uint64_t key = (std::uint64_t{numbers[0]} << 48) | (std::uint64_t{numbers[1]} << 32)
                              | (std::uint64_t{numbers[2]} << 16) | std::uint64_t{numbers[3]};
    if (const Result* found = results_.find(key))
        return *found;

    const double factor = ds::factorOf(d);
    const std::size_t accepted = acceptedSamples(numbers, factor);
    return results_.insert(key, {sampling.depthAfter[accepted], factor});
}

double DepthEvaluator::depth(const Configuration& configuration, const LineComputations* table)
{
    // The shortcut needs finite P1 and C2; otherwise the full evaluation answers.
    if (table && !isRemote(configuration[P1]) && !isRemote(configuration[C2])) {
        if (const std::optional<double> depth = table->depthOfShape(configuration))
            return *depth;
    }
    return evaluate(configuration).depth;
}

std::uint32_t DepthEvaluator::distanceNumber(double distance)
{
    const auto next = static_cast<std::uint32_t>(distances_.size());
    // The number already held for these distance bits comes back, or `next` when the distance is
    // new. Only then does the distance get its slot and an empty column, so a number always
    // indexes `distances_` and `columns_`.
    const std::uint32_t number = numbers_.insert(numberKey(distance), next);
    if (number == next) {
        distances_.push_back(distance);
        columns_.emplace_back();
    }
    return number;
}

void DepthEvaluator::extend(std::uint32_t number, std::size_t size)
{
    std::vector<double>& values = columns_[number];
    const double distance = distances_[number];
    const std::vector<double>& z = ds::standard().z;
    // Capped at the sample count, so a doubled request never goes past the sampling.
    size = std::min(size, z.size());
    const bool vanishes = ds::kernelVanishes(distance);
    for (std::size_t i = values.size(); i < size; ++i)
        values.push_back(vanishes ? 0.0 : ds::kernel(z[i], distance));
}

std::size_t DepthEvaluator::acceptedSamples(const std::array<std::uint32_t, 4>& numbers,
                                            double factor)
{
    const std::size_t count = ds::standard().z.size();
    // With factor 0, g is 0 at every sample, so all samples are accepted and no column is built.
    if (factor == 0.0)
        return count;  // g vanishes everywhere
    std::array<std::vector<double>*, 4> columns{};
    for (std::size_t j = 0; j < 4; ++j)
        columns[j] = &columns_[numbers[j]];

    for (std::size_t start = 0; start < count; start += chunk) {
        const std::size_t end = std::min(start + chunk, count);
        for (std::size_t j = 0; j < 4; ++j)
            if (columns[j]->size() < end)
                extend(numbers[j], std::max(end, 2 * columns[j]->size()));
        // The data pointers are taken after growth, since `push_back` may move a column's storage.
        // Equal distances share one number and so one column.
        const double* am = columns[0]->data();
        const double* an = columns[1]->data();
        const double* bm = columns[2]->data();
        const double* bn = columns[3]->data();
        for (std::size_t i = start; i < end; ++i) {
            const double g = factor * (am[i] - an[i] - bm[i] + bn[i]);
            // The negated test also stops at NaN. The index returned is the count of accepted
            // samples, which indexes `depthAfter`.
            if (!(std::abs(g) <= 0.5))
                return i;
        }
    }
    return count;
}

}  // namespace qv
