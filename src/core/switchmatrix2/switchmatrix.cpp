#include "switchmatrix2/switchmatrix.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>

namespace qv {

namespace {

bool contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool runFree(const MatrixRow& row, int x, int y)
{
    const int first = std::min(x, y);
    const int last = std::max(x, y);
    for (int column = first; column <= last; ++column) {
        if (row[static_cast<std::size_t>(column)] != 0)
            return false;
    }
    return true;
}

void fillRun(MatrixRow& row, int x, int y, int address)
{
    const int first = std::min(x, y);
    const int last = std::max(x, y);
    for (int column = first; column <= last; ++column)
        row[static_cast<std::size_t>(column)] = address;
}

bool spanFree(const MatrixRow& row, ColumnSpan span)
{
    for (int column = span.first; column <= span.last; ++column) {
        if (row[static_cast<std::size_t>(column)] != 0)
            return false;
    }
    return true;
}

void fillSpan(MatrixRow& row, ColumnSpan span, int address)
{
    for (int column = span.first; column <= span.last; ++column)
        row[static_cast<std::size_t>(column)] = address;
}

// Brings electrode `address` to `column` of the row: a new line from its board column when that
// run is free, otherwise by extending a segment of it that the row already carries.
bool layOrExtend(MatrixRow& row, int column, int board, int address)
{
    if (runFree(row, column, board)) {
        fillRun(row, column, board, address);
        return true;
    }
    if (const std::optional<int> position = find_row_pos(row, address, column)) {
        const ColumnSpan span = find_pos_min_max(*position, column);
        if (spanFree(row, span)) {
            fillSpan(row, span, address);
            return true;
        }
    }
    return false;
}

// Extends the segment of `address` nearest to `column` up to it.
bool extend(MatrixRow& row, int position, int column, int address)
{
    const ColumnSpan span = find_pos_min_max(position, column);
    if (!spanFree(row, span))
        return false;
    fillSpan(row, span, address);
    return true;
}

// Both input cells are free. Works on copies of the two rows; the caller writes them back only
// on success.
std::optional<int>
connectFreeInputs(MatrixRow& row1, MatrixRow& row2, int a1, int a2, int b1, int b2, int c1, int c2)
{
    if (b1 == c1 && b2 == c2) {
        row1[static_cast<std::size_t>(c1)] = a1;
        row2[static_cast<std::size_t>(c2)] = a2;
        return 0;
    }
    const RowCheck found = check_row(row1, row2, c1, c2, a1, a2);
    if (!found.row1_has_val1 && !found.row1_has_val2 && !found.row2_has_val1
        && !found.row2_has_val2) {
        if (!runFree(row1, c1, b1) || !runFree(row2, c2, b2))
            return std::nullopt;
        fillRun(row1, c1, b1, a1);
        fillRun(row2, c2, b2, a2);
        return 0;
    }
    if (found.row1_has_val1) {
        if (!extend(row1, *found.row1_has_val1, c1, a1))
            return std::nullopt;
        if (found.row2_has_val2) {
            if (!extend(row2, *found.row2_has_val2, c2, a2))
                return std::nullopt;
        } else {
            if (!runFree(row2, c2, b2))
                return std::nullopt;
            fillRun(row2, c2, b2, a2);
        }
        return 0;
    }
    if (found.row1_has_val2) {
        if (!extend(row1, *found.row1_has_val2, c1, a2))
            return std::nullopt;
        if (found.row2_has_val1) {
            if (!extend(row2, *found.row2_has_val1, c2, a1))
                return std::nullopt;
        } else {
            if (!runFree(row2, c2, b1))
                return std::nullopt;
            fillRun(row2, c2, b1, a1);
        }
        return 1;
    }
    if (found.row2_has_val1) {
        if (!extend(row2, *found.row2_has_val1, c2, a1) || !runFree(row1, c1, b2))
            return std::nullopt;
        fillRun(row1, c1, b2, a2);
        return 1;
    }
    // Only row 2 carries a2.
    if (!extend(row2, *found.row2_has_val2, c2, a2) || !runFree(row1, c1, b1))
        return std::nullopt;
    fillRun(row1, c1, b1, a1);
    return 0;
}

// `put_new_rx` with the board columns already known.
std::optional<int>
connect(SwitchMatrix& matrix, int a1, int a2, int b1, int b2, InputPoint input1, InputPoint input2)
{
    const int c1 = input1.column;
    const int c2 = input2.column;
    MatrixRow row1 = get_row(matrix, input1.row);
    MatrixRow row2 = get_row(matrix, input2.row);
    const int s1 = row1[static_cast<std::size_t>(c1)];
    const int s2 = row2[static_cast<std::size_t>(c2)];
    const auto foreign = [a1, a2](int cell) { return cell != 0 && cell != a1 && cell != a2; };
    if (foreign(s1) || foreign(s2))
        return std::nullopt;

    std::optional<int> flip;
    if (s1 == a1) {
        if (s2 == a2)
            return 0;
        if (s2 == 0 && layOrExtend(row2, c2, b2, a2))
            flip = 0;
    } else if (s1 == a2) {
        if (s2 == a1)
            return 1;
        if (s2 == 0 && layOrExtend(row2, c2, b1, a1))
            flip = 1;
    } else if (s2 == a2) {
        if (layOrExtend(row1, c1, b1, a1))
            flip = 0;
    } else if (s2 == a1) {
        if (layOrExtend(row1, c1, b2, a2))
            flip = 1;
    } else {
        flip = connectFreeInputs(row1, row2, a1, a2, b1, b2, c1, c2);
    }
    if (flip) {
        put_row(matrix, row1, input1.row);
        put_row(matrix, row2, input2.row);
    }
    return flip;
}

// The buffers of the chain walks, kept over the walks of one ordering.
struct ChainWalk {
    struct Item {
        int node;
        std::size_t offset;  // the item's chain in `stored`
        std::size_t length;
    };
    std::vector<Item> queue;
    std::vector<int> stored;  // the chains of the queued items, one after the other
    std::vector<int> chain;   // the chain being walked
};

// Walks the chains from `start` (`find_way`) and hands each one to `found` as it is completed.
template <typename Found>
void walkChains(int start, const NodeGraph& graph, int limit, ChainWalk& walk, Found&& found)
{
    const auto firstOutside = [&graph](int node, const std::vector<int>& chain) {
        for (const int neighbour : graph.neighboursOf(node)) {
            if (!contains(chain, neighbour))
                return neighbour;
        }
        return -1;
    };

    walk.queue.clear();
    walk.stored.clear();
    walk.chain.reserve(graph.nodes.size() + 1);
    walk.queue.push_back({start, 0, 0});
    // A first-in first-out queue: items are read from `head` on and never removed.
    for (std::size_t head = 0; head < walk.queue.size(); ++head) {
        const ChainWalk::Item item = walk.queue[head];
        std::vector<int>& chain = walk.chain;
        const auto from = walk.stored.begin() + static_cast<std::ptrdiff_t>(item.offset);
        chain.assign(from, from + static_cast<std::ptrdiff_t>(item.length));
        int node = item.node;
        if (!contains(chain, node))
            chain.push_back(node);
        if (static_cast<int>(chain.size()) > limit)
            continue;
        int next = firstOutside(node, chain);
        // A node whose neighbours are all in its chain ends the whole search, queue and all.
        if (next < 0)
            return;
        while (!contains(chain, next)) {
            chain.push_back(next);
            const std::span<const int> around = graph.neighboursOf(next);
            if (around.empty())
                break;
            if (around.size() > 1 && !contains(chain, around.front())) {
                for (std::size_t k = 1; k < around.size(); ++k) {
                    if (contains(chain, around[k]))
                        continue;
                    walk.queue.push_back({around[k], walk.stored.size(), chain.size()});
                    walk.stored.insert(walk.stored.end(), chain.begin(), chain.end());
                }
            }
            node = next;
            next = firstOutside(node, chain);
            if (next < 0)
                break;
        }
        found(chain);
    }
}

// A pair ready for the search: its addresses in the caller's orientation and their columns.
struct PreparedPair {
    int a1;
    int a2;
    int b1;
    int b2;
};

}  // namespace

std::optional<int> whatboard(int address)
{
    if (address < 1)
        return std::nullopt;
    return std::min((address - 1) / 16, 4);
}

MatrixRow get_row(const SwitchMatrix& matrix, int row)
{
    return matrix[static_cast<std::size_t>(row)];
}

void put_row(SwitchMatrix& matrix, const MatrixRow& cells, int row)
{
    matrix[static_cast<std::size_t>(row)] = cells;
}

void update_matrix(SwitchMatrix& matrix, MatrixRow& cells, int from, int to, int address, int row)
{
    for (int column = from; column < to; ++column)
        cells[static_cast<std::size_t>(column)] = address;
    put_row(matrix, cells, row);
}

std::optional<int> find_row_pos(const MatrixRow& cells, int address, int column)
{
    std::optional<int> nearest;
    for (int c = 0; c < matrixColumns; ++c) {
        if (cells[static_cast<std::size_t>(c)] != address)
            continue;
        // Walking upwards keeps the lower column on a tie.
        if (!nearest || std::abs(c - column) < std::abs(*nearest - column))
            nearest = c;
    }
    return nearest;
}

RowCheck check_row(const MatrixRow& row1,
                   const MatrixRow& row2,
                   int column1,
                   int column2,
                   int address1,
                   int address2)
{
    return {find_row_pos(row1, address1, column1), find_row_pos(row1, address2, column1),
            find_row_pos(row2, address1, column2), find_row_pos(row2, address2, column2)};
}

ColumnSpan find_pos_min_max(int position, int column)
{
    if (position > column)
        return {column, position - 1};
    return {position + 1, column};
}

std::vector<std::vector<int>> find_way(int start, const NodeGraph& graph, int limit)
{
    ChainWalk walk;
    std::vector<std::vector<int>> found;
    walkChains(start, graph, limit, walk,
               [&found](const std::vector<int>& chain) { found.push_back(chain); });
    return found;
}

std::vector<RxPair> order_rx_pairs(const std::vector<RxPair>& pairs, const std::vector<int>& nodes)
{
    for (const RxPair& pair : pairs) {
        if (pair[0] == pair[1])
            return pairs;
    }

    NodeGraph graph;
    graph.nodes = nodes;
    std::sort(graph.nodes.begin(), graph.nodes.end());
    const auto indexOf = [&graph](int address) {
        return static_cast<int>(std::lower_bound(graph.nodes.begin(), graph.nodes.end(), address)
                                - graph.nodes.begin());
    };
    const std::size_t nodeCount = graph.nodes.size();

    std::vector<RxPair> remaining = pairs;
    std::vector<RxPair> result;
    result.reserve(pairs.size());
    std::vector<std::array<int, 2>> ends;  // the node indices of each remaining pair
    ends.reserve(pairs.size());
    std::vector<std::size_t> filled(nodeCount);
    graph.first.resize(nodeCount + 1);
    graph.neighbours.reserve(2 * pairs.size());
    std::vector<int> starts;
    starts.reserve(nodeCount);
    std::vector<int> best;
    best.reserve(nodeCount + 1);
    ChainWalk walk;
    while (!remaining.empty()) {
        const int limit = static_cast<int>(remaining.size()) + 1;

        // Node by node in ascending order, pair by pair in list order: counting the neighbours
        // first, then one pass over the pairs fills every node's list in the same order.
        ends.clear();
        std::fill(graph.first.begin(), graph.first.end(), 0);
        for (const RxPair& pair : remaining) {
            ends.push_back({indexOf(pair[0]), indexOf(pair[1])});
            ++graph.first[static_cast<std::size_t>(ends.back()[0]) + 1];
            ++graph.first[static_cast<std::size_t>(ends.back()[1]) + 1];
        }
        for (std::size_t i = 0; i < nodeCount; ++i)
            graph.first[i + 1] += graph.first[i];
        graph.neighbours.resize(graph.first[nodeCount]);
        std::copy(graph.first.begin(), graph.first.end() - 1, filled.begin());
        for (const auto& [a, b] : ends) {
            graph.neighbours[filled[static_cast<std::size_t>(a)]++] = b;
            graph.neighbours[filled[static_cast<std::size_t>(b)]++] = a;
        }

        starts.clear();
        for (std::size_t i = 0; i < nodeCount; ++i) {
            if (graph.first[i + 1] - graph.first[i] == 1)
                starts.push_back(static_cast<int>(i));
        }
        if (starts.empty()) {
            for (std::size_t i = 0; i < nodeCount; ++i)
                starts.push_back(static_cast<int>(i));
        }

        // The longest chain; among equally long ones the one with the smaller first node, then
        // the one found first. Chains are judged as the walks find them; only the best is kept.
        best.clear();
        for (const int start : starts) {
            walkChains(start, graph, limit, walk, [&best](const std::vector<int>& chain) {
                if (best.empty() || chain.size() > best.size()
                    || (chain.size() == best.size() && chain.front() < best.front()))
                    best.assign(chain.begin(), chain.end());
            });
        }

        for (std::size_t k = 0; k + 1 < best.size(); ++k) {
            const int a = graph.nodes[static_cast<std::size_t>(best[k])];
            const int b = graph.nodes[static_cast<std::size_t>(best[k + 1])];
            const RxPair pair{std::min(a, b), std::max(a, b)};
            const auto at = std::find(remaining.begin(), remaining.end(), pair);
            if (at == remaining.end())
                continue;
            remaining.erase(at);
            result.push_back(pair);
        }
    }
    return result;
}

std::vector<RxPair> resort_to_orig(std::vector<RxPair> ordered, const std::vector<RxPair>& original)
{
    for (RxPair& pair : ordered) {
        const RxPair before = pair;
        for (const RxPair& given : original) {
            if (given[0] == before[1] && given[1] == before[0])
                std::swap(pair[0], pair[1]);
        }
    }
    return ordered;
}

std::optional<int> put_new_rx(SwitchMatrix& matrix,
                              int a1,
                              int a2,
                              InputPoint input1,
                              InputPoint input2)
{
    const std::optional<int> b1 = whatboard(a1);
    const std::optional<int> b2 = whatboard(a2);
    if (!b1 || !b2)
        return std::nullopt;
    return connect(matrix, a1, a2, *b1, *b2, input1, input2);
}

SwitchMatrixResult switchmatrix(int channels,
                                const std::vector<RxPair>& Rxpa,
                                const ChannelTestList& test_list)
{
    SwitchMatrixResult placeholder;
    placeholder.hasAssignment = false;

    std::vector<RxPair> pairs = Rxpa;
    std::vector<int> nodes;
    nodes.reserve(2 * pairs.size());
    for (RxPair& pair : pairs) {
        if (pair[0] > pair[1])
            std::swap(pair[0], pair[1]);
        for (const int address : pair) {
            if (!contains(nodes, address))
                nodes.push_back(address);
        }
    }

    if (channels == 4) {
        // No pairs need no further injection.
        placeholder.status = pairs.empty() ? 0 : (static_cast<int>(pairs.size()) - 1) / 4;
        return placeholder;
    }

    // A board column reaches at most eight rows; an address without a board column reaches none.
    std::array<int, matrixColumns> perColumn{};
    for (const int address : nodes) {
        const std::optional<int> board = whatboard(address);
        if (!board || ++perColumn[static_cast<std::size_t>(*board)] > matrixRows) {
            placeholder.status = 1;
            return placeholder;
        }
    }

    SwitchMatrixResult result;
    result.pairs = resort_to_orig(order_rx_pairs(pairs, nodes), Rxpa);
    if (result.pairs.empty())
        return result;

    std::vector<PreparedPair> prepared;
    prepared.reserve(result.pairs.size());
    for (const RxPair& pair : result.pairs)
        prepared.push_back({pair[0], pair[1], *whatboard(pair[0]), *whatboard(pair[1])});

    // Every order starts from an empty matrix, so the state before a position depends only on the
    // channels before it. Neighbouring orders of a table share long beginnings; the search takes
    // up the state where the order parts from the one before instead of laying those lines again.
    struct Step {
        SwitchMatrix matrix;
        std::size_t next;  // the first pair not yet connected
    };
    std::vector<Step> before(1, Step{SwitchMatrix{}, 0});
    // Channel and flip of each connected pair; an order shares the entries of its common
    // beginning with the order before it and overwrites the rest.
    std::vector<int> channelOf(prepared.size());
    std::vector<int> flipOf(prepared.size());
    const ChannelTestOrder* previous = nullptr;
    std::size_t connected = 0;
    for (const ChannelTestOrder& order : test_list) {
        std::size_t position = 0;
        if (previous) {
            const std::size_t common = std::min(previous->size(), order.size());
            while (position < common && (*previous)[position] == order[position])
                ++position;
        }
        previous = &order;
        before.resize(std::max(before.size(), order.size() + 1));
        Step step = before[position];
        for (; position < order.size(); ++position) {
            before[position] = step;
            const int channel = order[position];
            const PreparedPair& pair = prepared[step.next];
            const ChannelInputs& inputs = channelInputs[static_cast<std::size_t>(channel)];
            const std::optional<int> flip = connect(step.matrix, pair.a1, pair.a2, pair.b1, pair.b2,
                                                    inputs.input1, inputs.input2);
            if (!flip)
                continue;
            flipOf[step.next] = *flip;
            channelOf[step.next] = channel + 1;
            if (++step.next == prepared.size()) {
                result.status = 0;
                result.channels = std::move(channelOf);
                result.flips = std::move(flipOf);
                return result;
            }
        }
        before[position] = step;
        connected = step.next;
    }
    result.status = 1;
    channelOf.resize(connected);
    flipOf.resize(connected);
    result.channels = std::move(channelOf);
    result.flips = std::move(flipOf);
    return result;
}

}  // namespace qv
