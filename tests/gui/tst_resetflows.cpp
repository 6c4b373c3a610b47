// The questions before the two resets and before quitting, and what each answer leaves behind.

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "layoutdriver.h"
#include "windowfixture.h"

// Registering Answer and its list as metatypes lets them serve as QTest data columns and be read
// back with QFETCH in the data-driven tests below.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(QList<Answer>)

namespace {

// These are the exact titles and texts of the two yes/no questions asked before a reset. The tests
// compare the recorded questions against them character for character.
const QString saveSpreadTitle = QStringLiteral("Save Spread Data");
const QString saveSpreadText =
    QStringLiteral("Current spread data has been modified. Save it before reset?");
const QString saveProtocolTitle = QStringLiteral("Save Protocol Data");
const QString saveProtocolText =
    QStringLiteral("Current protocol data has been modified. Save it before reset?");

// A spread of one cable with a name, as the user leaves it after building it.
void buildNamedSpread(WindowFixture& fixture)
{
    // The model is changed directly rather than through widgets, so refreshFromModel has to follow
    // to bring the window up to date. The restart test checks that this sequence leaves
    // spreadupdated set.
    fixture.addCable();
    fixture.window->model().spread.spreadname = "Profile A";
    fixture.window->refreshFromModel();
}

// A protocol whose dataset no longer matches the design view: it counts as modified.
void makeModifiedProtocol(WindowFixture& fixture)
{
    QTest::mouseClick(fixture.button(QStringLiteral("newprotocol")), Qt::LeftButton);
    qv::GUIdata& model = fixture.window->model();
    // A single measurement with Tx 1 and 4 and one Rx pair 2–3 replaces the dataset. The protocol
    // also gets a name, a description and a spread file, so a Yes has something to write.
    model.dataset = qv::Dataset{{.tx = {1, 4}, .rxset = {2, 3}, .rxpairs = {{2, 3}}}};
    model.setProtocolname("DD-1");
    model.setProtocoldescription("dipoles");
    model.spreadfilenames = {"profile.xml"};
    fixture.window->refreshFromModel();
}

bool hasProtocolView(const WindowFixture& fixture)
{
    // True as long as a child widget named protocolView exists anywhere under the main window. The
    // tests use it to see whether a reset removed the design view.
    return fixture.window->findChild<QWidget*>(QStringLiteral("protocolView")) != nullptr;
}

}  // namespace

class ResetFlowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void restartAsksAboutModifiedSpread_data();
    void restartAsksAboutModifiedSpread();
    void restartWithUnmodifiedSpreadAsksNothing();
    void restartRemovesCableTabs();
    void resetWhileACableTabIsSelected_data();
    void resetWhileACableTabIsSelected();
    void restartAsksAboutProtocolBeforeEmptyingSpread_data();
    void restartAsksAboutProtocolBeforeEmptyingSpread();
    void resetProtocolAsksWhenModified_data();
    void resetProtocolAsksWhenModified();
    void resetProtocolOfUnchangedProtocolAsksNothing();
    void quitting_data();
    void quitting();
};

void ResetFlowsTest::restartAsksAboutModifiedSpread_data()
{
    // Each row gives the answer to the save-spread question and whether the spread is emptied.
    // Closing the question cancels the restart, while No and Yes both go on with it.
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("resets");

    QTest::newRow("closed") << Answer::Closed << false;
    QTest::newRow("no") << Answer::No << true;
    QTest::newRow("yes") << Answer::Yes << true;
}

