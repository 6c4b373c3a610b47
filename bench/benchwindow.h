#pragma once

#include <initializer_list>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "app/mainwindow.h"
#include "app/qtdialogs.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"

namespace benchwindow {

// A shown main window of 1280 × 800 with an empty design view on the "Pseudosection View" tab,
// over surface cables of `electrodes` slots, each added left or right of the main unit in turn.
struct ShownWindow {
    ShownWindow(int electrodes, std::initializer_list<bool> rightOfQV)
        : window(dialogs, directory.filePath("settings.ini"))
    {
        window.resize(1280, 800);
        window.show();
        qv::GUIdata& model = window.model();
        model.spread.electrodes = electrodes;
        for (const bool right : rightOfQV)
            model.insertnewcable({.rightofQV = right});
        window.refreshFromModel();
        window.makenewprotocol();
        window.tabs()->setCurrentIndex(MainWindow::earthviewTab);
        QCoreApplication::processEvents();
    }

    Visual* visual() { return window.protocolView(); }

    QTemporaryDir directory;
    QtDialogs dialogs;
    MainWindow window;
};

// The window's pending work done, then the frame's canvas painted as the screen would show it.
inline void paint(ViewFrame* frame)
{
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(frame->mainCanvas()->grab());
}

// A mouse event of the left button at `at` on the frame's canvas, as a user's hand sends it.
inline void mouse(ViewFrame* frame, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QWidget* viewport = frame->mainCanvas()->viewport();
    QMouseEvent event(type, at, viewport->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}

}  // namespace benchwindow
