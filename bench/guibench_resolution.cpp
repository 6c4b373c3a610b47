// The "Resolution" overlay in the design view's window over a line of 64 electrodes (four cables
// of 16) with a protocol of 2,000 points on the surface view: pressing the button the first time
// (the line's sensitivities and the resolution of all combinations computed too) and once the
// line is known (shown before for another protocol of the same electrodes). Each case runs the
// button's own handler and ends when the canvas has been painted; the counters say what it drew.
#include <benchmark/benchmark.h>

#include <QPushButton>

#include "app/mainwindow.h"
#include "benchdatasets.h"
#include "benchwindow.h"
#include "canvas/displaylistscene.h"
#include "resolution/resolutioncache.h"
#include "resolution/resolutiondrawing.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"

namespace {

constexpr std::size_t pointCount = 2000;

class Window : public benchwindow::ShownWindow {
public:
    Window() : ShownWindow(32, {false, true}) {}

    ViewFrame* surface() { return visual()->currentFrame(); }
    QPushButton* button() { return visual()->resolutionButton(); }

    // `count` points taken anew from the dataset, the overlay off.
    void load(std::size_t count)
    {
        if (button()->isChecked())
            button()->click();
        window.model().dataset = benchdatasets::gradientPoints(visual()->model().spearids, count);
        visual()->reset(false);
        paint();
    }

    void paint() { benchwindow::paint(surface()); }

    std::size_t cells()
    {
        return surface()->mainCanvas()->displayScene()->itemsWithTag(qv::resolutionTag).size();
    }
};

// Left to the end of the process: widgets cannot be destroyed after the application object,
// which main destroys before the statics.
Window& window()
{
    static Window* shown = new Window;
    return *shown;
}

void BM_ResolutionOverlay(benchmark::State& state)
{
    const bool known = state.range(0) != 0;
    Window& w = window();
    for (auto _ : state) {
        state.PauseTiming();
        if (known) {
            w.load(pointCount / 2);
            w.button()->click();
            w.paint();
        } else {
            w.window.model().resolutioncache().clear();
        }
        w.load(pointCount);
        state.ResumeTiming();
        w.button()->click();
        w.paint();
    }
    state.SetLabel(known ? "line known" : "first time");
    state.counters["points"] = static_cast<double>(w.visual()->model().spearconfigs.size());
    state.counters["electrodes"] = static_cast<double>(w.visual()->model().singlespears.size());
    state.counters["cells_drawn"] = static_cast<double>(w.cells());
}
BENCHMARK(BM_ResolutionOverlay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
