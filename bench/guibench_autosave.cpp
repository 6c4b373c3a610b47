// The autosave of a protocol of about two million Rx pairs, opened in the window through "Open
// Protocol File" and then changed: from the change (the wait before the autosave made 1 ms) until
// the recovery files are written, with the longest stretch the window went without serving its
// events meanwhile; the window's refresh after the change is left out of both. "as opened": the
// protocol's name changed, the dataset taken as it is; "from the design view": the design view
// changed since the dataset was last taken from it, so the autosave takes it anew from the view's
// two million points, as a save would.
#include <QDir>
#include <QEventLoop>

#include "app/autosave.h"
#include "benchopenwindow.h"

namespace {

using benchopen::peakMegabytes;
using benchopen::UnservedStretch;
using benchopen::Window;

struct Autosaving {
    Autosaving()
    {
        opened.open();
        opened.window.startRecovery(opened.directory.filePath(QStringLiteral("recovery")),
                                    std::chrono::milliseconds(1));
    }
    Window opened;
    int changes = 0;
};

Autosaving& autosaving()
{
    static Autosaving shown;
    return shown;
}

// A change, then the event loop until the autosave wrote it; the longest unserved stretch from
// the change on (the window's own refresh after the change is not the autosave's).
double changeAndKeep(benchmark::State& state, const std::function<void(qv::GUIdata&)>& change)
{
    Autosaving& a = autosaving();
    MainWindow& window = a.opened.window;
    QEventLoop loop;
    QObject::connect(window.autosave(), &Autosave::written, &loop, &QEventLoop::quit);
    state.PauseTiming();
    change(window.model());
    window.model().setProtocolname("Autosaved " + std::to_string(++a.changes));
    window.refreshFromModel();
    state.ResumeTiming();
    UnservedStretch stretch;
    loop.exec();
    return stretch.longest().count();
}

void report(benchmark::State& state, double longest)
{
    Autosaving& a = autosaving();
    const qv::GUIdata& model = a.opened.window.model();
    state.counters["rx_pairs"] =
        static_cast<double>(model.dataset ? qv::rxPairCount(*model.dataset) : 0);
    std::uintmax_t bytes = 0;
    const QString folder = a.opened.window.autosave()->folder();
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        bytes += static_cast<std::uintmax_t>(file.size());
    state.counters["files_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["longest_unserved_ms"] = longest;
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_AutosaveTwoMillionRxAsOpened(benchmark::State& state)
{
    autosaving();  // the protocol opened before the clock runs
    double longest = 0.0;
    for (auto _ : state)
        longest = std::max(longest, changeAndKeep(state, [](qv::GUIdata&) {}));
    report(state, longest);
}
BENCHMARK(BM_AutosaveTwoMillionRxAsOpened)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_AutosaveTwoMillionRxFromDesignView(benchmark::State& state)
{
    autosaving();  // the protocol opened before the clock runs
    autosaving();
    double longest = 0.0;
    for (auto _ : state) {
        // The dataset no longer matches the view, as after points were removed in it.
        longest = std::max(longest, changeAndKeep(state, [](qv::GUIdata& model) {
                               model.dataset->back().rxpairs.pop_back();
                           }));
    }
    report(state, longest);
}
BENCHMARK(BM_AutosaveTwoMillionRxFromDesignView)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
