// Undo and redo in the design view's window: 10,000 of 50,000 points on the surface view removed
// with the rubber band, then "Undo Remove Selection" and "Redo Remove Selection" from the Edit
// menu, each timed until the canvas has been painted; and the history's memory for 100 such
// removals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include "app/mainwindow.h"
#include "benchdatasets.h"
#include "benchwindow.h"
#include "edit/designedit.h"
#include "view/pointlayeritem.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"

namespace {

constexpr std::size_t pointCount = 50000;
constexpr std::size_t removedCount = 10000;

class Window : public benchwindow::ShownWindow {
public:
    Window() : ShownWindow(32, {false, true, true, true, true, true, true, true})
    {
        visual()->setMenuPresenter([](QMenu& menu, const QPoint&) -> QAction* {
            for (QAction* action : menu.actions())
                if (action->text() == QStringLiteral("Remove selection"))
                    return action;
            return nullptr;
        });
    }

    ViewFrame* surface() { return visual()->currentFrame(); }

    // The 50,000 points taken anew from the dataset, with an empty history.
    void load()
    {
        window.model().dataset =
            benchdatasets::gradientPoints(visual()->model().spearids, pointCount);
        window.model().history.clear();
        visual()->reset(false);
        paint();
    }

    void paint() { benchwindow::paint(surface()); }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        benchwindow::mouse(surface(), type, at, buttons);
    }

    // A rubber band from the left edge over the leftmost `count` points, "Remove selection".
    void removeLeftmost(std::size_t count)
    {
        std::vector<double> xs;
        const PointLayerItem* points = surface()->points();
        for (std::size_t n = 0; n < points->size(); ++n)
            xs.push_back(points->centreOf(n).x());
        std::nth_element(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(count - 1), xs.end());
        const QPointF to(xs[count - 1], surface()->mainCanvas()->canvasHeight() - 1);
        mouse(QEvent::MouseButtonPress, QPointF(0, 0), Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        paint();
    }

    QAction* action(const char* name) { return window.findChild<QAction*>(QLatin1String(name)); }
};

// Left to the end of the process: widgets cannot be destroyed after the application object,
// which main destroys before the statics.
Window& window()
{
    static Window* shown = new Window;
    return *shown;
}

void BM_UndoAndRedoRemoval(benchmark::State& state)
{
    Window& w = window();
    w.load();
    w.removeLeftmost(removedCount);
    const std::size_t left = w.visual()->model().spearconfigs.size();
    QAction* step = w.action(state.range(0) == 0 ? "undoAction" : "redoAction");
    QAction* back = w.action(state.range(0) == 0 ? "redoAction" : "undoAction");
    if (state.range(0) == 0)
        state.SetLabel(w.action("undoAction")->text().toStdString());
    else
        state.SetLabel(w.action("redoAction")->text().toStdString() + " after the undo");
    if (state.range(0) == 1)
        w.action("undoAction")->trigger();
    std::size_t shown = 0;
    for (auto _ : state) {
        step->trigger();
        w.paint();
        state.PauseTiming();
        shown = w.surface()->points()->size();
        back->trigger();
        w.paint();
        state.ResumeTiming();
    }
    state.counters["points_before"] = static_cast<double>(pointCount);
    state.counters["points_after_removal"] = static_cast<double>(left);
    state.counters["points_shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_UndoAndRedoRemoval)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 100 removals of 10,000 points each (the 50,000 points taken anew before each), each recorded
// as the window records it and kept in one history with the window's bounds: its memory, and the
// steps it keeps.
void BM_HistoryOfHundredRemovals(benchmark::State& state)
{
    Window& w = window();
    qv::EditHistory kept;
    for (auto _ : state) {
        for (int k = 0; k < 100; ++k) {
            w.load();
            const qv::DesignSnapshot before(w.visual()->model(),
                                            w.window.model().channelassignment);
            w.removeLeftmost(removedCount);
            kept.push(qv::makeDesignEdit(qv::removeSelectionEdit, before, w.visual()->model(),
                                         w.window.model().channelassignment));
        }
    }
    state.counters["steps_kept"] = static_cast<double>(kept.undoSteps());
    state.counters["history_MB"] = static_cast<double>(kept.memorySize()) / (1024.0 * 1024.0);
    state.counters["MB_per_step"] = static_cast<double>(kept.memorySize()) / (1024.0 * 1024.0)
                                    / static_cast<double>(kept.undoSteps());
}
BENCHMARK(BM_HistoryOfHundredRemovals)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
