#include "resolution/resolutionmatrix.h"

#include <algorithm>

namespace qv {

std::vector<LineQuadrupole> allCombinations(int electrodeCount)
{
    std::vector<LineQuadrupole> set;
    const int n = electrodeCount;
    if (n >= 4)
        set.reserve(static_cast<std::size_t>(n) * (n - 1) * (n - 2) * (n - 3) / 8);
    for (int c1 = 0; c1 < n; ++c1)
        for (int c2 = c1 + 1; c2 < n; ++c2) {
            const auto pairsWithin = [&](int from, int to) {
                for (int p1 = from; p1 < to; ++p1)
                    for (int p2 = p1 + 1; p2 < to; ++p2)
                        set.push_back({c1, p1, p2, c2});
            };
            pairsWithin(0, c1);
            pairsWithin(c1 + 1, c2);
            pairsWithin(c2 + 1, n);
        }
    return set;
}

namespace {

// Work between two looks at the stop request: configurations, and columns of a product.
constexpr std::size_t configurationsBetweenPolls = 1 << 15;
constexpr Eigen::Index columnsBetweenPolls = 128;

bool stopped(Progress* progress)
{
    if (!progress)
        return false;
    progress->advance(0);
    return progress->stopRequested();
}

}  // namespace

Eigen::MatrixXd normalMatrix(const PairTable& table,
                             const std::vector<LineQuadrupole>& set,
                             Progress* progress)
{
    const Eigen::Index cells = table.cellCount();
    const Eigen::Index pairs = table.pairCount();
    if (set.empty())
        return Eigen::MatrixXd::Zero(cells, cells);
    if (static_cast<Eigen::Index>(set.size()) <= pairs) {
        Eigen::MatrixXd rows(static_cast<Eigen::Index>(set.size()), cells);
        for (std::size_t i = 0; i < set.size(); ++i)
            rows.row(static_cast<Eigen::Index>(i)) = table.sensitivity(set[i]).transpose();
        Eigen::MatrixXd normal = Eigen::MatrixXd::Zero(cells, cells);
        normal.selfadjointView<Eigen::Lower>().rankUpdate(rows.transpose());
        return normal.selfadjointView<Eigen::Lower>();
    }
    Eigen::MatrixXd weights = Eigen::MatrixXd::Zero(pairs, pairs);
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (i % configurationsBetweenPolls == 0 && stopped(progress))
            return {};
        // The lower half only (the pairs of a configuration are distinct): WᵀW is symmetric.
        const PairCombination c = table.combination(set[i]);
        for (int k = 0; k < c.count; ++k)
            for (int l = 0; l <= k; ++l) {
                const auto [low, high] = std::minmax(c.pairs[static_cast<std::size_t>(k)],
                                                     c.pairs[static_cast<std::size_t>(l)]);
                weights(high, low) += c.coefficients[static_cast<std::size_t>(k)]
                                      * c.coefficients[static_cast<std::size_t>(l)];
            }
    }
    weights.triangularView<Eigen::StrictlyUpper>() = weights.transpose();
    const Eigen::MatrixXd& j = table.integrals();
    Eigen::MatrixXd weighted(cells, pairs);
    for (Eigen::Index c = 0; c < pairs; c += columnsBetweenPolls) {
        if (stopped(progress))
            return {};
        const Eigen::Index width = std::min(columnsBetweenPolls, pairs - c);
        weighted.middleCols(c, width).noalias() = j * weights.middleCols(c, width);
    }
    if (stopped(progress))
        return {};
    return weighted * j.transpose();
}

Eigen::VectorXd resolutionDiagonal(const Eigen::MatrixXd& normal, double lambda)
{
    const Eigen::Index cells = normal.rows();
    Eigen::MatrixXd damped = normal;
    damped.diagonal().array() += lambda;
    const Eigen::MatrixXd inverse = damped.llt().solve(Eigen::MatrixXd::Identity(cells, cells));
    return (1.0 - lambda * inverse.diagonal().array()).matrix();
}

double dampingOf(const Eigen::MatrixXd& normal, std::size_t setSize, double factor)
{
    if (normal.rows() == 0 || setSize == 0)
        return factor;
    return factor * normal.diagonal().mean() / static_cast<double>(setSize);
}

}  // namespace qv