void ResetFlowsTest::restartAsksAboutModifiedSpread()
{
    QFETCH(Answer, answer);
    QFETCH(bool, resets);

    WindowFixture fixture;
    buildNamedSpread(fixture);
    QVERIFY(fixture.window->model().spread.spreadupdated);
    // Queued replies are consumed in order. The yes/no answer must therefore come before the name,
    // description and file replies that only a Yes leads to.
    fixture.dialogs.queueAnswer(answer);
    // Yes saves the spread first: its description is asked for, then the file.
    const QString saved = fixture.directory.filePath(QStringLiteral("profile.xml"));
    if (answer == Answer::Yes) {
        fixture.dialogs.queueNameAndDescription(QStringLiteral("Profile A"), QStringLiteral("east"));
        fixture.dialogs.queueSaveFile(saved);
    }

    fixture.action(QStringLiteral("restartAction"))->trigger();

    // With Yes the record grows from one entry to three, one each for the queued
    // name-and-description and save-file replies. Any other answer leaves only the question
    // itself.
    QCOMPARE(fixture.dialogs.questions().size(), answer == Answer::Yes ? 3 : 1);
    // The file is written only on Yes. No resets without saving, Closed does neither, and no row
    // may record an error.
    QCOMPARE(QFile::exists(saved), answer == Answer::Yes);
    QVERIFY(fixture.dialogs.errors().isEmpty());
    // The first recorded entry is the save-spread question in every row, whatever follows it.
    const ScriptedDialogs::Question& question = fixture.dialogs.questions().front();
    QCOMPARE(question.kind, ScriptedDialogs::Kind::YesNo);
    QCOMPARE(question.title, saveSpreadTitle);
    QCOMPARE(question.text, saveSpreadText);

    const qv::GUIdata& model = fixture.window->model();
    // After a reset the spread has no cables and no name. Creating or opening a protocol is then
    // disabled in the model, on the newprotocol button and on the open-protocol action. With
    // Closed all of these stay as they were.
    QCOMPARE(model.spread.hasCables(), !resets);
    QCOMPARE(model.spread.spreadname, resets ? std::string() : std::string("Profile A"));
    QCOMPARE(model.newprotocolenabled, !resets);
    QCOMPARE(fixture.button(QStringLiteral("newprotocol"))->isEnabled(), !resets);
    QCOMPARE(fixture.action(QStringLiteral("openProtocolAction"))->isEnabled(), !resets);
}

void ResetFlowsTest::restartWithUnmodifiedSpreadAsksNothing()
{
    WindowFixture fixture;
    buildNamedSpread(fixture);
    // As after opening a Spread file.
    fixture.window->model().spread.spreadupdated = false;

    fixture.action(QStringLiteral("restartAction"))->trigger();

    // With spreadupdated cleared no question is recorded, yet the restart still empties the cables
    // and the name.
    QVERIFY(fixture.dialogs.questions().isEmpty());
    QVERIFY(!fixture.window->model().spread.hasCables());
    QVERIFY(fixture.window->model().spread.spreadname.empty());
}

void ResetFlowsTest::restartRemovesCableTabs()
{
    WindowFixture fixture;
    QTabWidget* tabs = fixture.window->tabs();
    // Both tabs go straight into the tab widget without any cable in the model, and the restart
    // must still remove them.
    tabs->addTab(new QWidget, QStringLiteral("Cable 1"));
    tabs->addTab(new QWidget, QStringLiteral("Cable 2"));

    fixture.action(QStringLiteral("restartAction"))->trigger();

    // Four tabs remain after the restart, and the one at index 3 is the Rollalong Gap Optimization
    // page.
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->tabText(3), QStringLiteral("Rollalong Gap Optimization"));
}

void ResetFlowsTest::resetWhileACableTabIsSelected_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QList<Answer>>("answers");

    // Each row names a File menu entry by its text and lists the replies queued for it, in the
    // order they are consumed.
    QTest::newRow("restart, No") << QStringLiteral("Restart Spread and Protocol")
                                 << QList<Answer>{Answer::No};
    QTest::newRow("open spread, OK") << QStringLiteral("Open Spread File")
                                     << QList<Answer>{Answer::Ok, Answer::No};
}

// Removing the selected cable tab shows another page, whose show event redraws the window while
// the tabs are being removed.
void ResetFlowsTest::resetWhileACableTabIsSelected()
{
    QFETCH(QString, entry);
    QFETCH(QList<Answer>, answers);

    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver driver(fixture);
    driver.click(driver.mainUnitBox(), QStringLiteral("Add Cable to the Left of QV"));
    QCOMPARE(fixture.cableTabTitles(), QStringList{QStringLiteral("Cable 1")});
    // Selecting the cable tab first means the reset has to remove the current tab, the case
    // described above.
    fixture.clickTab(MainWindow::firstCableTab);
    QCOMPARE(fixture.window->tabs()->currentIndex(), MainWindow::firstCableTab);
    for (Answer answer : answers)
        fixture.dialogs.queueAnswer(answer);
    // The file dialog is given no path, so the Open Spread File row opens nothing. Both rows must
    // still end with an empty spread.
    fixture.dialogs.queueOpenFile(std::nullopt);

    QVERIFY(fixture.clickFileMenu(entry));

    QVERIFY(!fixture.window->model().spread.hasCables());
    // The tab count falls back to firstCableTab, so every cable tab is gone, and the current index
    // points at one of the fixed pages before it.
    QCOMPARE(fixture.window->tabs()->count(), MainWindow::firstCableTab);
    QVERIFY(fixture.window->tabs()->currentIndex() < MainWindow::firstCableTab);
    // The layout can take a new cable again.
    driver.click(driver.mainUnitBox(), QStringLiteral("Add Cable to the Right of QV"));
    // The new cable is named Cable 1 again, so cable numbering starts afresh after the reset.
    QCOMPARE(fixture.cableTabTitles(), QStringList{QStringLiteral("Cable 1")});
}

