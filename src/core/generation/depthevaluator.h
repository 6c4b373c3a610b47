#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/numbermap.h"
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
    // Each distance met gets a small number; a result is kept under the four numbers of its
    // distances packed into one key, so the table of results stays small and a look-up cheap.
    static constexpr std::uint32_t distanceLimit = 1U << 16;

    std::uint32_t distanceNumber(double distance);
    std::size_t acceptedSamples(const std::array<std::uint32_t, 4>& numbers, double factor);
    void extend(std::uint32_t number, std::size_t size);

    NumberMap<std::uint32_t> numbers_;          // distance bits -> its number
    std::vector<double> distances_;             // by number
    std::vector<std::vector<double>> columns_;  // kernel values by number, grown as needed
    NumberMap<Result> results_;
};

}  // namespace qv
