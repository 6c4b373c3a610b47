/*
 * Tests the export picture layout. limitPictureSize clamps a requested size. pictureLayout places
 * each view kind's canvases on a picture of that size. Given the layout's area, viewCanvases and
 * frameSize must give back the placed canvas sizes and the whole picture size. The checks tie the
 * picture to the screen drawing: the canvases must tile the picture, match what the view draws for
 * that area, and stand in screen order.
 */
#include <gtest/gtest.h>

#include "export/picturelayout.h"

namespace {

using qv::CanvasRole;
using qv::PictureSize;
using qv::ViewKind;

TEST(PictureLayout, SizesAreKeptWithinTheLimits)
{
    // Each side is clamped on its own: width 10 rises to 200 and height 100000 falls to 6000,
    // while -5 by 0 rises to 200 by 150.
    EXPECT_EQ(qv::limitPictureSize({1200, 800}), (PictureSize{1200, 800}));
    EXPECT_EQ(qv::limitPictureSize({10, 100000}), (PictureSize{200, 6000}));
    EXPECT_EQ(qv::limitPictureSize({-5, 0}), (PictureSize{200, 150}));
}

// Whatever the size, the canvases fill the picture without gaps or overlaps, and drawing the
// view at the layout's area gives canvases of the sizes placed.
TEST(PictureLayout, CanvasesTileThePictureForEveryViewKind)
{
    for (const ViewKind kind : {ViewKind::Surface, ViewKind::Borehole, ViewKind::BoreholePair}) {
        for (const PictureSize size : {qv::minimumPictureSize, PictureSize{1024, 768},
                                       PictureSize{6000, 6000}, PictureSize{333, 1001}}) {
            const qv::PictureLayout layout = qv::pictureLayout(kind, size);
            // covered sums the canvas areas; since no canvas leaves the picture and no two
            // overlap, a sum equal to width times height means no gap remains.
            double covered = 0.0;
            for (std::size_t i = 0; i < layout.canvases.size(); ++i) {
                const qv::PlacedCanvas& a = layout.canvases[i];
                EXPECT_GT(a.size.width, 0.0);
                EXPECT_GT(a.size.height, 0.0);
                EXPECT_GE(a.x, 0.0);
                EXPECT_GE(a.y, 0.0);
                EXPECT_LE(a.x + a.size.width, size.width);
                EXPECT_LE(a.y + a.size.height, size.height);
                covered += a.size.width * a.size.height;
                for (std::size_t j = i + 1; j < layout.canvases.size(); ++j) {
                    const qv::PlacedCanvas& b = layout.canvases[j];
                    // Two rectangles are apart when one lies wholly left of, right of, above or
                    // below the other; canvases that only touch count as apart because the tests
                    // use <=.
                    const bool apart = a.x + a.size.width <= b.x || b.x + b.size.width <= a.x
                                       || a.y + a.size.height <= b.y || b.y + b.size.height <= a.y;
                    EXPECT_TRUE(apart) << static_cast<int>(kind) << " canvases " << i << ", " << j;
                }
            }
            EXPECT_DOUBLE_EQ(covered, double(size.width) * size.height) << static_cast<int>(kind);

            // Drawing the view at layout.area must reproduce every placed canvas's size by role,
            // so the exported picture matches what the screen draws for the same area.
            const qv::ViewCanvases drawn = qv::viewCanvases(kind, layout.area);
            for (const qv::PlacedCanvas& canvas : layout.canvases) {
                // Any role other than Main, Strip and Axis is checked against depthAxis.
                const qv::CanvasSize expected = canvas.role == CanvasRole::Main    ? drawn.main
                                                : canvas.role == CanvasRole::Strip ? drawn.strip
                                                : canvas.role == CanvasRole::Axis  ? drawn.axis
                                                                                  : drawn.depthAxis;
                EXPECT_EQ(canvas.size, expected);
            }
            EXPECT_EQ(qv::frameSize(kind, layout.area), size);
        }
    }
}

TEST(PictureLayout, CanvasesStandInTheScreenOrder)
{
    // order lists each canvas's role and index in layout order at 800 by 600; the index tells the
    // borehole pair's two axes and two strips apart.
    const auto order = [](ViewKind kind) {
        std::vector<std::pair<CanvasRole, int>> roles;
        for (const qv::PlacedCanvas& canvas : qv::pictureLayout(kind, {800, 600}).canvases)
            roles.emplace_back(canvas.role, canvas.index);
        return roles;
    };
    using Roles = std::vector<std::pair<CanvasRole, int>>;
    EXPECT_EQ(order(ViewKind::Surface), (Roles{{CanvasRole::DepthAxis, 0},
                                               {CanvasRole::Strip, 0},
                                               {CanvasRole::Axis, 0},
                                               {CanvasRole::Main, 0}}));
    EXPECT_EQ(order(ViewKind::Borehole),
              (Roles{{CanvasRole::Main, 0}, {CanvasRole::Axis, 0}, {CanvasRole::Strip, 0}}));
    EXPECT_EQ(order(ViewKind::BoreholePair), (Roles{{CanvasRole::Strip, 0},
                                                    {CanvasRole::Axis, 0},
                                                    {CanvasRole::Main, 0},
                                                    {CanvasRole::Axis, 1},
                                                    {CanvasRole::Strip, 1}}));
    // The surface view's pseudosection lies under the strip and the metre axis, right of the
    // depth axis; the depth axis runs the whole height.
    const qv::PictureLayout surface = qv::pictureLayout(ViewKind::Surface, {800, 600});
    // At 800 by 600 the pseudosection starts at (60, 50), after the depth axis and under the strip
    // and axis, and its earth area is 800 - 60 = 740 by 600 - 50 = 550.
    EXPECT_EQ(surface.canvases[3].x, 60.0);
    EXPECT_EQ(surface.canvases[3].y, 50.0);
    EXPECT_EQ(surface.canvases[0].size.height, 600.0);
    EXPECT_EQ(surface.area.earthw, 740.0);
    EXPECT_EQ(surface.area.earthh, 550.0);
}

}  // namespace
