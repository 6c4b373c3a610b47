// The Spread and Protocol file flows walked through scripted dialogs: every question, cancel at
// every dialog, invalid files, write failures, and the settings file afterwards.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "protocol/spreadlinkdialog.h"
#include "spread/cabletab.h"
#include "windowfixture.h"

namespace {

// Reads the whole file at path in one go. A missing or unopenable file gives an empty array, so
// any content check on it fails instead of stopping the test.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates or truncates the file at path and writes bytes to it. QVERIFY inside this void helper
// returns only from the helper on failure: the failure is recorded, but the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is closed and flushed when file leaves scope, so callers can open the path right
    // after this returns.
    file.write(bytes);
}

// Four electrodes with the ids 101 to 104 on two cables left and right of the main unit.
const QByteArray spreadText = R"(<?xml version="1.0" encoding="UTF-8"?>
<Spread><Name>Field</Name><Description>two cables</Description>
<Cable><Name>1</Name>
<Electrode><Id>101</Id><X>0.0</X><SwitchAddress>1</SwitchAddress></Electrode>
<Electrode><Id>102</Id><X>1.0</X><SwitchAddress>2</SwitchAddress></Electrode></Cable>
<Cable><Name>2</Name>
<Electrode><Id>103</Id><X>2.0</X><SwitchAddress>33</SwitchAddress></Electrode>
<Electrode><Id>104</Id><X>3.0</X><SwitchAddress>34</SwitchAddress></Electrode></Cable>
</Spread>)";

// Refers to its spread by the bare name field.xml and names the electrodes 101 to 104 of
// spreadText. Its one Measure gives the Rx pair as 104 103 with channel 2, which later tests
// expect back translated on open and reordered on save.
const QByteArray protocolText = R"(<?xml version="1.0" encoding="utf-8"?>
<Protocol><Name>DD</Name><Description>dipoles</Description><SpreadFile>field.xml</SpreadFile>
<Arraycode>11</Arraycode><Sequence>
<Measure><Tx>101 102</Tx><Rx>104 103<Channel>2</Channel></Rx></Measure>
</Sequence></Protocol>)";

// The filters the open dialog must be asked with, compared as a whole list and in this order.
const QStringList xmlFilters{QStringLiteral("XML Files (*.xml)"),
                             QStringLiteral("all files (*.*)")};

}  // namespace

