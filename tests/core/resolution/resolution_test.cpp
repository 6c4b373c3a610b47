#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resolution/lineresolution.h"
#include "resolution/resolutionmatrix.h"
#include "resolution/resolutionoptimizer.h"

namespace {

using qv::LineQuadrupole;

std::vector<double> line(int count)
{
    std::vector<double> positions;
    for (int i = 0; i < count; ++i)
        positions.push_back(2.0 * i);
    return positions;
}

// G row by row and R = (GᵀG + λI)⁻¹ GᵀG with a full inverse, the plain way.
Eigen::VectorXd denseResolution(const qv::LineResolution& resolution,
                                const std::vector<LineQuadrupole>& set)
{
    const qv::PairTable& table = resolution.table();
    Eigen::MatrixXd g(static_cast<Eigen::Index>(set.size()), table.cellCount());
    for (std::size_t i = 0; i < set.size(); ++i)
        g.row(static_cast<Eigen::Index>(i)) = table.sensitivity(set[i]);
    const Eigen::MatrixXd normal = g.transpose() * g;
    const Eigen::MatrixXd damped =
        normal + resolution.lambda() * Eigen::MatrixXd::Identity(normal.rows(), normal.cols());
    return (damped.inverse() * normal).diagonal();
}

double weightedResolution(const qv::LineResolution& resolution,
                          const std::vector<LineQuadrupole>& set)
{
    return (denseResolution(resolution, set).array() / resolution.comprehensiveResolution().array())
        .sum();
}

TEST(AllCombinations, HasThreeArrangementsOfEveryFourElectrodesWithoutStraddlingPairs)
{
    const std::vector<LineQuadrupole> set = qv::allCombinations(6);
    ASSERT_EQ(set.size(), 45u);
    EXPECT_EQ(qv::allCombinations(64).size(), 3u * 635376u);
    std::set<std::array<int, 4>> distinct;
    for (const LineQuadrupole& q : set) {
        EXPECT_LT(q.c1, q.c2);
        EXPECT_LT(q.p1, q.p2);
        // The potential pair lies wholly left of, between or right of the current pair.
        const bool left = q.p2 < q.c1;
        const bool between = q.p1 > q.c1 && q.p2 < q.c2;
        const bool right = q.p1 > q.c2;
        EXPECT_TRUE(left || between || right);
        distinct.insert({q.c1, q.p1, q.p2, q.c2});
    }
    EXPECT_EQ(distinct.size(), set.size());
    // The order of the generator: current pair (0, 1) first, its potential pairs to the right.
    EXPECT_EQ(set.front().c1, 0);
    EXPECT_EQ(set.front().c2, 1);
    EXPECT_EQ(set.front().p1, 2);
    EXPECT_EQ(set.front().p2, 3);
}

// The comprehensive set's GᵀG summed without listing the set is the listed set's to the last bit,
// on a line with a remote electrode among its own.
TEST(AllCombinations, NormalMatrixWithoutTheListIsTheListedSetsToTheBit)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<qv::Electrode> electrodes;
    for (double x : {0.0, 2.0, 4.0, 6.0, 8.0, 10.0, 12.0, 14.0, 16.0, inf})
        electrodes.push_back({x, 0.0});
    electrodes[4].z = 3.0;
    const qv::PairTable table(electrodes, qv::layeredSection(0.0, 16.0, 6.0, {}));
    const std::vector<LineQuadrupole> all = qv::allCombinations(table.electrodeCount());
    ASSERT_GT(static_cast<int>(all.size()), table.pairCount());
    const Eigen::MatrixXd listed = qv::normalMatrix(table, all);
    const Eigen::MatrixXd summed = qv::comprehensiveNormalMatrix(table);
    ASSERT_EQ(summed.rows(), listed.rows());
    ASSERT_EQ(summed.cols(), listed.cols());
    EXPECT_TRUE((summed.array() == listed.array()).all());
    EXPECT_GT(summed.diagonal().minCoeff(), 0.0);
    EXPECT_EQ(
        qv::comprehensiveNormalMatrix(qv::PairTable(std::vector<qv::Electrode>(3), {})).size(), 0);
}

class LineResolutionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { resolution_ = new qv::LineResolution(line(10), 2.0); }
    static void TearDownTestSuite()
    {
        delete resolution_;
        resolution_ = nullptr;
    }
    static const qv::LineResolution& resolution() { return *resolution_; }

private:
    static inline qv::LineResolution* resolution_ = nullptr;
};

TEST_F(LineResolutionTest, SectionReachesTheDepthOfTheComprehensiveSet)
{
    const std::vector<qv::Cell>& cells = resolution().cells();
    ASSERT_FALSE(cells.empty());
    double bottom = 0.0;
    for (const qv::Cell& cell : cells) {
        EXPECT_GE(cell.x0, 0.0);
        EXPECT_LE(cell.x1, 18.0);
        bottom = std::max(bottom, cell.z1);
        if (cell.layer == 0) {
            EXPECT_DOUBLE_EQ(cell.x1 - cell.x0, 2.0);
            EXPECT_DOUBLE_EQ(cell.z1 - cell.z0, 1.0);
        }
    }
    EXPECT_GE(bottom, resolution().depth());
    // An end-to-end dipole-dipole or Schlumberger spread of 18 m reaches deeper than 3 m.
    EXPECT_GT(resolution().depth(), 3.0);
    EXPECT_LT(resolution().depth(), 18.0);
}

TEST_F(LineResolutionTest, ComprehensiveResolutionEqualsADirectDenseComputation)
{
    const std::vector<LineQuadrupole> all = qv::allCombinations(10);
    const Eigen::VectorXd dense = denseResolution(resolution(), all);
    const Eigen::VectorXd& computed = resolution().comprehensiveResolution();
    ASSERT_EQ(computed.size(), dense.size());
    EXPECT_LT((computed - dense).cwiseAbs().maxCoeff(), 1e-9);
    // Damped, every cell is resolved partly, the shallow ones nearly fully.
    EXPECT_GT(computed.minCoeff(), 0.0);
    EXPECT_LT(computed.maxCoeff(), 1.0);
    EXPECT_GT(computed(0), 0.9);
    // The comprehensive set measured against itself.
    const Eigen::VectorXd relative = resolution().relativeResolution(all);
    EXPECT_NEAR(relative.minCoeff(), 1.0, 1e-9);
    EXPECT_NEAR(relative.maxCoeff(), 1.0, 1e-9);
}

// The relative resolution of a set, cell by cell, to ten digits of a plain dense computation:
// a set of fewer configurations than electrode pairs goes row by row, a larger one through the
// pairs.
TEST_F(LineResolutionTest, RelativeResolutionOfEveryCellAgreesWithADenseComputation)
{
    const std::vector<LineQuadrupole> all = qv::allCombinations(10);
    const Eigen::VectorXd comprehensive = denseResolution(resolution(), all);
    for (const std::size_t count : {30u, 100u}) {
        std::vector<LineQuadrupole> set;
        for (std::size_t i = 0; set.size() < count; i += 7)
            set.push_back(all[i % all.size()]);
        ASSERT_EQ(count > 45u, static_cast<int>(set.size()) > resolution().table().pairCount());
        const Eigen::VectorXd dense = denseResolution(resolution(), set);
        const Eigen::VectorXd relative = resolution().relativeResolution(set);
        ASSERT_EQ(relative.size(), dense.size());
        for (Eigen::Index j = 0; j < relative.size(); ++j) {
            const double expected = dense(j) / comprehensive(j);
            EXPECT_NEAR(relative(j), expected, 1e-10 * expected) << count << " cell " << j;
        }
    }
}

TEST_F(LineResolutionTest, ConfigurationsOffTheLineAreLeftOut)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<qv::Configuration> configurations{
        {0.0, 2.0, 4.0, 6.0}, {0.0, 3.0, 4.0, 6.0}, {0.0, inf, 2.0, inf}, {40.0, 2.0, 4.0, 6.0}};
    const std::vector<LineQuadrupole> set =
        resolution().quadrupolesOf(qv::ConfigurationList(configurations));
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[0].c1, 0);
    EXPECT_EQ(set[0].p1, 1);
    EXPECT_EQ(set[0].p2, 2);
    EXPECT_EQ(set[0].c2, 3);
    EXPECT_EQ(set[1].p1, -1);
    EXPECT_EQ(set[1].c2, -1);
    // A protocol of a few points resolves less than the comprehensive set.
    const double mean = qv::LineResolution::mean(resolution().relativeResolution(set));
    EXPECT_GT(mean, 0.0);
    EXPECT_LT(mean, 0.5);
}

