// Unsaved work kept for recovery and brought back: a program killed after its autosave is
// started again and its work recovered, byte for byte; damaged recovery files are set aside;
// a save or a normal end removes the files; a running program's files are not offered.
//
// The killed program is this test program started again with `--work-until-killed <folder>`: it
// does the work through the window's menus with scripted dialogs, as the tests do, and waits.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "app/autosave.h"
#include "designviewdriver.h"
#include "recovery/recoveryfolder.h"
#include "view/generationdialog.h"
#include "view/optionframe.h"
#include "view/visual.h"
#include "windowfixture.h"

namespace {

const QString workChildOption = QStringLiteral("--work-until-killed");
constexpr std::chrono::milliseconds shortDelay(100);

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QAction* action(MainWindow& window, const QString& name)
{
    return window.findChild<QAction*>(name);
}

// The work of the test, done as a user does it: two cables, the spread saved as line.xml in
// `folder`, a protocol made from scratch with Dipole Dipole points applied, its name typed.
// The protocol is never saved.
bool doTheWork(MainWindow& window, ScriptedDialogs& dialogs, const QString& folder)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.model().insertnewcable({.rightofQV = false});
    window.model().insertnewcable({.rightofQV = true});
    window.refreshFromModel();
    dialogs.queueNameAndDescription(QStringLiteral("Line"), QStringLiteral("two cables"));
    dialogs.queueSaveFile(QDir(folder).filePath(QStringLiteral("line.xml")));
    action(window, QStringLiteral("saveSpreadAction"))->trigger();

    window.tabs()->setCurrentIndex(MainWindow::earthviewTab);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("newprotocol")),
                      Qt::LeftButton);
    Visual* visual = window.protocolView();
    if (!visual)
        return false;
    GenerationDialog* dialog = chooseArray(visual, QStringLiteral("Dipole Dipole"));
    if (!dialog)
        return false;
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.model().setProtocolname("Dipoles");
    window.refreshFromModel();
    return !visual->model().spearconfigs.empty() && dialogs.errors().isEmpty();
}

// "Save Protocol File" of the window's protocol, named and written to `path`.
void saveProtocol(MainWindow& window, ScriptedDialogs& dialogs, const QString& path)
{
    dialogs.queueNameAndDescription(QStringLiteral("Dipoles"), QStringLiteral("from scratch"));
    dialogs.queueSaveFile(path);
    action(window, QStringLiteral("saveProtocolAction"))->trigger();
}

// The program the test kills: the work, kept for recovery, then the event loop until the end.
int workUntilKilled(const QString& folder)
{
    ScriptedDialogs dialogs;
    MainWindow window(dialogs, QDir(folder).filePath(QStringLiteral("settings.ini")));
    window.startRecovery(QDir(folder).filePath(QStringLiteral("recovery")), shortDelay);
    if (!doTheWork(window, dialogs, folder))
        return 3;
    return QApplication::exec();
}

// The manifests of the sets in the folders under `root` named like a running program's.
QStringList manifestsUnder(const QString& root)
{
    QStringList found;
    const QDir dir(root);
    for (const QString& session : dir.entryList({QStringLiteral("session-*")}, QDir::Dirs))
        if (QFile::exists(dir.filePath(session + QStringLiteral("/manifest.xml"))))
            found << dir.filePath(session + QStringLiteral("/manifest.xml"));
    return found;
}

// A set left by a program that is gone, as it wrote it.
QString leaveSet(const QString& root,
                 const std::string& spread,
                 std::optional<std::string> protocol)
{
    std::string error;
    std::optional<qv::RecoveryFolder> folder =
        qv::RecoveryFolder::create(root.toStdString(), error);
    if (!folder)
        return {};
    qv::RecoverySet set;
    set.spread = spread;
    set.protocol = std::move(protocol);
    set.manifest.savedAt = 1797000000;
    set.manifest.spreadChanged = true;
    set.manifest.protocolChanged = set.protocol.has_value();
    return folder->write(set, error) ? QString::fromStdString(folder->path()) : QString();
}

}  // namespace

class RecoveryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedProgramsWorkComesBackByteForByte();
    void damagedRecoveryFilesAreSetAsideWithAMessage_data();
    void damagedRecoveryFilesAreSetAsideWithAMessage();
    void discardRemovesTheFiles();
    void aRunningProgramsFilesAreNotOffered();
    void saveAndNormalEndRemoveTheFiles();
    void nothingIsKeptWhileTheGenerationDialogIsOpen();
};

