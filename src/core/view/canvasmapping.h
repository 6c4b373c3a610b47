#pragma once

#include <array>

#include "common/displaylist.h"
#include "generation/configuration.h"

namespace qv {

// Model coordinates [position, depth] to canvas pixels: the one affine map every drawing and
// selection of the design view goes through. Both results are rounded, ties to even. The 0.05
// pushes the shallowest row of points below the top edge, the 5 keeps the deepest row above the
// bottom edge. An empty extent (max = min) maps everything to 0.
CanvasPoint coordtocanvas(const EarthCoordinate& coord,
                          double canvh,
                          double canvw,
                          double xmax,
                          double zmax,
                          double xmin = 0.0,
                          double zmin = 0.0,
                          double zdbound = 5.0,
                          double ztopbound = 0.05);

// The box of a point oval: top-left and bottom-right corner.
using PointBox = std::array<CanvasPoint, 2>;

// `cd2canbb`: the data points of the surface view (reverse 1) and of a single-borehole view
// (reverse -1) on the view's pseudosection canvas. `canvasHeight` and `canvasWidth` are the size of
// that canvas as it stands; a single-borehole view is turned by 90 degrees, so there the mapping
// runs over the canvas's width as its height, its depth is turned over and every result is
// swapped, which puts depth along the canvas's x axis.
class PointMapping {
public:
    PointMapping(double canvasHeight, double canvasWidth, const Bounds& bounds, int reverse = 1);

    // The centre of the point (`justcoords`).
    CanvasPoint centre(const EarthCoordinate& coord) const;
    // The centre's y before any swap (`onlycentre`).
    double centreY(const EarthCoordinate& coord) const;
    // The oval's box with radius `circlesize`.
    PointBox box(const EarthCoordinate& coord, double circlesize = 3.0) const;

private:
    CanvasPoint unswapped(const EarthCoordinate& coord) const;

    double h_;
    double w_;
    Bounds bounds_;
    int reverse_;
};

// Centre of a point: `cd2canbb(coord, justcoords = true, ...)`.
CanvasPoint cd2canbb(const EarthCoordinate& coord,
                     double canvasHeight,
                     double canvasWidth,
                     const Bounds& bounds,
                     int reverse = 1);

// Electrodes and axis of a single-borehole view: `earthhw` = [height, width] of the mapped area;
// position along the hole runs down the canvas. No margins at either end.
CanvasPoint cd2canlog(const EarthCoordinate& coord,
                      const std::array<double, 2>& earthhw,
                      const Bounds& bounds);

// Electrodes and axes of a pair view: the same mapping over the pair's bounds.
CanvasPoint cd2canborebore(const EarthCoordinate& coord,
                           const std::array<double, 2>& earthhw,
                           const Bounds& bounds);

// Data points of a pair view: depth coord[1] over the pair's bounds [deepest, -, shallowest, -]
// of positions; only the result's y is used.
CanvasPoint coordtoboreboreearth(const EarthCoordinate& coord,
                                 const Bounds& bounds,
                                 double earthh,
                                 double earthw);

}  // namespace qv
