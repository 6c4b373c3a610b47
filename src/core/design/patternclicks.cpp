/*
 * Runs the custom-pattern click step on the design view and keeps the view's pending list, earth
 * coordinates, factors and bounds in step with it. A finished pattern is committed to the current
 * view, and the newly added configurations then have their injections assigned afresh.
 */
#include "design/patternclicks.h"

#include "view/visualmodel.h"

namespace qv {

PatternGeometry patternGeometry(const VisualModel& model)
{
    PatternGeometry geometry;
    geometry.positions = model.positionsOf(model.curshow);
    // Both single-borehole and pair views count as borehole geometry.
    geometry.borehole = model.curshow.kind != ViewKind::Surface;
    if (model.curshow.kind == ViewKind::BoreholePair)
        geometry.pair = model.boreborelayouts.at(static_cast<std::size_t>(model.curshow.index));
    return geometry;
}

PatternClickResult dopattern(VisualModel& model,
                             std::string_view chosenArray,
                             const PatternClick& click,
                             const InjectionChannels* channels)
{
    PatternClickResult result;
    if (chosenArray != customPatternName) {
        model.patternbuild.clear();
        result.step.outcome = PatternOutcome::Inactive;
        return result;
    }
    result.step = dopattern(model.patternbuild, click, patternGeometry(model));
    model.databuild = result.step.check.pending;
    model.computeearthcoords(true);
    model.computegeomfactors();
    model.computebounds();
    if (result.step.outcome == PatternOutcome::Finished) {
        // Counting before the commit lets reassignFrom cover exactly the configurations just
        // appended.
        const std::size_t before = model.configsOf(model.curshow).size();
        result.committed = model.adddatabuildtoearth(customPatternName, false);
        if (result.committed && channels) {
            // The injections that gained Rx pairs keep channels only as the switch matrix gives
            // them for the whole injection.
            channels->reassignFrom(model, model.curshow, before, 0);
        }
        // The pending list and temporary coordinates are cleared after the commit, so the factor
        // range and bounds are recomputed from committed points only.
        model.databuild.clear();
        model.tempcoord.clear();
        model.computegeomfactors();
        model.computebounds();
    }
    return result;
}

}  // namespace qv
