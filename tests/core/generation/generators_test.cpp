/*
 * Checks the array generators on lines of counters numbered from 1. It covers how many
 * configurations and bases each named array yields, their order, placements skipped around an
 * inactive counter, the shift and mirror helpers, the base table entries, progress reporting with
 * early stop, and the array codes. Results hold the placements in databuild and the recorded bases
 * in linecomputations. Expected placements are written in counters and turned into metres through
 * finalizebuild, so they compare directly with generator output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "generation/arraygenerators.h"
#include "generation/geometry.h"

using qv::ArrayLimits;
using qv::Configuration;
using qv::CounterConfiguration;
using qv::GeneratedArray;
using qv::remote;

namespace {

std::vector<int> line(int count)
{
    std::vector<int> counters;
    for (int c = 1; c <= count; ++c)
        counters.push_back(c);
    return counters;
}

std::vector<int> lineWithout(int count, int missing)
{
    std::vector<int> counters = line(count);
    std::erase(counters, missing);
    return counters;
}

Configuration metres(const CounterConfiguration& counters)
{
    // Counter c becomes 2 (c − 1) metres; the mirror test shows 1 as 0 and 3 as 4.
    return qv::finalizebuild({counters}, {}).front();
}

std::size_t distinct(const std::vector<Configuration>& configurations)
{
    // Duplicates collapse in the set, so DipoleDipole10 counts 130 distinct configurations out of
    // its 154 placements.
    return std::set<Configuration>(configurations.begin(), configurations.end()).size();
}

struct CountCase {
    const char* name;
    const char* array;
    int electrodes;
    ArrayLimits limits;
    std::size_t placements;
    // A count that is left empty is not checked.
    std::optional<std::size_t> bases = std::nullopt;
    std::optional<std::size_t> distinctPlacements = std::nullopt;
};

class GeneratorCounts : public testing::TestWithParam<CountCase> {};

TEST_P(GeneratorCounts, OnAFullLine)
{
    const CountCase& row = GetParam();
    const GeneratedArray generated = qv::generateArray(row.array, line(row.electrodes), row.limits);
    EXPECT_EQ(generated.databuild.size(), row.placements);
    if (row.bases) {
        EXPECT_EQ(generated.linecomputations.size(), *row.bases);
    }
    if (row.distinctPlacements) {
        EXPECT_EQ(distinct(generated.databuild), *row.distinctPlacements);
    }
}

// Every set of 4 of the 64 counters, 64·63·62·61 / 24 sets, is taken in 3 arrangements: the Rx
// pair left of, between or right of the currents. For comparison, 5 counters give 5 × 3 = 15, as
// listed below.
constexpr std::size_t allCombinationsOf64 = 3 * (64 * 63 * 62 * 61 / 24);

// Limits that are not named take their defaults. .maxt = 0 drops DipoleDipole10 to 94 placements,
// and Custom Pattern produces nothing here.
INSTANTIATE_TEST_SUITE_P(
    Arrays,
    GeneratorCounts,
    testing::Values(
        CountCase{"DipoleDipole10", "Dipole Dipole", 10, {}, 154, 46, 130},
        CountCase{"DipoleDipole10Unshortened", "Dipole Dipole", 10, {.maxt = 0}, 94, 26, 70},
        CountCase{"Wenner10", "Wenner", 10, {}, 12, 3},
        CountCase{"Wenner64", "Wenner", 64, {}, 651, 21},
        CountCase{"Schlumberger12", "Schlumberger", 12, {}, 41},
        CountCase{"PolePole6", "Pole Pole", 6, {}, 20, 10},
        CountCase{"PolePole6BelowSeparation3", "Pole Pole", 6, {.maxa = 3}, 11, 4},
        CountCase{"PoleDipole10", "Pole Dipole", 10, {}, 122},
        CountCase{"RestrictedGradient8Centred",
                  "Restricted Gradient",
                  8,
                  {.minm = 0, .maxm = 0},
                  11},
        CountCase{"RestrictedGradient8", "Restricted Gradient", 8, {}, 25},
        CountCase{"AllCombinations6", "All Combinations", 6, {}, 45, 0, 45},
        CountCase{"AllCombinations64", "All Combinations", 64, {}, allCombinationsOf64, 0},
        CountCase{"CustomPatternGeneratesNothing", "Custom Pattern", 10, {}, 0, 0}),
    [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST(Wenner, TenElectrodesFromNarrowToWide)
{
    // Separation a slides while c + 3a ≤ 10: 7 placements for a = 1, 4 for a = 2 and 1 for a = 3.
    // These are the 12 of Wenner10, ordered from narrow to wide.
    const GeneratedArray generated = qv::getallWenner(line(10));
    std::vector<Configuration> expected;
    for (int a = 1; a <= 3; ++a)
        for (int c = 1; c + 3 * a <= 10; ++c)
            expected.push_back(
                metres({double(c), double(c + a), double(c + 2 * a), double(c + 3 * a)}));
    EXPECT_EQ(generated.databuild, expected);
}

TEST(Placements, SkipEveryPlacementOnAnInactiveElectrode)
{
    // Each placement touching counter 5 is skipped, not moved: a = 2 starts at 2, 4, 6, 8 because
    // 1, 3, 5, 7 uses 5.
    const GeneratedArray generated = qv::getallWenner(lineWithout(10, 5));
    const std::vector<Configuration> expected{metres({1, 2, 3, 4}),  metres({6, 7, 8, 9}),
                                              metres({7, 8, 9, 10}), metres({2, 4, 6, 8}),
                                              metres({4, 6, 8, 10}), metres({1, 4, 7, 10})};
    EXPECT_EQ(generated.databuild, expected);
    // Even so, every base is recorded from counter 1, so each starts at 0 metres.
    for (const qv::BaseConfiguration& base : generated.linecomputations.entries())
        EXPECT_EQ(base.configuration[0], 0.0);  // bases stay at the left end
}

TEST(Placements, ShiftRightwardsOrLeftwardsOverUsableCounters)
{
    // Shifting right over a line without 6 keeps only the placements that avoid it, and shifting
    // left keeps a remote C1 in place. A start that uses counter 8 or 0, off the 7-counter line,
    // yields nothing, not even itself.
    EXPECT_EQ(qv::shiftcoords({1, 2, 3, 4}, false, lineWithout(7, 6)),
              (std::vector<CounterConfiguration>{{1, 2, 3, 4}, {2, 3, 4, 5}}));
    EXPECT_EQ(qv::shiftcoords({remote, 5, 6, 7}, true, line(7)),
              (std::vector<CounterConfiguration>{{remote, 5, 6, 7},
                                                 {remote, 4, 5, 6},
                                                 {remote, 3, 4, 5},
                                                 {remote, 2, 3, 4},
                                                 {remote, 1, 2, 3}}));
    EXPECT_TRUE(qv::shiftcoords({1, 3, 5, 8}, false, line(7)).empty());
    EXPECT_TRUE(qv::shiftcoords({0, 3, 5, 7}, true, line(7)).empty());
}

TEST(Mirror, SwapsRolesAndEndsAndKeepsRemoteElectrodesRemote)
{
    // Counter c maps to 11 − c and the roles swap: the new C1, P1, P2, C2 are the flipped C2, P2,
    // P1, C1. So {1, 4, 5, 2} becomes {9, 6, 7, 10}, and a remote C2 becomes a remote C1.
    EXPECT_EQ(qv::rxtxflip({1, 4, 5, 2}, line(10)), (CounterConfiguration{9, 6, 7, 10}));
    EXPECT_EQ(qv::rxtxflip({1, 2, 3, remote}, line(10)), (CounterConfiguration{remote, 8, 9, 10}));
    EXPECT_EQ(qv::finalizebuild({{1, remote, 3, remote}}, line(3)),
              (std::vector<Configuration>{{0, remote, 4, remote}}));
}

TEST(BaseTable, RecordsEveryEmittedBaseInNormalFormWithDepthAndFactor)
{
    const GeneratedArray dipoles = qv::getallDipoleDipole(line(10));
    ASSERT_GE(dipoles.linecomputations.size(), 2u);
    // The second dipole base mirrors the first: {1, 3, 4, 2} flips to {9, 7, 8, 10}, which is {16,
    // 12, 14, 18} in metres.
    EXPECT_EQ(dipoles.linecomputations[0].configuration, (Configuration{0, 4, 6, 2}));
    EXPECT_EQ(dipoles.linecomputations[1].configuration, (Configuration{16, 12, 14, 18}));

    // The mirrored pole-dipole base [inf, 8, 9, 10] is recorded with its remote electrode in C2.
    const GeneratedArray poles = qv::getallPoledipole(line(10));
    ASSERT_GE(poles.linecomputations.size(), 2u);
    EXPECT_EQ(poles.linecomputations[1].configuration, (Configuration{18, 14, 16, remote}));

    // With maxs 2 and maxt 3 on 24 counters, every recorded base must already be in normal form,
    // because geometricfactor would rewrite the copy. Each base must also carry that factor and
    // the depth from finddepth.
    for (const char* array : {"Wenner", "Schlumberger", "Dipole Dipole", "Restricted Gradient",
                              "Multiple Gradient", "Pole Dipole", "Pole Pole"}) {
        const GeneratedArray generated = qv::generateArray(array, line(24), {.maxs = 2, .maxt = 3});
        ASSERT_FALSE(generated.linecomputations.empty()) << array;
        for (const qv::BaseConfiguration& base : generated.linecomputations.entries()) {
            Configuration normal = base.configuration;
            EXPECT_EQ(base.factor, qv::geometricfactor(normal)) << array;
            EXPECT_EQ(normal, base.configuration) << array;
            EXPECT_EQ(base.depth, qv::finddepth(base.configuration)) << array;
        }
    }
}

TEST(AllCombinations, GroupsRxPairsLeftBetweenAndRightOfTheCurrentPair)
{
    const GeneratedArray generated = qv::getallCombinations(line(5));
    // All Combinations records no bases.
    EXPECT_TRUE(generated.linecomputations.empty());
    const std::vector<Configuration> expected{
        // C1 = 1 with C2 = 2, 3: right of C2; C2 = 4, 5: between.
        metres({1, 3, 4, 2}), metres({1, 3, 5, 2}), metres({1, 4, 5, 2}), metres({1, 4, 5, 3}),
        metres({1, 2, 3, 4}), metres({1, 2, 3, 5}), metres({1, 2, 4, 5}), metres({1, 3, 4, 5}),
        // C1 = 2.
        metres({2, 4, 5, 3}), metres({2, 3, 4, 5}),
        // C1 = 3: left of C1.
        metres({3, 1, 2, 4}), metres({3, 1, 2, 5}),
        // C1 = 4.
        metres({4, 1, 2, 5}), metres({4, 1, 3, 5}), metres({4, 2, 3, 5})};
    EXPECT_EQ(generated.databuild, expected);
    // Removing counter 3 of 6 leaves 5 usable counters, which again gives 15.
    EXPECT_EQ(qv::getallCombinations(lineWithout(6, 3)).databuild.size(), 15u);
}

TEST(Generators, DegenerateLimitsAndLinesGiveNoCrash)
{
    // Every listed name yields nothing with no counter or with a single one; the inverted limits
    // mina 3, maxa 1 only have to run through.
    for (const auto& [name, code] : qv::arraydict) {
        EXPECT_TRUE(qv::generateArray(name, {}).databuild.empty()) << name;
        EXPECT_TRUE(qv::generateArray(name, {1}).databuild.empty()) << name;
        qv::generateArray(name, line(10), {.mina = 3, .maxa = 1});
    }
    // Wenner emits its first base even above the largest separation.
    EXPECT_EQ(qv::getallWenner(line(10), {.mina = 3, .maxa = 1}).databuild,
              (std::vector<Configuration>{metres({1, 4, 7, 10})}));
    EXPECT_TRUE(qv::getallDipoleDipole(line(10), {.mina = 3, .maxa = 1}).databuild.empty());
}

class StopAfter : public qv::Progress {
public:
    // stopRequested counts down on each call: StopAfter(1) answers false once and true from the
    // second call on.
    explicit StopAfter(int steps) : left_(steps) {}
    // advanced sums the steps that the generator reports.
    void advance(int steps) override { advanced += steps; }
    bool stopRequested() override { return --left_ < 0; }
    int advanced = 0;

private:
    int left_;
};

TEST(Generators, ReportProgressAndStopWithNothing)
{
    for (const auto& [name, code] : qv::arraydict) {
        // Names without a generator of their own: the optimised sets choose from "All
        // Combinations".
        if (std::string_view(name) == "Custom Pattern" || std::string_view(name) == "General"
            || name == qv::optimisedArrayName)
            continue;
        StopAfter never(1000);
        // With 1000 polls to spare on 20 counters, the run finishes and reports between 1 and 20
        // steps.
        const GeneratedArray full = qv::generateArray(name, line(20), {}, &never);
        EXPECT_FALSE(full.stopped) << name;
        EXPECT_GT(never.advanced, 0) << name;
        EXPECT_LE(never.advanced, 20) << name;

        StopAfter early(1);
        // Stopping at the second poll sets stopped and leaves both the placements and the bases
        // empty.
        const GeneratedArray stopped = qv::generateArray(name, line(20), {}, &early);
        EXPECT_TRUE(stopped.stopped) << name;
        EXPECT_TRUE(stopped.databuild.empty()) << name;
        EXPECT_TRUE(stopped.linecomputations.empty()) << name;
    }
}

TEST(ArrayCodes, FollowTheArrayName)
{
    // Codes are shared: both gradient names give 15, and All Combinations, Custom Pattern and
    // General all give 11.
    EXPECT_EQ(qv::arraycode("Wenner"), 1);
    EXPECT_EQ(qv::arraycode("Schlumberger"), 7);
    EXPECT_EQ(qv::arraycode("Dipole Dipole"), 3);
    EXPECT_EQ(qv::arraycode("Restricted Gradient"), 15);
    EXPECT_EQ(qv::arraycode("Multiple Gradient"), 15);
    EXPECT_EQ(qv::arraycode("All Combinations"), 11);
    EXPECT_EQ(qv::arraycode("Pole Dipole"), 6);
    EXPECT_EQ(qv::arraycode("Pole Pole"), 2);
    EXPECT_EQ(qv::arraycode("Custom Pattern"), 11);
    EXPECT_EQ(qv::arraycode("General"), 11);
}

}  // namespace
