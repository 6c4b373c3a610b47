/*
 * Checks the channel-order tables of the 8- and 12-channel instruments and the row graph beneath
 * them. `channelRowGraph` gives each channel's neighbour list, `chainOrders` lists every path
 * through that graph, and each `make...TestList` puts some fixed orders first, then chain orders.
 * The helpers check that every row is a permutation and whether it walks the graph, and they count
 * which channel starts each chain row. Spot rows pin exact contents at known positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <vector>

#include "switchmatrix2/channelorders.h"

using qv::ChannelTestList;
using qv::ChannelTestOrder;

namespace {

// True when the order holds each of 0 to channels-1 exactly once, in any order.
bool isPermutation(const ChannelTestOrder& order, int channels)
{
    ChannelTestOrder expected(static_cast<std::size_t>(channels));
    std::iota(expected.begin(), expected.end(), 0);
    return std::is_permutation(order.begin(), order.end(), expected.begin(), expected.end());
}

// True when each consecutive pair are neighbours in the graph; an order of zero or one channel
// passes trivially.
bool walksTheRowGraph(const ChannelTestOrder& order, const std::vector<std::vector<int>>& graph)
{
    for (std::size_t k = 0; k + 1 < order.size(); ++k) {
        const std::vector<int>& around = graph[static_cast<std::size_t>(order[k])];
        if (std::find(around.begin(), around.end(), order[k + 1]) == around.end())
            return false;
    }
    return true;
}

// Counts rows by their first channel, starting at `fromRow`, so the fixed rows at the top can be
// skipped.
std::map<int, int> leadingChannelCounts(const ChannelTestList& table, std::size_t fromRow)
{
    std::map<int, int> counts;
    for (std::size_t row = fromRow; row < table.size(); ++row)
        ++counts[table[row].front()];
    return counts;
}

TEST(ChannelRowGraph, ChannelsMeetWhereTheirInputsShareARow)
{
    // Row k is channel k's neighbour list, in ascending order; the 8-channel graph gives each
    // channel exactly two neighbours.
    EXPECT_EQ(qv::channelRowGraph(12), (std::vector<std::vector<int>>{{4, 7, 8},
                                                                      {4, 5, 9},
                                                                      {5, 6, 10},
                                                                      {6, 7, 11},
                                                                      {0, 1, 8, 9},
                                                                      {1, 2, 9, 10},
                                                                      {2, 3, 10, 11},
                                                                      {0, 3, 8, 11},
                                                                      {0, 4, 7},
                                                                      {1, 4, 5},
                                                                      {2, 5, 6},
                                                                      {3, 6, 7}}));
    // The ring 0, 4, 1, 5, 2, 6, 3, 7.
    EXPECT_EQ(qv::channelRowGraph(8),
              (std::vector<std::vector<int>>{
                  {4, 7}, {4, 5}, {5, 6}, {6, 7}, {0, 1}, {1, 2}, {2, 3}, {0, 3}}));
}

struct TellingRow {
    int row;  // counted from 1
    ChannelTestOrder order;
};

TEST(ChannelOrderTables, TwelveChannelTableHoldsFixedOrdersThenEveryChain)
{
    const ChannelTestList table = qv::makeTwelveTestList();
    // 643 rows: 3 fixed rows and the 640 chain orders, and the set size rules out a duplicate row.
    ASSERT_EQ(table.size(), 643u);
    EXPECT_EQ(std::set<ChannelTestOrder>(table.begin(), table.end()).size(), 643u);

    const auto graph = qv::channelRowGraph(12);
    for (std::size_t row = 0; row < table.size(); ++row) {
        EXPECT_TRUE(isPermutation(table[row], 12)) << "row " << row + 1;
        // Only the first three rows may break the graph, and every row from the fourth on must
        // walk it.
        EXPECT_EQ(walksTheRowGraph(table[row], graph), row >= 3) << "row " << row + 1;
    }

    // Spot rows numbered from 1, hence the `t.row - 1` index below.
    const std::vector<TellingRow> telling{
        {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {2, {4, 5, 6, 7, 0, 1, 2, 3, 8, 9, 10, 11}},
        {3, {8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3}},
        {4, {0, 4, 1, 9, 5, 10, 2, 6, 11, 3, 7, 8}},
        {5, {0, 4, 1, 9, 5, 10, 2, 6, 3, 11, 7, 8}},
        {64, {0, 8, 7, 3, 11, 6, 2, 10, 5, 1, 4, 9}},
        {642, {9, 5, 2, 10, 6, 3, 11, 7, 0, 8, 4, 1}},
        {643, {9, 5, 2, 10, 6, 3, 11, 7, 8, 0, 4, 1}},
    };
    for (const TellingRow& t : telling)
        EXPECT_EQ(table[static_cast<std::size_t>(t.row - 1)], t.order) << "row " << t.row;

    // The chain orders begin with the channels in rank order 0, 10, 11, 1, ..., 9.
    EXPECT_EQ(leadingChannelCounts(table, 3), (std::map<int, int>{{0, 64},
                                                                  {1, 64},
                                                                  {2, 64},
                                                                  {3, 64},
                                                                  {4, 32},
                                                                  {5, 32},
                                                                  {6, 32},
                                                                  {7, 32},
                                                                  {8, 64},
                                                                  {9, 64},
                                                                  {10, 64},
                                                                  {11, 64}}));
    // Runs of the same leader are collapsed; getting 12 distinct entries shows each leader's rows
    // form one block in this rank order.
    std::vector<int> leaders;
    for (std::size_t row = 3; row < table.size(); ++row) {
        if (leaders.empty() || leaders.back() != table[row].front())
            leaders.push_back(table[row].front());
    }
    EXPECT_EQ(leaders, (std::vector<int>{0, 10, 11, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(ChannelOrderTables, EightChannelTableLeavesOutTheLastChain)
{
    const ChannelTestList table = qv::makeEightTestList();
    // 17 rows: 2 fixed rows and 15 of the 16 chains, counted both by the graph walk and by the
    // leader counts.
    ASSERT_EQ(table.size(), 17u);
    EXPECT_EQ(std::set<ChannelTestOrder>(table.begin(), table.end()).size(), 17u);

    const auto graph = qv::channelRowGraph(8);
    for (std::size_t row = 0; row < table.size(); ++row) {
        EXPECT_TRUE(isPermutation(table[row], 8)) << "row " << row + 1;
        EXPECT_EQ(walksTheRowGraph(table[row], graph), row >= 2) << "row " << row + 1;
    }

    const std::vector<TellingRow> telling{
        {1, {0, 1, 2, 3, 4, 5, 6, 7}},
        {2, {4, 5, 6, 7, 0, 1, 2, 3}},
        {3, {0, 4, 1, 5, 2, 6, 3, 7}},
        {17, {7, 0, 4, 1, 5, 2, 6, 3}},
    };
    for (const TellingRow& t : telling)
        EXPECT_EQ(table[static_cast<std::size_t>(t.row - 1)], t.order) << "row " << t.row;

    // The left-out chain is the last one from `chainOrders(8)`, which is also why channel 7 leads
    // only one row.
    EXPECT_EQ(std::find(table.begin(), table.end(), ChannelTestOrder{7, 3, 6, 2, 5, 1, 4, 0}),
              table.end());
    EXPECT_EQ(leadingChannelCounts(table, 2),
              (std::map<int, int>{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 1}}));
    // Chain rows follow the lexicographic order of `std::vector` comparison.
    EXPECT_TRUE(std::is_sorted(table.begin() + 2, table.end()));
}

TEST(ChannelOrderTables, ChainOrdersCountEveryPathThroughTheRowGraph)
{
    // The 12-channel count equals the table's 640 chain rows, and the 8-channel count is one more
    // than its 15.
    EXPECT_EQ(qv::chainOrders(12).size(), 640u);
    EXPECT_EQ(qv::chainOrders(8).size(), 16u);
    EXPECT_EQ(qv::chainOrders(8).back(), (ChannelTestOrder{7, 3, 6, 2, 5, 1, 4, 0}));
}

}  // namespace
