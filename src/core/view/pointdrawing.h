#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "common/progress.h"
#include "generation/configuration.h"
#include "view/pointlayer.h"
#include "view/showlist.h"
#include "view/viewcanvases.h"

namespace qv {

class VisualModel;

// Arguments of `drawearthpoints`.
struct EarthPointsRequest {
    ViewArea area;                                      // sizes the view's canvases
    std::optional<ViewAddress> show;                    // default the current view
    bool shaded = false;                                // every point "grey"
    const std::vector<std::size_t>* sublist = nullptr;  // default every data point
    Progress* progress = nullptr;                       // advanced once per data point
};

// The data points of a view (`drawearthpoints`, for a pair view `drawborebore`): recomputes the
// view's geometric factors (a pair view also its earth coordinates when it is current), then gives
// one slot per data point, each placed and coloured, with the points of `sublist` drawn: ovals of
// radius 3 at `cd2canbb` (turned in a single-borehole view), lines of width 3 across the pair
// view's main canvas at `coordtoboreboreearth`, in their factor colours. The layer's grid index is
// built. The depth axis of the surface view is drawn separately (`drawdepthaxis`).
PointLayer drawearthpoints(VisualModel& model, const EarthPointsRequest& request);

// Arguments of `drawdatabuild`.
struct DataBuildRequest {
    ViewArea area;
    bool shadeorig = false;
    bool drawpoints = true;
    bool forceredraw = false;
    bool updatetempcoords = false;
    bool grayout = false;
    std::vector<Configuration>* databuild = nullptr;  // default the model's `databuild`
    Progress* progress = nullptr;
};

// What `drawdatabuild` asks of the canvases of the current view.
struct DataBuildPicture {
    // Set when the bounds changed or a redraw was forced: replaces the data points (grey with
    // `shadeorig`), and the surface view's depth axis is redrawn with them.
    std::optional<PointLayer> points;
    // The depth axis of the surface view is redrawn in any case (`drawdepthaxis` with the bounds
    // as they are now).
    // Every item of the current surface or single-borehole canvas gets the fill "black" (the data
    // points: `PointLook::Blackened`), before the pending points are added.
    bool grayout = false;
    // The pending points, drawn over everything (ovals, outline "white", tag "tempdata", colour of
    // factor index number of data points + k); empty in a pair view or without `drawpoints`.
    PointLayer temporary;
};

// `drawdatabuild`: the preview of pending configurations while a generation is shown. Updates the
// model's `tempcoord`, bounds and factors as the switches say.
DataBuildPicture drawdatabuild(VisualModel& model, const DataBuildRequest& request);

}  // namespace qv
