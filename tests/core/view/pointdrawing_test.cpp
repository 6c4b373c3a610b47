/*
 * Checks how data points become canvas items. drawearthpoints maps a view's earth coordinates into
 * a PointLayer of centres, colours and drawn flags, and layerItems turns that layer into ovals or
 * lines with index tags. The layer's hit tests find the point under a click, the nearest point, or
 * the points inside a band. Each view kind maps differently: surface points go through cd2canbb,
 * single-borehole points through a turned PointMapping, and pair-view points become lines across
 * the canvas. drawdatabuild previews the pending points and returns the stored layer only when it
 * must be redrawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "spreadprobe.h"
#include "view/canvasmapping.h"
#include "view/pointdrawing.h"
#include "view/visualmodel.h"
#include "viewprobe.h"

using qv::CanvasPoint;
using qv::PointLayer;
using qv::PointLook;
using qv::ViewArea;
using qv::VisualModel;

namespace {

constexpr ViewArea area{205.0, 400.0};

// curshow is set before generate and adddatabuildtoearth, so the generated points land in that
// view's lists.
VisualModel modelWith(const qv::Spread& spread, std::string_view array, qv::ViewAddress view = {})
{
    VisualModel model(spread);
    model.rebuildElectrodeLists(spread);
    model.curshow = view;
    EXPECT_TRUE(model.generate(array));
    EXPECT_TRUE(model.adddatabuildtoearth(array));
    return model;
}

TEST(PointDrawing, SurfacePointsSitAtTheirMappedCentresInTheirFactorColours)
{
    VisualModel model = modelWith(qvtest::surfaceLine(12), "Wenner");
    const PointLayer layer = qv::drawearthpoints(model, {.area = area});
    const std::size_t count = model.spearconfigs.size();
    ASSERT_EQ(layer.size(), count);
    ASSERT_GT(count, 3u);
    for (std::size_t n = 0; n < count; ++n) {
        // Each centre must equal the plain mapping of its earth coordinate into the 205 by 400
        // area within the model's bounds.
        EXPECT_EQ(layer.from[n], qv::cd2canbb(model.earthcoord[n], 205, 400, model.bounds)) << n;
        EXPECT_EQ(layer.fillOf(n), qv::getcolorfill(model, n)) << n;
        EXPECT_EQ(layer.outlineOf(n), "yellow");
    }
    // Smallest factor green, largest red.
    const auto [smallest, largest] =
        std::minmax_element(model.geomfactors.begin(), model.geomfactors.end());
    EXPECT_EQ(layer.fillOf(static_cast<std::size_t>(smallest - model.geomfactors.begin())),
              "#00ff00");
    EXPECT_EQ(layer.fillOf(static_cast<std::size_t>(largest - model.geomfactors.begin())),
              "#ff0000");

    const qv::DisplayList items = qv::layerItems(layer);
    ASSERT_EQ(items.size(), count);
    // The tag is the point's index as text.
    EXPECT_EQ(items[2].tags, (std::vector<std::string>{"2"}));
    EXPECT_EQ(items[2].shape, qv::ItemShape::Oval);
    // The oval is 6 pixels across, radius 3 about the centre.
    EXPECT_EQ(items[2].points[1].x - items[2].points[0].x, 6.0);
}

TEST(PointDrawing, SublistAndShadingDrawOnlyTheListedSlotsInGrey)
{
    VisualModel model = modelWith(qvtest::surfaceLine(10), "Wenner");
    // Only slots 1 and 3 are drawn, so exactly two drawn flags are set and only two items come
    // out.
    const std::vector<std::size_t> sublist{1, 3};
    const PointLayer layer = qv::drawearthpoints(model, {.area = area, .shaded = true, .sublist = &sublist});
    ASSERT_EQ(layer.size(), model.spearconfigs.size());
    EXPECT_EQ(std::count(layer.drawn.begin(), layer.drawn.end(), 1), 2);
    EXPECT_TRUE(layer.drawn[3]);
    // Shading fills the drawn points grey in place of their factor colours.
    EXPECT_EQ(layer.fillOf(3), "grey");
    EXPECT_EQ(qv::layerItems(layer).size(), 2u);
}

TEST(PointDrawing, HitTestsFindTheTopmostPointAndBandsIncludeTheirEdges)
{
    PointLayer layer;
    layer.resize(4);
    layer.from = {{10, 10}, {12, 10}, {100, 50}, {40, 80}};
    std::fill(layer.drawn.begin(), layer.drawn.end(), 1);
    // Every hit test runs twice, first by scanning and then after buildIndex, and must give the
    // same answers both times.
    for (const bool indexed : {false, true}) {
        if (indexed)
            layer.buildIndex();
        // Points 0 and 1 are 2 pixels apart, so their ovals overlap at (11, 10); the later point
        // wins.
        EXPECT_EQ(layer.pointAt({11, 10}), 1u) << indexed;  // both ovals: the later one
        // Point 0 is at x 10. At 6.6 the distance is 3.4 and it hits; at 6.4 the distance is 3.6
        // and it misses.
        EXPECT_EQ(layer.pointAt({6.6, 10}), 0u) << indexed;  // within radius 3 and half the outline
        EXPECT_EQ(layer.pointAt({6.4, 10}), std::nullopt) << indexed;
        EXPECT_EQ(layer.pointAt({103, 50}), 2u) << indexed;
        EXPECT_EQ(layer.pointAt({300, 300}), std::nullopt) << indexed;
    }
    // (90, 60) lies on no oval, but point 2 at (100, 50) is the nearest, about 14 pixels away.
    EXPECT_EQ(layer.nearestPoint({90, 60}), 2u);
    // Corners in any order; a centre on an edge is inside.
    EXPECT_EQ(layer.pointsInRect({100, 80}, {12, 10}), (std::vector<std::size_t>{1, 2, 3}));
    // The band starts at x 12.5, just past point 1 at 12, and ends at y 79.5, just short of point
    // 3 at 80, so only point 2 is inside.
    EXPECT_EQ(layer.pointsInRect({12.5, 0}, {200, 79.5}), (std::vector<std::size_t>{2}));
    layer.drawn[2] = 0;
    // A point whose drawn flag is 0 is never hit.
    EXPECT_EQ(layer.pointAt({100, 50}), std::nullopt);
}

TEST(PointDrawing, PairViewPointsAreLinesAcrossTheCanvas)
{
    qv::Spread spread = qvtest::boreholesAtBothEnds(6);
    VisualModel model(spread);
    model.rebuildElectrodeLists(spread);
    model.curshow = qv::ViewAddress::pair(1, 0);
    const std::vector<double>& positions = model.boreboresingles[0];
    ASSERT_GE(positions.size(), 8u);
    model.databuild = {{positions[0], positions[1], positions[7], positions[6]},
                       {positions[1], positions[2], positions[6], positions[5]}};
    ASSERT_TRUE(model.adddatabuildtoearth("Custom Pattern"));
    model.computebounds();

    const PointLayer layer = qv::drawearthpoints(model, {.area = area});
    const qv::ViewCanvases canvases = qv::viewCanvases(qv::ViewKind::BoreholePair, area);
    ASSERT_EQ(layer.shape, qv::PointShape::Line);
    ASSERT_EQ(layer.size(), 2u);
    for (std::size_t n = 0; n < 2; ++n) {
        const qv::EarthCoordinate e = model.boreboreearthcoords[0][n];
        // Each line starts at x 0, at the height given by coordtoboreboreearth for its depth e[0],
        // and ends at the main canvas's full width.
        EXPECT_EQ(layer.from[n], (CanvasPoint{0, qv::coordtoboreboreearth({0, e[0]}, model.boreborebounds[0], canvases.main.height, canvases.main.width).y}));
        EXPECT_EQ(layer.to[n].x, canvases.main.width);
    }
    const qv::DisplayList items = qv::layerItems(layer);
    // Pair-view lines are 3 pixels wide, and hitting a line's start finds that point.
    EXPECT_EQ(items[1].width, 3.0);
    EXPECT_EQ(items[1].tags, (std::vector<std::string>{"1"}));
    EXPECT_EQ(layer.pointAt(layer.from[1]), 1u);
}

TEST(PointDrawing, PendingPointsArePreviewedOverTheStoredOnes)
{
    VisualModel model = modelWith(qvtest::surfaceLine(12), "Wenner");
    qv::drawearthpoints(model, {.area = area});
    const std::size_t stored = model.spearconfigs.size();
    ASSERT_TRUE(model.generate("Dipole Dipole"));
    const std::size_t pending = model.databuild.size();
    ASSERT_GT(pending, 0u);

    const qv::DataBuildPicture picture =
        qv::drawdatabuild(model, {.area = area, .shadeorig = true, .grayout = true});
    // Deeper dipole-dipole points widen the depth range: the stored points are redrawn grey.
    ASSERT_TRUE(picture.points.has_value());
    EXPECT_EQ(picture.points->fillOf(0), "grey");
    EXPECT_TRUE(picture.grayout);
    ASSERT_EQ(picture.temporary.size(), pending);
    EXPECT_EQ(model.tempcoord.size(), pending);
    // geomfactors holds the stored factors followed by the pending ones, so pending point k takes
    // the colour of index stored + k.
    EXPECT_EQ(model.geomfactors.size(), stored + pending);
    for (std::size_t k = 0; k < pending; ++k) {
        EXPECT_EQ(picture.temporary.from[k], qv::cd2canbb(model.tempcoord[k], 205, 400, model.bounds));
        EXPECT_EQ(picture.temporary.fillOf(k), qv::getcolorfill(model, stored + k));
        EXPECT_EQ(picture.temporary.outlineOf(k), "white");
    }
    EXPECT_EQ(qv::layerItems(picture.temporary)[0].tags, (std::vector<std::string>{"tempdata"}));

    // Unchanged bounds and no forced redraw: the stored points stay as they are.
    const qv::DataBuildPicture again = qv::drawdatabuild(model, {.area = area});
    EXPECT_FALSE(again.points.has_value());
    EXPECT_EQ(again.temporary.size(), pending);
    EXPECT_TRUE(qv::drawdatabuild(model, {.area = area, .forceredraw = true}).points.has_value());
    // When drawpoints is false, the preview layer is left empty.
    EXPECT_TRUE(qv::drawdatabuild(model, {.area = area, .drawpoints = false}).temporary.empty());
}

TEST(PointDrawing, SingleBoreholePointsRunAcrossTheTurnedCanvas)
{
    qv::Spread spread = qvtest::boreholesAtBothEnds(10);
    VisualModel model = modelWith(spread, "Wenner", qv::ViewAddress::borehole(1));
    const PointLayer layer = qv::drawearthpoints(model, {.area = area});
    const qv::ViewCanvases canvases = qv::viewCanvases(qv::ViewKind::Borehole, area);
    const auto& earth = model.borelogearthcoords[1];
    ASSERT_EQ(layer.size(), earth.size());
    ASSERT_GT(earth.size(), 2u);
    // Depth runs along x from the strip side (right) outwards, the position down the canvas.
    for (std::size_t n = 0; n < earth.size(); ++n) {
        // Each centre must match PointMapping built from the main canvas size and the borehole's
        // bounds, and must stay inside the main canvas.
        EXPECT_EQ(layer.from[n], qv::PointMapping(canvases.main.height, canvases.main.width,
                                                  model.borelogbounds[1], -1)
                                     .centre(earth[n]));
        EXPECT_LE(layer.from[n].x, canvases.main.width);
        EXPECT_LE(layer.from[n].y, canvases.main.height);
    }
    const auto shallow = std::min_element(earth.begin(), earth.end(),
                                          [](auto& a, auto& b) { return a[1] < b[1]; }) - earth.begin();
    const auto deep = std::max_element(earth.begin(), earth.end(),
                                       [](auto& a, auto& b) { return a[1] < b[1]; }) - earth.begin();
    // The shallowest point sits further right than the deepest, because depth grows leftward from
    // the strip side.
    EXPECT_GT(layer.from[static_cast<std::size_t>(shallow)].x,
              layer.from[static_cast<std::size_t>(deep)].x);
}

}  // namespace
