#pragma once

#include <vector>

#include <Eigen/Dense>

#include "resolution/sensitivity.h"

namespace qv {

// Every configuration of "All Combinations" on electrodes 0 ... count - 1, in its order: for each
// current pair c1 < c2, the potential pairs p1 < p2 wholly left of c1, then between c1 and c2,
// then right of c2. Three configurations for every four electrodes.
std::vector<LineQuadrupole> allCombinations(int electrodeCount);

// GᵀG of the sensitivity rows of the configurations. A set larger than the electrode pairs goes
// through the pairs (G = W J with W the pair combinations, so GᵀG = J (WᵀW) Jᵀ). Stopped through
// `progress` (which it only asks, and lets serve the window with advance(0)), it gives an empty
// matrix.
Eigen::MatrixXd normalMatrix(const PairTable& table,
                             const std::vector<LineQuadrupole>& set,
                             Progress* progress = nullptr);

// GᵀG of allCombinations(table.electrodeCount()), the same sums in the same order as
// normalMatrix of that set, without listing the set.
Eigen::MatrixXd comprehensiveNormalMatrix(const PairTable& table, Progress* progress = nullptr);

// The diagonal of the resolution matrix R = (GᵀG + λI)⁻¹ GᵀG, which is 1 - λ diag((GᵀG + λI)⁻¹).
Eigen::VectorXd resolutionDiagonal(const Eigen::MatrixXd& normal, double lambda);

// The damping λ: `factor` times the mean diagonal entry of GᵀG per configuration of a set, so
// that it scales with the sensitivities of the line and not with the size of the set.
double dampingOf(const Eigen::MatrixXd& normal, std::size_t setSize, double factor);

}  // namespace qv
