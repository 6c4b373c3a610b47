// Start-up: the window's title, icon and canvas sizes, and the working directory read from the
// settings file, including settings files that cannot be read.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "windowfixture.h"

// Lets an optional byte array be a data column; the row without a value stands for no settings
// file at all.
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class StartupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void titleIconAndCanvasSize();
    void workingDirectoryFromSettings_data();
    void workingDirectoryFromSettings();
    void unreadableSettingsDoNotStopTheProgram();
    void windowComesBackAsItWasClosed();
    void formerSettingsFileGivesItsDirectoryOnce();
};

void StartupTest::titleIconAndCanvasSize()
{
    WindowFixture fixture;
    QCOMPARE(fixture.window->windowTitle(), QStringLiteral("Ohmlyn QV Protocol Tool"));
    QVERIFY(!fixture.window->windowIcon().isNull());
    const qv::GUIdata& model = fixture.window->model();
    // The earth canvas is 180 pixels smaller than the window in each direction, so a 1000 by 700
    // window gives 820 by 520. The positive checks make sure the default window is larger than
    // that margin.
    QCOMPARE(model.earthh, fixture.window->height() - 180);
    QCOMPARE(model.earthw, fixture.window->width() - 180);
    QVERIFY(model.earthh > 0);
    QVERIFY(model.earthw > 0);
}

void StartupTest::workingDirectoryFromSettings_data()
{
    QTest::addColumn<std::optional<QByteArray>>("content");
    QTest::addColumn<std::string>("workingdir");

    // Content without a trailing line end still yields the directory. No file, or an empty one,
    // falls back to ".".
    QTest::newRow("key and directory without line end")
        << std::optional<QByteArray>("workingdir=C:/data") << std::string("C:/data");
    QTest::newRow("no settings file") << std::optional<QByteArray>() << std::string(".");
    QTest::newRow("empty settings file") << std::optional<QByteArray>("") << std::string(".");
}

void StartupTest::workingDirectoryFromSettings()
{
    QFETCH(std::optional<QByteArray>, content);
    QFETCH(std::string, workingdir);

    WindowFixture fixture(content);
    QCOMPARE(fixture.window->model().workingdir, workingdir);
    // Reading the settings asks the user nothing, in any row.
    QVERIFY(fixture.dialogs.questions().isEmpty());
}

void StartupTest::unreadableSettingsDoNotStopTheProgram()
{
    WindowFixture fixture;
    // A directory where the settings file should be can be neither read nor written.
    QVERIFY(QDir(fixture.directory.path()).mkdir(QStringLiteral("settings.ini")));
    ScriptedDialogs dialogs;
    // The window is built directly on the blocked path. It must fall back to "." and still add a
    // cable, open a design view and enable protocol reset, all without a question.
    MainWindow window(dialogs, fixture.settingsPath());
    QCOMPARE(window.model().workingdir, std::string("."));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.model().insertnewcable({.rightofQV = true});
    window.refreshFromModel();
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("newprotocol")),
                      Qt::LeftButton);
    QVERIFY(window.model().protocolviewexists);
    QVERIFY(window.findChild<QAction*>(QStringLiteral("resetProtocolAction"))->isEnabled());
    QVERIFY(dialogs.questions().isEmpty());
}

void StartupTest::windowComesBackAsItWasClosed()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    fixture.window->resize(900, 640);
    fixture.clickTab(MainWindow::layoutTab);
    // close() returns true because nothing was changed. The next window built on the same settings
    // path must come back with this size and tab, and window.ini must now exist in the fixture's
    // directory.
    QVERIFY(fixture.window->close());

    ScriptedDialogs dialogs;
    MainWindow again(dialogs, fixture.settingsPath());
    QCOMPARE(again.size(), QSize(900, 640));
    QCOMPARE(again.tabs()->currentIndex(), MainWindow::layoutTab);
    QVERIFY(QFile::exists(fixture.directory.filePath(QStringLiteral("window.ini"))));
    QVERIFY(dialogs.questions().isEmpty());
}

void StartupTest::formerSettingsFileGivesItsDirectoryOnce()
{
    QTemporaryDir directory;
    const QString former = directory.filePath(QStringLiteral("former.ini"));
    QFile file(former);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("workingdir=/surveys/2023") > 0);
    file.close();
    // The new settings file lies in a config subdirectory that does not exist yet, so the first
    // window has to create it.
    const QString settings = directory.filePath(QStringLiteral("config/settings.ini"));

    ScriptedDialogs dialogs;
    // The first window takes the working directory from the former file and writes the new
    // settings file. Once the former file is deleted, the second window can only get the same
    // directory from the new file.
    MainWindow first(dialogs, settings, former);
    QCOMPARE(first.model().workingdir, std::string("/surveys/2023"));
    QVERIFY(QFile::exists(settings));
    QVERIFY(QFile::remove(former));
    MainWindow second(dialogs, settings, former);
    QCOMPARE(second.model().workingdir, std::string("/surveys/2023"));
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