TEST_F(LineResolutionTest, EachGainIsTheIncreaseOfTheWeightedResolutionAndNeverNegative)
{
    const std::vector<LineQuadrupole> candidates = qv::allCombinations(10);
    const std::vector<LineQuadrupole> base{{0, 1, 2, 3}};
    const qv::OptimizedSet set =
        qv::optimizeResolution(resolution(), base, candidates, {.count = 12});
    ASSERT_EQ(set.chosen.size(), 12u);
    std::vector<LineQuadrupole> chosen = base;
    double before = weightedResolution(resolution(), chosen);
    for (std::size_t k = 0; k < set.chosen.size(); ++k) {
        EXPECT_GT(set.gains[k], 0.0) << "step " << k;
        chosen.push_back(candidates[set.chosen[k]]);
        const double after = weightedResolution(resolution(), chosen);
        EXPECT_NEAR(set.gains[k], after - before, 1e-9 + 1e-7 * after) << "step " << k;
        before = after;
    }
    // The first step takes the best of all candidates.
    const double start = weightedResolution(resolution(), base);
    double best = 0.0;
    for (const LineQuadrupole& q : candidates) {
        std::vector<LineQuadrupole> trial = base;
        trial.push_back(q);
        best = std::max(best, weightedResolution(resolution(), trial) - start);
    }
    EXPECT_NEAR(set.gains.front(), best, 1e-9);
}

// Over a long search the gains of the candidates are kept up to date step by step: every
// configuration taken is the best of the candidates left that it may take, each gain computed
// afresh from a dense inverse (gains rise as well as fall from step to step, so an old gain
// bounds nothing). With a capacity, the search fills the injection it opened first and then
// chooses among all injections with room, whose gains stayed behind for several steps.
TEST_F(LineResolutionTest, EveryStepTakesTheBestCandidateLeft)
{
    const std::vector<LineQuadrupole> candidates = qv::allCombinations(10);
    const qv::PairTable& table = resolution().table();
    const double lambda = resolution().lambda();
    const Eigen::ArrayXd weights = resolution().comprehensiveResolution().array().inverse();
    using Pair = std::array<int, 2>;
    const auto unordered = [](int a, int b) { return Pair{std::min(a, b), std::max(a, b)}; };
    for (const int capacity : {0, 4}) {
        const std::size_t count = 150;
        const qv::OptimizedSet set = qv::optimizeResolution(resolution(), {}, candidates,
                                                            {.count = count, .capacity = capacity});
        ASSERT_EQ(set.chosen.size(), count);
        std::vector<LineQuadrupole> chosen;
        std::set<std::pair<Pair, Pair>> measured;
        std::map<Pair, int> rxPairs;  // per ordered current pair
        std::optional<Pair> open;
        for (std::size_t k = 0; k < count; ++k) {
            Eigen::MatrixXd damped = qv::normalMatrix(table, chosen);
            damped.diagonal().array() += lambda;
            const Eigen::MatrixXd inverse = damped.inverse();
            const auto allowed = [&](const LineQuadrupole& q, bool onlyOpen) {
                const Pair current{q.c1, q.c2};
                if (measured.contains({unordered(q.c1, q.c2), unordered(q.p1, q.p2)}))
                    return false;
                if (capacity == 0)
                    return true;
                return onlyOpen ? current == open : rxPairs[current] < capacity;
            };
            const bool fromOpen =
                open
                && std::any_of(candidates.begin(), candidates.end(),
                               [&](const LineQuadrupole& q) { return allowed(q, true); });
            double best = 0.0;
            for (const LineQuadrupole& q : candidates) {
                if (!allowed(q, fromOpen))
                    continue;
                const Eigen::VectorXd g = table.sensitivity(q);
                const Eigen::VectorXd u = inverse * g;
                best = std::max(best,
                                lambda * (weights * u.array().square()).sum() / (1.0 + g.dot(u)));
            }
            const LineQuadrupole& q = candidates[set.chosen[k]];
            EXPECT_TRUE(allowed(q, fromOpen)) << "step " << k << " capacity " << capacity;
            EXPECT_NEAR(set.gains[k], best, 1e-9 * best)
                << "step " << k << " capacity " << capacity;
            chosen.push_back(q);
            measured.insert({unordered(q.c1, q.c2), unordered(q.p1, q.p2)});
            measured.insert({unordered(q.p1, q.p2), unordered(q.c1, q.c2)});
            const Pair current{q.c1, q.c2};
            open = ++rxPairs[current] < capacity ? std::optional<Pair>(current) : std::nullopt;
        }
    }
}