void RecoveryTest::killedProgramsWorkComesBackByteForByte()
{
    // The work saved by a program that was never killed: what the recovered work must save as.
    QTemporaryDir expected;
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs, expected.filePath(QStringLiteral("settings.ini")));
        QVERIFY(doTheWork(window, dialogs, expected.path()));
        saveProtocol(window, dialogs, expected.filePath(QStringLiteral("dipoles.xml")));
        QVERIFY(dialogs.errors().isEmpty());
    }
    const QByteArray expectedProtocol = contents(expected.filePath(QStringLiteral("dipoles.xml")));
    QVERIFY(expectedProtocol.contains("<Name>Dipoles</Name>"));
    QVERIFY(expectedProtocol.contains("<SpreadFile>line.xml</SpreadFile>"));

    QTemporaryDir work;
    const QString root = work.filePath(QStringLiteral("recovery"));
    QProcess killed;
    killed.setProcessChannelMode(QProcess::ForwardedChannels);
    killed.start(QCoreApplication::applicationFilePath(), {workChildOption, work.path()});
    QVERIFY(killed.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!manifestsUnder(root).isEmpty() || killed.state() != QProcess::Running,
                             20000);
    QCOMPARE(killed.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(killed.processId()), SIGKILL);
    QVERIFY(killed.waitForFinished());
    QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
    QCOMPARE(manifestsUnder(root).size(), 1);
    const QString folder = QFileInfo(manifestsUnder(root).front()).path();
    QCOMPARE(contents(QDir(folder).filePath(QStringLiteral("spread-1.xml"))),
             contents(work.filePath(QStringLiteral("line.xml"))));

    ScriptedDialogs dialogs;
    MainWindow window(dialogs, work.filePath(QStringLiteral("settings.ini")));
    window.show();
    dialogs.queueAnswer(Answer::Recover);
    window.startRecovery(root, shortDelay);
    QCOMPARE(dialogs.questions().size(), 1);
    QCOMPARE(dialogs.questions()[0].kind, ScriptedDialogs::Kind::RecoverDiscard);
    QVERIFY(dialogs.questions()[0].text.startsWith(QStringLiteral("Recover unsaved work from ")));

    const qv::GUIdata& model = window.model();
    QCOMPARE(model.spreadfilenames, std::vector<std::string>{"line.xml"});
    QCOMPARE(model.workingdir, work.path().toStdString());
    QVERIFY(!model.spread.spreadupdated);
    QVERIFY(window.protocolView());
    QCOMPARE(model.protocolname, std::string("Dipoles"));
    QVERIFY2(model.protocolchanged, "marked unsaved");
    // Kept as this program's own until saved.
    QCOMPARE(window.autosave()->folder(), folder);

    saveProtocol(window, dialogs, work.filePath(QStringLiteral("dipoles.xml")));
    QVERIFY(dialogs.errors().isEmpty());
    QCOMPARE(contents(work.filePath(QStringLiteral("dipoles.xml"))), expectedProtocol);
    QVERIFY2(!QFile::exists(folder), "everything is saved");
}

void RecoveryTest::damagedRecoveryFilesAreSetAsideWithAMessage_data()
{
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("spreadBack");
    QTest::addColumn<QString>("reason");
    // A file cut short is known before anything is asked; a file that is whole but is no
    // Protocol file is known once it is opened, after the spread came back.
    QTest::newRow("cut short") << false << false << QStringLiteral("damaged");
    QTest::newRow("not a protocol") << true << true << QStringLiteral("Protocol file");
}

void RecoveryTest::damagedRecoveryFilesAreSetAsideWithAMessage()
{
    QFETCH(bool, asked);
    QFETCH(bool, spreadBack);
    QFETCH(QString, reason);

    QTemporaryDir work;
    const QString root = work.filePath(QStringLiteral("recovery"));
    // A spread of two cables as the program writes it.
    std::string spread;
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs, work.filePath(QStringLiteral("settings.ini")));
        window.model().insertnewcable({.rightofQV = true});
        window.refreshFromModel();
        dialogs.queueNameAndDescription(QStringLiteral("Line"), QStringLiteral("one cable"));
        dialogs.queueSaveFile(work.filePath(QStringLiteral("line.xml")));
        action(window, QStringLiteral("saveSpreadAction"))->trigger();
        spread = contents(work.filePath(QStringLiteral("line.xml"))).toStdString();
    }
    QVERIFY(!spread.empty());
    const QString left = leaveSet(root, spread, std::string("<NotAProtocol/>"));
    QVERIFY(!left.isEmpty());
    if (!asked)
        QVERIFY(QFile::resize(QDir(left).filePath(QStringLiteral("protocol-1.xml")), 5));

    ScriptedDialogs dialogs;
    MainWindow window(dialogs, work.filePath(QStringLiteral("settings.ini")));
    if (asked)
        dialogs.queueAnswer(Answer::Recover);
    window.startRecovery(root, shortDelay);

    const auto& questions = dialogs.questions();
    QCOMPARE(questions.size(), asked ? 2 : 1);
    QCOMPARE(questions.back().kind, ScriptedDialogs::Kind::Message);
    QVERIFY2(questions.back().text.contains(reason), qPrintable(questions.back().text));
    const QStringList setAside = QDir(root).entryList({QStringLiteral("damaged-*")}, QDir::Dirs);
    QCOMPARE(setAside.size(), 1);
    QVERIFY(questions.back().text.contains(setAside.front()));
    QVERIFY(!QFile::exists(left));
    // Nothing of it was deleted.
    QCOMPARE(QDir(QDir(root).filePath(setAside.front())).entryList(QDir::Files).size(), 4);
    QCOMPARE(window.model().spread.hasCables(), spreadBack);
    QVERIFY(!window.protocolView());
}

