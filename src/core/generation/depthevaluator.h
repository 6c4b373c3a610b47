#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "generation/configuration.h"

namespace qv {

class LineComputations;

// Depths of investigation and geometric factors of many configurations, bit for bit those of
// `finddepth` (default sampling) and `geometricfactor`. Kernel values are kept per distance and
// results per set of the four distances, so a generator run or a view with thousands of data
// points evaluates each kernel column once.
class DepthEvaluator {
public:
    struct Result {
        double depth = 0.0;
        double factor = 0.0;
    };

    // `finddepth` and `geometricfactor` of the configuration, which is left as it is.
    Result evaluate(const Configuration& configuration);
    // `finddepth` with the base-configuration shortcut of `table`.
    double depth(const Configuration& configuration, const LineComputations* table = nullptr);

private:
    using Key = std::array<std::uint64_t, 4>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    std::size_t acceptedSamples(const std::array<double, 4>& distances, double factor);
    std::vector<double>& column(double distance);
    void extend(std::vector<double>& column, double distance, std::size_t size);

    std::unordered_map<std::uint64_t, std::vector<double>> columns_;
    std::unordered_map<Key, Result, KeyHash> results_;
};

}  // namespace qv