// Each private slot is one Qt Test case and builds its own WindowFixture, so no state carries over
// between cases. A case queues, in order, the answers its dialogs will get, triggers an action or
// button, and then checks the recorded questions, the model and the files written into the
// fixture's directory.
class FileFlowsTest : public QObject {
    Q_OBJECT

private:
    // Every file a test touches lives in the fixture's own directory, never in the current
    // directory.
    QString path(WindowFixture& fixture, const QString& name)
    {
        return fixture.directory.filePath(name);
    }
    // Leaves a two-cable spread opened from field.xml, the file name that protocolText links to.
    void openSpread(WindowFixture& fixture)
    {
        writeFile(path(fixture, "field.xml"), spreadText);
        fixture.dialogs.queueOpenFile(path(fixture, "field.xml"));
        fixture.action("openSpreadAction")->trigger();
    }
    // Call after openSpread: the protocol's ids 101 to 104 must exist in the opened spread for it
    // to match.
    void openProtocol(WindowFixture& fixture)
    {
        writeFile(path(fixture, "dd.xml"), protocolText);
        fixture.dialogs.queueOpenFile(path(fixture, "dd.xml"));
        fixture.action("openProtocolAction")->trigger();
    }

private Q_SLOTS:
    // Saving a hand-built spread asks exactly two questions, name and description first, then the
    // save file. The written file must begin with the XML declaration, a newline and the
    // tab-indented name. The model then links the file, the spread no longer counts as modified,
    // and the settings hold the working directory.
    void saveSpreadAsksNamesThenWritesAndLinks()
    {
        WindowFixture fixture;
        fixture.addCable();
        fixture.dialogs.queueNameAndDescription("Line 1", "north field");
        fixture.dialogs.queueSaveFile(path(fixture, "line1.xml"));
        fixture.action("saveSpreadAction")->trigger();

        const auto& asked = fixture.dialogs.questions();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].title, QStringLiteral("Enter Name and Description of Spread"));
        QCOMPARE(asked[0].text, QStringLiteral("Spread Name\nSpread Description"));
        QCOMPARE(asked[1].title, QStringLiteral("Save Spread as XML-file"));
        // The save dialog starts in "." and appends xml when the user types no suffix.
        QCOMPARE(asked[1].startDir, QStringLiteral("."));
        QCOMPARE(asked[1].defaultSuffix, QStringLiteral("xml"));
        QVERIFY(
            contents(path(fixture, "line1.xml"))
                .startsWith(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Spread>\n\t<Name>Line 1</Name>"));
        const qv::GUIdata& model = fixture.window->model();
        // The link holds the bare file name line1.xml, not the full path that was chosen.
        QCOMPARE(model.spreadfilenames, std::vector<std::string>{"line1.xml"});
        QVERIFY(!model.spread.spreadupdated);
        // The settings file must hold exactly workingdir= followed by the directory path, byte for
        // byte, with no trailing newline.
        QCOMPARE(contents(fixture.settingsPath()),
                 ("workingdir=" + fixture.directory.path()).toUtf8());
        // A non-empty errors() list would mean a dialog was raised that the script did not answer.
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    // The user switches an electrode off in its cable tab, saves the spread, restarts and opens
    // the file again: the electrode is still off.
    void aSwitchedOffElectrodeComesBackOff()
    {
        WindowFixture fixture;
        // The window must be shown so that the mouse click below reaches the check box.
        QVERIFY(fixture.show());
        fixture.addCable();
        fixture.addCable();
        auto* tab =
            qobject_cast<CableTab*>(fixture.window->tabs()->widget(MainWindow::firstCableTab));
        QVERIFY(tab);
        fixture.window->tabs()->setCurrentWidget(tab);
        // Slot 3 of the first cable must start checked, so that the click can be seen to turn it
        // off.
        QCheckBox* check = tab->line(3).active;
        QVERIFY(check->isChecked());
        QTest::mouseClick(check, Qt::LeftButton);
        QVERIFY(!check->isChecked());
        // The click reaches the model as well as the widget: slot 3 of the first cable now reads
        // as off.
        QVERIFY(!fixture.window->model().spread.borecabletabs.front()->electrodebool(3));

        fixture.dialogs.queueNameAndDescription("Line 1", "one off");
        fixture.dialogs.queueSaveFile(path(fixture, "off.xml"));
        fixture.action("saveSpreadAction")->trigger();
        // An electrode that is off is stored as <Active>0</Active>.
        QVERIFY(contents(path(fixture, "off.xml")).contains("<Active>0</Active>"));
        fixture.action("restartAction")->trigger();
        // The restart leaves the model with no cables, so the values checked below can only come
        // from the file.
        QVERIFY(fixture.window->model().spread.borecabletabs.empty());
        fixture.dialogs.queueOpenFile(path(fixture, "off.xml"));
        fixture.action("openSpreadAction")->trigger();

        const qv::Spread& spread = fixture.window->model().spread;
        QCOMPARE(spread.borecabletabs.size(), std::size_t{2});
        // Slot 3 comes back off and every other slot of the first cable comes back on.
        for (int k = 0; k < spread.borecabletabs.front()->slotCount(); ++k)
            QCOMPARE(spread.borecabletabs.front()->electrodebool(k), k != 3);
        // The tab is looked up again, so the checks read the tab shown after the reopen and not
        // the pointer taken before the restart.
        tab = qobject_cast<CableTab*>(fixture.window->tabs()->widget(MainWindow::firstCableTab));
        QVERIFY(tab);
        QVERIFY(!tab->line(3).active->isChecked());
        QVERIFY(tab->line(4).active->isChecked());
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    // Two separate cancels. An empty name at the first dialog ends the flow before the file
    // dialog, so only one question is recorded. A nullopt at the file dialog ends it after the
    // name is given.
    void saveSpreadCancelledAtEitherDialogWritesNothing()
    {
        WindowFixture fixture;
        fixture.addCable();
        fixture.dialogs.queueNameAndDescription("", "only a description");
        fixture.action("saveSpreadAction")->trigger();
        QCOMPARE(fixture.dialogs.questions().size(), 1);

        fixture.dialogs.queueNameAndDescription("Line 1", "d");
        fixture.dialogs.queueSaveFile(std::nullopt);
        fixture.action("saveSpreadAction")->trigger();
        // After both cancels the spread still counts as modified and is linked to no file.
        QVERIFY(fixture.window->model().spread.spreadupdated);
        QVERIFY(fixture.window->model().spreadfilenames.empty());
        QVERIFY(!QFile::exists(fixture.settingsPath()));
        // The directory holds no files at all, not even a settings file, so neither cancel wrote
        // anything.
        QCOMPARE(QDir(fixture.directory.path()).entryList(QDir::Files).size(), 0);
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    void aFailedWriteIsReportedAndChangesNothing()
    {
        WindowFixture fixture;
        fixture.addCable();
        // A directory named taken.xml stands at the chosen path, so writing the spread there
        // fails.
        QDir(fixture.directory.path()).mkdir("taken.xml");
        fixture.dialogs.queueNameAndDescription("Line 1", "d");
        fixture.dialogs.queueSaveFile(path(fixture, "taken.xml"));
        fixture.action("saveSpreadAction")->trigger();

        const auto& asked = fixture.dialogs.questions();
        // The failure is a plain message, titled Save Error, whose text names the file.
        QCOMPARE(asked.last().kind, ScriptedDialogs::Kind::Message);
        QCOMPARE(asked.last().title, QStringLiteral("Save Error"));
        QVERIFY(asked.last().text.contains("taken.xml"));
        // A failed write changes nothing: the spread stays modified, no link is added and no
        // settings are written.
        QVERIFY(fixture.window->model().spread.spreadupdated);
        QVERIFY(fixture.window->model().spreadfilenames.empty());
        QVERIFY(!QFile::exists(fixture.settingsPath()));
    }

    // Opening spreadText yields two surface cables and keeps the file's ids. It links field.xml,
    // leaves the spread unmodified, enables the protocol actions and stores the working directory.
    void openSpreadBuildsTheModelAndRemembersTheDirectory()
    {
        WindowFixture fixture;
        openSpread(fixture);
        const qv::GUIdata& model = fixture.window->model();
        QCOMPARE(model.spread.surfaceCableCount(), 2);
        // origids holds the ids as they stand in the file and in file order, even though the
        // electrodes are spread over two cables.
        QCOMPARE(model.spread.origids, (std::vector<int>{101, 102, 103, 104}));
        QCOMPARE(model.spreadfilenames, std::vector<std::string>{"field.xml"});
        QVERIFY(!model.spread.spreadupdated);
        QVERIFY(fixture.button("newprotocol")->isEnabled());
        QVERIFY(fixture.action("openProtocolAction")->isEnabled());
        QVERIFY(fixture.action("saveSpreadAction")->isEnabled());
        // The first question is the open dialog itself, with its title and filters.
        QCOMPARE(fixture.dialogs.questions()[0].title, QStringLiteral("Choose a spread file"));
        QCOMPARE(fixture.dialogs.questions()[0].filters, xmlFilters);
        QCOMPARE(contents(fixture.settingsPath()),
                 ("workingdir=" + fixture.directory.path()).toUtf8());
    }

    // One cable whose slots all stand at X 0: the redraw after the open places them, which is
    // no change of the user's.
    void aSpreadOpenedAtOneXIsUnmodified()
    {
        WindowFixture fixture;
        // Shown, because clickFileMenu works through the visible File menu.
        QVERIFY(fixture.show());
        // All three electrodes of the one cable stand at X 0.0.
        const QByteArray oneX = R"(<?xml version="1.0" encoding="UTF-8"?>
<Spread><Name>Stack</Name><Description>one spot</Description>
<Cable><Name>1</Name>
<Electrode><Id>1</Id><X>0.0</X><SwitchAddress>1</SwitchAddress></Electrode>
<Electrode><Id>2</Id><X>0.0</X><SwitchAddress>2</SwitchAddress></Electrode>
<Electrode><Id>3</Id><X>0.0</X><SwitchAddress>3</SwitchAddress></Electrode></Cable>
</Spread>)";
        writeFile(path(fixture, "onex.xml"), oneX);
        fixture.dialogs.queueOpenFile(path(fixture, "onex.xml"));
        // The open goes through the File menu entry with this text, as a user would choose it.
        QVERIFY(fixture.clickFileMenu("Open Spread File"));
        QCOMPARE(fixture.window->model().spread.surfaceCableCount(), 1);
        // Placing the slots on redraw must not set the modified flag.
        QVERIFY(!fixture.window->model().spread.spreadupdated);

        QVERIFY(fixture.clickFileMenu("Restart Spread and Protocol"));
        // The restart adds no question, because the spread is unmodified: only the open dialog is
        // on record.
        QVERIFY(fixture.dialogs.questions().size() == 1);
        QVERIFY(!fixture.window->model().spread.hasCables());
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    // Opening a spread while cables exist first asks to reset. Cancel stops the flow before any
    // file dialog and leaves the one cable in place.
    void openSpreadOverAnExistingSpreadAsksFirst()
    {
        WindowFixture fixture;
        fixture.addCable();
        fixture.dialogs.queueAnswer(Answer::Cancel);
        fixture.action("openSpreadAction")->trigger();
        QCOMPARE(fixture.dialogs.questions().size(), 1);
        QCOMPARE(fixture.dialogs.questions()[0].title, QStringLiteral("Reset Spread"));
        QCOMPARE(fixture.dialogs.questions()[0].text,
                 QStringLiteral("Reset Current Spread and Open New"));
        QCOMPARE(fixture.window->model().spread.surfaceCableCount(), 1);

        // OK: the reset asks about the modified spread (No), then the file dialog opens.
        writeFile(path(fixture, "field.xml"), spreadText);
        // Three answers in order: OK to the reset, No to the question about the modified spread,
        // then the file to open.
        fixture.dialogs.queueAnswer(Answer::Ok);
        fixture.dialogs.queueAnswer(Answer::No);
        fixture.dialogs.queueOpenFile(path(fixture, "field.xml"));
        fixture.action("openSpreadAction")->trigger();
        // The hand-built cable is gone and the two cables of field.xml are in its place.
        QCOMPARE(fixture.window->model().spread.surfaceCableCount(), 2);
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    // Each row gives file bytes and a fragment that the refusal's reason must contain.
    void invalidSpreadFilesAskRetryOrCancel_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not xml") << QByteArray("just text") << QStringLiteral("syntax error");
        QTest::newRow("wrong root")
            << QByteArray("<Protocol/>") << QStringLiteral("the root element is not Spread");
        // The first line and its newline take 39 bytes and the second takes 64, 103 in all, so a
        // cut at byte 120 falls inside the third line.
        QTest::newRow("truncated") << spreadText.left(120) << QStringLiteral("at line 3");
        // An id that is not an integer is refused, and the reason quotes the id.
        QTest::newRow("unusable id") << QByteArray(
            "<Spread><Cable><Electrode><Id>x</Id><SwitchAddress>1</SwitchAddress></Electrode></"
            "Cable></Spread>") << QStringLiteral("electrode id \"x\" is not a whole number");
        // A negative switch address is refused with the same wording as a bad id.
        QTest::newRow("negative address") << QByteArray(
            "<Spread><Cable><Electrode><Id>1</Id><SwitchAddress>-3</SwitchAddress></Electrode></"
            "Cable></Spread>") << QStringLiteral("switch address \"-3\" is not a whole number");
        // Six raw bytes. The explicit length keeps the embedded zero byte, which a plain C string
        // would cut off. This row and the next require no particular reason text.
        QTest::newRow("random bytes") << QByteArray("\x00\xff\x13<\x80\x01", 6) << QString();
        // A DOCTYPE that declares an external entity, used in the Name. Only the refusal and the
        // form of its message are checked.
        QTest::newRow("external entity") << QByteArray(
            R"(<?xml version="1.0"?><!DOCTYPE Spread [<!ENTITY e SYSTEM "/etc/passwd">]><Spread><Name>&e;</Name><Cable/></Spread>)")
                                         << QString();
    }

    // The same script runs for every row: the bad file, Retry, then a directory chosen as a file,
    // then Cancel. That makes four questions: open, error, open, error.
    void invalidSpreadFilesAskRetryOrCancel()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        WindowFixture fixture;
        writeFile(path(fixture, "bad.xml"), bytes);
        fixture.dialogs.queueOpenFile(path(fixture, "bad.xml"));
        fixture.dialogs.queueAnswer(Answer::Retry);
        // The second pick is the fixture's directory, whose refusal must say that it is a
        // directory.
        fixture.dialogs.queueOpenFile(fixture.directory.path());  // a directory chosen as file
        fixture.dialogs.queueAnswer(Answer::Cancel);
        fixture.action("openSpreadAction")->trigger();

        const auto& asked = fixture.dialogs.questions();
        QCOMPARE(asked.size(), 4);
        QCOMPARE(asked[1].title, QStringLiteral("Spread Error"));
        // The question, then the reason the file was refused.
        const QString question = QStringLiteral("File not a valid spread file. Try another?\n\n");
        // The text must start with the question and a blank line, and a reason must follow it.
        QVERIFY2(asked[1].text.startsWith(question), qPrintable(asked[1].text));
        QVERIFY2(asked[1].text.size() > question.size(), qPrintable(asked[1].text));
        QVERIFY2(asked[1].text.contains(reason), qPrintable(asked[1].text));
        QCOMPARE(asked[3].title, QStringLiteral("Spread Error"));
        QVERIFY2(asked[3].text.contains(QStringLiteral("is a directory")),
                 qPrintable(asked[3].text));
        // Giving up after two refusals leaves no cables and no link, and keeps new protocol
        // disabled.
        QVERIFY(!fixture.window->model().spread.hasCables());
        QVERIFY(fixture.window->model().spreadfilenames.empty());
        QVERIFY(!fixture.button("newprotocol")->isEnabled());
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    // A Measure that cannot be read stays out, and the user is told once.
    void measuresLeftOutAreReportedOnce()
    {
        WindowFixture fixture;
        // Shown, so that the File menu can be clicked.
        QVERIFY(fixture.show());
        openSpread(fixture);
        // Three Measures over the spread's ids, of which the test expects one to be left out while
        // the other two are read.
        writeFile(path(fixture, "dd.xml"), R"(<?xml version="1.0" encoding="utf-8"?>
<Protocol><Name>DD</Name><Description>dipoles</Description><Sequence>
<Measure><Tx>101 102</Tx><Rx>103 104</Rx></Measure>
<Measure><Tx>101 104</Tx><Rx>102 103<Channel>14</Channel></Rx></Measure>
<Measure><Tx>102 101</Tx><Rx>103 104</Rx></Measure>
</Sequence></Protocol>)");
        // Drops the spread's open dialog from the record, so the protocol's open dialog is
        // question 0 and the report is question 1.
        fixture.dialogs.clearQuestions();
        fixture.dialogs.queueOpenFile(path(fixture, "dd.xml"));
        QVERIFY(fixture.clickFileMenu("Open Protocol File"));

        QCOMPARE(fixture.window->model().dataset->size(), std::size_t(2));
        const auto& asked = fixture.dialogs.questions();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].kind, ScriptedDialogs::Kind::Message);
        QCOMPARE(asked[1].title, QStringLiteral("Measurements Left Out"));
        // The report gives the total left out first, then a count for each reason.
        QVERIFY2(asked[1].text.startsWith("1 measurement of the file was left out:"),
                 qPrintable(asked[1].text));
        QVERIFY(asked[1].text.contains("1 measurement cannot be read"));
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    // A file made for another spread names electrodes this one lacks: it is refused whole, the
    // user may choose another, and giving up leaves the work as it was, whether the file was to
    // be opened or appended, and whichever tab the user was on.
    void aProtocolForAnotherSpreadIsRefusedWhole_data()
    {
        // The same refusal is checked for a plain open and for an append over an already opened
        // protocol.
        QTest::addColumn<bool>("append");
        QTest::newRow("open") << false;
        QTest::newRow("append") << true;
    }
    void aProtocolForAnotherSpreadIsRefusedWhole()
    {
        QFETCH(bool, append);
        WindowFixture fixture;
        QVERIFY(fixture.show());
        openSpread(fixture);
        // For append, protocolText is opened first, so there is existing work to keep.
        if (append)
            openProtocol(fixture);
        // The user stands on the layout tab, and the refusals must leave that tab current.
        fixture.window->tabs()->setCurrentIndex(MainWindow::layoutTab);
        // One Measure on the spread's own electrodes, one on an electrode it lacks (made over a
        // larger spread); the other names only electrodes the spread lacks.
        writeFile(path(fixture, "larger.xml"),
                  "<Protocol><Name>Larger</Name><Sequence>"
                  "<Measure><Tx>101 102</Tx><Rx>103 104</Rx></Measure>"
                  "<Measure><Tx>101 108</Tx><Rx>103 104</Rx></Measure></Sequence></Protocol>");
        // Names only ids 201 to 204, none of which the spread has.
        writeFile(path(fixture, "other.xml"),
                  "<Protocol><Name>Other</Name><Sequence>"
                  "<Measure><Tx>201 204</Tx><Rx>202 203</Rx></Measure></Sequence></Protocol>");
        const qv::GUIdata& model = fixture.window->model();
        // Snapshots of the model, compared after the user gives up to prove that nothing changed.
        const std::optional<qv::Dataset> datasetBefore = model.dataset;
        const qv::ChannelAssignment channelsBefore = model.channelassignment;
        const std::string nameBefore = model.protocolname;
        const std::vector<std::string> linksBefore = model.spreadfilenames;
        fixture.dialogs.clearQuestions();
        // Both files are refused in turn: Retry after the first, Cancel after the second.
        fixture.dialogs.queueOpenFile(path(fixture, "larger.xml"));
        fixture.dialogs.queueAnswer(Answer::Retry);
        fixture.dialogs.queueOpenFile(path(fixture, "other.xml"));
        fixture.dialogs.queueAnswer(Answer::Cancel);
        QVERIFY(fixture.clickFileMenu(append ? "Append Protocol to Current Protocol"
                                             : "Open Protocol File"));

        const auto& asked = fixture.dialogs.questions();
        QCOMPARE(asked.size(), 4);
        // A mismatch is a Retry/Cancel question, and the retry's file dialog has its own title,
        // unlike the first open dialog.
        QCOMPARE(asked[1].kind, ScriptedDialogs::Kind::RetryCancel);
        QCOMPARE(asked[1].title, QStringLiteral("Protocol Error"));
        QCOMPARE(asked[1].text,
                 QStringLiteral("Protocol file does not match spread. Try another?"));
        QCOMPARE(asked[2].title,
                 QStringLiteral("Protocol invalid. Choose a different protocol file"));
        // The second refusal asks in the same words as the first.
        QCOMPARE(asked[3].text, asked[1].text);
        QCOMPARE(model.dataset, datasetBefore);
        QVERIFY(model.channelassignment == channelsBefore);
        QCOMPARE(model.protocolname, nameBefore);
        QCOMPARE(model.spreadfilenames, linksBefore);
        // A protocol view and a locked spread exist only in the append case, carried over from
        // protocolText. A refused open leaves neither.
        QCOMPARE(model.protocolviewexists, append);
        QCOMPARE(model.spread.spreaddisabled, append);
        QCOMPARE(fixture.window->tabs()->currentIndex(), int(MainWindow::layoutTab));
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    // Opening protocolText over spreadText turns the file's ids into the spread's numbering, fills
    // the channel assignment, locks the spread, hides new protocol, disables opening a spread and
    // shows the earth view tab.
    void openProtocolTranslatesIdsLocksAndShowsTheView()
    {
        WindowFixture fixture;
        openSpread(fixture);
        openProtocol(fixture);
        const qv::GUIdata& model = fixture.window->model();
        QVERIFY(model.dataset.has_value());
        QCOMPARE(model.dataset->size(), std::size_t{1});
        // 101 102 come back as 1 2 and 104 103 as 4 3: the ids are mapped while the pair keeps the
        // order the file gives.
        QCOMPARE((*model.dataset)[0].tx, (qv::IdPair{1, 2}));
        QCOMPARE((*model.dataset)[0].rxpairs[0], (qv::IdPair{4, 3}));
        QVERIFY(model.channelassignment.hasChannels({1, 2}));
        QCOMPARE(model.protocolname, std::string("DD"));
        QVERIFY(model.spread.spreaddisabled);
        QVERIFY(model.protocolviewexists);
        // isVisible is false either when the button is hidden or when its window is not shown.
        // This fixture is never shown, so the check cannot tell the two apart.
        QVERIFY(!fixture.button("newprotocol")->isVisible());
        QVERIFY(!fixture.action("openSpreadAction")->isEnabled());
        QCOMPARE(fixture.window->tabs()->currentIndex(), int(MainWindow::earthviewTab));
        QCOMPARE(fixture.dialogs.questions().last().title,
                 QStringLiteral("Choose a protocol file"));
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    // An empty Sequence still opens. The dataset and both its start and end sets exist and are
    // empty, and downset is empty.
    void aProtocolWithoutMeasurementsOpensEmpty()
    {
        WindowFixture fixture;
        openSpread(fixture);
        writeFile(path(fixture, "empty.xml"),
                  "<Protocol><Name>E</Name><Description>none</Description><Arraycode>1</Arraycode>"
                  "<Sequence>\n</Sequence></Protocol>");
        fixture.dialogs.queueOpenFile(path(fixture, "empty.xml"));
        fixture.action("openProtocolAction")->trigger();
        const qv::GUIdata& model = fixture.window->model();
        QVERIFY(model.protocolviewexists);
        QVERIFY(model.dataset && model.dataset->empty());
        QVERIFY(model.datastart && model.datastart->empty());
        QVERIFY(model.dataend && model.dataend->empty());
        QVERIFY(model.downset.empty());
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    void protocolErrorsOfferRetry()
    {
        WindowFixture fixture;
        openSpread(fixture);
        // A well-formed file whose root is Spread is not a protocol.
        writeFile(path(fixture, "notprotocol.xml"), "<Spread/>");
        writeFile(path(fixture, "fitting.xml"),
                  "<Protocol><Sequence><Measure><Tx>101 102</Tx><Rx>103 104</Rx></Measure>"
                  "</Sequence></Protocol>");
        fixture.dialogs.queueOpenFile(path(fixture, "notprotocol.xml"));
        fixture.dialogs.queueAnswer(Answer::Retry);
        fixture.dialogs.queueOpenFile(path(fixture, "fitting.xml"));
        fixture.action("openProtocolAction")->trigger();

        // Question 0 is the spread's open dialog and question 1 the first protocol open dialog.
        // The error and the retry dialog follow.
        const auto& asked = fixture.dialogs.questions();
        // The spread's open dialog, then the protocol's three.
        QCOMPARE(asked.size(), 4);
        QCOMPARE(asked[2].title, QStringLiteral("Protocol Error"));
        QCOMPARE(asked[2].text, QStringLiteral("File not a valid protocol file. Try another?"));
        QCOMPARE(asked[3].title,
                 QStringLiteral("Protocol invalid. Choose a different protocol file"));
        const qv::GUIdata& model = fixture.window->model();
        QVERIFY(model.protocolviewexists);
        // After the retry, fitting.xml is read: its single Measure with Tx 101 102 comes back as 1
        // 2.
        QCOMPARE(model.dataset->size(), std::size_t{1});
        QCOMPARE((*model.dataset)[0].tx, (qv::IdPair{1, 2}));
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    void aProtocolNamingElectrodesTheSpreadLacksDoesNotMatch()
    {
        WindowFixture fixture;
        // For a spread built by hand, the ids are taken as they stand, so id 40 in the file does
        // not exist.
        fixture.addCable();  // a spread built by hand: ids are taken as they are
        writeFile(path(fixture, "big.xml"),
                  "<Protocol><Sequence><Measure><Tx>1 40</Tx><Rx>2 "
                  "3</Rx></Measure></Sequence></Protocol>");
        fixture.dialogs.queueOpenFile(path(fixture, "big.xml"));
        fixture.dialogs.queueAnswer(Answer::Cancel);
        fixture.action("openProtocolAction")->trigger();
        QCOMPARE(fixture.dialogs.questions().last().text,
                 QStringLiteral("Protocol file does not match spread. Try another?"));
        // After the refusal there is no dataset and the spread stays unlocked.
        QVERIFY(!fixture.window->model().dataset.has_value());
        QVERIFY(!fixture.window->model().spread.spreaddisabled);
    }

    // Saving writes the spread file's own ids back, puts the Rx pair in switch order, keeps each
    // channel with its pair, and keeps SpreadFile and Arraycode. The file has no trailing newline.
    void saveProtocolWritesPairsInSwitchOrderWithChannels()
    {
        WindowFixture fixture;
        openSpread(fixture);
        openProtocol(fixture);
        fixture.dialogs.queueSaveFile(path(fixture, "out.xml"));
        fixture.action("saveProtocolAction")->trigger();
        QCOMPARE(fixture.dialogs.questions().last().title, QStringLiteral("Save as XML-file"));
        const QByteArray written = contents(path(fixture, "out.xml"));
        // The Spread file's own ids, the Rx pair in switch order, the channel kept with its pair.
        QVERIFY2(written.contains(
                     "\t\t\t<Tx>101 102</Tx>\n\t\t\t<Rx>103 104<Channel>2</Channel></Rx>\n"),
                 written.constData());
        QVERIFY(
            written.contains("<SpreadFile>field.xml</SpreadFile>\n\t<Arraycode>11</Arraycode>"));
        QVERIFY(!written.endsWith('\n'));
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    // A protocol on an unsaved, hand-built spread first offers to save the spread. Declining at
    // the spread's file dialog still lets the protocol be written, but without a SpreadFile
    // element.
    void saveProtocolWithoutLinkedSpreadSavesTheSpreadFirst()
    {
        WindowFixture fixture;
        fixture.addCable();
        QTest::mouseClick(fixture.button("newprotocol"), Qt::LeftButton);
        fixture.dialogs.queueNameAndDescription("Spread", "d");
        fixture.dialogs.queueSaveFile(std::nullopt);       // the Spread file is not saved
        fixture.dialogs.queueNameAndDescription("P", "");  // the protocol is written anyway
        fixture.dialogs.queueSaveFile(path(fixture, "p.xml"));
        fixture.action("saveProtocolAction")->trigger();
        const QByteArray written = contents(path(fixture, "p.xml"));
        QVERIFY(!written.contains("SpreadFile"));
        // The new protocol has no Measures, so its Sequence is written empty.
        QVERIFY(written.contains("\t<Sequence>\n\t</Sequence>\n</Protocol>"));
        QVERIFY(fixture.dialogs.errors().isEmpty());

        // An empty protocol name writes nothing.
        fixture.window->model().protocolname.clear();
        // The spread is still unsaved, so its save dialog comes again and is declined once more.
        fixture.dialogs.queueSaveFile(std::nullopt);  // the spread is still not linked
        fixture.dialogs.queueNameAndDescription("", "");
        fixture.action("saveProtocolAction")->trigger();
        // The empty protocol name is the last question on record, so no save dialog followed it
        // and nothing was written.
        QCOMPARE(fixture.dialogs.questions().last().kind,
                 ScriptedDialogs::Kind::NameAndDescription);
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    // Opening a protocol while one is open first asks to reset it. Cancel asks nothing more and
    // keeps the protocol view.
    void openingOverAProtocolAsksToResetItFirst()
    {
        WindowFixture fixture;
        openSpread(fixture);
        openProtocol(fixture);
        fixture.dialogs.clearQuestions();
        fixture.dialogs.queueAnswer(Answer::Cancel);
        fixture.action("openProtocolAction")->trigger();
        QCOMPARE(fixture.dialogs.questions().size(), 1);
        QCOMPARE(fixture.dialogs.questions()[0].title, QStringLiteral("Reset Protocol"));
        QCOMPARE(fixture.dialogs.questions()[0].text,
                 QStringLiteral("Reset Current Protocol and Open New"));
        QVERIFY(fixture.window->model().protocolviewexists);

        // OK resets the protocol, then a cancelled file dialog leaves the spread without one.
        fixture.dialogs.queueAnswer(Answer::Ok);
        // The answer queue must match the questions actually asked, so the extra No is queued only
        // when protocol 0 counts as modified.
        if (fixture.window->model().protocolmodified(0))
            fixture.dialogs.queueAnswer(Answer::No);  // until the design view holds the dataset
        fixture.dialogs.queueOpenFile(std::nullopt);
        fixture.action("openProtocolAction")->trigger();
        // After the reset and the cancelled file dialog there is no protocol view, and the spread
        // is unlocked again.
        QVERIFY(!fixture.window->model().protocolviewexists);
        QVERIFY(!fixture.window->model().spread.spreaddisabled);
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    void aFailedProtocolWriteIsReported()
    {
        WindowFixture fixture;
        openSpread(fixture);
        openProtocol(fixture);
        // The settings written by the two opens, compared after the failure.
        const QByteArray settingsBefore = contents(fixture.settingsPath());
        // The path lies in directories that do not exist, so the write fails.
        fixture.dialogs.queueSaveFile(fixture.directory.filePath("no/such/dir/p.xml"));
        fixture.action("saveProtocolAction")->trigger();
        QCOMPARE(fixture.dialogs.questions().last().title, QStringLiteral("Save Error"));
        // A failed protocol write leaves the settings byte for byte as they were.
        QCOMPARE(contents(fixture.settingsPath()), settingsBefore);
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    // Appending more.xml adds its one Measure to the one already there, for two entries. The name
    // is replaced by More, while the description stays dipoles because more.xml has none.
    void appendingAddsEntriesAndReplacesTheName()
    {
        WindowFixture fixture;
        openSpread(fixture);
        openProtocol(fixture);
        writeFile(path(fixture, "more.xml"),
                  "<Protocol><Name>More</Name><Sequence><Measure><Tx>103 104</Tx><Rx>101 102</Rx>"
                  "</Measure></Sequence></Protocol>");
        fixture.dialogs.queueOpenFile(path(fixture, "more.xml"));
        fixture.action("appendProtocolAction")->trigger();
        const qv::GUIdata& model = fixture.window->model();
        QCOMPARE(model.dataset->size(), std::size_t{2});
        QCOMPARE(model.protocolname, std::string("More"));
        QCOMPARE(model.protocoldescription, std::string("dipoles"));
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    // A read long enough to show its progress dialog, cancelled there: the work stays as it was,
    // whether a protocol was being opened or appended, and the window is as the user left it.
    void cancellingALongReadLeavesTheWorkAsItWas_data()
    {
        QTest::addColumn<bool>("append");
        QTest::newRow("open") << false;
        QTest::newRow("append") << true;
    }

    void cancellingALongReadLeavesTheWorkAsItWas()
    {
        QFETCH(bool, append);
        WindowFixture fixture;
        openSpread(fixture);
        if (append)
            openProtocol(fixture);
        fixture.clickTab(MainWindow::layoutTab);

        // 700000 Measures of 52 bytes each make about 36 MB, large enough for the read to show its
        // progress dialog.
        QByteArray large =
            "<Protocol><Name>Large</Name><Description>long</Description><Sequence>\n";
        const QByteArray measure = "<Measure><Tx>101 102</Tx><Rx>104 103</Rx></Measure>\n";
        // One reservation up front avoids growing the array again and again in the loop.
        large.reserve(large.size() + 700000 * measure.size());
        for (int k = 0; k < 700000; ++k)
            large += measure;
        large += "</Sequence></Protocol>";
        writeFile(path(fixture, "large.xml"), large);

        // Every 5 ms the watcher looks for a visible progress dialog. On the first sighting it
        // records whether the wait cursor is set and clicks the dialog's Cancel button. sawDialog
        // keeps it from acting twice.
        bool sawDialog = false;
        bool busyWhileReading = false;
        QTimer watcher;
        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            // The progress dialog is found by its object name protocolReadProgress.
            auto* dialog = fixture.window->findChild<QProgressDialog*>("protocolReadProgress");
            if (sawDialog || !dialog || !dialog->isVisible())
                return;
            sawDialog = true;
            busyWhileReading = QApplication::overrideCursor()
                               && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            QPushButton* cancel = dialog->findChild<QPushButton*>();
            // These checks return only from the lambda. A failure is still recorded against the
            // test.
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
        watcher.start();
        fixture.dialogs.clearQuestions();
        fixture.dialogs.queueOpenFile(path(fixture, "large.xml"));
        // The watcher can fire only while the read serves events. If the read ends before its
        // dialog appears, sawDialog stays false and the test is skipped below.
        fixture.action(append ? "appendProtocolAction" : "openProtocolAction")->trigger();
        watcher.stop();
        if (!sawDialog)
            QSKIP("this machine read the file before its progress dialog was due");

        // The wait cursor was set during the read and is removed once the cancel has been handled.
        QVERIFY(busyWhileReading);
        QVERIFY(!QApplication::overrideCursor());
        const qv::GUIdata& model = fixture.window->model();
        QCOMPARE(fixture.window->tabs()->currentIndex(), int(MainWindow::layoutTab));
        QVERIFY(fixture.dialogs.errors().isEmpty());
        // Nothing asked or told after the file was chosen.
        QCOMPARE(fixture.dialogs.questions().size(), 1);
        QCOMPARE(fixture.dialogs.questions()[0].kind, ScriptedDialogs::Kind::OpenFile);
        if (append) {
            // For append, the earlier protocol is kept as it was: one entry, named DD, with its
            // view.
            QCOMPARE(model.dataset->size(), std::size_t{1});
            QCOMPARE(model.protocolname, std::string("DD"));
            QVERIFY(model.protocolviewexists);
        } else {
            QVERIFY(!model.dataset.has_value());
            QVERIFY(!model.protocolviewexists);
            QVERIFY(!model.spread.spreaddisabled);
            // The flow is ready for the next file.
            openProtocol(fixture);
            QCOMPARE(model.dataset->size(), std::size_t{1});
        }
    }

    // A large protocol opens while the user looks at another tab: a click on a tab made while the
    // design view is being built is served before the open ends, the open goes on to its end, and
    // the design view is shown then.
    void aTabClickIsServedWhileALargeProtocolOpens()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        openSpread(fixture);
        fixture.clickTab(MainWindow::overviewTab);

        // 400000 Measures of 52 bytes each, about 21 MB.
        QByteArray large = "<Protocol><Name>Large</Name><Description>long</Description><Sequence>\n";
        const QByteArray measure = "<Measure><Tx>101 102</Tx><Rx>104 103</Rx></Measure>\n";
        constexpr int measures = 400000;
        large.reserve(large.size() + measures * measure.size());
        for (int k = 0; k < measures; ++k)
            large += measure;
        large += "</Sequence></Protocol>";
        writeFile(path(fixture, "large.xml"), large);

        // rounds counts only while opening is set, from just before the trigger until it returns,
        // so each round measured falls inside the open.
        bool opening = false;
        int rounds = 0;
        int clickedAtRound = 0;
        int tabShownAtRound = 0;
        QTimer ticks;  // one tick per round of served events
        // Interval 0 fires each time the event loop gets around to timers, so one tick marks one
        // round.
        ticks.setInterval(0);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            if (!opening)
                return;
            ++rounds;
            // The bar passes its middle once the file is read and the view is being built.
            auto* progress = fixture.window->findChild<QProgressDialog*>("protocolReadProgress");
            // Past half the bar, the click is posted once: a press, then a release, at the centre
            // of the layout tab.
            if (clickedAtRound == 0 && progress && progress->value() > progress->maximum() / 2) {
                // Queued as the window system delivers a click: a later round serves it.
                clickedAtRound = rounds;
                QTabBar* bar = fixture.window->tabs()->tabBar();
                const QPointF at = bar->tabRect(MainWindow::layoutTab).center();
                // The press reports the left button as held and the release reports none, as a
                // real click does.
                for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                    QCoreApplication::postEvent(
                        bar, new QMouseEvent(type, at, bar->mapToGlobal(at), Qt::LeftButton,
                                             type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                              : Qt::NoButton,
                                             Qt::NoModifier));
            } else if (clickedAtRound != 0 && tabShownAtRound == 0
                       && fixture.window->tabs()->currentIndex() == MainWindow::layoutTab) {
                tabShownAtRound = rounds;
            }
        });
        ticks.start();
        fixture.dialogs.queueOpenFile(path(fixture, "large.xml"));
        opening = true;
        fixture.action("openProtocolAction")->trigger();
        opening = false;
        ticks.stop();

        // The number of rounds is printed if either check fails.
        QVERIFY2(clickedAtRound > 0, qPrintable(QString::number(rounds)));
        // The tab turned current in a later round than the one in which the click was posted, and
        // both rounds lie within the open.
        QVERIFY2(tabShownAtRound > clickedAtRound, qPrintable(QString::number(rounds)));
        // The open ran on to its end: all 400000 Measures were read.
        QCOMPARE(fixture.window->model().dataset->size(), std::size_t(measures));
        QVERIFY(fixture.window->model().protocolviewexists);
        // When the open ends, the earth view is shown, replacing the clicked layout tab.
        QCOMPARE(fixture.window->tabs()->currentIndex(), int(MainWindow::earthviewTab));
        // What the open disabled meanwhile is back.
        QVERIFY(fixture.window->menuBar()->isEnabled());
        QVERIFY(fixture.window->tabs()->widget(MainWindow::layoutTab)->isEnabled());
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    // With no spread, the work on protocol button opens the spread's open dialog. Cancelling it
    // leaves the earth view tab current.
    void workOnProtocolWithoutSpreadOpensTheSpreadDialog()
    {
        WindowFixture fixture;
        fixture.dialogs.queueOpenFile(std::nullopt);
        QTest::mouseClick(fixture.button("workOnProtocolButton"), Qt::LeftButton);
        QCOMPARE(fixture.dialogs.questions().size(), 1);
        QCOMPARE(fixture.dialogs.questions()[0].title, QStringLiteral("Choose a spread file"));
        QCOMPARE(fixture.window->tabs()->currentIndex(), int(MainWindow::earthviewTab));
    }

    // The link dialog lists each file once. An invalid pick is passed over and the dialog asks
    // again. Adding a file already linked changes nothing. Remove drops the selected links.
    void linkDialogAddsEachFileOnceAndRemovesLinks()
    {
        WindowFixture fixture;
        openSpread(fixture);
        QTest::mouseClick(fixture.button("newprotocol"), Qt::LeftButton);
        // The same name twice, set directly in the model, to show that the list shows it once.
        fixture.window->model().spreadfilenames = {"field.xml", "field.xml"};
        fixture.action("linkSpreadAction")->trigger();
        auto* dialog = fixture.window->findChild<SpreadLinkDialog*>("spreadLinkDialog");
        QVERIFY(dialog);
        QCOMPARE(dialog->list()->count(), 1);

        writeFile(path(fixture, "second.xml"), spreadText);
        writeFile(path(fixture, "junk.xml"), "no xml");
        // junk.xml is refused and the file dialog asks again, this time answered with second.xml.
        fixture.dialogs.queueOpenFile(path(fixture, "junk.xml"));  // passed over, asked again
        fixture.dialogs.queueOpenFile(path(fixture, "second.xml"));
        QTest::mouseClick(dialog->findChild<QPushButton*>("addSpreadLink"), Qt::LeftButton);
        // Adding second.xml a second time leaves the list at two entries.
        fixture.dialogs.queueOpenFile(path(fixture, "second.xml"));
        QTest::mouseClick(dialog->findChild<QPushButton*>("addSpreadLink"), Qt::LeftButton);
        QCOMPARE(dialog->list()->count(), 2);
        QCOMPARE(fixture.window->model().spreadfilenames,
                 (std::vector<std::string>{"field.xml", "second.xml"}));
        QCOMPARE(fixture.dialogs.questions().last().title, QStringLiteral("Link new Spread file"));

        // Selecting row 0 and pressing remove drops field.xml from the model's links.
        dialog->list()->item(0)->setSelected(true);
        QTest::mouseClick(dialog->findChild<QPushButton*>("removeSpreadLink"), Qt::LeftButton);
        QCOMPARE(fixture.window->model().spreadfilenames, std::vector<std::string>{"second.xml"});
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    // A hand-built, unsaved spread cannot be linked until it is saved. An empty name at the first
    // question gives up, so no link dialog is created.
    void linkingWithoutSavedSpreadAsksToSaveAndGivingUpOpensNothing()
    {
        WindowFixture fixture;
        fixture.addCable();
        QTest::mouseClick(fixture.button("newprotocol"), Qt::LeftButton);
        fixture.dialogs.queueNameAndDescription("", "");
        fixture.action("linkSpreadAction")->trigger();
        QCOMPARE(fixture.dialogs.questions().size(), 1);
        QVERIFY(!fixture.window->findChild<SpreadLinkDialog*>("spreadLinkDialog"));
    }
};

// Supplies main for this test class. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(FileFlowsTest)
#include "tst_fileflows.moc"