TEST_F(LineResolutionTest, SearchIsDeterministicAndTakesNoMeasurementTwice)
{
    const std::vector<LineQuadrupole> candidates = qv::allCombinations(10);
    const qv::OptimizedSet first =
        qv::optimizeResolution(resolution(), {}, candidates, {.count = 40});
    const qv::OptimizedSet second =
        qv::optimizeResolution(resolution(), {}, candidates, {.count = 40});
    EXPECT_EQ(first.chosen, second.chosen);
    EXPECT_EQ(first.gains, second.gains);
    // A configuration and its reciprocal carry the same sensitivities: only one is taken.
    std::set<std::pair<std::array<int, 2>, std::array<int, 2>>> measured;
    for (std::size_t index : first.chosen) {
        const LineQuadrupole& q = candidates[index];
        const std::array<int, 2> current{q.c1, q.c2};
        const std::array<int, 2> potential{q.p1, q.p2};
        EXPECT_FALSE(measured.contains({potential, current}));
        EXPECT_TRUE(measured.insert({current, potential}).second);
    }
}

TEST_F(LineResolutionTest, InjectionsAreFilledBeforeNewOnesOpen)
{
    const std::vector<LineQuadrupole> candidates = qv::allCombinations(10);
    // The injection of the base set has room for two more; one candidate never fits.
    const std::vector<LineQuadrupole> base{{0, 1, 2, 3}};
    std::size_t refusedOne = candidates.size();
    std::vector<std::size_t> asked;
    const qv::InjectionFit fit = [&](std::size_t candidate) {
        asked.push_back(candidate);
        if (refusedOne == candidates.size() && candidates[candidate].c1 == 0
            && candidates[candidate].c2 == 3) {
            refusedOne = candidate;
            return false;
        }
        return true;
    };
    const qv::OptimizedSet set =
        qv::optimizeResolution(resolution(), base, candidates, {.count = 14, .capacity = 3}, fit);
    ASSERT_EQ(set.chosen.size(), 14u);
    ASSERT_LT(refusedOne, candidates.size());
    EXPECT_EQ(std::count(set.chosen.begin(), set.chosen.end(), refusedOne), 0);
    // The base injection (0, 3) takes the first two, then every injection its three in a row.
    EXPECT_EQ(candidates[set.chosen[0]].c1, 0);
    EXPECT_EQ(candidates[set.chosen[0]].c2, 3);
    EXPECT_EQ(candidates[set.chosen[1]].c1, 0);
    EXPECT_EQ(candidates[set.chosen[1]].c2, 3);
    for (std::size_t k = 2; k < set.chosen.size(); k += 3)
        for (std::size_t i = k; i < std::min(k + 3, set.chosen.size()); ++i) {
            EXPECT_EQ(candidates[set.chosen[i]].c1, candidates[set.chosen[k]].c1) << "pick " << i;
            EXPECT_EQ(candidates[set.chosen[i]].c2, candidates[set.chosen[k]].c2) << "pick " << i;
        }
}

TEST_F(LineResolutionTest, StopEndsTheSearchWithNothing)
{
    struct StopAfter final : qv::Progress {
        int left;
        explicit StopAfter(int steps) : left(steps) {}
        void advance(int) override {}
        bool stopRequested() override { return --left < 0; }
    };
    const std::vector<LineQuadrupole> candidates = qv::allCombinations(10);
    for (int steps : {0, 3, 10}) {
        StopAfter stop(steps);
        const qv::OptimizedSet set =
            qv::optimizeResolution(resolution(), {}, candidates, {.count = 40}, {}, &stop);
        EXPECT_TRUE(set.stopped) << steps;
        EXPECT_TRUE(set.chosen.empty()) << steps;
    }
}

}  // namespace
