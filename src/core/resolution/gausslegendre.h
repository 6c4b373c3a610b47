#pragma once

#include <vector>

namespace qv {

// The nodes and weights of the Gauss–Legendre rule of `order` points on [-1, 1], nodes rising.
struct GaussLegendreRule {
    std::vector<double> nodes;
    std::vector<double> weights;
};
GaussLegendreRule gaussLegendre(int order);

}  // namespace qv
