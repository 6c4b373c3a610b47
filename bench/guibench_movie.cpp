// The movie view of a finalised protocol of 50,400 data points on the surface view, on the
// offscreen platform: one step forward (the next injection's points added to those drawn) and one
// step back (the points of all injections before it drawn anew). Each case moves the slider as a
// user does and ends when the window has repainted what changed.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QSlider>

#include "app/mainwindow.h"
#include "benchwindow.h"
#include "view/moviecontrols.h"
#include "view/optionframe.h"
#include "view/pointlayeritem.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"

namespace {

// Every current pair of the 64 electrodes (2,016 injections) with 25 chained Rx pairs each.
qv::Dataset everyCurrentPair(const std::vector<int>& ids)
{
    qv::Dataset dataset;
    const std::size_t n = ids.size();
    for (std::size_t c1 = 0; c1 < n; ++c1) {
        for (std::size_t c2 = c1 + 1; c2 < n; ++c2) {
            qv::DatasetEntry injection{{ids[c1], ids[c2]}, {}, {}};
            for (std::size_t p = 0; p + 1 < n && injection.rxpairs.size() < 25; ++p) {
                if (p == c1 || p == c2 || p + 1 == c1 || p + 1 == c2)
                    continue;
                injection.rxpairs.push_back({ids[p], ids[p + 1]});
                for (int id : injection.rxpairs.back())
                    if (std::find(injection.rxset.begin(), injection.rxset.end(), id)
                        == injection.rxset.end())
                        injection.rxset.push_back(id);
            }
            dataset.push_back(std::move(injection));
        }
    }
    return dataset;
}

class Window : public benchwindow::ShownWindow {
public:
    Window() : ShownWindow(16, {false, true, true, false})
    {
        window.model().dataset = everyCurrentPair(visual()->model().spearids);
        visual()->reset(false);
        visual()->optionBar()->finalizeButton()->click();
        QCoreApplication::processEvents();
        movie = visual()->findChild<MovieControls*>();
    }

    // Moves the slider to step n; the window then repaints what changed.
    void step(int n)
    {
        movie->slider()->setValue(n);
        QCoreApplication::processEvents();
    }

    MovieControls* movie = nullptr;
};

// Left to the end of the process: widgets cannot be destroyed after the application object,
// which main destroys before the statics.
Window& window()
{
    static Window* shown = new Window;
    return *shown;
}

void BM_GuiMovieIncrementalStep50k(benchmark::State& state)
{
    Window& w = window();
    const int steps = w.movie->slider()->maximum();
    int n = steps / 2;
    w.step(n);
    for (auto _ : state) {
        if (n == steps) {
            state.PauseTiming();
            n = steps / 2;
            w.step(n);
            state.ResumeTiming();
        }
        w.step(++n);
    }
    state.counters["points"] = static_cast<double>(w.visual()->model().spearconfigs.size());
}
BENCHMARK(BM_GuiMovieIncrementalStep50k)->Unit(benchmark::kMillisecond);

// A step back from the whole protocol: all but the last injection's points drawn anew.
void BM_GuiMovieFullStep50k(benchmark::State& state)
{
    Window& w = window();
    const int steps = w.movie->slider()->maximum();
    for (auto _ : state) {
        state.PauseTiming();
        w.step(steps);
        state.ResumeTiming();
        w.step(steps - 1);
    }
}
BENCHMARK(BM_GuiMovieFullStep50k)->Unit(benchmark::kMillisecond);

}  // namespace
