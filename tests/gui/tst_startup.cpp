// Start-up: the window's title, icon and canvas sizes, and the working directory read from the
// settings file, including settings files that cannot be read.

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include "windowfixture.h"

Q_DECLARE_METATYPE(std::optional<QByteArray>)

class StartupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void titleIconAndCanvasSize();
    void workingDirectoryFromSettings_data();
    void workingDirectoryFromSettings();
    void unreadableSettingsDoNotStopTheProgram();
};

void StartupTest::titleIconAndCanvasSize()
{
    WindowFixture fixture;
    QCOMPARE(fixture.window->windowTitle(), QStringLiteral("Ohmlyn QV Protocol Tool"));
    QVERIFY(!fixture.window->windowIcon().isNull());
    const qv::GUIdata& model = fixture.window->model();
    QCOMPARE(model.earthh, fixture.window->height() - 180);
    QCOMPARE(model.earthw, fixture.window->width() - 180);
    QVERIFY(model.earthh > 0);
    QVERIFY(model.earthw > 0);
}

void StartupTest::workingDirectoryFromSettings_data()
{
    QTest::addColumn<std::optional<QByteArray>>("content");
    QTest::addColumn<std::string>("workingdir");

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
    QVERIFY(fixture.dialogs.questions().isEmpty());
}

void StartupTest::unreadableSettingsDoNotStopTheProgram()
{
    WindowFixture fixture;
    // A directory where the settings file should be can be neither read nor written.
    QVERIFY(QDir(fixture.directory.path()).mkdir(QStringLiteral("settings.ini")));
    ScriptedDialogs dialogs;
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

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
