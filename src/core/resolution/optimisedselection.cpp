/*
 * Builds the "Optimised (resolution)" selection for a surface view in three stages that share one
 * progress bar. It takes the line's resolution from the cache, computing it only when the
 * electrodes changed. It then lists "All Combinations" through getrestricted with a relaxed
 * request and keeps those within the geometric-factor thresholds that lie on the line. Finally it
 * hands them, with the view's stored configurations as the base set, to optimizeResolution. A stop
 * at any stage gives a result marked stopped with an empty selection.
 */
#include "resolution/optimisedselection.h"

#include <optional>

#include "generation/geometry.h"
#include "resolution/injectionfits.h"
#include "resolution/resolutioncache.h"
#include "resolution/resolutionoptimizer.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

// Candidates looked at between two looks at the stop request.
constexpr std::size_t candidatesBetweenPolls = 1 << 16;

// The candidates are "All Combinations" of the view, chosen by the dialog's rules except the
// channels, which the search keeps itself, and the blocks, which do not apply.
RestrictionRequest candidateRequest(const RestrictionRequest& request)
{
    RestrictionRequest candidates = request;
    candidates.arrayName = "All Combinations";
    // Limits and blocks are dropped and the channel type zeroed here; optimisedSelection still
    // reads the channel count from the caller's request for the capacity check.
    candidates.limits = {};
    candidates.limitBlocks = false;
    candidates.channeltype = 0;
    return candidates;
}

}  // namespace

int optimisedSelectionUnits(const VisualModel& view,
                            const RestrictionRequest& request,
                            std::size_t count,
                            const ResolutionCache& cache)
{
    if (view.curshow.kind != ViewKind::Surface)
        return 0;
    // The sum follows the three stages of optimisedSelection in order: the section's cells (0 when
    // the cache keeps the line), the enumeration of candidates, and the search.
    return cache.unitsFor(view.positionsOf(view.curshow), view.speardistance())
           + restrictionProgressTotal(candidateRequest(request)) + resolutionSearchUnits(count);
}

RestrictionResult optimisedSelection(VisualModel& view,
                                     const SelectionContext& context,
                                     const RestrictionRequest& request,
                                     std::size_t count,
                                     ResolutionCache& cache,
                                     Progress* progress)
{
    RestrictionResult result;
    if (view.curshow.kind != ViewKind::Surface)
        return result;
    const LineResolution* line =
        cache.lineFor(view.positionsOf(view.curshow), view.speardistance(), progress);
    // Null only when the cache's computation was stopped; the cache then keeps nothing, so a later
    // call starts again.
    if (!line) {
        result.stopped = true;
        return result;
    }

    RestrictionResult all = getrestricted(view, context, candidateRequest(request), progress);
    if (all.stopped) {
        result.stopped = true;
        return result;
    }
    // "All Combinations" takes no thresholds in its own dialog; the search keeps to them.
    std::vector<Configuration> configurations;
    std::vector<LineQuadrupole> candidates;
    for (std::size_t i = 0; i < all.selection.size(); ++i) {
        // Polls at the first candidate and every 65536 after; advance(0) counts no unit.
        if (i % candidatesBetweenPolls == 0 && progress) {
            progress->advance(0);
            if (progress->stopRequested()) {
                result.stopped = true;
                return result;
            }
        }
        Configuration& configuration = all.selection[i];
        const double factor = geometricfactor(configuration);
        // Both thresholds are inclusive: a factor equal to either one is kept.
        if (factor < request.bottomThreshold || factor > request.topThreshold)
            continue;
        // Both lists grow together, so candidate index i names configurations[i]; the fit check
        // and the final loop depend on this.
        if (const std::optional<LineQuadrupole> quadrupole = line->quadrupoleOf(configuration)) {
            configurations.push_back(configuration);
            candidates.push_back(*quadrupole);
        }
    }
    all.selection.clear();
    // Asks to release the full candidate list before the search allocates its matrices.
    all.selection.shrink_to_fit();

    const std::vector<LineQuadrupole> base = line->quadrupolesOf(view.configsOf(view.curshow));
    const int channels = request.channeltype;
    std::optional<InjectionFits> capacity;
    // For any other channel count there is no capacity: the fit accepts every candidate and the
    // search gets capacity 0, so it is unlimited.
    if (channels == 4 || channels == 8 || channels == 12)
        capacity.emplace(view, context, channels);
    const InjectionFit fit = [&](std::size_t candidate) {
        return !capacity || capacity->fits(configurations[candidate]);
    };
    const OptimizedSet set =
        optimizeResolution(*line, base, candidates,
                           {.count = count, .capacity = capacity ? channels : 0}, fit, progress);
    // A stopped search gives no partial selection.
    if (set.stopped) {
        result.stopped = true;
        return result;
    }
    result.selection.reserve(set.chosen.size());
    // The chosen indices point into `candidates`, so they map back through the parallel
    // `configurations`, in the order they were picked.
    for (std::size_t candidate : set.chosen)
        result.selection.push_back(configurations[candidate]);
    return result;
}

}  // namespace qv
