/*
 * Measures how well chosen quadrupoles on one line resolve the ground, relative to the
 * comprehensive set of all four-electrode combinations. The constructor sorts the positions,
 * builds a PairTable over a section below the line down to the comprehensive depth, forms the
 * comprehensive normal matrix, derives the damping from it and keeps its resolution diagonal.
 * resolution and relativeResolution then score any set with that same damping. A stop asked
 * through `progress` sets stopped_, and fewer than four distinct positions end the constructor
 * early.
 */
#include "resolution/lineresolution.h"

#include <algorithm>
#include <cmath>

#include "generation/depthevaluator.h"
#include "resolution/resolutionmatrix.h"

namespace qv {

namespace {

// Drops infinite and NaN positions, folds -0.0 into 0.0, sorts and removes repeats: {3, -0.0, inf,
// 0, 1} gives {0, 1, 3}.
std::vector<double> sortedFinite(const std::vector<double>& positions)
{
    std::vector<double> finite;
    for (double position : positions)
        if (std::isfinite(position))
            finite.push_back(position + 0.0);
    std::sort(finite.begin(), finite.end());
    finite.erase(std::unique(finite.begin(), finite.end()), finite.end());
    return finite;
}

}  // namespace

// Under four distinct positions give 0. Every pair of inner electrodes i < k is tried in two
// arrangements with both ends; five positions give the pairs (1,2), (1,3) and (2,3), six depths in
// all.
double comprehensiveDepth(const std::vector<double>& positions)
{
    const std::vector<double> line = sortedFinite(positions);
    const std::size_t n = line.size();
    if (n < 4)
        return 0.0;
    DepthEvaluator evaluator;
    double deepest = 0.0;
    const double left = line.front();
    const double right = line.back();
    // The spreads from end to end: current electrodes at both ends with a potential pair
    // between them, or a current pair and a potential pair each holding one end.
    for (std::size_t i = 1; i + 1 < n; ++i)
        for (std::size_t k = i + 1; k + 1 < n; ++k) {
            deepest = std::max(deepest, evaluator.depth({left, line[i], line[k], right}));
            deepest = std::max(deepest, evaluator.depth({left, line[k], right, line[i]}));
        }
    return deepest;
}

LineResolution::LineResolution(const std::vector<double>& positions,
                               double spacing,
                               const ResolutionSettings& settings,
                               Progress* progress)
    : positions_(sortedFinite(positions))
{
    if (positions_.size() < 4)
        return;
    depth_ = comprehensiveDepth(positions_);
    std::vector<Electrode> electrodes;
    for (double position : positions_)
        electrodes.push_back({position, 0.0});
    table_ = PairTable(std::move(electrodes), sectionOf(positions_, spacing, settings),
                       settings.quadrature, progress);
    // Either a stopped table or a stop asked meanwhile leaves the object stopped, without a normal
    // matrix.
    if (table_.stopped() || (progress && progress->stopRequested())) {
        stopped_ = true;
        return;
    }
    const Eigen::MatrixXd normal = comprehensiveNormalMatrix(table_, progress);
    if (progress && progress->stopRequested()) {
        stopped_ = true;
        return;
    }
    const auto n = static_cast<std::size_t>(table_.electrodeCount());
    // Three configurations of all combinations for every four electrodes.
    lambda_ = dampingOf(normal, n * (n - 1) * (n - 2) * (n - 3) / 8, settings.damping);
    comprehensive_ = resolutionDiagonal(normal, lambda_);
}

std::vector<Cell> LineResolution::sectionOf(const std::vector<double>& positions,
                                            double spacing,
                                            const ResolutionSettings& settings)
{
    SectionShape shape = settings.shape;
    shape.spacing = spacing;
    shape.firstThickness = spacing / 2.0;
    return sectionBelowLine(positions, comprehensiveDepth(positions), shape);
}

// A non-finite slot gets index -1; a finite position not among the line's positions makes the
// whole configuration none.
std::optional<LineQuadrupole> LineResolution::quadrupoleOf(const Configuration& configuration) const
{
    std::array<int, 4> index{};
    for (int slot = 0; slot < 4; ++slot) {
        const double position = configuration[static_cast<std::size_t>(slot)];
        if (!std::isfinite(position)) {
            index[static_cast<std::size_t>(slot)] = -1;
            continue;
        }
        const auto found = std::lower_bound(positions_.begin(), positions_.end(), position + 0.0);
        if (found == positions_.end() || *found != position)
            return std::nullopt;
        index[static_cast<std::size_t>(slot)] = static_cast<int>(found - positions_.begin());
    }
    return LineQuadrupole{index[C1], index[P1], index[P2], index[C2]};
}

std::vector<LineQuadrupole> LineResolution::quadrupolesOf(
    const ConfigurationList& configurations) const
{
    std::vector<LineQuadrupole> set;
    set.reserve(configurations.size());
    // Configurations with an electrode off the line are left out, so the set can be shorter than
    // the list.
    for (const Configuration& configuration : configurations)
        if (const std::optional<LineQuadrupole> quadrupole = quadrupoleOf(configuration))
            set.push_back(*quadrupole);
    return set;
}

Eigen::VectorXd LineResolution::resolution(const std::vector<LineQuadrupole>& set) const
{
    if (empty())
        return {};
    // Uses the comprehensive set's damping, so results of different sets compare with each other
    // and with comprehensive_.
    return resolutionDiagonal(normalMatrix(table_, set), lambda_);
}

Eigen::VectorXd LineResolution::relativeResolution(const std::vector<LineQuadrupole>& set) const
{
    if (empty())
        return {};
    const Eigen::VectorXd own = resolution(set);
    Eigen::VectorXd relative(own.size());
    for (Eigen::Index j = 0; j < own.size(); ++j)
        relative(j) = comprehensive_(j) > 0.0 ? own(j) / comprehensive_(j) : 0.0;
    return relative;
}

double LineResolution::mean(const Eigen::VectorXd& values)
{
    // An empty vector gives 0 instead of a mean over no elements.
    return values.size() == 0 ? 0.0 : values.mean();
}

}  // namespace qv
