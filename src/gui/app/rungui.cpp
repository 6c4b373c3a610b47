#include "app/rungui.h"

#include <QApplication>
#include <QFont>

#include <chrono>

#include "app/mainwindow.h"
#include "app/qtdialogs.h"
#include "common/filebytes.h"
#include "app/windowstate.h"

int runGUI(int argc, char** argv)
{
    QApplication application(argc, argv);
    // A file size limit fails the export or save that passes it, with a message, instead of
    // ending the program and the work in it.
    qv::reportFileSizeLimitAsError();
    QApplication::setOrganizationName(QStringLiteral("Ohmlyn"));
    QApplication::setApplicationName(QStringLiteral("qv-protocol-tool"));

    // Every widget is built after this, so all of them take the smaller font.
    QFont font = QApplication::font();
    font.setPointSize(9);
    QApplication::setFont(font);

    QtDialogs dialogs;
    // The settings live in the user's configuration folder; the settings file that older versions
    // kept beside the working directory gives its directory once.
    MainWindow window(dialogs, configurationFolder() + QStringLiteral("/settings.ini"),
                      QStringLiteral("settings.ini"));
    window.show();
    // Asked over the shown window: what a program that ended abnormally left is offered first.
    window.startRecovery(recoveryFolder(), std::chrono::minutes(1));
    QApplication::exec();
    return 0;
}
