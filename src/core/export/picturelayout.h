#pragma once

#include <vector>

#include "view/showlist.h"
#include "view/viewcanvases.h"

namespace qv {

// The size of an exported picture in pixels (in points for a PDF page).
struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The smallest picture still leaves every view's pseudosection canvas room; the largest keeps a
// PNG's image in memory below about 150 MB.
inline constexpr PictureSize minimumPictureSize{200, 150};
inline constexpr int maximumPictureSide = 6000;

// A size brought within the limits, side by side.
PictureSize limitPictureSize(PictureSize size);

// The size of a view's whole frame of canvases as the design view shows it at an area.
PictureSize frameSize(ViewKind kind, const ViewArea& area);

// The canvases of a view laid out in a picture as the design view lays them out on the screen:
// surface view - the depth axis on the left, the strip, the metre axis and the pseudosection
// under one another to its right; single-borehole view - main canvas, axis, strip from the left;
// pair view - left strip, left axis, main canvas, right axis, right strip. `index` counts strips
// and axes of one kind from the left.
enum class CanvasRole { Main, Strip, Axis, DepthAxis };
struct PlacedCanvas {
    CanvasRole role = CanvasRole::Main;
    int index = 0;
    double x = 0.0;
    double y = 0.0;
    CanvasSize size;
    bool operator==(const PlacedCanvas&) const = default;
};
struct PictureLayout {
    ViewArea area;  // the area the view is drawn at to fill the picture
    std::vector<PlacedCanvas> canvases;
};
PictureLayout pictureLayout(ViewKind kind, PictureSize size);

}  // namespace qv
