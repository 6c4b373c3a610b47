/*
 * Tests qv::switchmatrix and its steps. The parameterized cases fix status, pair order, channels
 * and flips for edge inputs. A random run checks that the full search matches
 * everyOrderFromScratch, which tries each channel order of the table on an empty matrix and lays
 * pairs one after another with qv::put_new_rx. The ConnectingOnePair cases fix how put_new_rx
 * fills matrix rows for one pair on one channel, and that a refusal leaves the matrix unchanged.
 * The remaining tests pin whatboard, find_row_pos, find_pos_min_max, order_rx_pairs and
 * resort_to_orig on small inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "switchmatrix2/channelorders.h"
#include "switchmatrix2/switchmatrix.h"

using qv::ChannelTestList;
using qv::InputPoint;
using qv::MatrixRow;
using qv::RxPair;
using qv::SwitchMatrix;
using qv::SwitchMatrixResult;

namespace qv {
// Lets gtest print a result readably when EXPECT_EQ or ASSERT_EQ fails; "(no assignment)" marks a
// quick answer whose lists are empty.
void PrintTo(const SwitchMatrixResult& r, std::ostream* os)
{
    *os << "status " << r.status << (r.hasAssignment ? "" : " (no assignment)") << ", pairs";
    for (const RxPair& p : r.pairs)
        *os << " (" << p[0] << ", " << p[1] << ")";
    *os << ", channels";
    for (int c : r.channels)
        *os << ' ' << c;
    *os << ", flips";
    for (int f : r.flips)
        *os << ' ' << f;
}
}  // namespace qv

namespace {

const ChannelTestList& twelve()
{
    // Built on the first call only and shared by every test after it.
    static const ChannelTestList table = qv::makeTwelveTestList();
    return table;
}

const ChannelTestList& eight()
{
    static const ChannelTestList table = qv::makeEightTestList();
    return table;
}

const ChannelTestList& tableFor(int channels)
{
    // Static so the returned reference stays valid; any count without a table, such as 4, gets
    // this empty list.
    static const ChannelTestList none;
    return channels == 12 ? twelve() : channels == 8 ? eight() : none;
}

SwitchMatrixResult assigned(int status,
                            std::vector<RxPair> pairs,
                            std::vector<int> channels,
                            std::vector<int> flips)
{
    // Fields in the order status, hasAssignment, pairs, channels, flips, with hasAssignment true
    // for a full search result.
    return {status, true, std::move(pairs), std::move(channels), std::move(flips)};
}

SwitchMatrixResult quickAnswer(int status)
{
    // Only a status, with no lists: the answer that the 4-channel and impossible-address cases
    // expect.
    return {status, false, {}, {}, {}};
}

std::vector<RxPair> chain(int from, int to)
{
    // chain(10, 18) gives {10, 11} up to {17, 18}, which is eight pairs, with `to` as the last
    // address.
    std::vector<RxPair> pairs;
    for (int a = from; a < to; ++a)
        pairs.push_back({a, a + 1});
    return pairs;
}

// One case: a name used as the test's suffix and for printing, the channel count, the pairs as
// given, and the full expected result.
struct AssignmentCase {
    std::string name;
    int channels;
    std::vector<RxPair> pairs;
    SwitchMatrixResult expected;
};

std::ostream& operator<<(std::ostream& os, const AssignmentCase& c)
{
    return os << c.name;
}

class SwitchMatrixAssignment : public ::testing::TestWithParam<AssignmentCase> {};

TEST_P(SwitchMatrixAssignment, GivesStatusPairsChannelsAndFlips)
{
    const AssignmentCase& c = GetParam();
    // Copied first so that the last check can show the call leaves the caller's pairs as they
    // were.
    const std::vector<RxPair> given = c.pairs;
    EXPECT_EQ(qv::switchmatrix(c.channels, c.pairs, tableFor(c.channels)), c.expected);
    EXPECT_EQ(c.pairs, given);
}

// On 4 channels only a status comes back: four pairs give 0, five give 1 and nine give 2, with
// remote pairs counted alike.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases,
    SwitchMatrixAssignment,
    ::testing::Values(
        AssignmentCase{"ChainOnTwelveChannels",
                       12,
                       {{1, 2}, {2, 3}, {3, 4}},
                       assigned(0, {{1, 2}, {2, 3}, {3, 4}}, {1, 2, 3}, {0, 0, 0})},
        AssignmentCase{"ReversedChainKeepsTheCallersOrientation",
                       12,
                       {{2, 1}, {3, 2}, {4, 3}},
                       assigned(0, {{2, 1}, {3, 2}, {4, 3}}, {1, 2, 3}, {0, 0, 0})},
        AssignmentCase{"ShuffledChainIsPutInChainOrder",
                       12,
                       {{3, 4}, {1, 2}, {2, 3}},
                       assigned(0, {{1, 2}, {2, 3}, {3, 4}}, {1, 2, 3}, {0, 0, 0})},
        // The first two orders lay lines in the rows of board column 0 that block the channels
        // after the fourth pair; the third order walks the ring.
        AssignmentCase{
            "EightChainFitsOnTheThirdOrder", 8, chain(10, 18),
            assigned(0, chain(10, 18), {1, 5, 2, 6, 3, 7, 4, 8}, {0, 0, 0, 0, 0, 0, 0, 0})},
        AssignmentCase{"TenAddressesOnOneBoardColumn",
                       8,
                       {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}},
                       quickAnswer(1)},
        AssignmentCase{
            "FourPairsSharingAnElectrode",
            12,
            {{1, 40}, {2, 40}, {3, 40}, {4, 40}},
            assigned(0, {{1, 40}, {2, 40}, {3, 40}, {4, 40}}, {1, 2, 3, 4}, {0, 0, 0, 0})},
        AssignmentCase{"LinesFromTheSecondBoardColumn",
                       8,
                       {{1, 17}, {2, 18}},
                       assigned(0, {{1, 17}, {2, 18}}, {1, 2}, {0, 0})},
        AssignmentCase{"FourChannelsNinePairs", 4, chain(1, 10), quickAnswer(2)},
        AssignmentCase{"FourChannelsFourPairs", 4, chain(1, 5), quickAnswer(0)},
        AssignmentCase{"FourChannelsFivePairs", 4, chain(1, 6), quickAnswer(1)},
        AssignmentCase{"FourChannelsCountRemotePairsToo", 4, {{0, 5}, {6, 7}}, quickAnswer(0)},
        // Nine pairs cannot go on eight channels. The lists are those of the last order, which
        // places seven: the line of 10 laid for channel 8 holds the input of channel 4.
        AssignmentCase{"MorePairsThanChannels", 8, chain(10, 19),
                       assigned(1, chain(10, 19), {8, 1, 5, 2, 6, 3, 7}, {0, 0, 0, 0, 0, 0, 0})},
        AssignmentCase{"RemotePotentialElectrodeCannotBeConnected",
                       12,
                       {{0, 5}, {6, 7}},
                       quickAnswer(1)},
        AssignmentCase{"NegativeAddressCannotBeConnected", 8, {{3, -1}}, quickAnswer(1)},
        AssignmentCase{"PairNamingOneElectrodeTwiceKeepsTheGivenOrder",
                       12,
                       {{5, 5}, {2, 1}},
                       assigned(0, {{5, 5}, {2, 1}}, {1, 2}, {0, 0})},
        AssignmentCase{"NoPairsFit", 12, {}, assigned(0, {}, {}, {})}),
    [](const ::testing::TestParamInfo<AssignmentCase>& info) { return info.param.name; });

// The search as the rule states it: every order from an empty matrix, pair after pair.
SwitchMatrixResult everyOrderFromScratch(const std::vector<RxPair>& given,
                                         const ChannelTestList& table)
{
    // Works on a copy with each pair sorted low first and the addresses listed in the order first
    // met, which are the two inputs order_rx_pairs takes.
    std::vector<RxPair> sorted = given;
    std::vector<int> nodes;
    for (RxPair& pair : sorted) {
        std::sort(pair.begin(), pair.end());
        for (int address : pair) {
            if (std::find(nodes.begin(), nodes.end(), address) == nodes.end())
                nodes.push_back(address);
        }
    }
    SwitchMatrixResult result;
    // Pairs are put in chain order, then each gets back the orientation the caller gave it.
    result.pairs = qv::resort_to_orig(qv::order_rx_pairs(sorted, nodes), given);
    for (const qv::ChannelTestOrder& order : table) {
        // Each order starts from an empty matrix and empty lists, so nothing laid under one order
        // carries into the next.
        SwitchMatrix matrix{};
        result.channels.clear();
        result.flips.clear();
        for (int channel : order) {
            // The waiting pair is the one at the count placed so far. A channel that refuses it is
            // skipped, and the same pair then tries the next channel of the order.
            const RxPair& pair = result.pairs[result.channels.size()];
            const qv::ChannelInputs& inputs = qv::channelInputs[static_cast<std::size_t>(channel)];
            const auto flip =
                qv::put_new_rx(matrix, pair[0], pair[1], inputs.input1, inputs.input2);
            if (!flip)
                continue;
            // Orders name 0-based indexes into channelInputs; results report channels 1-based.
            result.channels.push_back(channel + 1);
            result.flips.push_back(*flip);
            // Success comes as soon as the last pair is placed, so later channels of the order
            // stay unused.
            if (result.channels.size() == result.pairs.size()) {
                result.status = 0;
                return result;
            }
        }
    }
    // No order placed every pair: status 1 with the lists of the last order tried, as the
    // MorePairsThanChannels case expects.
    result.status = 1;
    return result;
}

TEST(SwitchMatrixSearch, SameAnswerAsTryingEveryOrderFromAnEmptyMatrix)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> address(1, 72);
    std::uniform_int_distribution<int> pairCount(1, 13);
    // searched counts rounds with a full assignment, and fitted counts those among them with
    // status 0.
    int searched = 0;
    int fitted = 0;
    for (int round = 0; round < 600; ++round) {
        const int channels = round % 2 == 0 ? 8 : 12;
        std::vector<RxPair> pairs;
        const int count = pairCount(random);
        for (int k = 0; k < count; ++k) {
            // Mostly chains with a shared electrode, as measurements give them, some loose pairs.
            const int first = (k > 0 && random() % 3 != 0) ? pairs.back()[1] : address(random);
            int second = address(random);
            // Redrawn until different, so no pair names one electrode twice.
            while (second == first)
                second = address(random);
            // Random orientation exercises the step that restores the caller's orientation of each
            // pair.
            pairs.push_back(random() % 2 == 0 ? RxPair{first, second} : RxPair{second, first});
        }
        const SwitchMatrixResult actual = qv::switchmatrix(channels, pairs, tableFor(channels));
        // Quick answers carry no lists, so there is nothing to compare with the reference.
        if (!actual.hasAssignment)
            continue;
        ++searched;
        fitted += actual.status == 0 ? 1 : 0;
        // Stops at the first mismatch and names its round; the fixed seed makes it repeatable.
        ASSERT_EQ(actual, everyOrderFromScratch(pairs, tableFor(channels))) << "round " << round;
    }
    // The sample must reach both outcomes of the search to tell anything.
    EXPECT_GT(fitted, 50);
    EXPECT_GT(searched - fitted, 50);
}

// --- One pair onto one channel -----------------------------------------------------------------

SwitchMatrix matrixWithRows(std::vector<std::pair<int, MatrixRow>> rows)
{
    SwitchMatrix matrix{};
    // Listed rows replace whole rows; the rest stay all zero, which the cases treat as free.
    for (const auto& [row, cells] : rows)
        matrix[static_cast<std::size_t>(row)] = cells;
    return matrix;
}

struct ConnectionCase {
    std::string name;
    SwitchMatrix before;
    int a1;
    int a2;
    int channel;  // 0-based
    // 0 for the pair as given, and 1 when the same wiring serves it with a1 and a2 swapped, as the
    // reversed cases show; nullopt when refused.
    std::optional<int> flip;
    SwitchMatrix after;  // equal to `before` when the pair cannot be connected
};

std::ostream& operator<<(std::ostream& os, const ConnectionCase& c)
{
    return os << c.name;
}

class ConnectingOnePair : public ::testing::TestWithParam<ConnectionCase> {};

TEST_P(ConnectingOnePair, FillsTheLinesItNeedsOrLeavesTheMatrixAlone)
{
    const ConnectionCase& c = GetParam();
    SwitchMatrix matrix = c.before;
    // The case's 0-based channel picks its two inputs from the shared table.
    const qv::ChannelInputs& inputs = qv::channelInputs[static_cast<std::size_t>(c.channel)];
    EXPECT_EQ(qv::put_new_rx(matrix, c.a1, c.a2, inputs.input1, inputs.input2), c.flip);
    // The whole matrix is compared, so a stray or leftover line fails the case as surely as a
    // missing one.
    EXPECT_EQ(matrix, c.after);
}

// What one call for channel 0 leaves when connecting 1 and 17: 1 in row 0 at column 0, and 17
// across columns 0 and 1 of row 1.
const SwitchMatrix lineOf17InRow1 = matrixWithRows({{0, {1, 0, 0, 0, 0}}, {1, {17, 17, 0, 0, 0}}});

INSTANTIATE_TEST_SUITE_P(
    Cases,
    ConnectingOnePair,
    ::testing::Values(
        ConnectionCase{"BothOnTheirOwnBoardColumn",
                       {},
                       3,
                       4,
                       0,
                       0,
                       matrixWithRows({{0, {3, 0, 0, 0, 0}}, {1, {4, 0, 0, 0, 0}}})},
        ConnectionCase{"LineRunsFromTheSecondColumnToTheInput", {}, 1, 17, 0, 0, lineOf17InRow1},
        ConnectionCase{"SecondPairTakesRowThree", lineOf17InRow1, 2, 18, 1, 0,
                       matrixWithRows({{0, {1, 0, 0, 0, 0}},
                                       {1, {17, 17, 0, 0, 0}},
                                       {2, {2, 0, 0, 0, 0}},
                                       {3, {18, 18, 0, 0, 0}}})},
        // Channel 4 sits in column 2, rows 1 and 2: the line of 17 in row 1 is extended to it.
        ConnectionCase{
            "ExtendsALineAlreadyInTheRow", lineOf17InRow1, 17, 40, 4, 0,
            matrixWithRows({{0, {1, 0, 0, 0, 0}}, {1, {17, 17, 17, 0, 0}}, {2, {0, 0, 40, 0, 0}}})},
        ConnectionCase{
            "ExtensionInReversedOrientation", lineOf17InRow1, 40, 17, 4, 1,
            matrixWithRows({{0, {1, 0, 0, 0, 0}}, {1, {17, 17, 17, 0, 0}}, {2, {0, 0, 40, 0, 0}}})},
        ConnectionCase{"BothInputsAlreadyCarryThePair",
                       matrixWithRows({{1, {40, 40, 40, 0, 0}}, {2, {50, 50, 50, 50, 0}}}), 40, 50,
                       4, 0, matrixWithRows({{1, {40, 40, 40, 0, 0}}, {2, {50, 50, 50, 50, 0}}})},
        ConnectionCase{"BothInputsCarryThePairReversed",
                       matrixWithRows({{1, {40, 40, 40, 0, 0}}, {2, {50, 50, 50, 50, 0}}}), 50, 40,
                       4, 1, matrixWithRows({{1, {40, 40, 40, 0, 0}}, {2, {50, 50, 50, 50, 0}}})},
        ConnectionCase{"InputHeldByAnotherElectrode", lineOf17InRow1, 2, 3, 0, std::nullopt,
                       lineOf17InRow1},
        // Row 1 lets 5 reach column 2, but the run of 60 in row 2 is blocked at column 3: the
        // extension in row 1 must not stay behind.
        ConnectionCase{"FailureLeavesNoPartialLine",
                       matrixWithRows({{1, {5, 0, 0, 0, 0}}, {2, {0, 0, 0, 7, 0}}}), 5, 60, 4,
                       std::nullopt, matrixWithRows({{1, {5, 0, 0, 0, 0}}, {2, {0, 0, 0, 7, 0}}})},
        ConnectionCase{"RemoteElectrodeHasNoLine", {}, 0, 5, 0, std::nullopt, {}}),
    [](const ::testing::TestParamInfo<ConnectionCase>& info) { return info.param.name; });

// --- Steps of the assignment
// -------------------------------------------------------------------------------------

TEST(SwitchMatrixSteps, BoardColumnOfAnAddress)
{
    // Each run of 16 addresses is one board column: 1 to 16 gives 0, 33 to 48 gives 2, everything
    // from 65 gives 4, and 0 or below has none.
    const std::vector<std::pair<int, std::optional<int>>> cases{{-1, std::nullopt},
                                                                {0, std::nullopt},
                                                                {1, 0},
                                                                {16, 0},
                                                                {17, 1},
                                                                {32, 1},
                                                                {33, 2},
                                                                {48, 2},
                                                                {49, 3},
                                                                {64, 3},
                                                                {65, 4},
                                                                {200, 4}};
    for (const auto& [address, column] : cases)
        EXPECT_EQ(qv::whatboard(address), column) << "address " << address;
}

TEST(SwitchMatrixSteps, NearestOccurrenceTakesTheLowerColumnOnATie)
{
    const MatrixRow row{7, 0, 7, 0, 7};
    // Searched from column 1, columns 0 and 2 are both one away and 0 wins. From 3, column 2 beats
    // 4, and from 4 the hit is in place.
    EXPECT_EQ(qv::find_row_pos(row, 7, 1), 0);
    EXPECT_EQ(qv::find_row_pos(row, 7, 3), 2);
    EXPECT_EQ(qv::find_row_pos(row, 7, 4), 4);
    EXPECT_EQ(qv::find_row_pos(row, 8, 2), std::nullopt);
}

TEST(SwitchMatrixSteps, ExtensionSpanJoinsTheSegmentToTheColumn)
{
    // (3, 0) gives columns 0 to 2 and (0, 2) gives 1 to 2, so the span leaves out the first column
    // and reaches the second. Equal columns give an empty span, marked by first lying past last.
    EXPECT_EQ(qv::find_pos_min_max(3, 0), (qv::ColumnSpan{0, 2}));
    EXPECT_EQ(qv::find_pos_min_max(0, 2), (qv::ColumnSpan{1, 2}));
    const qv::ColumnSpan none = qv::find_pos_min_max(2, 2);
    EXPECT_GT(none.first, none.last);
}

// The second argument lists each address once, in the order first met in the pairs, as
// everyOrderFromScratch builds it.
TEST(SwitchMatrixSteps, OrderingStartsAtTheEndOfAChain)
{
    // 40 is shared by all pairs and lists its neighbours in pair order 3, 1, 4, 2. The walk from
    // 1 goes on to 3 and queues 4 and 2; the queued branch to 4 finds every neighbour used and
    // ends the search, so the chain 1, 40, 3 is taken first.
    EXPECT_EQ(qv::order_rx_pairs({{3, 40}, {1, 40}, {4, 40}, {2, 40}}, {3, 40, 1, 4, 2}),
              (std::vector<RxPair>{{1, 40}, {3, 40}, {2, 40}, {4, 40}}));
    // Two separate chains: the longer one first.
    EXPECT_EQ(qv::order_rx_pairs({{1, 2}, {5, 6}, {6, 7}}, {1, 2, 5, 6, 7}),
              (std::vector<RxPair>{{5, 6}, {6, 7}, {1, 2}}));
}

TEST(SwitchMatrixSteps, OrientationFollowsEachPairAsGiven)
{
    // Order comes from the first list and orientation from the second: {1, 2} turns into {2, 1}
    // because the caller gave {2, 1}.
    EXPECT_EQ(qv::resort_to_orig({{1, 2}, {2, 3}}, {{2, 3}, {2, 1}}),
              (std::vector<RxPair>{{2, 1}, {2, 3}}));
}

}  // namespace
