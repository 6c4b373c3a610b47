// Opening a Protocol file of about two million Rx pairs (as many as All Combinations gives on 64
// electrodes) in the window, on the offscreen platform, as a user waits: "Open Protocol File",
// the read, the split, the design view built, and the window painted with it. The first open of
// the process is timed apart from later ones (each of which resets the protocol first). Run it
// once to write the file; the peak memory of a later run in a fresh process is the open's.
#include "benchopenwindow.h"

namespace {

using benchopen::peakMegabytes;
using benchopen::Window;

// Left to the end of the process: widgets cannot be destroyed after the application object,
// which main destroys before the statics.
Window& window()
{
    static Window* shown = new Window;
    return *shown;
}

void report(benchmark::State& state, double longestUnservedMs)
{
    Window& w = window();
    state.counters["points"] = static_cast<double>(w.points());
    state.counters["entries"] =
        static_cast<double>(w.window.model().dataset ? w.window.model().dataset->size() : 0);
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(w.dialogs.file.toStdString())) / 1e6;
    state.counters["longest_unserved_ms"] = longestUnservedMs;
    state.counters["peak_MB"] = peakMegabytes();
}

void openAndReport(benchmark::State& state)
{
    Window& w = window();
    double longest = 0.0;
    for (auto _ : state)
        longest = std::max(longest, w.open().count());
    report(state, longest);
}

// The first open of the process.
void BM_OpenTwoMillionRxInWindowFirst(benchmark::State& state)
{
    openAndReport(state);
}
BENCHMARK(BM_OpenTwoMillionRxInWindowFirst)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Opening it again over the open protocol, which is reset first ("Reset Protocol", not saved).
void BM_OpenTwoMillionRxInWindowAgain(benchmark::State& state)
{
    openAndReport(state);
}
BENCHMARK(BM_OpenTwoMillionRxInWindowAgain)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
