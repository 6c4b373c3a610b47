#pragma once

#include <optional>
#include <vector>

#include "generation/configuration.h"

namespace qv {

class LineComputations;

// x, x + step, x + 2 step, ... formed by repeated addition, as long as the value is <= y. A step
// that is not positive would never reach the end and gives the empty list.
std::vector<double> frange(double x, double y, double step);

// The geometric factor K = 2 pi / |D| with D = 1/AM - 1/AN + 1/BN - 1/BM, in model metres; 0 when
// D is 0 and for coinciding electrodes. Brings the configuration into normal form first.
double geometricfactor(Configuration& configuration);

// The sensitivity kernel F(z, r); 0 for z = 0, r = 0 and r = infinity.
double frechetkernel(double z, double r);

struct DepthOptions {
    double fraction = 0.5;
    double deepest = 150.0;
    double step = 0.1;
    std::optional<double> factor;             // the geometric factor, when already known
    const LineComputations* table = nullptr;  // base configurations of the last generator run
};

// Median depth of investigation in model metres: 0.1 times the number of leading sample depths
// 0.01, 0.11, ... (each by repeated addition, up to the deepest depth) at which |g(z)| has not
// passed the fraction, accumulated by repeated addition. Coinciding electrodes give the largest
// depth, as a configuration of factor 0 does. The configuration itself is left as it is.
double finddepth(const Configuration& configuration, const DepthOptions& options = {});

// The largest result of `finddepth` with the default sampling: 1500 steps, 149.99999999999577.
double largestDepth();

// Lateral position in model metres: the midpoints of the six electrode pairs weighted by
// 1 / distance^e. Brings the configuration into normal form first.
double findlateral(Configuration& configuration);

}  // namespace qv
