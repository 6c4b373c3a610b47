/*
 * Sizes and lays out an exported picture of a view. frameSize adds a fixed frame margin to a
 * view's area, and pictureLayout does the reverse, taking that margin off a picture size to get
 * the area at which to draw. It then places the canvases viewCanvases sizes for that area, stacked
 * or side by side as the kind of view needs. limitPictureSize keeps a requested size within the
 * fixed bounds.
 */
#include "export/picturelayout.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// What a view's frame takes beyond its area, across and down.
double frameExtraWidth(ViewKind kind)
{
    // The surface view's extra width is its depth axis; both borehole kinds use the borehole axis
    // width.
    return kind == ViewKind::Surface ? depthAxisWidth : boreholeAxisWidth;
}

constexpr double frameExtraHeight = 50.0;

}  // namespace

PictureSize limitPictureSize(PictureSize size)
{
    // Each side is clamped on its own: a request of 100 by 9000 becomes 200 by 6000.
    return {std::clamp(size.width, minimumPictureSize.width, maximumPictureSide),
            std::clamp(size.height, minimumPictureSize.height, maximumPictureSide)};
}

PictureSize frameSize(ViewKind kind, const ViewArea& area)
{
    // Rounded to the nearest pixel, so feeding this size back to pictureLayout gives the area
    // within half a pixel.
    return {static_cast<int>(std::lround(area.earthw + frameExtraWidth(kind))),
            static_cast<int>(std::lround(area.earthh + frameExtraHeight))};
}

PictureLayout pictureLayout(ViewKind kind, PictureSize size)
{
    PictureLayout layout;
    // The inverse of frameSize: a picture 800 high gives an area 750 high.
    layout.area = {size.height - frameExtraHeight, size.width - frameExtraWidth(kind)};
    const ViewCanvases sizes = viewCanvases(kind, layout.area);
    std::vector<PlacedCanvas>& placed = layout.canvases;
    switch (kind) {
        case ViewKind::Surface: {
            // Every surface canvas but the depth axis starts right of it; strip, axis and main
            // stack down, each y the sum of the heights above.
            const double x = sizes.depthAxis.width;
            placed.push_back({CanvasRole::DepthAxis, 0, 0.0, 0.0, sizes.depthAxis});
            placed.push_back({CanvasRole::Strip, 0, x, 0.0, sizes.strip});
            placed.push_back({CanvasRole::Axis, 0, x, sizes.strip.height, sizes.axis});
            placed.push_back(
                {CanvasRole::Main, 0, x, sizes.strip.height + sizes.axis.height, sizes.main});
            break;
        }
        case ViewKind::Borehole:
            placed.push_back({CanvasRole::Main, 0, 0.0, 0.0, sizes.main});
            placed.push_back({CanvasRole::Axis, 0, sizes.main.width, 0.0, sizes.axis});
            placed.push_back(
                {CanvasRole::Strip, 0, sizes.main.width + sizes.axis.width, 0.0, sizes.strip});
            break;
        case ViewKind::BoreholePair: {
            // A running x, so each canvas starts where the previous one ends; index 0 is the left
            // strip or axis, 1 the right.
            double x = 0.0;
            const auto next = [&](CanvasRole role, int index, const CanvasSize& canvas) {
                placed.push_back({role, index, x, 0.0, canvas});
                x += canvas.width;
            };
            next(CanvasRole::Strip, 0, sizes.strip);
            next(CanvasRole::Axis, 0, sizes.axis);
            next(CanvasRole::Main, 0, sizes.main);
            next(CanvasRole::Axis, 1, sizes.axis);
            next(CanvasRole::Strip, 1, sizes.strip);
            break;
        }
    }
    return layout;
}

}  // namespace qv