void ResetFlowsTest::restartAsksAboutProtocolBeforeEmptyingSpread_data()
{
    // The spread question is always answered No, and the row decides the protocol answer. With
    // Closed the whole restart is called off: the spread keeps its cables even though its own
    // question got No.
    QTest::addColumn<Answer>("protocolAnswer");
    QTest::addColumn<bool>("resets");

    QTest::newRow("closed") << Answer::Closed << false;
    QTest::newRow("no") << Answer::No << true;
    QTest::newRow("yes") << Answer::Yes << true;
}

void ResetFlowsTest::restartAsksAboutProtocolBeforeEmptyingSpread()
{
    QFETCH(Answer, protocolAnswer);
    QFETCH(bool, resets);

    WindowFixture fixture;
    QVERIFY(fixture.show());
    buildNamedSpread(fixture);
    makeModifiedProtocol(fixture);
    fixture.dialogs.queueAnswer(Answer::No);
    fixture.dialogs.queueAnswer(protocolAnswer);
    // The save path is queued only for Yes, and the check below expects the file to exist only
    // then.
    const QString saved = fixture.directory.filePath(QStringLiteral("dd.xml"));
    if (protocolAnswer == Answer::Yes)
        fixture.dialogs.queueSaveFile(saved);

    fixture.action(QStringLiteral("restartAction"))->trigger();

    // Both questions come before anything is emptied, the spread's first; Yes writes the protocol
    // while its spread is still there.
    QCOMPARE(fixture.dialogs.questions().size(), protocolAnswer == Answer::Yes ? 3 : 2);
    QCOMPARE(QFile::exists(saved), protocolAnswer == Answer::Yes);
    QVERIFY(fixture.dialogs.errors().isEmpty());
    // Index 0 is the spread question and index 1 the protocol question. With Yes the save-file
    // reply makes a third entry.
    QCOMPARE(fixture.dialogs.questions().at(0).title, saveSpreadTitle);
    QCOMPARE(fixture.dialogs.questions().at(1).kind, ScriptedDialogs::Kind::YesNo);
    QCOMPARE(fixture.dialogs.questions().at(1).title, saveProtocolTitle);
    QCOMPARE(fixture.dialogs.questions().at(1).text, saveProtocolText);

    const qv::GUIdata& model = fixture.window->model();
    // In the rows that reset, the cables, protocol name and design view are gone and the
    // newprotocol button shows again. openSpreadAction is enabled exactly in those rows and stays
    // disabled while the protocol is kept.
    QCOMPARE(model.spread.hasCables(), !resets);
    QCOMPARE(model.protocolname, resets ? std::string() : std::string("DD-1"));
    QCOMPARE(model.protocolviewexists, !resets);
    QCOMPARE(hasProtocolView(fixture), !resets);
    QCOMPARE(!fixture.button(QStringLiteral("newprotocol"))->isHidden(), resets);
    QCOMPARE(fixture.action(QStringLiteral("openSpreadAction"))->isEnabled(), resets);
}

void ResetFlowsTest::resetProtocolAsksWhenModified_data()
{
    // The same three answers as for the spread: Closed keeps the protocol, while No and Yes remove
    // it.
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("resets");

    QTest::newRow("closed") << Answer::Closed << false;
    QTest::newRow("no") << Answer::No << true;
    QTest::newRow("yes") << Answer::Yes << true;
}

