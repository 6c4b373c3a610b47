// The generation dialog's window: opening it for each array on a line of 81 electrodes (the
// generation at opening, the controls and the first layout), and "Show" of All Combinations with
// blocks on a line of 64 electrodes in the main window, from the click on the dialog's button to
// the painted design view: its processor time, the longest the window went without serving its
// events, and how long a Stop pressed during it takes to end it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "app/guidata.h"
#include "benchspreads.h"
#include "benchwindow.h"
#include "view/generationdialog.h"
#include "view/optionframe.h"
#include "view/pointlayeritem.h"
#include "view/viewframe.h"
#include "view/visual.h"
#include "view/visualmodel.h"

namespace {

const char* const arrays[] = {
    "Wenner",           "Schlumberger", "Dipole Dipole", "Restricted Gradient", "Multiple Gradient",
    "All Combinations", "Pole Dipole",  "Pole Pole"};

void BM_OpenDialogWindow81(benchmark::State& state)
{
    qv::GUIdata data("settings.ini");
    data.spread = benchspreads::line81();
    data.loadchanneltestlists();
    qv::VisualModel view(data.spread);
    view.rebuildElectrodeLists(data.spread);
    const char* array = arrays[state.range(0)];
    state.SetLabel(array);
    for (auto _ : state) {
        auto* dialog = new GenerationDialog(data, view, array);
        dialog->show();
        QApplication::processEvents();
        state.PauseTiming();
        dialog->closepopup();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDialogWindow81)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double wallMs()
{
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The main window over two cables of 32 electrodes with "All Combinations" chosen in the
// design view and "Limit data points in pseudosection blocks" ticked in its dialog.
struct AllCombinationsDialog {
    AllCombinationsDialog() : shown(32, {false, true})
    {
        QComboBox* selector = shown.visual()->optionBar()->arraySelector();
        selector->setCurrentIndex(selector->findText(QStringLiteral("All Combinations")));
        Q_EMIT selector->textActivated(QStringLiteral("All Combinations"));
        QCoreApplication::processEvents();
        dialog = shown.visual()->findChild<GenerationDialog*>();
        dialog->findChild<QCheckBox*>(QStringLiteral("limitBlocks"))->setChecked(true);
        benchwindow::paint(frame());
    }
    ViewFrame* frame() { return shown.visual()->currentFrame(); }
    // After a Show the button waits for a change: the box is changed and set again, ticked or
    // not as the next Show wants.
    void rearm(bool limitBlocks = true)
    {
        auto* blocks = dialog->findChild<QCheckBox*>(QStringLiteral("limitBlocks"));
        blocks->setChecked(!limitBlocks);
        blocks->setChecked(limitBlocks);
        benchwindow::paint(frame());
    }

    benchwindow::ShownWindow shown;
    GenerationDialog* dialog = nullptr;
};

// Made once and kept to the end of the process: its widgets must not outlive the application
// object in a destructor of static objects.
AllCombinationsDialog& allCombinations()
{
    static auto* window = new AllCombinationsDialog;
    return *window;
}

// Every round of events the window serves fires a zero timer: the longest wall time between
// two rounds is the longest the window stood still.
class EventRounds {
public:
    EventRounds()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const double now = wallMs();
            longestMs = std::max(longestMs, now - last_);
            last_ = now;
            ++rounds;
        });
    }
    void start()
    {
        last_ = wallMs();
        timer_.start();
    }
    void stop() { timer_.stop(); }

    double longestMs = 0.0;
    long long rounds = 0;

private:
    QTimer timer_;
    double last_ = 0.0;
};

// Argument 1: with "Limit data points in pseudosection blocks", 0: without (1.5 million points).
void BM_ShowAllCombinations64Window(benchmark::State& state)
{
    AllCombinationsDialog& w = allCombinations();
    const bool limitBlocks = state.range(0) != 0;
    state.SetLabel(limitBlocks ? "blocks" : "no blocks");
    EventRounds events;
    double coldMs = -1.0;
    for (auto _ : state) {
        state.PauseTiming();
        w.rearm(limitBlocks);
        state.ResumeTiming();
        const double start = threadCpuMs();
        events.start();
        w.dialog->showButton()->click();
        events.stop();
        benchwindow::paint(w.frame());
        if (coldMs < 0.0)
            coldMs = threadCpuMs() - start;
    }
    state.counters["cold_cpu_ms"] = coldMs;
    state.counters["shown"] = static_cast<double>(w.frame()->pending()->size());
    state.counters["electrodes"] =
        static_cast<double>(w.shown.visual()->model().singlespears.size());
    state.counters["event_rounds"] = static_cast<double>(events.rounds);
    state.counters["longest_unserved_ms"] = events.longestMs;
}
BENCHMARK(BM_ShowAllCombinations64Window)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Stop pressed at the n-th round of events of a Show (n = 1, 3, 9, 27: the generation, the
// sort, the walk and the blocks on this machine): the processor and wall time from the press to
// the end of the Show, the longest of all presses.
void BM_StopDuringShowAllCombinations64BlocksWindow(benchmark::State& state)
{
    AllCombinationsDialog& w = allCombinations();
    double longestCpuMs = 0.0;
    double longestWallMs = 0.0;
    int stopped = 0;
    for (auto _ : state) {
        for (const int round : {1, 3, 9, 27}) {
            int served = 0;
            double pressedCpu = -1.0;
            double pressedWall = 0.0;
            w.rearm();
            QTimer rounds;
            rounds.setInterval(0);
            QObject::connect(&rounds, &QTimer::timeout, [&] {
                if (++served != round)
                    return;
                pressedCpu = threadCpuMs();
                pressedWall = wallMs();
                w.dialog->stopButton()->click();
            });
            rounds.start();
            w.dialog->showButton()->click();
            rounds.stop();
            if (pressedCpu < 0.0)
                continue;
            ++stopped;
            longestCpuMs = std::max(longestCpuMs, threadCpuMs() - pressedCpu);
            longestWallMs = std::max(longestWallMs, wallMs() - pressedWall);
        }
    }
    state.counters["stops"] = static_cast<double>(stopped);
    state.counters["stop_cpu_ms"] = longestCpuMs;
    state.counters["stop_wall_ms"] = longestWallMs;
}
BENCHMARK(BM_StopDuringShowAllCombinations64BlocksWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
