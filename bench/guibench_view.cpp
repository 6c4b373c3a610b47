// The design view's window with 50,000 data points on the surface view (200,000 for the clicks
// too), on the offscreen platform: drawing and painting all points, a click in each selection
// mode, a rubber band over every point, removing 10,000 points with the redraw, and a resize.
// Each case runs the window's own handlers and ends when the canvas has been painted; a click's
// first run after the points were drawn (cold: no sprite made yet) is reported apart from the
// later ones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include "app/mainwindow.h"
#include "benchwindow.h"
#include "benchdatasets.h"
#include "view/pointlayeritem.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"

namespace {

constexpr std::size_t pointCount = 50000;

class Window : public benchwindow::ShownWindow {
public:
    explicit Window(std::size_t points = pointCount)
        : ShownWindow(32, {false, true, true, true, true, true, true, true}), points_(points)
    {
        visual()->setMenuPresenter([this](QMenu& menu, const QPoint&) -> QAction* {
            for (QAction* action : menu.actions())
                if (action->text() == choice)
                    return action;
            return nullptr;
        });
        load();
    }

    ViewFrame* surface() { return visual()->currentFrame(); }

    // The 50,000 points taken anew from the dataset.
    void load()
    {
        window.model().dataset = benchdatasets::gradientPoints(visual()->model().spearids, points_);
        visual()->reset(false);
        paint();
    }

    void paint() { benchwindow::paint(surface()); }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        benchwindow::mouse(surface(), type, at, buttons);
    }

    void click(QPointF at)
    {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }

    void band(QPointF from, QPointF to)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            mouse(QEvent::MouseMove, from + (to - from) * step / 4.0, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }

    QString choice;

private:
    std::size_t points_;
};

Window& window(std::size_t points = pointCount)
{
    static std::map<std::size_t, std::unique_ptr<Window>> shown;
    std::unique_ptr<Window>& w = shown[points];
    if (!w)
        w = std::make_unique<Window>(points);
    return *w;
}

void BM_DrawAndPaintAllPoints(benchmark::State& state)
{
    Window& w = window();
    for (auto _ : state) {
        w.visual()->drawpoints(qv::ViewAddress::surface());
        w.paint();
    }
    state.counters["points"] = static_cast<double>(w.surface()->points()->size());
}
BENCHMARK(BM_DrawAndPaintAllPoints)->Unit(benchmark::kMillisecond);

// A click on one point in selection mode 0, 1, 2 or 3, among 50,000 or 200,000 gradient points:
// the clicks before it are not timed. The first run follows a fresh drawing of the points.
void BM_ClickSelection(benchmark::State& state)
{
    Window& w = window(static_cast<std::size_t>(state.range(1)));
    w.load();
    const std::size_t points = w.surface()->points()->size();
    const QPointF at = w.surface()->points()->centreOf(points * 2 / 5);
    double coldMs = -1.0;
    for (auto _ : state) {
        state.PauseTiming();
        w.visual()->clearSelection();
        for (int k = 0; k < state.range(0); ++k)
            w.click(at);
        w.paint();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        w.click(at);
        w.paint();
        if (coldMs < 0.0)
            coldMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
    }
    state.counters["cold_ms"] = coldMs;
    state.counters["points"] = static_cast<double>(points);
    state.counters["shown"] = static_cast<double>(w.visual()->selection().dataneighbours.size());
}
BENCHMARK(BM_ClickSelection)
    ->ArgsProduct({{0, 1, 2, 3}, {50000, 200000}})
    ->Unit(benchmark::kMillisecond);

void BM_RubberBandOverAllPoints(benchmark::State& state)
{
    Window& w = window();
    w.choice.clear();
    const ViewCanvas* canvas = w.surface()->mainCanvas();
    for (auto _ : state) {
        state.PauseTiming();
        w.visual()->clearSelection();
        w.paint();
        state.ResumeTiming();
        w.band(QPointF(0, 0), QPointF(canvas->canvasWidth() - 1, canvas->canvasHeight() - 1));
        w.paint();
    }
    state.counters["selected"] = static_cast<double>(w.visual()->selection().dataneighbours.size());
}
BENCHMARK(BM_RubberBandOverAllPoints)->Unit(benchmark::kMillisecond);

void BM_RemoveTenThousandPoints(benchmark::State& state)
{
    Window& w = window();
    std::size_t removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.load();
        // The band reaches right to the 10,000th point from the left.
        std::vector<double> xs;
        const PointLayerItem* points = w.surface()->points();
        for (std::size_t n = 0; n < points->size(); ++n)
            xs.push_back(points->centreOf(n).x());
        std::nth_element(xs.begin(), xs.begin() + 9999, xs.end());
        const double right = xs[9999];
        const std::size_t before = w.visual()->model().spearconfigs.size();
        w.choice = QStringLiteral("Remove selection");
        state.ResumeTiming();
        w.band(QPointF(0, 0), QPointF(right, w.surface()->mainCanvas()->canvasHeight() - 1));
        w.paint();
        state.PauseTiming();
        removed = before - w.visual()->model().spearconfigs.size();
        w.choice.clear();
        state.ResumeTiming();
    }
    state.counters["removed"] = static_cast<double>(removed);
    w.load();
}
BENCHMARK(BM_RemoveTenThousandPoints)->Unit(benchmark::kMillisecond);

void BM_ResizeRedraw(benchmark::State& state)
{
    Window& w = window();
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        w.window.resize(wide ? 1300 : 1280, 800);
        QCoreApplication::processEvents();
        w.paint();
    }
    state.counters["points"] = static_cast<double>(w.surface()->points()->size());
}
BENCHMARK(BM_ResizeRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