void ResetFlowsTest::resetProtocolAsksWhenModified()
{
    QFETCH(Answer, answer);
    QFETCH(bool, resets);

    WindowFixture fixture;
    QVERIFY(fixture.show());
    buildNamedSpread(fixture);
    makeModifiedProtocol(fixture);
    fixture.dialogs.queueAnswer(answer);
    const QString saved = fixture.directory.filePath(QStringLiteral("dd.xml"));
    // Only Yes leads to the file dialog, so the save path is queued only then. It also makes the
    // record two entries instead of one.
    if (answer == Answer::Yes)
        fixture.dialogs.queueSaveFile(saved);

    fixture.action(QStringLiteral("resetProtocolAction"))->trigger();

    QCOMPARE(fixture.dialogs.questions().size(), answer == Answer::Yes ? 2 : 1);
    QCOMPARE(QFile::exists(saved), answer == Answer::Yes);
    QVERIFY(fixture.dialogs.errors().isEmpty());
    QCOMPARE(fixture.dialogs.questions().front().kind, ScriptedDialogs::Kind::YesNo);
    QCOMPARE(fixture.dialogs.questions().front().title, saveProtocolTitle);
    QCOMPARE(fixture.dialogs.questions().front().text, saveProtocolText);

    const qv::GUIdata& model = fixture.window->model();
    // A reset removes the protocol name and design view and brings back the newprotocol button. It
    // also disables resetProtocolAction, while the spread is untouched.
    QCOMPARE(model.protocolname, resets ? std::string() : std::string("DD-1"));
    QCOMPARE(hasProtocolView(fixture), !resets);
    QCOMPARE(!fixture.button(QStringLiteral("newprotocol"))->isHidden(), resets);
    QCOMPARE(fixture.action(QStringLiteral("resetProtocolAction"))->isEnabled(), !resets);
    // The spread itself stays in every case.
    QVERIFY(model.spread.hasCables());
    QCOMPARE(model.spread.spreadname, std::string("Profile A"));
}

void ResetFlowsTest::resetProtocolOfUnchangedProtocolAsksNothing()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    // A cable and a fresh protocol with no edits leave nothing to save. The reset therefore asks
    // nothing and still removes the design view.
    fixture.addCable();
    QTest::mouseClick(fixture.button(QStringLiteral("newprotocol")), Qt::LeftButton);

    fixture.action(QStringLiteral("resetProtocolAction"))->trigger();

    QVERIFY(fixture.dialogs.questions().isEmpty());
    QVERIFY(!hasProtocolView(fixture));
}

void ResetFlowsTest::quitting_data()
{
    // The columns are: whether a cable is added first, whether Exit or the close button is used,
    // the replies queued, and whether the window ends closed. An unmodified window closes without
    // a question. A modified one closes only on Ok, while Cancel or closing the question keeps it
    // open.
    QTest::addColumn<bool>("modifySpread");
    QTest::addColumn<bool>("viaExit");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("closes");

    QTest::newRow("nothing changed, close button") << false << false << QList<Answer>{} << true;
    QTest::newRow("nothing changed, Exit") << false << true << QList<Answer>{} << true;
    QTest::newRow("modified, Ok") << true << false << QList<Answer>{Answer::Ok} << true;
    QTest::newRow("modified, Cancel") << true << false << QList<Answer>{Answer::Cancel} << false;
    QTest::newRow("modified, closed") << true << false << QList<Answer>{Answer::Closed} << false;
    QTest::newRow("modified, Exit, Ok") << true << true << QList<Answer>{Answer::Ok} << true;
    QTest::newRow("modified, Exit, Cancel")
        << true << true << QList<Answer>{Answer::Cancel} << false;
}

void ResetFlowsTest::quitting()
{
    QFETCH(bool, modifySpread);
    QFETCH(bool, viaExit);
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, closes);

    WindowFixture fixture;
    QVERIFY(fixture.show());
    if (modifySpread)
        fixture.addCable();
    for (Answer answer : answers)
        fixture.dialogs.queueAnswer(answer);

    if (viaExit)
        fixture.action(QStringLiteral("exitAction"))->trigger();
    else
        fixture.window->close();

    // The window's visibility afterwards shows whether the close went through. The number of
    // recorded questions must equal the replies queued, zero or one.
    QCOMPARE(fixture.window->isVisible(), !closes);
    QCOMPARE(fixture.dialogs.questions().size(), answers.size());
    if (!answers.isEmpty()) {
        const ScriptedDialogs::Question& question = fixture.dialogs.questions().front();
        // The quit question is an Ok/Cancel one, unlike the yes/no questions before a reset.
        QCOMPARE(question.kind, ScriptedDialogs::Kind::OkCancel);
        QCOMPARE(question.title, QStringLiteral("Unsaved Changes"));
        QCOMPARE(question.text, QStringLiteral("There are unsaved changes. Quit without saving?"));
    }
}

// Runs every private slot as a test function, and each data-driven one once per row of its _data
// slot.
QTEST_MAIN(ResetFlowsTest)
#include "tst_resetflows.moc"
