// Optimised sets against standard arrays of the same size (Dipole Dipole, and Wenner +
// Schlumberger: the Schlumberger array from n = 1, which is Wenner): the mean relative resolution
// of each, the current injections each needs on a 12-channel instrument and the run time the
// overview estimates for them, and the time the search takes; and the resolution of a protocol as
// the overlay computes it. Each run is timed once (a search is long and always the same).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <map>
#include <memory>

#include "app/statistics.h"
#include "benchspreads.h"
#include "design/generationdialogmodel.h"
#include "design/restrictedselection.h"
#include "protocol/channelassignment.h"
#include "protocol/protocolfile.h"
#include "resolution/optimisedselection.h"
#include "resolution/resolutioncache.h"
#include "resolution/sectionresolution.h"
#include "spread/spread.h"
#include "switchmatrix2/channelorders.h"
#include "view/visualmodel.h"

namespace {

constexpr int channels = 12;

const qv::Spread& lineOf(int electrodes)
{
    static std::map<int, std::unique_ptr<qv::Spread>> spreads;
    auto& spread = spreads[electrodes];
    if (!spread)
        spread =
            std::make_unique<qv::Spread>(benchspreads::addressedLine(16, electrodes / 16, false));
    return *spread;
}

const qv::ChannelTestList& twelve()
{
    static const qv::ChannelTestList table = qv::makeTwelveTestList();
    return table;
}

double maxResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The first `count` candidates of a standard array in the dialog's order of selection (rising
// geometric factor, with the dialog's default thresholds).
std::vector<qv::Configuration> standardSet(const qv::Spread& spread,
                                           const char* array,
                                           std::size_t count)
{
    qv::VisualModel view(spread);
    view.rebuildElectrodeLists(spread);
    qv::openingGeneration(view, array);
    const qv::GenerationDialogModel model(view, array, spread.surfaceCableCount(), 0);
    qv::ChannelAssignment assignment;
    const qv::SelectionContext context{spread, {assignment, qv::switchAddressTable(spread), {}}};
    std::vector<qv::Configuration> set =
        qv::getrestricted(view, context, model.request()).selection;
    set.resize(std::min(set.size(), count));
    return set;
}

struct SetFigures {
    double meanRelative = 0.0;
    std::size_t size = 0;
    std::size_t injections = 0;
    double resSeconds = 0.0;  // the overview's estimate, 0.5 s acquisition, 0.1 s delay, 2 stacks
};

SetFigures figuresOf(const qv::Spread& spread,
                     const std::vector<qv::Configuration>& set,
                     qv::ResolutionCache& cache)
{
    qv::VisualModel view(spread);
    view.rebuildElectrodeLists(spread);
    view.databuild = set;
    view.adddatabuildtoearth(qv::optimisedArrayName, false);
    SetFigures figures;
    figures.meanRelative = qv::surfaceResolution(view, cache)->meanRelative;
    figures.size = view.spearconfigs.size();
    const std::vector<double>& positions = view.singlespears;
    const auto switchOf = [&](double position) {
        const auto at = std::find(positions.begin(), positions.end(), position);
        return at == positions.end()
                   ? 0
                   : view.spearswad[static_cast<std::size_t>(at - positions.begin())];
    };
    figures.injections =
        qv::countInjections(view.spearconfigs.toVector(), switchOf, channels, twelve()).injections;
    const double seconds = 2 * (3 * 0.5 + 4 * 0.1 + 0.2) + 0.5;
    figures.resSeconds = static_cast<double>(figures.injections) * seconds;
    return figures;
}

void BM_OptimisedAgainstStandardArrays(benchmark::State& state)
{
    const int electrodes = static_cast<int>(state.range(0));
    const auto count = static_cast<std::size_t>(state.range(1));
    const qv::Spread& spread = lineOf(electrodes);
    std::vector<qv::Configuration> optimised;
    for (auto _ : state) {
        // What "Apply" waits for: the dialog's candidates, the line's resolution and the search.
        qv::VisualModel view(spread);
        view.rebuildElectrodeLists(spread);
        qv::openingGeneration(view, qv::optimisedArrayName);
        qv::GenerationDialogModel model(view, std::string(qv::optimisedArrayName),
                                        spread.surfaceCableCount(), channels);
        model.setCount(static_cast<double>(count));
        qv::ChannelAssignment assignment;
        const qv::SelectionContext context{
            spread, {assignment, qv::switchAddressTable(spread), {nullptr, &twelve()}}};
        qv::ResolutionCache cache;
        optimised = qv::optimisedSelection(view, context, model.request(), count, cache).selection;
    }
    state.counters["memoryMB"] = maxResidentMegabytes();
    qv::ResolutionCache cache;
    const SetFigures mine = figuresOf(spread, optimised, cache);
    const SetFigures dipoles =
        figuresOf(spread, standardSet(spread, "Dipole Dipole", count), cache);
    // The Schlumberger array starts at n = 1, the Wenner configurations.
    const SetFigures schlumberger =
        figuresOf(spread, standardSet(spread, "Schlumberger", count), cache);
    state.counters["opt_points"] = static_cast<double>(mine.size);
    state.counters["opt_meanR"] = mine.meanRelative;
    state.counters["opt_tx"] = static_cast<double>(mine.injections);
    state.counters["opt_resMin"] = mine.resSeconds / 60.0;
    state.counters["dd_points"] = static_cast<double>(dipoles.size);
    state.counters["dd_meanR"] = dipoles.meanRelative;
    state.counters["dd_tx"] = static_cast<double>(dipoles.injections);
    state.counters["dd_resMin"] = dipoles.resSeconds / 60.0;
    state.counters["ws_points"] = static_cast<double>(schlumberger.size);
    state.counters["ws_meanR"] = schlumberger.meanRelative;
    state.counters["ws_tx"] = static_cast<double>(schlumberger.injections);
    state.counters["ws_resMin"] = schlumberger.resSeconds / 60.0;
}
BENCHMARK(BM_OptimisedAgainstStandardArrays)
    ->ArgsProduct({{32, 64}, {500, 1000, 2000}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The overlay of a protocol of 2,000 points on 64 electrodes: the first time (the line's
// sensitivities and the comprehensive set included) and once the line is known.
void BM_ResolutionOverlay(benchmark::State& state)
{
    const qv::Spread& spread = lineOf(64);
    qv::VisualModel view(spread);
    view.rebuildElectrodeLists(spread);
    view.databuild = standardSet(spread, "Dipole Dipole", 2000);
    view.adddatabuildtoearth("Dipole Dipole", false);
    const bool warm = state.range(0) != 0;
    qv::ResolutionCache cache;
    if (warm)
        qv::surfaceResolution(view, cache);
    std::size_t cells = 0;
    for (auto _ : state) {
        if (!warm)
            cache.clear();
        cells = qv::surfaceResolution(view, cache)->cells.size();
    }
    state.SetLabel(warm ? "line known" : "first time");
    state.counters["points"] = static_cast<double>(view.spearconfigs.size());
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_ResolutionOverlay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
