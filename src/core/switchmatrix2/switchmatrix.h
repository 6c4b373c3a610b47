#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace qv {

// The two switch addresses (P1, P2) of one Rx pair.
using RxPair = std::array<int, 2>;

// A channel order: the channel numbers 0 to n - 1 in the order in which they are tried. A
// channel order table is a list of such orders, tried in list order.
using ChannelTestOrder = std::vector<int>;
using ChannelTestList = std::vector<ChannelTestOrder>;

// The receiver switch matrix: 8 rows of 5 board columns. A cell holds the switch address of the
// electrode whose line runs through it, or 0 when it is free.
inline constexpr int matrixColumns = 5;
inline constexpr int matrixRows = 8;
using MatrixRow = std::array<int, matrixColumns>;
using SwitchMatrix = std::array<MatrixRow, matrixRows>;

// A point of the matrix where a receiver channel input sits.
struct InputPoint {
    int column = 0;
    int row = 0;
};

struct ChannelInputs {
    InputPoint input1;
    InputPoint input2;
};

// The inputs of the 12 receiver channels, numbered from 0; an 8-channel instrument has the first
// eight. Input 2 of channel 7 and input 1 of channel 8 are the same point.
inline constexpr std::array<ChannelInputs, 12> channelInputs{{
    {{0, 0}, {0, 1}},
    {{0, 2}, {0, 3}},
    {{0, 4}, {0, 5}},
    {{0, 6}, {0, 7}},
    {{2, 1}, {2, 2}},
    {{2, 3}, {2, 4}},
    {{2, 5}, {2, 6}},
    {{2, 7}, {3, 0}},
    {{3, 0}, {3, 1}},
    {{3, 2}, {3, 3}},
    {{3, 4}, {3, 5}},
    {{3, 6}, {3, 7}},
}};

// What `switchmatrix` answers.
struct SwitchMatrixResult {
    // 0 when every Rx pair fits on the channels in one injection, 1 when not; for a 4-channel
    // instrument the number of extra injections.
    int status = 0;
    // False for the quick answers (4 channels, an address without a board column, more than eight
    // addresses on one board column): the three lists below then stand for the placeholder 1.
    bool hasAssignment = true;
    // The Rx pairs in the order in which they were assigned, each in the caller's orientation.
    std::vector<RxPair> pairs;
    // Per assigned pair its channel, counted from 1.
    std::vector<int> channels;
    // Per assigned pair: 0 when input 1 of its channel carries P1 and input 2 P2, 1 when reversed.
    std::vector<int> flips;

    bool operator==(const SwitchMatrixResult&) const = default;
};

// Fits the Rx pairs of one current injection onto the receiver channels of a 4-, 8- or 12-channel
// instrument. `test_list` is the channel order table of that channel count (unused for 4). The
// caller's pairs are not changed.
//
// Addresses below 1 (a remote potential electrode is passed as 0) have no board column and no
// line in the matrix, so a pair holding one cannot be connected: with 8 or 12 channels such a set
// of pairs is answered like the board column overflow, status 1 without an assignment, before any
// matrix work. The 4-channel count looks at the number of pairs only and is unaffected.
SwitchMatrixResult switchmatrix(int channels,
                                const std::vector<RxPair>& Rxpa,
                                const ChannelTestList& test_list);

// --- The steps of the assignment ---------------------------------------------------------------

// Board column of a switch address: 0 for 1-16, 1 for 17-32, 2 for 33-48, 3 for 49-64, 4 above;
// none below 1.
std::optional<int> whatboard(int address);

MatrixRow get_row(const SwitchMatrix& matrix, int row);
void put_row(SwitchMatrix& matrix, const MatrixRow& cells, int row);
// Sets cells[from, to) to the address and writes the row back.
void update_matrix(SwitchMatrix& matrix, MatrixRow& cells, int from, int to, int address, int row);

// The column of the occurrence of the address nearest to `column`, the lower one on a tie.
std::optional<int> find_row_pos(const MatrixRow& cells, int address, int column);

// Which of two addresses occur in which of two rows, each with its occurrence nearest to the
// row's column.
struct RowCheck {
    std::optional<int> row1_has_val1;
    std::optional<int> row1_has_val2;
    std::optional<int> row2_has_val1;
    std::optional<int> row2_has_val2;
};
RowCheck check_row(const MatrixRow& row1,
                   const MatrixRow& row2,
                   int column1,
                   int column2,
                   int address1,
                   int address2);

// The columns that join a segment whose nearest cell is at `position` to `column`: `column` to
// `position` - 1 when `position` lies beyond it, otherwise `position` + 1 to `column`. Both ends
// included; empty when `first` > `last`.
struct ColumnSpan {
    int first = 0;
    int last = -1;
    bool operator==(const ColumnSpan&) const = default;
};
ColumnSpan find_pos_min_max(int position, int column);

// The graph of the remaining pairs over the ascending distinct addresses. The neighbours of node
// i (node indices, in the order of the pairs) are `neighbours[first[i]]` up to `first[i + 1]`.
struct NodeGraph {
    std::vector<int> nodes;
    std::vector<std::size_t> first;
    std::vector<int> neighbours;

    std::span<const int> neighboursOf(int node) const
    {
        const auto i = static_cast<std::size_t>(node);
        return {neighbours.data() + first[i], first[i + 1] - first[i]};
    }
};

// The chains (node indices) that the walk from `start` finds, each at most `limit` nodes long.
std::vector<std::vector<int>> find_way(int start, const NodeGraph& graph, int limit);

// Puts pairs (each ascending) into chains in which consecutive pairs share an electrode. `nodes`
// are the distinct addresses. Pairs are returned unchanged when one of them names one address
// twice.
std::vector<RxPair> order_rx_pairs(const std::vector<RxPair>& pairs, const std::vector<int>& nodes);

// Gives the ordered pairs the orientation in which the caller passed them: a pair (a, b) is
// reversed once for every caller pair (b, a).
std::vector<RxPair> resort_to_orig(std::vector<RxPair> ordered,
                                   const std::vector<RxPair>& original);

// Connects electrodes a1 and a2 to the inputs of one channel. Returns the flip (0: a1 on input 1,
// 1: a1 on input 2) and fills the lines needed, or nothing when the pair cannot be connected; the
// matrix is then unchanged.
std::optional<int> put_new_rx(SwitchMatrix& matrix,
                              int a1,
                              int a2,
                              InputPoint input1,
                              InputPoint input2);

}  // namespace qv
