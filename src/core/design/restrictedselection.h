#pragma once

#include <limits>
#include <string>
#include <vector>

#include "common/progress.h"
#include "design/injectionchannels.h"
#include "generation/arraygenerators.h"
#include "generation/blockgrid.h"
#include "generation/configuration.h"
#include "protocol/dataset.h"
#include "switchmatrix2/switchmatrix.h"

namespace qv {

class Spread;
class VisualModel;

// Every choice of the generation dialog that decides which configurations of an array are
// added to the current view.
struct RestrictionRequest {
    std::string arrayName;
    ArrayLimits limits;  // the generation with the dialog's limits
    double bottomThreshold = 0.0;
    double topThreshold = std::numeric_limits<double>::infinity();
    std::vector<bool> useCable;  // per surface cable, from cable 1; empty: every cable
    bool limitBlocks = false;    // "Limit data points in pseudosection blocks"
    BlockShape blocks;
    bool existingTxOnly = false;  // "Add Rx pairs only to existing Tx pairs"
    int channeltype = 0;          // receiver channels: 0 (no capacity test), 4, 8 or 12
};

struct RestrictionResult {
    // The configurations to add, in model metres; empty when stopped.
    std::vector<Configuration> selection;
    // The grid that limited the selection; empty without block limiting.
    BlockGrid blockgrid;
    bool stopped = false;
};

// What the view's world holds beyond the view: the spread (cables, ids) and the protocol's
// channels with the channel order tables. The selection only asks the switch matrix; the commit
// assigns the channels of the injections it changed.
struct SelectionContext {
    const Spread& spread;
    InjectionChannels channels;
};

// The progress units of one selection: 50 for the generation, 100 for the duplicate walk, 1000
// for the walk over the candidates and 10000 more for the block limiting. A run that is not
// stopped advances by exactly this many.
int restrictionProgressTotal(const RestrictionRequest& request);

// `getrestricted`: regenerates the candidates of the array with the request's limits (the view's
// `databuild`), drops those the view holds already (also in another slot order) and, when asked,
// those of current pairs the view lacks, then walks them in order of rising geometric factor,
// keeping those within the thresholds and the cable choice whose current injection stays within
// the channel capacity, and finally limits the points in each block of the grid, lowest factors
// first. The protocol's channels are not touched: what is only shown never changes them. The stop
// request is read at every step; a stopped run gives nothing.
RestrictionResult getrestricted(VisualModel& view,
                                const SelectionContext& context,
                                const RestrictionRequest& request,
                                Progress* progress = nullptr);

}  // namespace qv
