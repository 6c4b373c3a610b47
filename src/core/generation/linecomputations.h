#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "generation/configuration.h"

namespace qv {

// One base configuration of a generator run: in model metres and normal form, with its depth
// of investigation and its geometric factor.
struct BaseConfiguration {
    Configuration configuration{};
    double depth = 0.0;
    double factor = 0.0;
    bool operator==(const BaseConfiguration&) const = default;
};

// The base-configuration table of the last generator run. A configuration shifted along the line
// has the depth of its base, so the depth of a pending configuration is looked up here by its
// shape, the signed distances C1->P1, P1->P2 and P2->C2; the first entry of a shape answers.
class LineComputations {
public:
    void clear();
    void append(const BaseConfiguration& entry);
    void reserve(std::size_t entries);

    const std::vector<BaseConfiguration>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const BaseConfiguration& operator[](std::size_t index) const { return entries_[index]; }

    // The depth of the first entry with the shape of `configuration`, looked up only when its P1
    // and C2 are finite.
    std::optional<double> depthOfShape(const Configuration& configuration) const;

private:
    using Shape = std::array<double, 3>;
    struct ShapeHash {
        std::size_t operator()(const Shape& shape) const;
    };
    static std::optional<Shape> shapeOf(const Configuration& configuration);

    std::vector<BaseConfiguration> entries_;
    std::unordered_map<Shape, std::size_t, ShapeHash> firstOfShape_;
};

}  // namespace qv
