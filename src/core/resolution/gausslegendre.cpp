/*
 * Builds the Gauss–Legendre rule by Newton's method on the Legendre polynomial. The roots lie
 * symmetric about zero, so only the upper half is searched and each root is mirrored. An order
 * below 1 gives an empty rule.
 */
#include "resolution/gausslegendre.h"

#include <cmath>
#include <numbers>

namespace qv {

GaussLegendreRule gaussLegendre(int order)
{
    GaussLegendreRule rule;
    if (order < 1)
        return rule;
    rule.nodes.resize(static_cast<std::size_t>(order));
    rule.weights.resize(static_cast<std::size_t>(order));
    // Newton's method on P_n from the Chebyshev-like first guess; the roots come out falling, so
    // they are stored from the end.
    for (int i = 0; i < (order + 1) / 2; ++i) {
        double x = std::cos(std::numbers::pi * (i + 0.75) / (order + 0.5));
        double derivative = 1.0;
        for (int iteration = 0; iteration < 100; ++iteration) {
            double p0 = 1.0;
            double p1 = x;
            // Three-term recurrence: at the end p1 holds P_order(x) and p0 holds P_(order-1)(x).
            for (int k = 2; k <= order; ++k) {
                const double p2 = ((2.0 * k - 1.0) * x * p1 - (k - 1.0) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            // P_n'(x) = n(x P_n − P_(n−1)) / (x² − 1), reused below for the weight.
            derivative = order * (x * p1 - p0) / (x * x - 1.0);
            const double step = p1 / derivative;
            x -= step;
            if (std::abs(step) < 1e-16)
                break;
        }
        // Weight 2 / ((1 − x²) P_n'(x)²), from the derivative of the last Newton step.
        const double weight = 2.0 / ((1.0 - x * x) * derivative * derivative);
        const auto high = static_cast<std::size_t>(order - 1 - i);
        const auto low = static_cast<std::size_t>(i);
        rule.nodes[high] = x;
        rule.nodes[low] = -x;
        rule.weights[high] = weight;
        rule.weights[low] = weight;
    }
    return rule;
}

}  // namespace qv
