/*
 * Maps model coordinates [position, depth] to canvas pixels for the design view's drawings.
 * coordtocanvas is the base affine map, with rounding and optional top and bottom margins.
 * PointMapping fixes a canvas size, bounds and orientation; for reverse -1 it maps over the
 * swapped canvas size, turns depth over and swaps the result's axes. cd2canbb builds a
 * PointMapping for a single call. The log and pair mappings use no margins and swap x and y;
 * coordtoboreboreearth maps depth over a fixed x range of 0 to 1.
 */
#include "view/canvasmapping.h"

#include <cmath>
#include <utility>

namespace qv {

namespace {

// Round half to even: the default floating-point rounding mode.
double roundPixel(double value)
{
    return std::nearbyint(value);
}

double scaled(double offset, double pixels, double extent)
{
    // A zero extent returns 0 and avoids a division by zero. Example: offset 2, 100 pixels, extent
    // 8 gives 2 * 100 / 8 = 25.
    return extent == 0.0 ? 0.0 : roundPixel(offset * pixels / extent);
}

CanvasPoint swapped(CanvasPoint point)
{
    return {point.y, point.x};
}

}  // namespace

CanvasPoint coordtocanvas(const EarthCoordinate& coord,
                          double canvh,
                          double canvw,
                          double xmax,
                          double zmax,
                          double xmin,
                          double zmin,
                          double zdbound,
                          double ztopbound)
{
    // Example for depth with zmin 0, zmax 10, canvh 205 and the default margins: depth 10 gives
    // 10.05 * 200 / 10.05 = 200, five pixels above the bottom, and depth 0 gives round(0.05 * 200
    // / 10.05) = round(0.995) = 1.
    return {scaled(coord[0] - xmin, canvw, xmax - xmin),
            scaled(coord[1] - zmin + ztopbound, canvh - zdbound, zmax - zmin + ztopbound)};
}

// For reverse -1 the mapping's height is the canvas width and its width is the canvas height,
// because centre swaps the result afterwards. Any value other than -1 behaves like 1.
PointMapping::PointMapping(double canvasHeight,
                           double canvasWidth,
                           const Bounds& bounds,
                           int reverse)
    : h_(reverse == -1 ? canvasWidth : canvasHeight),
      w_(reverse == -1 ? canvasHeight : canvasWidth),
      bounds_(bounds),
      reverse_(reverse)
{
}

CanvasPoint PointMapping::unswapped(const EarthCoordinate& coord) const
{
    // Bounds are read in the order [xmax, zmax, xmin, zmin]; the default margins of 5 and 0.05
    // apply.
    const auto [xmax, zmax, xmin, zmin] = bounds_;
    const CanvasPoint c = coordtocanvas(coord, h_, w_, xmax, zmax, xmin, zmin);
    if (reverse_ != -1)
        return c;
    // Turned over in pixels: the deepest points keep the room from the edge that the surface
    // view's deepest keep from its bottom, so that none is cut in half.
    return {c.x, h_ - c.y};
}

CanvasPoint PointMapping::centre(const EarthCoordinate& coord) const
{
    const CanvasPoint c = unswapped(coord);
    // For reverse -1 the swap puts depth on x and position on y.
    return reverse_ == -1 ? swapped(c) : c;
}

double PointMapping::centreY(const EarthCoordinate& coord) const
{
    // For reverse -1 this is the turned-over depth pixel, which centre then places on x.
    return unswapped(coord).y;
}

PointBox PointMapping::box(const EarthCoordinate& coord, double circlesize) const
{
    // Example: centre (40, 60) and radius 3 give the corners (37, 57) and (43, 63).
    const CanvasPoint c = centre(coord);
    // Swapping both corners of the unswapped box gives the box around the swapped centre.
    return {CanvasPoint{c.x - circlesize, c.y - circlesize},
            CanvasPoint{c.x + circlesize, c.y + circlesize}};
}

CanvasPoint cd2canbb(const EarthCoordinate& coord,
                     double canvasHeight,
                     double canvasWidth,
                     const Bounds& bounds,
                     int reverse)
{
    // A fresh PointMapping is built on every call; one PointMapping built once serves many points
    // with the same canvas and bounds.
    return PointMapping(canvasHeight, canvasWidth, bounds, reverse).centre(coord);
}

CanvasPoint cd2canlog(const EarthCoordinate& coord,
                      const std::array<double, 2>& earthhw,
                      const Bounds& bounds)
{
    const auto [xmax, zmax, xmin, zmin] = bounds;
    // The height earthhw[0] is passed as canvw, so position spans the height before the swap moves
    // it onto y. Example: xmin 0, xmax 20, height 400: position 5 gives 100, which becomes y =
    // 100.
    return swapped(coordtocanvas(coord, earthhw[1], earthhw[0], xmax, zmax, xmin, zmin, 0.0, 0.0));
}

CanvasPoint cd2canborebore(const EarthCoordinate& coord,
                           const std::array<double, 2>& earthhw,
                           const Bounds& bounds)
{
    return cd2canlog(coord, earthhw, bounds);
}

CanvasPoint coordtoboreboreearth(const EarthCoordinate& coord,
                                 const Bounds& bounds,
                                 double earthh,
                                 double earthw)
{
    // The x range is fixed at 0 to 1. bounds[0] is the largest value and bounds[2] the smallest,
    // with the default margins.
    return coordtocanvas(coord, earthh, earthw, 1.0, bounds[0], 0.0, bounds[2]);
}

}  // namespace qv
