/*
 * Builds GᵀG for sets of configurations on a line and derives the damped resolution diagonal and
 * damping from it. normalMatrix stacks sensitivity rows for sets no larger than the pair count.
 * For larger sets it accumulates the pair weights WᵀW and maps them through the pair integrals J.
 * comprehensiveNormalMatrix takes the pair route for every combination without listing them, in
 * the same order as normalMatrix so the sums agree. Both pair routes end in throughPairs, which
 * polls the stop request between blocks of columns.
 */
#include "resolution/resolutionmatrix.h"

#include <algorithm>

#include "common/hugepages.h"

namespace qv {

std::vector<LineQuadrupole> allCombinations(int electrodeCount)
{
    std::vector<LineQuadrupole> set;
    const int n = electrodeCount;
    // Three configurations per four electrodes: n(n−1)(n−2)(n−3)/8, e.g. 3 for n = 4 and 15 for n
    // = 5.
    if (n >= 4)
        set.reserve(static_cast<std::size_t>(n) * (n - 1) * (n - 2) * (n - 3) / 8);
    for (int c1 = 0; c1 < n; ++c1)
        for (int c2 = c1 + 1; c2 < n; ++c2) {
            const auto pairsWithin = [&](int from, int to) {
                for (int p1 = from; p1 < to; ++p1)
                    for (int p2 = p1 + 1; p2 < to; ++p2)
                        set.push_back({c1, p1, p2, c2});
            };
            // The ranges exclude c1 and c2, so potential electrodes never coincide with current
            // ones. For n = 4 this yields {0,2,3,1}, {0,1,2,3} and {2,0,1,3}, from (0,1), (0,3)
            // and (2,3).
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
    // Without a progress object nothing can stop the work.
    if (!progress)
        return false;
    progress->advance(0);
    return progress->stopRequested();
}

// WᵀW of the pair combinations, zero, on huge pages: filling tens of megabytes page by page costs
// as much as summing into them.
Eigen::MatrixXd zeroPairWeights(Eigen::Index pairs)
{
    Eigen::MatrixXd weights(pairs, pairs);
    adviseHugePages(weights.data(), static_cast<std::size_t>(weights.size()) * sizeof(double));
    weights.setZero();
    return weights;
}

// Adds `value` to the lower half of the symmetric WᵀW at pairs a and b.
void addWeight(Eigen::MatrixXd& weights, int a, int b, double value)
{
    const auto [low, high] = std::minmax(a, b);
    // Only the lower half is written, and (a, b) and (b, a) land in the same entry, so the upper
    // half must be mirrored before use.
    weights(high, low) += value;
}

// GᵀG = J (WᵀW) Jᵀ from the lower half of WᵀW, which it mirrors into the upper half; empty when
// stopped.
Eigen::MatrixXd throughPairs(const PairTable& table, Eigen::MatrixXd& weights, Progress* progress)
{
    const Eigen::Index cells = table.cellCount();
    const Eigen::Index pairs = table.pairCount();
    weights.triangularView<Eigen::StrictlyUpper>() = weights.transpose();
    const Eigen::MatrixXd& j = table.integrals();
    Eigen::MatrixXd weighted(cells, pairs);
    adviseHugePages(weighted.data(), static_cast<std::size_t>(weighted.size()) * sizeof(double));
    // weighted = J·WᵀW, in blocks of 128 columns with a stop check before each.
    for (Eigen::Index c = 0; c < pairs; c += columnsBetweenPolls) {
        if (stopped(progress))
            return {};
        const Eigen::Index width = std::min(columnsBetweenPolls, pairs - c);
        weighted.middleCols(c, width).noalias() = j * weights.middleCols(c, width);
    }
    if (stopped(progress))
        return {};
    // Symmetric: the lower half computed, the upper half mirrored.
    Eigen::MatrixXd normal(cells, cells);
    normal.triangularView<Eigen::Lower>() = weighted * j.transpose();
    normal.triangularView<Eigen::StrictlyUpper>() = normal.transpose();
    return normal;
}

}  // namespace

Eigen::MatrixXd normalMatrix(const PairTable& table,
                             const std::vector<LineQuadrupole>& set,
                             Progress* progress)
{
    const Eigen::Index cells = table.cellCount();
    const Eigen::Index pairs = table.pairCount();
    // An empty set gives a zero matrix at once, without polling.
    if (set.empty())
        return Eigen::MatrixXd::Zero(cells, cells);
    // Sets up to the pair count take the direct route, G's rows stacked, with no stop checks.
    if (static_cast<Eigen::Index>(set.size()) <= pairs) {
        Eigen::MatrixXd rows(static_cast<Eigen::Index>(set.size()), cells);
        for (std::size_t i = 0; i < set.size(); ++i)
            rows.row(static_cast<Eigen::Index>(i)) = table.sensitivity(set[i]).transpose();
        Eigen::MatrixXd normal = Eigen::MatrixXd::Zero(cells, cells);
        normal.selfadjointView<Eigen::Lower>().rankUpdate(rows.transpose());
        // Assigning the self-adjoint view fills both halves of the returned matrix.
        return normal.selfadjointView<Eigen::Lower>();
    }
    Eigen::MatrixXd weights = zeroPairWeights(pairs);
    for (std::size_t i = 0; i < set.size(); ++i) {
        // Polls at the first configuration and every 32768 after.
        if (i % configurationsBetweenPolls == 0 && stopped(progress))
            return {};
        // The pairs of a configuration are distinct.
        const PairCombination c = table.combination(set[i]);
        // With l ≤ k each unordered product of two coefficients is added once, squares on the
        // diagonal, matching the entries of WᵀW.
        for (int k = 0; k < c.count; ++k)
            for (int l = 0; l <= k; ++l)
                addWeight(weights, c.pairs[static_cast<std::size_t>(k)],
                          c.pairs[static_cast<std::size_t>(l)],
                          c.coefficients[static_cast<std::size_t>(k)]
                              * c.coefficients[static_cast<std::size_t>(l)]);
    }
    return throughPairs(table, weights, progress);
}

Eigen::MatrixXd comprehensiveNormalMatrix(const PairTable& table, Progress* progress)
{
    const int n = table.electrodeCount();
    // Fewer than four electrodes have no configuration: zero GᵀG.
    if (n < 4)
        return Eigen::MatrixXd::Zero(table.cellCount(), table.cellCount());
    Eigen::MatrixXd weights = zeroPairWeights(table.pairCount());
    // The pair of every two distinct electrodes and its potential, electrode by electrode.
    const auto size = static_cast<std::size_t>(n);
    // Row e of these n × n tables holds, for each electrode f, the pair (e, f) and its potential.
    // The entry e = f stays 0 and is never read, since potential electrodes differ from current
    // ones.
    std::vector<int> pairOf(size * size, 0);
    std::vector<double> potentialOf(size * size, 0.0);
    for (int e = 0; e < n; ++e)
        for (int f = 0; f < n; ++f)
            if (e != f) {
                const std::size_t at =
                    static_cast<std::size_t>(e) * size + static_cast<std::size_t>(f);
                pairOf[at] = table.pairIndex(e, f);
                potentialOf[at] = table.potential(pairOf[at]);
            }
    const int* firstPairs = nullptr;
    const int* secondPairs = nullptr;
    const double* firstPotentials = nullptr;
    const double* secondPotentials = nullptr;
    // The configuration's combination is s (c1p1 - c1p2 - c2p1 + c2p2) (PairTable::combination),
    // so each product of two coefficients is ±s².
    const auto add = [&](int p1, int p2) {
        const double scale = PairTable::scaleOf(firstPotentials[p1] - firstPotentials[p2]
                                                - secondPotentials[p1] + secondPotentials[p2]);
        // A zero scale contributes nothing to any weight, so the configuration is skipped.
        if (scale == 0.0)
            return;
        const double square = scale * scale;
        const int a = firstPairs[p1];
        const int b = firstPairs[p2];
        const int c = secondPairs[p1];
        const int d = secondPairs[p2];
        // With coefficients (s, −s, −s, s) on pairs a, b, c, d, each product is s² times the
        // product of signs: b·a = −s², c·b = s², d·a = s². The calls follow the k, l ≤ k loop of
        // normalMatrix.
        addWeight(weights, a, a, square);
        addWeight(weights, b, a, -square);
        addWeight(weights, b, b, square);
        addWeight(weights, c, a, -square);
        addWeight(weights, c, b, square);
        addWeight(weights, c, c, square);
        addWeight(weights, d, a, square);
        addWeight(weights, d, b, -square);
        addWeight(weights, d, c, -square);
        addWeight(weights, d, d, square);
    };
    // The order of allCombinations, so that every weight sums the same terms in the same order.
    std::size_t sincePoll = configurationsBetweenPolls;
    for (int c1 = 0; c1 < n; ++c1) {
        firstPairs = &pairOf[static_cast<std::size_t>(c1) * size];
        firstPotentials = &potentialOf[static_cast<std::size_t>(c1) * size];
        for (int c2 = c1 + 1; c2 < n; ++c2) {
            if (sincePoll >= configurationsBetweenPolls) {
                sincePoll = 0;
                if (stopped(progress))
                    return {};
            }
            secondPairs = &pairOf[static_cast<std::size_t>(c2) * size];
            secondPotentials = &potentialOf[static_cast<std::size_t>(c2) * size];
            const auto pairsWithin = [&](int from, int to) {
                for (int p1 = from; p1 < to; ++p1)
                    for (int p2 = p1 + 1; p2 < to; ++p2)
                        add(p1, p2);
                // Counts the m(m−1)/2 potential pairs of a range of m electrodes, e.g. 10 for m =
                // 5. The max calls keep empty ranges (to ≤ from) at 0.
                sincePoll += static_cast<std::size_t>(std::max(to - from, 0))
                             * static_cast<std::size_t>(std::max(to - from - 1, 0)) / 2;
            };
            pairsWithin(0, c1);
            pairsWithin(c1 + 1, c2);
            pairsWithin(c2 + 1, n);
        }
    }
    return throughPairs(table, weights, progress);
}

Eigen::VectorXd resolutionDiagonal(const Eigen::MatrixXd& normal, double lambda)
{
    const Eigen::Index cells = normal.rows();
    // A copy, so the caller's GᵀG stays undamped.
    Eigen::MatrixXd damped = normal;
    damped.diagonal().array() += lambda;
    // Cholesky of GᵀG + λI, solved against the identity for the full inverse, of which only the
    // diagonal is used.
    const Eigen::MatrixXd inverse = damped.llt().solve(Eigen::MatrixXd::Identity(cells, cells));
    // E.g. for a diagonal GᵀG with entry 3 and λ = 1, the inverse entry is 1/4 and R_jj = 1 − 1/4
    // = 0.75 = 3/(3+1).
    return (1.0 - lambda * inverse.diagonal().array()).matrix();
}

double dampingOf(const Eigen::MatrixXd& normal, std::size_t setSize, double factor)
{
    // With no cells or no configurations the factor is returned unscaled.
    if (normal.rows() == 0 || setSize == 0)
        return factor;
    // E.g. a mean diagonal of 2e-3 over 1000 configurations with factor 1 gives λ = 2e-6.
    return factor * normal.diagonal().mean() / static_cast<double>(setSize);
}

}  // namespace qv
