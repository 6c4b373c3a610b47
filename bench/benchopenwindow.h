#pragma once

// A shown main window that opens a Protocol file of about two million Rx pairs through "Open
// Protocol File", with the longest stretch it goes without serving its events.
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

namespace benchopen {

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

inline double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The longest stretch the event loop goes without serving its events while this lives: the
// time between two ticks of a timer that ticks once per round of served events.
class UnservedStretch {
public:
    using Clock = std::chrono::steady_clock;

    UnservedStretch()
    {
        rounds_.setInterval(0);
        QObject::connect(&rounds_, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        rounds_.start();
    }

    std::chrono::duration<double, std::milli> longest() const
    {
        return std::max(longest_, Clock::now() - last_);
    }

private:
    QTimer rounds_;
    Clock::time_point last_ = Clock::now();
    Clock::duration longest_{};
};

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
        UnservedStretch stretch;
        window.findChild<QAction*>(QStringLiteral("openProtocolAction"))->trigger();
        const std::chrono::duration<double, std::milli> longest = stretch.longest();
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

}  // namespace benchopen