void RecoveryTest::discardRemovesTheFiles()
{
    QTemporaryDir work;
    const QString root = work.filePath(QStringLiteral("recovery"));
    const QString left = leaveSet(root, "<Spread/>", std::nullopt);
    ScriptedDialogs dialogs;
    MainWindow window(dialogs, work.filePath(QStringLiteral("settings.ini")));
    dialogs.queueAnswer(Answer::Discard);
    window.startRecovery(root, shortDelay);
    QCOMPARE(dialogs.questions().size(), 1);
    QVERIFY(!QFile::exists(left));
    QVERIFY(!window.model().spread.hasCables());
}

void RecoveryTest::aRunningProgramsFilesAreNotOffered()
{
    QTemporaryDir work;
    const QString root = work.filePath(QStringLiteral("recovery"));
    std::string error;
    // Another program, running: its folder is locked.
    std::optional<qv::RecoveryFolder> running =
        qv::RecoveryFolder::create(root.toStdString(), error);
    QVERIFY(running);
    qv::RecoverySet set;
    set.spread = "<Spread/>";
    QVERIFY(running->write(set, error));

    ScriptedDialogs dialogs;
    MainWindow window(dialogs, work.filePath(QStringLiteral("settings.ini")));
    window.startRecovery(root, shortDelay);
    window.model().insertnewcable({.rightofQV = true});
    window.refreshFromModel();
    QSignalSpy written(window.autosave(), &Autosave::written);
    QVERIFY(written.wait(5000));
    QVERIFY(dialogs.questions().isEmpty());
    // Each keeps its own.
    QCOMPARE(manifestsUnder(root).size(), 2);
    QVERIFY(window.autosave()->folder() != QString::fromStdString(running->path()));
    QCOMPARE(contents(QString::fromStdString(running->path()) + QStringLiteral("/spread-1.xml")),
             QByteArray("<Spread/>"));
}

void RecoveryTest::saveAndNormalEndRemoveTheFiles()
{
    QTemporaryDir work;
    const QString root = work.filePath(QStringLiteral("recovery"));
    ScriptedDialogs dialogs;
    auto window =
        std::make_unique<MainWindow>(dialogs, work.filePath(QStringLiteral("settings.ini")));
    window->show();
    window->startRecovery(root, shortDelay);
    window->model().insertnewcable({.rightofQV = true});
    window->refreshFromModel();
    QSignalSpy written(window->autosave(), &Autosave::written);
    QVERIFY(written.wait(5000));
    QCOMPARE(manifestsUnder(root).size(), 1);

    // Saved: nothing unsaved remains, so nothing is kept.
    dialogs.queueNameAndDescription(QStringLiteral("Line"), QStringLiteral("one cable"));
    dialogs.queueSaveFile(work.filePath(QStringLiteral("line.xml")));
    action(*window, QStringLiteral("saveSpreadAction"))->trigger();
    QVERIFY(manifestsUnder(root).isEmpty());

    // Changed again, kept again, then the window closes as the user quits without saving.
    window->model().insertnewcable({.rightofQV = true});
    window->refreshFromModel();
    QVERIFY(written.wait(5000));
    QCOMPARE(manifestsUnder(root).size(), 1);
    dialogs.queueAnswer(Answer::Ok);
    QVERIFY(window->close());
    QVERIFY(manifestsUnder(root).isEmpty());
    QVERIFY(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

void RecoveryTest::nothingIsKeptWhileTheGenerationDialogIsOpen()
{
    QTemporaryDir work;
    const QString root = work.filePath(QStringLiteral("recovery"));
    WindowFixture fixture;
    QVERIFY(fixture.show());
    fixture.window->startRecovery(root, shortDelay);
    fixture.addCable();
    Visual* visual = makeProtocolFromScratch(fixture);
    QVERIFY(visual);
    GenerationDialog* dialog = chooseArray(visual, QStringLiteral("Wenner"));
    QVERIFY(dialog);
    QTest::mouseClick(dialog->showButton(), Qt::LeftButton);

    // Well past the longest wait: the dialog's points are neither applied nor dropped yet.
    QSignalSpy written(fixture.window->autosave(), &Autosave::written);
    QVERIFY(!written.wait(static_cast<int>(shortDelay.count()) * 6));
    QVERIFY(manifestsUnder(root).isEmpty());

    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QVERIFY(written.wait(5000));
    QCOMPARE(manifestsUnder(root).size(), 1);
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == workChildOption)
        return workUntilKilled(QString::fromLocal8Bit(argv[2]));
    RecoveryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
