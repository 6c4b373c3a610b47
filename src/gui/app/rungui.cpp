#include "app/rungui.h"

#include <QApplication>
#include <QFont>

#include "app/mainwindow.h"
#include "app/qtdialogs.h"

int runGUI(int argc, char** argv)
{
    QApplication application(argc, argv);

    // Every widget is built after this, so all of them take the smaller font.
    QFont font = QApplication::font();
    font.setPointSize(9);
    QApplication::setFont(font);

    QtDialogs dialogs;
    MainWindow window(dialogs, QStringLiteral("settings.ini"));
    window.show();
    QApplication::exec();
    return 0;
}
