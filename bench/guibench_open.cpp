// Opening a Protocol file of about two million Rx pairs (as many as All Combinations gives on 64
// electrodes) in the window, on the offscreen platform, as a user waits: "Open Protocol File",
// the read, the split, the design view built, and the window painted with it. The first open of
// the process is timed apart from later ones (each of which resets the protocol first). Run it
// once to write the file; the peak memory of a later run in a fresh process is the open's.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include <QAction>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include "app/dialogs.h"
#include "app/mainwindow.h"
#include "benchdatasets.h"
#include "common/filebytes.h"
#include "protocol/protocolfile.h"
#include "spread/spread.h"
#include "view/pointlayeritem.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"

namespace {

// Chooses the file, resets without saving and says nothing else.
class AnsweringDialogs final : public Dialogs {
public:
    QString file;

    std::optional<QString> openFile(const QString&, const QString&, const QStringList&) override
    {
        return file;
    }
    std::optional<QString> saveFile(const QString&,
                                    const QString&,
                                    const QString&,
                                    const QStringList&) override
    {
        return std::nullopt;
    }
    Answer askYesNo(const QString&, const QString&) override { return Answer::No; }
    Answer askOkCancel(const QString&, const QString&) override { return Answer::Ok; }
    Answer askRetryCancel(const QString&, const QString&) override { return Answer::Cancel; }
    Answer askRecoverDiscard(const QString&, const QString&) override { return Answer::Discard; }
    void showMessage(const QString&, const QString&) override {}
    void askNameAndDescription(const QString&,
                               const QString&,
                               const QString&,
                               QString&,
                               QString&) override
    {
    }
    std::optional<PictureChoice> askPictureChoice(const QString&, const PictureChoice&) override
    {
        return std::nullopt;
    }
    std::optional<qv::ImportOptions> askImportOptions(const QString&,
                                                      const qv::ImportOptions&) override
    {
        return std::nullopt;
    }
};

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A shown window of 1280 x 800 over two surface cables of 32 electrodes, ids 1 to 64.
class Window {
public:
    Window() : window(dialogs, directory.filePath("settings.ini"))
    {
        window.resize(1280, 800);
        window.show();
        qv::GUIdata& model = window.model();
        model.spread.electrodes = 32;
        model.insertnewcable({.rightofQV = false});
        model.insertnewcable({.rightofQV = true});
        window.refreshFromModel();
        QCoreApplication::processEvents();
        dialogs.file = QString::fromStdString(protocolFile(model.spread));
    }

    // "Open Protocol File" to the painted window; the longest stretch without served events.
    std::chrono::duration<double, std::milli> open()
    {
        using Clock = std::chrono::steady_clock;
        Clock::time_point last = Clock::now();
        Clock::duration longest{};
        QTimer rounds;  // one tick per round of served events
        rounds.setInterval(0);
        QObject::connect(&rounds, &QTimer::timeout, [&] {
            const Clock::time_point now = Clock::now();
            longest = std::max(longest, now - last);
            last = now;
        });
        rounds.start();
        window.findChild<QAction*>(QStringLiteral("openProtocolAction"))->trigger();
        rounds.stop();
        longest = std::max(longest, Clock::now() - last);
        QCoreApplication::processEvents();
        Visual* view = window.protocolView();
        benchmark::DoNotOptimize(view->currentFrame()->mainCanvas()->grab());
        return longest;
    }

    std::size_t points() const
    {
        const Visual* view = window.protocolView();
        return view ? view->currentFrame()->points()->size() : 0;
    }

    QTemporaryDir directory;
    AnsweringDialogs dialogs;
    MainWindow window;

private:
    // The file is written once and kept, so that later runs time the open alone.
    static std::string protocolFile(const qv::Spread& spread)
    {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / "qv-bench-window-two-million-rx.xml";
        if (!std::filesystem::exists(path)) {
            const benchdatasets::ChannelledProtocol protocol = benchdatasets::twoMillionRx();
            const qv::ProtocolFileInput input{"All combinations",
                                              "64 electrodes",
                                              {},
                                              11,
                                              &protocol.dataset,
                                              &protocol.channels,
                                              qv::switchAddressTable(spread)};
            std::string error;
            qv::writeFile(path.string(), qv::protocolFileText(input), error);
        }
        return path.string();
    }
};

Window& window()
{
    static Window shown;
    return shown;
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
