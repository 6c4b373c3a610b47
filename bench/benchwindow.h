#pragma once

#include <initializer_list>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "app/mainwindow.h"
#include "app/qtdialogs.h"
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

}  // namespace benchwindow
