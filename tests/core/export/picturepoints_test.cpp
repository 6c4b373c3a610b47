#include <gtest/gtest.h>

#include "export/picturepoints.h"

namespace {

qv::PointLayer ovals(const std::vector<qv::CanvasPoint>& centres)
{
    qv::PointLayer layer;
    layer.resize(centres.size());
    for (std::size_t n = 0; n < centres.size(); ++n) {
        layer.from[n] = centres[n];
        layer.drawn[n] = 1;
    }
    return layer;
}

TEST(PicturePoints, APointHiddenByALaterOneOnItsPixelIsNotPainted)
{
    // 0 and 3 share the pixel (10, 20) and 3 is drawn later; 1 and 4 share (30, 20); 2 stands
    // alone; 5 lies one pixel beside 2; 6 was not drawn (a partial redraw).
    qv::PointLayer layer = ovals({{10.2, 20.7},
                                  {30.0, 20.0},
                                  {40.5, 5.5},
                                  {10.9, 20.1},
                                  {30.4, 20.9},
                                  {41.0, 5.5},
                                  {10.5, 20.5}});
    layer.drawn[6] = 0;
    EXPECT_EQ(qv::paintedPoints(layer), (std::vector<std::size_t>{2, 3, 4, 5}));
    EXPECT_TRUE(qv::paintedPoints(ovals({})).empty());
}

TEST(PicturePoints, LinesAreThinnedByBothEnds)
{
    qv::PointLayer layer;
    layer.shape = qv::PointShape::Line;
    layer.resize(3);
    layer.from = {{0.0, 5.0}, {0.0, 5.0}, {0.3, 5.2}};
    layer.to = {{50.0, 9.0}, {50.0, 12.0}, {50.6, 9.9}};
    layer.drawn = {1, 1, 1};
    // 2 covers 0; 1 ends elsewhere.
    EXPECT_EQ(qv::paintedPoints(layer), (std::vector<std::size_t>{1, 2}));
}

TEST(PicturePoints, MillionsOfPointsOnFewPixelsGiveAsManyShapesAsPixels)
{
    std::vector<qv::CanvasPoint> centres;
    for (int n = 0; n < 2000000; ++n)
        centres.push_back({static_cast<double>(n % 400) + 0.25, static_cast<double>(n % 300)});
    const std::vector<std::size_t> painted = qv::paintedPoints(ovals(centres));
    // n and n + 1200 share a pixel (the least common multiple of 400 and 300).
    ASSERT_EQ(painted.size(), 1200u);
    EXPECT_EQ(painted.front(), 2000000u - 1200u);
    EXPECT_EQ(painted.back(), 2000000u - 1u);
}

}  // namespace
