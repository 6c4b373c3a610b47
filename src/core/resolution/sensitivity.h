#pragma once

#include <array>
#include <vector>

#include <Eigen/Dense>

#include "common/progress.h"
#include "resolution/section.h"

namespace qv {

// An electrode of the section's plane: x along the line and z its depth (0 on the surface), in
// model metres. An infinite x is a remote electrode, which adds nothing to any cell.
struct Electrode {
    double x = 0.0;
    double z = 0.0;
};

// The quadrature of the sensitivities. The strike integral of the point-source kernel runs in
// three pieces, split where the distances to the two sources lie (uniform, logarithmic and
// reciprocal substitutions), with `strikeOrder` Gauss–Legendre points each; a cell takes a
// `cellOrder` × `cellOrder` Gauss–Legendre rule on each of its leaves, a leaf being split in four,
// at most `refinements` times, while an electrode lies closer to it than its size.
struct Quadrature {
    int strikeOrder = 8;
    int cellOrder = 4;
    int refinements = 6;
};

// The strike integral at (x, z) of the 3-D point-source Fréchet kernel of two unit sources A and
// B in a half-space, each with its image above the surface:
//   ∫ E_A · E_B dy over the whole strike, E_S(r) = (r - S) / |r - S|³ + (r - S') / |r - S'|³.
double strikeKernel(double x,
                    double z,
                    const Electrode& a,
                    const Electrode& b,
                    int strikeOrder = 8);

// The strike kernel integrated over a cell.
double cellKernel(const Cell& cell,
                  const Electrode& a,
                  const Electrode& b,
                  const Quadrature& q = {});

// The potential at B of a unit source at A and its image: 1 / |B - A| + 1 / |B - A'|.
double halfSpacePotential(const Electrode& a, const Electrode& b);

// A four-electrode configuration as indices into the electrode list of a pair table; -1 is a
// remote electrode.
struct LineQuadrupole {
    int c1 = -1;
    int p1 = -1;
    int p2 = -1;
    int c2 = -1;
};

// The sensitivity row of a configuration as a combination of at most four electrode-pair
// columns: G = Σ coefficient · column(pair).
struct PairCombination {
    std::array<int, 4> pairs{};
    std::array<double, 4> coefficients{};
    int count = 0;
};

// The cell integrals of the strike kernel for every pair of electrodes of a line: a matrix of one
// row per cell and one column per unordered pair. Configurations then take their sensitivities as
// combinations of four columns, which is how the sensitivity of the apparent resistivity to the
// resistivity of each cell of a homogeneous half-space comes out:
//   S_j = Σ s_C s_P ∫_j E_C · E_P / (4π Σ s_C s_P (1/|P - C| + 1/|P - C'|)),
// over C in {C1 (+), C2 (-)} and P in {P1 (+), P2 (-)}. The sensitivities of one configuration over
// the whole half-space add up to 1.
class PairTable {
public:
    PairTable() = default;
    // Stopped early through `progress`: `stopped()` is true and the table is unusable.
    PairTable(std::vector<Electrode> electrodes,
              std::vector<Cell> cells,
              const Quadrature& quadrature = {},
              Progress* progress = nullptr);

    const std::vector<Electrode>& electrodes() const { return electrodes_; }
    const std::vector<Cell>& cells() const { return cells_; }
    int electrodeCount() const { return static_cast<int>(electrodes_.size()); }
    int pairCount() const { return static_cast<int>(integrals_.cols()); }
    int cellCount() const { return static_cast<int>(cells_.size()); }
    bool stopped() const { return stopped_; }

    // The column of the unordered pair (a, b), a != b.
    int pairIndex(int a, int b) const;
    const Eigen::MatrixXd& integrals() const { return integrals_; }

    // 1 / (4π ΔG) of a configuration, ΔG its potential difference for a unit current; 0 for
    // one that measures nothing.
    double scale(const LineQuadrupole& quadrupole) const;
    // The same from ΔG: 0 for one that is 0 or not finite.
    static double scaleOf(double potential);
    // The potential of a unit source at one electrode of a pair at the other.
    double potential(int pair) const { return potentials_[static_cast<std::size_t>(pair)]; }
    PairCombination combination(const LineQuadrupole& quadrupole) const;
    Eigen::VectorXd sensitivity(const LineQuadrupole& quadrupole) const;

private:
    std::vector<Electrode> electrodes_;
    std::vector<Cell> cells_;
    Eigen::MatrixXd integrals_;
    std::vector<double> potentials_;  // per pair: the potential of a unit source at the other
    bool stopped_ = false;
};

}  // namespace qv
