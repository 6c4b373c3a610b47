/*
 * Checks the geometric factor, depth of investigation, lateral position, normal form, sensitivity
 * kernel, frange and the caching DepthEvaluator on configurations in metres with electrodes 2
 * apart. geometricfactor and findlateral may rewrite their argument into normal form, so the tests
 * pass copies wherever the original is needed again. Depths are compared with ==, so expected
 * values are built by the same repeated addition of 0.1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "generation/depthevaluator.h"
#include "generation/geometry.h"
#include "generation/linecomputations.h"

using qv::Configuration;
using qv::remote;

namespace {

constexpr double pi = std::numbers::pi;

// 0.1 added n times, as the depth walk accumulates it.
double steps(int n)
{
    // Exact equality needs the same rounding: steps(11) is 1.0999999999999999, not 1.1.
    double depth = 0.0;
    for (int i = 0; i < n; ++i)
        depth += 0.1;
    return depth;
}

struct FactorCase {
    const char* name;
    Configuration configuration;
    double factor;
    int depthSteps;
};

class WorkedConfigurations : public testing::TestWithParam<FactorCase> {};

TEST_P(WorkedConfigurations, FactorAndDepthSteps)
{
    // This is a copy, because geometricfactor may rewrite it.
    Configuration configuration = GetParam().configuration;
    EXPECT_DOUBLE_EQ(qv::geometricfactor(configuration), GetParam().factor);
    EXPECT_EQ(qv::finddepth(GetParam().configuration), steps(GetParam().depthSteps));
}

// In size, the factors follow 2π over 1/AM − 1/BM − 1/AN + 1/BN. The dipole {0, 6, 8, 2} gives 1/6
// − 1/4 − 1/8 + 1/6 = −1/24, hence 48π.
INSTANTIATE_TEST_SUITE_P(
    ModelSpacingTwoMetres,
    WorkedConfigurations,
    testing::Values(FactorCase{"Wenner", {0, 2, 4, 6}, 4 * pi, 11},
                    FactorCase{"WennerWide", {0, 4, 8, 12}, 8 * pi, 21},
                    FactorCase{"DipoleDipole", {0, 6, 8, 2}, 48 * pi, 14},
                    FactorCase{"PoleDipole", {0, 2, 4, remote}, 8 * pi, 11},
                    FactorCase{"PolePole", {0, remote, 2, remote}, 4 * pi, 18}),
    [](const testing::TestParamInfo<FactorCase>& info) { return std::string(info.param.name); });

TEST(DepthOfInvestigation, AccumulatesStepsExactlyByRepeatedAddition)
{
    EXPECT_EQ(qv::finddepth({0, 2, 4, 6}), 1.0999999999999999);
    // largestDepth is 1500 such steps.
    EXPECT_EQ(qv::largestDepth(), 149.99999999999577);
    EXPECT_EQ(qv::largestDepth(), steps(1500));
}

TEST(NormalForm, RemoteElectrodesMoveToC2AndP1InPlace)
{
    // A remote C1 trades places with C2.
    Configuration remoteC1{remote, 2, 4, 6};
    qv::geometricfactor(remoteC1);
    EXPECT_EQ(remoteC1, (Configuration{6, 2, 4, remote}));

    Configuration remoteP2{0, 2, remote, 6};
    qv::findlateral(remoteP2);
    EXPECT_EQ(remoteP2, (Configuration{0, remote, 2, 6}));

    // Depth leaves its argument alone but measures the normal form.
    const Configuration mirroredPoleDipole{remote, 14, 16, 18};
    Configuration copy = mirroredPoleDipole;
    EXPECT_EQ(qv::finddepth(copy), qv::finddepth({18, 14, 16, remote}));
    EXPECT_EQ(copy, mirroredPoleDipole);
}

TEST(GeometricFactor, CancellingDifferencesGiveFactorZeroAndTheLargestDepth)
{
    // Remote P2 with P1 midway between the current electrodes: D = 0.
    Configuration midway{0, 2, remote, 4};
    EXPECT_EQ(qv::geometricfactor(midway), 0.0);
    EXPECT_EQ(qv::finddepth({0, 2, remote, 4}), qv::largestDepth());
}

// Configurations with two electrodes on one spot come only from protocol files; they are taken
// like a configuration whose differences cancel.
class CoincidingElectrodes : public testing::TestWithParam<Configuration> {};

TEST_P(CoincidingElectrodes, HaveFactorZeroTheLargestDepthAndAFiniteLateralPosition)
{
    // Both depth routes and the lateral position must cope with the zero differences.
    Configuration configuration = GetParam();
    EXPECT_EQ(qv::geometricfactor(configuration), 0.0);
    EXPECT_EQ(qv::finddepth(GetParam()), qv::largestDepth());
    EXPECT_EQ(qv::DepthEvaluator().evaluate(GetParam()).depth, qv::largestDepth());
    Configuration forLateral = GetParam();
    EXPECT_TRUE(std::isfinite(qv::findlateral(forLateral)));
}

INSTANTIATE_TEST_SUITE_P(
    FromProtocolFiles,
    CoincidingElectrodes,
    testing::Values(Configuration{6, 0, 2, 6},            // Tx of one id twice
                    Configuration{2, 0, 4, 4},            // C2 on P2
                    Configuration{0, 2, 2, 6},            // Rx of one id twice
                    Configuration{remote, 0, 2, remote},  // two remote currents
                    Configuration{0, remote, remote, 6},  // two remote potentials
                    Configuration{0, 0, remote, 6}));

TEST(DepthOfInvestigation, TakesTheDepthOfTheFirstBaseOfTheSameShape)
{
    qv::LineComputations table;
    table.append({{0, 2, 4, 6}, 7.0, 1.0});
    table.append({{10, 12, 14, 16}, 8.0, 1.0});
    table.append({{0, remote, 2, remote}, 9.0, 1.0});

    // The shortcut matches by shape, so {20, 22, 24, 26} takes the depth 7 of the first
    // Wenner-shaped base, not the 8 of the second.
    EXPECT_EQ(qv::finddepth({20, 22, 24, 26}, {.table = &table}), 7.0);
    // Another shape is computed; remote P1 or C2 never takes the shortcut.
    EXPECT_EQ(qv::finddepth({0, 4, 8, 12}, {.table = &table}), steps(21));
    EXPECT_EQ(qv::finddepth({4, remote, 6, remote}, {.table = &table}), steps(18));
    qv::DepthEvaluator evaluator;
    EXPECT_EQ(evaluator.depth({20, 22, 24, 26}, &table), 7.0);
    EXPECT_EQ(evaluator.depth({4, remote, 6, remote}, &table), steps(18));
}

TEST(DepthOfInvestigation, UsesAGivenFactor)
{
    // A given factor replaces the configuration's own 4π: 0 leads to the largest depth, and 100 to
    // less than the 11 steps of the plain Wenner.
    EXPECT_EQ(qv::finddepth({0, 2, 4, 6}, {.factor = 0.0}), qv::largestDepth());
    EXPECT_LT(qv::finddepth({0, 2, 4, 6}, {.factor = 100.0}), steps(11));
}

TEST(SensitivityKernel, VanishesAtZeroDepthZeroAndInfiniteDistance)
{
    EXPECT_EQ(qv::frechetkernel(0.0, 2.0), 0.0);
    EXPECT_EQ(qv::frechetkernel(1.0, 0.0), 0.0);
    EXPECT_EQ(qv::frechetkernel(1.0, remote), 0.0);
    // z = r / 2: 1 - 1/sqrt(2), over 2 pi r.
    EXPECT_DOUBLE_EQ(qv::frechetkernel(1.0, 2.0), (1.0 - 1.0 / std::sqrt(2.0)) / (4.0 * pi));
}

struct LateralCase {
    Configuration configuration;
    double lateral;
};

class LateralPosition : public testing::TestWithParam<LateralCase> {};

TEST_P(LateralPosition, WeightsPairMidpoints)
{
    Configuration configuration = GetParam().configuration;
    EXPECT_DOUBLE_EQ(qv::findlateral(configuration), GetParam().lateral);
}

// {remote, 2, 4, 0} is normalised to {0, 2, 4, remote} first, so it matches that case at 2.
// Pole-pole gives the same 13 in either order.
INSTANTIATE_TEST_SUITE_P(Arrays,
                         LateralPosition,
                         testing::Values(LateralCase{{0, 2, 4, 6}, 3.0},
                                         LateralCase{{0, 2, 4, remote}, 2.0},
                                         LateralCase{{0, remote, 2, remote}, 1.0},
                                         LateralCase{{10, remote, 16, remote}, 13.0},
                                         LateralCase{{16, remote, 10, remote}, 13.0},
                                         LateralCase{{remote, 2, 4, 0}, 2.0}));

TEST(Frange, AddsTheStepRepeatedlyAndIncludesAnEndItReaches)
{
    // 0.1 + 0.1 + 0.1 passes 0.3.
    EXPECT_EQ(qv::frange(0.0, 0.3, 0.1), (std::vector<double>{0.0, 0.1, 0.2}));
    // Quarters add exactly, so the end 1.0 is reached and included. A reversed range or a zero
    // step gives nothing.
    EXPECT_EQ(qv::frange(0.0, 1.0, 0.25), (std::vector<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
    EXPECT_TRUE(qv::frange(1.0, 0.0, 0.5).empty());
    EXPECT_TRUE(qv::frange(0.0, 1.0, 0.0).empty());
}

// The evaluator keeps kernel columns and results between configurations; it must give the very
// bits of the direct computation, whatever it evaluated before.
TEST(DepthEvaluator, AgreesBitForBitWithTheDirectComputation)
{
    // The seed is fixed. Even positions from 0 to 120 may coincide; every fifth configuration from
    // i = 1 has a remote C2, and every seventh from i = 2 a remote P1.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> counter(0, 60);
    qv::DepthEvaluator evaluator;
    for (int i = 0; i < 3000; ++i) {
        Configuration configuration{};
        for (double& position : configuration)
            position = 2.0 * counter(random);
        if (i % 5 == 1)
            configuration[qv::C2] = remote;
        if (i % 7 == 2)
            configuration[qv::P1] = remote;
        // This copy is for geometricfactor, which may rewrite it before the comparison.
        Configuration forFactor = configuration;
        const qv::DepthEvaluator::Result result = evaluator.evaluate(configuration);
        ASSERT_EQ(result.depth, qv::finddepth(configuration)) << i;
        ASSERT_EQ(result.factor, qv::geometricfactor(forFactor)) << i;
    }
}

}  // namespace
