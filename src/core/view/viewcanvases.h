#pragma once

#include "view/showlist.h"

namespace qv {

struct CanvasSize {
    double width = 0.0;
    double height = 0.0;
    bool operator==(const CanvasSize&) const = default;
};

// The drawing area of the design view: `earthh` = window height - 150 and `earthw` = window width
// - 150 after the first resize.
struct ViewArea {
    double earthh = 0.0;
    double earthw = 0.0;
};

// The canvases of one view at a given area. Surface view: `main` is the pseudosection canvas,
// `strip` the electrode strip, `axis` the metre axis under it, `depthAxis` the depth axis on the
// left, whose first `push` pixels run beside the strip and the metre axis. Single-borehole view:
// main canvas, axis and strip side by side. Pair view: `strip` and `axis` are the size of each of
// the two strips and axes.
struct ViewCanvases {
    CanvasSize main;
    CanvasSize strip;
    CanvasSize axis;
    CanvasSize depthAxis;
    double push = 0.0;
};

inline constexpr double stripThickness = 25.0;
inline constexpr double metreAxisHeight = 25.0;
inline constexpr double depthAxisWidth = 60.0;
inline constexpr double boreholeAxisWidth = 50.0;

ViewCanvases viewCanvases(ViewKind kind, const ViewArea& area);

}  // namespace qv
