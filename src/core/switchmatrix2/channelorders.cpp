/*
 * Builds the channel order tables for the switch matrix assignment. channelRowGraph links channels
 * whose inputs share a matrix row. chainOrders uses backtracking to list, from every start
 * channel, each path that visits all channels along those links, then sorts the paths by channel
 * rank. The two table makers put fixed orders ahead of these chains.
 */
#include "switchmatrix2/channelorders.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace qv {

namespace {

// Rank of a channel when chain orders are sorted: 0, 10, 11, 1, 2, ..., 9 from lowest to highest.
constexpr std::array<int, 12> channelRank{0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 2};

// Compares position by position by rank, not by channel number, so with 12 channels an order
// starting with 10 sorts before one starting with 1.
bool rankedBefore(const ChannelTestOrder& a, const ChannelTestOrder& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](int x, int y) {
        return channelRank[static_cast<std::size_t>(x)] < channelRank[static_cast<std::size_t>(y)];
    });
}

// Depth-first backtracking: chain must be non-empty and used must mark exactly its channels. Each
// extension is undone after the recursive call, so every sibling branch starts from the same
// state.
void extendChains(const std::vector<std::vector<int>>& graph,
                  ChannelTestOrder& chain,
                  std::vector<bool>& used,
                  ChannelTestList& out)
{
    // Only a chain holding every channel is recorded; a chain that ends because all its neighbours
    // are used adds nothing.
    if (chain.size() == graph.size()) {
        out.push_back(chain);
        return;
    }
    for (const int next : graph[static_cast<std::size_t>(chain.back())]) {
        if (used[static_cast<std::size_t>(next)])
            continue;
        used[static_cast<std::size_t>(next)] = true;
        chain.push_back(next);
        extendChains(graph, chain, used, out);
        chain.pop_back();
        used[static_cast<std::size_t>(next)] = false;
    }
}

}  // namespace

// The neighbours of each channel come out ascending because b runs upward.
std::vector<std::vector<int>> channelRowGraph(int channels)
{
    const auto rowsOf = [](int channel) {
        const ChannelInputs& inputs = channelInputs[static_cast<std::size_t>(channel)];
        return std::array<int, 2>{inputs.input1.row, inputs.input2.row};
    };
    std::vector<std::vector<int>> graph(static_cast<std::size_t>(channels));
    for (int a = 0; a < channels; ++a) {
        for (int b = 0; b < channels; ++b) {
            if (a == b)
                continue;
            const auto rowsA = rowsOf(a);
            const auto rowsB = rowsOf(b);
            const bool shareRow = std::any_of(rowsA.begin(), rowsA.end(), [&rowsB](int row) {
                return row == rowsB[0] || row == rowsB[1];
            });
            if (shareRow)
                graph[static_cast<std::size_t>(a)].push_back(b);
        }
    }
    return graph;
}

ChannelTestList chainOrders(int channels)
{
    const std::vector<std::vector<int>> graph = channelRowGraph(channels);
    ChannelTestList orders;
    // Starting from every channel means each chain is also found reversed, from its other end.
    for (int start = 0; start < channels; ++start) {
        ChannelTestOrder chain{start};
        std::vector<bool> used(static_cast<std::size_t>(channels), false);
        used[static_cast<std::size_t>(start)] = true;
        extendChains(graph, chain, used, orders);
    }
    std::sort(orders.begin(), orders.end(), rankedBefore);
    return orders;
}

ChannelTestList makeTwelveTestList()
{
    // The fixed orders come first, so the assignment tries them before any chain.
    ChannelTestList table{
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
        {4, 5, 6, 7, 0, 1, 2, 3, 8, 9, 10, 11},
        {8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3},
    };
    const ChannelTestList chains = chainOrders(12);
    table.insert(table.end(), chains.begin(), chains.end());
    return table;
}

ChannelTestList makeEightTestList()
{
    ChannelTestList table{
        {0, 1, 2, 3, 4, 5, 6, 7},
        {4, 5, 6, 7, 0, 1, 2, 3},
    };
    const ChannelTestList chains = chainOrders(8);
    // Drops the last order after sorting, which needs a non-empty chain list.
    table.insert(table.end(), chains.begin(), chains.end() - 1);
    return table;
}

}  // namespace qv
