#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/displaylist.h"
#include "common/progress.h"
#include "design/injectionchannels.h"
#include "generation/configuration.h"
#include "protocol/channelassignment.h"
#include "protocol/dataset.h"
#include "switchmatrix2/optimizepoint.h"

namespace qv {

class VisualModel;

// Channel-optimised points: potential pairs that can be added to the current injection selected
// in the design view (all its points highlighted) without breaking its channel assignment, shown
// as candidates that the user inspects by hovering and adds with a click.

inline constexpr const char* optimizePointsTag = "optimizepoints";
inline constexpr const char* optimizeClickText =
    "Click on black (Dipole Dipole)/white (Multiple Gradient) outlined point to add it to protocol";

// The candidates of one search.
struct OptimizedPoints {
    int channels = 12;
    std::vector<Configuration> candidates;     // [C1, P1, P2, C2] in model metres
    std::vector<EarthCoordinate> coordinates;  // [lateral position, depth of investigation]
    IdPair tx{0, 0};                           // the injection's ids of C1 and C2
    // Per candidate the channel of each Rx pair of the injection with the candidate added, as
    // the switch matrix assigned them; empty for a 4-channel instrument.
    std::vector<std::vector<ChannelAssignment::PairChannel>> channelrecords;
};

// What a search needs besides the view: the selected points of the injection, the instrument and
// its channel order table.
struct OptimizeRequest {
    std::vector<Configuration> highlighted;  // the points of one current injection
    int channels = 12;
    const ChannelTestList* table = nullptr;  // none for 4 channels
};

// Why `optimizeSearchInput` finds nothing to search for this request, as the status line says
// it.
std::string optimizeRefusalText(const VisualModel& view, const OptimizeRequest& request);

// The search input for the current view (surface or single borehole), or none when nothing is to
// be searched: no highlighted point, a pair view, a current electrode the view lacks, or a remote
// potential electrode among the injection's points.
//
// The measured pairs are the highlighted points' potential pairs. In a single-borehole view the
// injection's cross-hole points (pair views holding this borehole, with the same current
// electrode ids in the same slots) are part of the same injection and take receiver channels in
// the same assignment, so their potential pairs are measured pairs too: every candidate has to
// fit together with them, and its channel list covers them.
std::optional<PointSearch> optimizeSearchInput(const VisualModel& view,
                                               const OptimizeRequest& request);

// `optimizepoint`: searches the current view and turns the pairs found into candidate points with
// their earth coordinates and channel records (each channel with its pair, by the view's ids).
// None when nothing is to be searched, also when the highlighted points belong to more than one
// injection.
std::optional<OptimizedPoints> findOptimizedPoints(const VisualModel& view,
                                                   const OptimizeRequest& request,
                                                   Progress* progress = nullptr);

// Previews the candidates without colouring the existing points: their earth coordinates become
// the view's temporary coordinates and the bounds are recomputed with them. True when the bounds
// changed, so that the view is to be redrawn at the new scale.
bool previewOptimizedPoints(VisualModel& view, const OptimizedPoints& points);

// The status line after the search: the click instruction, or that nothing can be added.
std::string optimizedPointsStatus(const OptimizedPoints& points);

// A candidate is a gradient-type point when C1 < P1 < C2; it is then added as "Multiple
// Gradient", otherwise as "Dipole Dipole".
bool isGradientPoint(const Configuration& configuration);
const char* addedPointArrayName(const Configuration& configuration);

// The candidate ovals, radius 2 around the canvas centres given per candidate: fill "#dadada",
// outline "white" for a gradient-type point and "black" otherwise, tags "optimizepoints" and the
// candidate's index.
DisplayList candidateItems(const OptimizedPoints& points, const std::vector<CanvasPoint>& centres);

// The candidate an item stands for: its second tag read as an index of the candidates; none for
// any other item.
std::optional<std::size_t> candidateOfItem(const CanvasItem& item, const OptimizedPoints& points);

// `showoptielectrodes`: the status and the colour of every electrode of the current view's strip
// (in the order of its position list) while the pointer is on a candidate, or after it left one
// (`candidate` none: all black and the click instruction).
struct CandidateHover {
    std::string status;
    std::vector<std::string> electrodeColours;
};
CandidateHover showoptielectrodes(const VisualModel& view,
                                  const OptimizedPoints& points,
                                  std::optional<std::size_t> candidate);

// `addpointtoearth`: adds the candidate to the current view's configurations under its array name
// and stores the channels the search found for its injection, pair by pair (for 4 channels the
// injection keeps the instrument it has channels for and is assigned afresh). The caller then
// rebuilds the view. False when the index is no candidate (or the view has it already).
bool addpointtoearth(VisualModel& view,
                     const InjectionChannels& channels,
                     const OptimizedPoints& points,
                     std::size_t candidate);

}  // namespace qv
