#pragma once

#include <optional>
#include <span>
#include <vector>

#include "generation/configuration.h"
#include "protocol/channelassignment.h"
#include "view/showlist.h"

namespace qv {

class VisualModel;

// The design view's side of the channel assignment: an injection of the view is every
// configuration of every view (surface, boreholes, borehole pairs) with the same current pair of
// electrode ids, as the dataset will take it.

// The ids (C1, C2) and (P1, P2) of a configuration of a view, in normal form; a remote electrode
// is 0. None when a finite position is no electrode of the view.
struct ConfigurationIds {
    IdPair tx{0, 0};
    IdPair rx{0, 0};
};
std::optional<ConfigurationIds> configurationIds(const VisualModel& view,
                                                 const ViewAddress& show,
                                                 const Configuration& configuration);

// Assigns afresh the channels of the injections of these current pairs (ids) from the view's
// configurations through the switch matrix: for `instrument` receiver channels (8 or 12), or, with
// 0, for the instrument each injection has channels for (an injection without channels then stays
// without). An injection left without configurations loses its channels. `switchaddresses` holds
// the switch address of electrode id at position id - 1. Returns the current pairs whose Rx pairs
// cannot be read in one injection.
std::vector<IdPair> reassignInjections(const VisualModel& view,
                                       const std::vector<int>& switchaddresses,
                                       ChannelAssignment& assignment,
                                       const std::vector<IdPair>& txs,
                                       int instrument,
                                       const ChannelTables& tables);

// What a change of the design view's injections needs to assign them afresh: the protocol's
// channels, the switch address of each electrode id (at position id - 1) and the channel order
// tables.
struct InjectionChannels {
    ChannelAssignment& assignment;
    std::vector<int> switchaddresses;
    ChannelTables tables;

    // `reassignInjections` over these.
    std::vector<IdPair> reassign(const VisualModel& view,
                                 const std::vector<IdPair>& txs,
                                 int instrument) const;
    // After configurations were added to or removed from view `show`: the injections of these
    // configurations are assigned afresh.
    std::vector<IdPair> reassignAround(const VisualModel& view,
                                       const ViewAddress& show,
                                       std::span<const Configuration> configurations,
                                       int instrument) const;
    // The same for the configurations of view `show` from number `from` on, after they were added.
    std::vector<IdPair> reassignFrom(const VisualModel& view,
                                     const ViewAddress& show,
                                     std::size_t from,
                                     int instrument) const;
};

}  // namespace qv
