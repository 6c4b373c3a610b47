/*
 * Tests the protocol statistics: injection and data-point counts, the average Rx pairs per
 * injection, and execution times. They run over a plain list of configurations and over a design
 * view of a Spread. Electrode positions are turned into switch addresses by `addressOf`, and the
 * channel order tables loaded by `withTables` are used when counting. Separate parameterised cases
 * check time estimates from text inputs and the rounding of seconds into h:mm:ss.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "app/guidata.h"
#include "app/statistics.h"
#include "spreadprobe.h"
#include "view/visualmodel.h"

using qv::Configuration;
using qv::GUIdata;
using qv::remote;

namespace {

// Electrode k (from 0) stands at 2k m with switch address k + 1; a remote electrode has 0.
int addressOf(double position)
{
    // For example, position 6.0 m gives address 4, and a remote (infinite) position gives 0.
    return std::isinf(position) ? 0 : static_cast<int>(position / 2.0) + 1;
}

double at(int address)
{
    return 2.0 * (address - 1);
}

Configuration config(int c1, int p1, int p2, int c2)
{
    // The arguments go in the order C1, P1, P2, C2, each given as a switch address.
    return {at(c1), at(p1), at(p2), at(c2)};
}

// `count` configurations of one current pair, their potential pairs chained 10-11, 11-12, ...
std::vector<Configuration> oneInjection(int count, int c1 = 1, int c2 = 2)
{
    std::vector<Configuration> configs;
    for (int k = 0; k < count; ++k)
        configs.push_back(config(c1, 10 + k, 11 + k, c2));
    return configs;
}

std::vector<Configuration> joined(std::vector<std::vector<Configuration>> parts)
{
    std::vector<Configuration> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

GUIdata withTables()
{
    GUIdata data("unused-settings.ini");
    // The eight- and twelve-channel tables are loaded here so that those channel types can be
    // counted.
    data.loadchanneltestlists();
    return data;
}

// --- Counting
// --------------------------------------------------------------------------------------

struct CountCase {
    std::string name;
    std::vector<Configuration> configurations;
    int channeltype;
    std::string injections;
    std::string datapoints;
    std::string average;
};

std::ostream& operator<<(std::ostream& os, const CountCase& c)
{
    return os << c.name;
}

class Recount : public ::testing::TestWithParam<CountCase> {};

TEST_P(Recount, ShowsInjectionsDataPointsAndAverage)
{
    const CountCase& c = GetParam();
    GUIdata data = withTables();
    data.channeltype = c.channeltype;
    // The positions are turned back into switch addresses by `addressOf` before counting.
    qv::writemasterstats(data, c.configurations, addressOf);
    EXPECT_EQ(data.statistics.currentinjectionstats, c.injections);
    EXPECT_EQ(data.statistics.datapointstats, c.datapoints);
    EXPECT_EQ(data.statistics.averagetxrx, c.average);
}

// A pole-dipole point with its remote potential electrode in P1.
const Configuration remoteP{at(1), remote, at(5), at(2)};

// The average has two decimals at most and at least one: 10 pairs on four channels need ceil(10/4)
// = 3 injections, and 10 / 3 gives "3.33". Five pairs need 2, giving "2.5". Splittings are counted
// per current pair: 9, 6 and 1 pairs on four channels need 3 + 2 + 1 = 6 injections, and 16 / 6
// gives "2.67". The current pairs (1, 2) and (2, 1) count as two injections.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    Recount,
    ::testing::Values(
        CountCase{"TenPairsOnFourChannels", oneInjection(10), 4, "3", "10", "3.33"},
        CountCase{"TenPairsWithoutSplittings", oneInjection(10), 0, "1", "10", "10.0"},
        CountCase{"FourPairsFitOnFourChannels", oneInjection(4), 4, "1", "4", "4.0"},
        CountCase{"FivePairsNeedASecondInjection", oneInjection(5), 4, "2", "5", "2.5"},
        CountCase{"ChainFitsOnEightChannels", oneInjection(8), 8, "1", "8", "8.0"},
        // Nine pairs would need two injections on eight channels; the estimate adds one.
        CountCase{"NinePairsOnEightChannelsAddOne", oneInjection(9), 8, "2", "9", "4.5"},
        CountCase{"PairsSharingAnElectrodeFitOnTwelveChannels",
                  {config(20, 1, 40, 21), config(20, 2, 40, 21), config(20, 3, 40, 21),
                   config(20, 4, 40, 21)},
                  12,
                  "1",
                  "4",
                  "4.0"},
        CountCase{"SwappedCurrentPairIsAnotherInjection",
                  joined({oneInjection(2, 1, 2), oneInjection(1, 2, 1)}), 0, "2", "3", "1.5"},
        CountCase{"InjectionsKeepTheirOwnSplittings",
                  joined({oneInjection(9, 1, 2), oneInjection(6, 3, 4), oneInjection(1, 5, 6)}), 4,
                  "6", "16", "2.67"},
        CountCase{"RemotePotentialElectrodeOnTwelveChannelsAddsOne",
                  {remoteP},
                  12,
                  "2",
                  "1",
                  "0.5"},
        CountCase{"RemotePotentialElectrodeOnFourChannelsCountsPairsOnly",
                  {remoteP, config(1, 6, 7, 2)},
                  4,
                  "1",
                  "2",
                  "2.0"},
        // 5 data points over 8 injections: 0.625 is a tie and goes to the even 0.62.
        CountCase{"AverageTieGoesToTheEvenNeighbour",
                  {config(1, 10, 11, 2),
                   config(3, 10, 11, 4),
                   {at(5), remote, at(10), at(6)},
                   {at(7), remote, at(10), at(8)},
                   {at(9), remote, at(11), at(12)}},
                  12,
                  "8",
                  "5",
                  "0.62"}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST(RecountRules, WithoutConfigurationsTheShownValuesStay)
{
    GUIdata data = withTables();
    data.statistics = {"7", "21", "3.0", "0:01:00", "0:02:00"};
    // An empty configuration list does not overwrite the texts already shown.
    qv::writemasterstats(data, {}, addressOf);
    EXPECT_EQ(data.statistics, (qv::ProtocolStatistics{"7", "21", "3.0", "0:01:00", "0:02:00"}));
}

TEST(RecountRules, TheTimesFollowTheCountAtOnce)
{
    GUIdata data = withTables();
    data.acqtime = "1";
    data.delaytime = "0.5";
    data.stackamount = "2";
    data.ipofftime = "1";
    qv::writemasterstats(data, oneInjection(3), addressOf);
    EXPECT_EQ(data.statistics.executiontime, "0:00:11");    // 1 x (2 x 5.2 + 0.5) = 10.9 s
    EXPECT_EQ(data.statistics.ipexecutiontime, "0:00:15");  // 14.9 s

    // 100 injections: the worked example.
    data.statistics.currentinjectionstats = "100";
    // Only the injection count text changes, and the times are recomputed from it: 100 × 10.9 =
    // 1090 s is 0:18:10, and 100 × 14.9 = 1490 s is 0:24:50.
    qv::computetimings(data);
    EXPECT_EQ(data.statistics.executiontime, "0:18:10");
    EXPECT_EQ(data.statistics.ipexecutiontime, "0:24:50");

    // The reset returns false here and clears every statistic back to its default.
    ASSERT_FALSE(data.protocolreset());
    EXPECT_EQ(data.statistics, qv::ProtocolStatistics{});
}

TEST(RecountRules, DesignViewCountsEveryViewWithTheSwitchAddresses)
{
    // Cable 1 holds the addresses 1 to 16, cable 2 33 to 48; a borehole hangs at the left end.
    qv::Spread spread = qvtest::cablesLeftThenRight(16, 2);
    spread.addcoordinatesToSurfaceCables();
    spread.updateborecabletabs();
    spread.insertnewborehole(1, false);
    qv::VisualModel view(spread);
    view.rebuildElectrodeLists(spread);
    // An address missing from the view gives −1, which the checks below reject before any
    // positions are used.
    const auto positionOf = [&view](int address) {
        const auto at = std::find(view.spearswad.begin(), view.spearswad.end(), address);
        return at == view.spearswad.end() ? -1.0 : view.singlespears[at - view.spearswad.begin()];
    };
    for (int address : {1, 2, 3, 4, 10, 11, 40})
        ASSERT_GE(positionOf(address), 0.0) << "address " << address;
    ASSERT_FALSE(view.borelogsingles.empty());

    // (1, 40), (2, 40), (3, 40), (4, 40) fit on twelve channels.
    for (int address = 1; address <= 4; ++address)
        view.spearconfigs.push_back(
            {positionOf(10), positionOf(address), positionOf(40), positionOf(11)});
    const std::vector<double>& hole = view.borelogsingles[0];
    // The borehole configuration takes the first four positions of the first borehole as its
    // electrodes.
    view.borelogconfigs[0].push_back({hole[0], hole[1], hole[2], hole[3]});

    GUIdata data = withTables();
    data.channeltype = 12;
    // The view overload counts the surface and borehole configurations together: the four (10, 11)
    // points fit one injection on twelve channels, and the hole adds another.
    qv::writemasterstats(data, view);
    EXPECT_EQ(data.statistics.currentinjectionstats, "2");
    EXPECT_EQ(data.statistics.datapointstats, "5") << "the borehole point is measured too";

    // The same injection with a remote potential electrode cannot be routed at once.
    view.spearconfigs.push_back({positionOf(10), remote, positionOf(40), positionOf(11)});
    qv::writemasterstats(data, view);
    EXPECT_EQ(data.statistics.currentinjectionstats, "3");
    EXPECT_EQ(data.statistics.datapointstats, "6");
    // Six points over three injections give an average of 6 / 3 = 2.0.
    EXPECT_EQ(data.statistics.averagetxrx, "2.0");

    // An injection whose points come in two runs, another injection between them, is one
    // injection with all its Rx pairs: on four channels its 5 + 4 pairs need two more, where
    // each run alone would need one.
    view.spearconfigs.push_back({positionOf(1), positionOf(3), positionOf(2), positionOf(4)});
    for (int address = 1; address <= 4; ++address)
        view.spearconfigs.push_back(
            {positionOf(10), positionOf(address), positionOf(address % 4 + 1), positionOf(11)});
    data.channeltype = 4;
    qv::writemasterstats(data, view);
    EXPECT_EQ(data.statistics.currentinjectionstats, "5") << "(10, 11) + 2, (1, 4), the hole";
    EXPECT_EQ(data.statistics.datapointstats, "11");
}

// --- Channel order tables of the application -----------------------------------------------------

TEST(ChannelTables, EachChannelCountHasItsTable)
{
    GUIdata data("unused-settings.ini");
    data.loadchanneltestlists();
    // The twelve-channel table has 643 entries and the eight-channel table 17.
    EXPECT_EQ(data.twelvetestlist.size(), 643u);
    EXPECT_EQ(data.eighttestlist.size(), 17u);
    // Channel counts 4 and 0 have no table and give nullptr.
    EXPECT_EQ(data.channeltotestlist(4), nullptr);
    EXPECT_EQ(data.channeltotestlist(0), nullptr);
    EXPECT_EQ(data.channeltotestlist(8), &data.eighttestlist);
    EXPECT_EQ(data.channeltotestlist(12), &data.twelvetestlist);
}

// --- Times
// -------------------------------------------------------------------------------------------

struct TimingCase {
    std::string name;
    qv::TimingInputs inputs;  // acquisition, delay, stacks, IP off time, injections
    qv::ExecutionTimes expected;
};

std::ostream& operator<<(std::ostream& os, const TimingCase& c)
{
    return os << c.name;
}

class ExecutionTime : public ::testing::TestWithParam<TimingCase> {};

TEST_P(ExecutionTime, FollowsTheTimingInputs)
{
    EXPECT_EQ(qv::estimateExecutionTimes(GetParam().inputs), GetParam().expected);
}

// The text that an estimate shows when it cannot be computed.
const std::string na = qv::notAvailableText;

// The inputs are read as decimal numbers, with surrounding blanks, exponents and a leading dot
// allowed. An unreadable number, an empty value (except the IP off time), infinity or NaN makes
// both times unavailable, and stacks must be whole. A bad IP off time only affects the IP time.
// 1e-400 underflows to 0, so the IP time equals the plain one, whereas 1e400 is unreadable. An
// acquisition time of 1e308 overflows the total.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ExecutionTime,
    ::testing::Values(
        TimingCase{"WorkedExample", {"1", "0.5", "2", "1", "100"}, {"0:18:10", "0:24:50"}},
        TimingCase{"BlanksFractionsAndExponents",
                   {" 1e0 ", "5e-1", " 2 ", ".1e1", "100"},
                   {"0:18:10", "0:24:50"}},
        TimingCase{"StacksMustBeWhole", {"1", "0.5", "2.5", "1", "100"}, {na, na}},
        TimingCase{"EmptyIpOffTimeLeavesTheResTime", {"1", "0.5", "2", "", "100"}, {"0:18:10", na}},
        TimingCase{"EmptyInjectionCount", {"1", "0.5", "2", "1", ""}, {na, na}},
        TimingCase{"UnreadableAcquisitionTime", {"1s", "0.5", "2", "1", "100"}, {na, na}},
        TimingCase{"EmptyDelayTime", {"1", "", "2", "1", "100"}, {na, na}},
        TimingCase{"InfiniteAcquisitionTime", {"inf", "0.5", "2", "1", "100"}, {na, na}},
        TimingCase{"NanDelayTime", {"1", "nan", "2", "1", "100"}, {na, na}},
        TimingCase{"InfiniteIpOffTime", {"1", "0.5", "2", "inf", "100"}, {"0:18:10", na}},
        TimingCase{"TimeBeyondEveryDouble", {"1e308", "0", "2", "0", "100"}, {na, na}},
        TimingCase{"TwoSignsAreNoNumber", {"1", "0.5", "+-2", "1", "100"}, {na, na}},
        TimingCase{"TwoSignsInATime", {"+-1", "0.5", "2", "1", "100"}, {na, na}},
        TimingCase{"TwoSignsInTheIpOffTime", {"1", "0.5", "2", "+-1", "100"}, {"0:18:10", na}},
        TimingCase{"TwoSignsInTheInjections", {"1", "0.5", "2", "1", "+-100"}, {na, na}},
        TimingCase{"BelowTheSmallestDoubleIsZero",
                   {"1", "0.5", "2", "1e-400", "100"},
                   {"0:18:10", "0:18:10"}},
        TimingCase{"BeyondTheLargestDoubleIsUnreadable",
                   {"1", "1e400", "2", "1", "100"},
                   {na, na}}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

TEST(HumanReadableTime, RoundsToWholeSecondsBeforeSplitting)
{
    // Rounding goes half to even before splitting: 0.5 gives 0, 1.5 and 2.5 both give 2, and 59.5
    // gives 60. Negative totals keep floored hours with positive minutes and seconds, so −30 s
    // becomes −1 h + 59:30. 1e12 s is 277777777 h with 2800 s left over, which is 46:40.
    const std::vector<std::pair<double, std::string>> cases{
        {125.4, "0:02:05"},        {45, "0:00:45"},
        {36000, "10:00:00"},       {59.5, "0:01:00"},
        {119.6, "0:02:00"},        {3599.5, "1:00:00"},
        {0.5, "0:00:00"},          {1.5, "0:00:02"},
        {2.5, "0:00:02"},          {1090, "0:18:10"},
        {-0.4, "0:00:00"},         {-30, "-1:59:30"},
        {1e12, "277777777:46:40"}, {360000 * 10.0, "1000:00:00"},
        {-3600, "-1:00:00"},       {-7200, "-2:00:00"},
        {-60, "-1:59:00"}};
    // Each failure message shows the seconds that were given.
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(qv::secondstohumanread(seconds), text) << seconds << " s";
}

}  // namespace
