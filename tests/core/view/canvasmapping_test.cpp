#include <gtest/gtest.h>

#include "view/canvasmapping.h"

using qv::Bounds;
using qv::CanvasPoint;

namespace {

TEST(CanvasMapping, CoordToCanvasRoundsHalfToEvenWithTheTopAndBottomMargins)
{
    struct Case {
        qv::EarthCoordinate coord;
        double canvh, canvw, xmax, zmax, xmin, zmin;
        CanvasPoint expected;
    };
    const Case cases[] = {
        // x = 5 * 200 / 10; y = 2.05 * 100 / 5
        {{5.0, 2.0}, 105, 200, 10, 4.95, 0, 0, {100, 41}},
        // 2.5 pixels round down to 2, 3.5 up to 4
        {{1.0, -0.05}, 105, 5, 2, 4.95, 0, 0, {2, 0}},
        {{7.0, -0.05}, 105, 1, 2, 4.95, 0, 0, {4, 0}},
        // the shallowest depth sits 0.05 m below the top, the deepest 5 pixels above the bottom
        {{4.0, 1.0}, 205, 100, 8, 3.0, 0, 1.0, {50, 5}},
        {{8.0, 3.0}, 205, 100, 8, 3.0, 0, 1.0, {100, 200}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::coordtocanvas(c.coord, c.canvh, c.canvw, c.xmax, c.zmax, c.xmin, c.zmin),
                  c.expected)
            << c.coord[0] << ", " << c.coord[1];
}

TEST(CanvasMapping, AnEmptyExtentMapsToZeroInsteadOfDividingByIt)
{
    EXPECT_EQ(qv::coordtocanvas({3.0, 1.0}, 100, 100, 3.0, 1.0, 3.0, 1.0, 0.0, 0.0),
              (CanvasPoint{0, 0}));
}

TEST(CanvasMapping, SurfacePointsKeepTheirAxesAndBoreholePointsAreTurned)
{
    const Bounds bounds{10.0, 4.0, 0.0, 0.0};
    // Surface: the canvas is 105 high and 200 wide.
    const qv::PointMapping surface(105, 200, bounds, 1);
    EXPECT_EQ(surface.centre({5.0, 4.0}), (CanvasPoint{100, 100}));
    EXPECT_EQ(surface.box({5.0, 4.0}, 3.0),
              (qv::PointBox{CanvasPoint{97, 97}, CanvasPoint{103, 103}}));
    EXPECT_EQ(qv::cd2canbb({5.0, 4.0}, 105, 200, bounds), (CanvasPoint{100, 100}));

    // Single borehole: a canvas 100 high and 300 wide is mapped as 300 high and 100 wide, turned
    // over in pixels and swapped: the deepest point lies 5 pixels from the left edge (as the
    // surface view's deepest from its bottom), the shallowest at the right, and the position runs
    // down the canvas.
    const qv::PointMapping turned(100, 300, bounds, -1);
    EXPECT_EQ(turned.centre({5.0, 4.0}), (CanvasPoint{5, 50}));    // 300 - 4.05 * 295 / 4.05
    EXPECT_EQ(turned.centre({2.0, 0.0}), (CanvasPoint{296, 20}));  // 300 - 0.05 * 295 / 4.05
    EXPECT_EQ(turned.centreY({2.0, 0.0}), 296.0);                  // before the swap
    EXPECT_EQ(turned.box({2.0, 0.0}, 3.0),
              (qv::PointBox{CanvasPoint{293, 17}, CanvasPoint{299, 23}}));
}

TEST(CanvasMapping, BoreholeStripsRunAlongTheHeightWithoutMargins)
{
    const Bounds bounds{10.0, 1.0, 0.0, 0.0};
    // earthhw = [height 200, width 50]: position 5 of 10 lies half way down.
    EXPECT_EQ(qv::cd2canlog({5.0, 0.0}, {200, 50}, bounds), (CanvasPoint{0, 100}));
    EXPECT_EQ(qv::cd2canlog({10.0, 0.0}, {200, 50}, bounds), (CanvasPoint{0, 200}));
    const Bounds pair{16.0, 1.0, 2.0, 0.0};
    EXPECT_EQ(qv::cd2canborebore({9.0, 0.0}, {280, 50}, pair), (CanvasPoint{0, 140}));
}

TEST(CanvasMapping, PairDepthsMapOverThePositionBoundsOfThePair)
{
    // y = (12 - 4 + 0.05) * (105 - 5) / (20 - 4 + 0.05) = 50.16
    EXPECT_EQ(qv::coordtoboreboreearth({0.0, 12.0}, {20.0, 1.0, 4.0, 0.0}, 105, 400).y, 50.0);
    EXPECT_EQ(qv::coordtoboreboreearth({0.0, 20.0}, {20.0, 1.0, 4.0, 0.0}, 105, 400).y, 100.0);
}

}  // namespace
