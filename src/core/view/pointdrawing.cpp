/*
 * Turns a view's earth coordinates into point layers. drawearthpoints lays out the stored data
 * points as ovals, or as lines for pair views; drawdatabuild adds the pending points of a
 * generation preview and redraws the stored points when the bounds move. Both refresh the model's
 * geometric factors first, so that the colours come from the current ranges. markDrawn then flags
 * which slots are painted, and progress advances once per point and, for ovals, also while the
 * index is built.
 */
#include "view/pointdrawing.h"

#include "generation/geometry.h"
#include "view/canvasmapping.h"
#include "view/progressthrottle.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

// Marks the points of `sublist` (default all) as drawn.
void markDrawn(PointLayer& layer,
               const std::vector<std::size_t>* sublist,
               ProgressThrottle& progress)
{
    // Numbers at or past the layer size are skipped, so a sublist that names more points than the
    // view holds cannot index out of range.
    const auto mark = [&](std::size_t n) {
        if (n >= layer.size())
            return;
        layer.drawn[n] = 1;
        progress.step();
    };
    if (sublist) {
        for (std::size_t n : *sublist)
            mark(n);
    } else {
        for (std::size_t n = 0; n < layer.size(); ++n)
            mark(n);
    }
}

// The request names a view only when it is not the current one; for the current view `show` stays
// unset.
void recomputeFactors(VisualModel& model, const ViewAddress& view, Progress* progress)
{
    FactorRangeRequest request;
    request.progress = progress;
    if (!(view == model.curshow))
        request.show = view;
    model.computegeomfactors(request);
}

PointLayer pairLines(VisualModel& model,
                     const ViewAddress& view,
                     const ViewCanvases& canvases,
                     const EarthPointsRequest& request)
{
    // Only the current pair view has its earth coordinates recomputed here, before its factors.
    if (view == model.curshow)
        model.computeearthcoords(false);
    recomputeFactors(model, view, request.progress);
    const std::vector<EarthCoordinate>& earth = model.earthOf(view);
    const Bounds& bounds = model.boundsOf(view);
    const double h = canvases.main.height;
    const double w = canvases.main.width;

    PointLayer layer;
    layer.shape = PointShape::Line;
    layer.resize(earth.size());
    const FactorColours colours(model);
    ProgressThrottle progress(request.progress);
    // Every slot gets its place and colour, drawn or not, so that points drawn later (the
    // movie's step forward) land where a full drawing puts them.
    for (std::size_t n = 0; n < earth.size(); ++n) {
        layer.from[n] = {0.0, coordtoboreboreearth({0.0, earth[n][0]}, bounds, h, w).y};
        layer.to[n] = {w, coordtoboreboreearth({0.0, earth[n][1]}, bounds, h, w).y};
        layer.factorColour[n] = colours.colourOf(n);
        layer.look[n] = request.shaded ? PointLook::Shaded : PointLook::Plain;
    }
    // No grid index is built for lines, because buildIndex ignores them, so pointAt on this layer
    // scans every slot.
    markDrawn(layer, request.sublist, progress);
    return layer;
}

}  // namespace

PointLayer drawearthpoints(VisualModel& model, const EarthPointsRequest& request)
{
    const ViewAddress view = request.show.value_or(model.curshow);
    const ViewCanvases canvases = viewCanvases(view.kind, request.area);
    if (view.kind == ViewKind::BoreholePair)
        return pairLines(model, view, canvases, request);

    recomputeFactors(model, view, request.progress);
    const std::vector<EarthCoordinate>& earth = model.earthOf(view);
    // The last argument is -1 in a single-borehole view and 1 in the surface view, which turns the
    // borehole picture.
    const PointMapping mapping(canvases.main.height, canvases.main.width, model.boundsOf(view),
                               view.kind == ViewKind::Borehole ? -1 : 1);

    // Filled point by point, so that the fresh memory of a large layer is taken up within the
    // reported loop.
    PointLayer layer;
    layer.reserve(earth.size());
    const FactorColours colours(model);
    ProgressThrottle progress(request.progress);
    const PointLook look = request.shaded ? PointLook::Shaded : PointLook::Plain;
    for (std::size_t n = 0; n < earth.size(); ++n) {
        layer.from.push_back(mapping.centre(earth[n]));
        layer.factorColour.push_back(colours.colourOf(n));
        layer.look.push_back(look);
        // Every slot starts undrawn; markDrawn afterwards flags the sublist, or every slot when
        // there is none.
        layer.drawn.push_back(0);
        progress.step();
    }
    markDrawn(layer, request.sublist, progress);
    layer.buildIndex(&progress);
    return layer;
}

DataBuildPicture drawdatabuild(VisualModel& model, const DataBuildRequest& request)
{
    // A caller's list replaces the model's `databuild` for this call and is taken by reference, so
    // the coordinate pass and both factor passes work on the same vector.
    std::vector<Configuration>& pending = request.databuild ? *request.databuild : model.databuild;
    ProgressThrottle progress(request.progress);
    const ViewAddress view = model.curshow;

    // The places of the pending points, once: asked for both ways they come out the same.
    if (request.updatetempcoords || request.drawpoints)
        model.computeearthcoords(true, pending, request.progress);
    // The bounds are saved before computebounds so that a change can be seen; only a change, or
    // forceredraw, redraws the stored points.
    const Bounds before = model.boundsOf(view);
    model.computebounds();
    if (request.drawpoints) {
        FactorRangeRequest factors;
        factors.databuild = &pending;
        factors.progress = request.progress;
        model.computegeomfactors(factors);
    }

    DataBuildPicture picture;
    if (!(model.boundsOf(view) == before) || request.forceredraw) {
        EarthPointsRequest points;
        points.area = request.area;
        points.shaded = request.shadeorig;
        picture.points = drawearthpoints(model, points);
        if (request.drawpoints) {
            // Drawing recomputed the factors of the stored points alone when a foreign pending
            // list was given; the pending points take their colours from the full list.
            FactorRangeRequest factors;
            factors.databuild = &pending;
            factors.progress = request.progress;
            model.computegeomfactors(factors);
        }
    }
    // A pair view never grays out.
    picture.grayout = request.grayout && view.kind != ViewKind::BoreholePair;

    // A pair view, or a request without drawpoints, returns with `temporary` left empty.
    if (!request.drawpoints || view.kind == ViewKind::BoreholePair)
        return picture;
    const ViewCanvases canvases = viewCanvases(view.kind, request.area);
    const PointMapping mapping(canvases.main.height, canvases.main.width, model.boundsOf(view),
                               view.kind == ViewKind::Borehole ? -1 : 1);
    const std::size_t stored = model.configsOf(view).size();
    const FactorColours colours(model);
    PointLayer& temporary = picture.temporary;
    temporary.tag = "tempdata";
    temporary.reserve(model.tempcoord.size());
    for (std::size_t k = 0; k < model.tempcoord.size(); ++k) {
        temporary.from.push_back(mapping.centre(model.tempcoord[k]));
        // Pending point k takes factor index stored + k: with 10 stored points, the first pending
        // oval uses index 10.
        temporary.factorColour.push_back(colours.colourOf(stored + k));
        temporary.look.push_back(PointLook::Temporary);
        temporary.drawn.push_back(1);
        progress.step();
    }
    temporary.buildIndex(&progress);
    return picture;
}

}  // namespace qv
