#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "generation/configuration.h"
#include "protocol/dataset.h"
#include "view/showlist.h"

namespace qv {

class Spread;
class VisualModel;

// The four names of an electrode in the design view: its position in model metres, its counter,
// its switch address and its electrode id. Positions, counters and switch addresses are looked up
// in a view's parallel lists (equal indices describe the same electrode); a remote electrode
// (infinity) has the switch address 0.

// --- Over one view's parallel lists -----------------------------------------------------------

// The switch address at the index of the first equal position; 0 for a remote electrode; none
// when the list does not hold the position.
std::optional<int> switchAtPosition(const std::vector<double>& positions,
                                    const std::vector<int>& switches,
                                    double position);
// The same for an electrode counter (infinity for a remote electrode).
std::optional<int> switchAtCounter(const std::vector<int>& counters,
                                   const std::vector<int>& switches,
                                   double counter);

// --- Over the design view -----------------------------------------------------------------------

// The switch address of an electrode counter of the current view (surface or single borehole).
std::optional<int> countertoswitch(const VisualModel& view, double counter);

// The switch address of a position in the given view (default: the current one). A pair view
// keeps no switch addresses and answers none for every finite position.
std::optional<int> singletoswitch(const VisualModel& view,
                                  double position,
                                  std::optional<ViewAddress> show = std::nullopt);

// A position among the surface and all single-borehole views together: a surface position, or a
// position in borehole `borehole` (an index of the spread's borehole cables).
struct AllViewsPosition {
    double position = 0.0;
    std::optional<int> borehole;
};
std::optional<int> singletoswitch(const VisualModel& view, const AllViewsPosition& electrode);

// The electrode id of the first slot in line order that carries the switch address; 0 when no
// slot does. An address below 1 names no electrode (a remote electrode, or none), so it gives 0
// rather than the id of some slot without an address. The overlap slot names no electrode of its
// own and is passed over.
int switchtoid(const Spread& spread, int address);

// The configurations of one current pair (C1, C2), with their Rx pairs [P1, P2] in input order.
struct TxCluster {
    std::string key;  // the text of C1 immediately followed by the text of C2
    double c1 = 0.0;
    double c2 = 0.0;
    std::vector<std::array<double, 2>> rxpairs;
};

std::string txClusterKey(double c1, double c2);

// Groups configurations by their ordered current pair, in order of first appearance; (C2, C1) is
// another group than (C1, C2). Groups are told apart by the two positions themselves: the key
// text alone cannot do it, since "1.0" + "12.0" and "1.01" + "2.0" read alike.
std::vector<TxCluster> fillTxclusters(const std::vector<Configuration>& configurations);

}  // namespace qv
