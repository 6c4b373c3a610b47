// The main window's menu, notebook and overview tab: what they show at start-up and how the
// buttons and menu entries change them.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "ordering/optimizetab.h"

#include "windowfixture.h"

namespace {

// Each Step is an action that a row of menuAndButtonFollowTheStates replays in list order.
enum class Step { AddCable, MakeProtocol, ResetProtocol, RestartSpread };

// The File menu's entry texts are shared by the order test and the state rows, so both compare the
// same strings.
const QString openProtocol = QStringLiteral("Open Protocol File");
const QString openSpread = QStringLiteral("Open Spread File");
const QString appendProtocol = QStringLiteral("Append Protocol to Current Protocol");
const QString importMeasurements = QStringLiteral("Import Measurements...");
const QString saveProtocol = QStringLiteral("Save Protocol File");
const QString saveSpread = QStringLiteral("Save Spread File");
const QString exportMenu = QStringLiteral("Export");
const QString linkSpread = QStringLiteral("Link Spread Files to Protocol");
const QString restart = QStringLiteral("Restart Spread and Protocol");
const QString resetProtocol = QStringLiteral("Reset Protocol");
const QString exitEntry = QStringLiteral("Exit");

}  // namespace

// Registering these types lets Step, lists of Step and lists of Answer serve as QTest data
// columns.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(QList<Answer>)

class MainWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fileMenuEntriesInOrder();
    void menuAndButtonFollowTheStates_data();
    void menuAndButtonFollowTheStates();
    void notebookAtStartUp();
    void hiddenTabIsReachedByNoKeyOrClick_data();
    void hiddenTabIsReachedByNoKeyOrClick();
    void workOnSpreadSelectsSurfaceLayout();
    void workOnProtocolWithoutSpreadSelectsPseudosectionView();
    void overviewItemsStandTopToBottom();
    void entriesWriteToTheModel_data();
    void entriesWriteToTheModel();
    void refreshShowsModelTexts();
};

void MainWindowTest::fileMenuEntriesInOrder()
{
    // The fixture is not shown; the menu's entries can be read without showing the window.
    WindowFixture fixture;
    const QStringList expected{
        openProtocol,        openSpread, appendProtocol, importMeasurements,  QStringLiteral("-"),
        saveProtocol,        saveSpread, exportMenu,     QStringLiteral("-"), linkSpread,
        QStringLiteral("-"), restart,    resetProtocol,  QStringLiteral("-"), exitEntry};
    QCOMPARE(fixture.fileMenuEntries(), expected);
    // The about action is looked up separately from the File menu list.
    QVERIFY(fixture.action(QStringLiteral("aboutAction")));
}

void MainWindowTest::menuAndButtonFollowTheStates_data()
{
    // Each row gives the steps, the dialog answers queued for them, the File entries expected
    // enabled, the new-protocol button's enabled and shown states, and whether a protocol view
    // exists.
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("enabledEntries");
    QTest::addColumn<bool>("newProtocolEnabled");
    QTest::addColumn<bool>("newProtocolShown");
    QTest::addColumn<bool>("protocolViewExists");

    // At start-up the new-protocol button is shown but disabled, and only three File entries are
    // enabled.
    QTest::newRow("start-up") << QList<Step>{} << QList<Answer>{}
                              << QStringList{openSpread, restart, exitEntry} << false << true
                              << false;
    QTest::newRow("cable added") << QList<Step>{Step::AddCable} << QList<Answer>{}
                                 << QStringList{openProtocol, openSpread, importMeasurements,
                                                saveSpread,   restart,    exitEntry}
                                 << true << true << false;
    // Once a protocol is made, the new-protocol button is hidden, a protocol view exists, and Open
    // Spread File is disabled.
    QTest::newRow("protocol made")
        << QList<Step>{Step::AddCable, Step::MakeProtocol} << QList<Answer>{}
        << QStringList{openProtocol,  appendProtocol, importMeasurements, saveProtocol,
                       saveSpread,    exportMenu,     linkSpread,         restart,
                       resetProtocol, exitEntry}
        << true << false << true;
    // Open Spread File waits for "Restart Spread and Protocol"; without a protocol there is
    // nothing to append to, save or link.
    QTest::newRow("protocol reset")
        << QList<Step>{Step::AddCable, Step::MakeProtocol, Step::ResetProtocol} << QList<Answer>{}
        << QStringList{openProtocol, importMeasurements, saveSpread, restart, exitEntry} << true
        << true << false;
    // After a restart, Save Spread File stays enabled while the new-protocol button is disabled
    // again. The queued No answers the restart's question.
    QTest::newRow("spread restarted")
        << QList<Step>{Step::AddCable, Step::MakeProtocol, Step::RestartSpread}
        << QList<Answer>{Answer::No} << QStringList{openSpread, saveSpread, restart, exitEntry}
        << false << true << false;
    QTest::newRow("spread restarted before any protocol")
        << QList<Step>{Step::AddCable, Step::RestartSpread} << QList<Answer>{Answer::No}
        << QStringList{openSpread, saveSpread, restart, exitEntry} << false << true << false;
}

void MainWindowTest::menuAndButtonFollowTheStates()
{
    QFETCH(QList<Step>, steps);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, enabledEntries);
    QFETCH(bool, newProtocolEnabled);
    QFETCH(bool, newProtocolShown);
    QFETCH(bool, protocolViewExists);

    WindowFixture fixture;
    QVERIFY(fixture.show());
    // Answers are queued before any step, to be consumed in order by the dialogs the steps raise.
    for (Answer answer : answers)
        fixture.dialogs.queueAnswer(answer);
    QPushButton* newProtocol = fixture.button(QStringLiteral("newprotocol"));
    QVERIFY(newProtocol);

    for (Step step : steps) {
        switch (step) {
            case Step::AddCable:
                fixture.addCable();
                break;
            case Step::MakeProtocol:
                QTest::mouseClick(newProtocol, Qt::LeftButton);
                break;
            case Step::ResetProtocol:
                fixture.action(QStringLiteral("resetProtocolAction"))->trigger();
                break;
            case Step::RestartSpread:
                fixture.action(QStringLiteral("restartAction"))->trigger();
                break;
        }
    }

    QCOMPARE(fixture.enabledFileMenuEntries(), enabledEntries);
    QCOMPARE(newProtocol->isEnabled(), newProtocolEnabled);
    // isHidden reports whether the widget itself was hidden, independent of whether its parents
    // are showing.
    QCOMPARE(!newProtocol->isHidden(), newProtocolShown);
    // Both the widget lookup and the model's flag must agree with the row.
    QCOMPARE(fixture.window->findChild<QWidget*>(QStringLiteral("protocolView")) != nullptr,
             protocolViewExists);
    QCOMPARE(fixture.window->model().protocolviewexists, protocolViewExists);
    // Every queued answer must have been used, so a step that raised fewer dialogs than expected
    // fails the row.
    QVERIFY(fixture.dialogs.allAnswersUsed());
}

void MainWindowTest::notebookAtStartUp()
{
    // The notebook's tabs and pages can be read without showing the window.
    WindowFixture fixture;
    QTabWidget* tabs = fixture.window->tabs();
    QCOMPARE(tabs->objectName(), QStringLiteral("Tabs"));
    QCOMPARE(fixture.window->centralWidget(), tabs);

    const QStringList texts{QStringLiteral("General overview"),
                            QStringLiteral("Pseudosection View"), QStringLiteral("Surface Layout"),
                            QStringLiteral("Rollalong Gap Optimization")};
    const QStringList frames{QStringLiteral("Overview"), QStringLiteral("Earthview"),
                             QStringLiteral("Layout"), QStringLiteral("Optimize")};
    // The four tabs are checked index by index, against both their titles and the object names of
    // their pages.
    QCOMPARE(tabs->count(), texts.size());
    for (int index = 0; index < tabs->count(); ++index) {
        QCOMPARE(tabs->tabText(index), texts[index]);
        QCOMPARE(tabs->widget(index)->objectName(), frames[index]);
    }
    // At start-up only the optimisation tab is hidden, and the overview tab is selected.
    QVERIFY(tabs->isTabVisible(0));
    QVERIFY(tabs->isTabVisible(1));
    QVERIFY(tabs->isTabVisible(2));
    QVERIFY(!tabs->isTabVisible(3));
    QCOMPARE(tabs->currentIndex(), 0);
}

void MainWindowTest::hiddenTabIsReachedByNoKeyOrClick_data()
{
    QTest::addColumn<bool>("withProtocol");

    // Rows without a spread and with a protocol made from scratch check that the tab stays hidden
    // either way.
    QTest::newRow("no spread") << false;
    QTest::newRow("protocol from scratch") << true;
}

// "Rollalong Gap Optimization" stays hidden until a protocol is taken into the dataset: neither
// Ctrl+Tab, Ctrl+Shift+Tab nor a click on the tab bar reaches it, and its "Start Gap
// Optimization" stays closed while there is nothing to optimise.
void MainWindowTest::hiddenTabIsReachedByNoKeyOrClick()
{
    QFETCH(bool, withProtocol);

    WindowFixture fixture;
    QVERIFY(fixture.show());
    if (withProtocol) {
        fixture.addCable();
        QTest::mouseClick(fixture.button(QStringLiteral("newprotocol")), Qt::LeftButton);
    }
    QTabWidget* tabs = fixture.window->tabs();
    // The tab stays hidden even right after a protocol has been made.
    QCOMPARE(tabs->isTabVisible(MainWindow::optimizeTab), false);
    const auto* optimize = qobject_cast<OptimizeTab*>(tabs->widget(MainWindow::optimizeTab));
    QVERIFY(!optimize->startButton()->isEnabled());

    // The key walk starts from the overview tab.
    fixture.clickTab(MainWindow::overviewTab);
    QList<int> reached;
    // Ctrl+Tab and then Ctrl+Shift+Tab are each pressed twice as many times as there are tabs, so
    // either direction would pass any visible tab at least twice. Each index reached is recorded.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        for (int i = 0; i < 2 * tabs->count(); ++i) {
            // A key goes to the current page when there is one, and otherwise to the tab widget
            // itself.
            QTest::keyClick(tabs->currentWidget() ? tabs->currentWidget() : tabs, Qt::Key_Tab,
                            modifiers);
            reached << tabs->currentIndex();
        }
    }
    // The failure message gives the number of key presses recorded.
    QVERIFY2(!reached.contains(MainWindow::optimizeTab),
             qPrintable(QString::number(reached.size())));
    // Reaching the layout tab shows that the keys do move between tabs, so not reaching the
    // optimisation tab means something.
    QVERIFY(reached.contains(MainWindow::layoutTab));
    // A click on every spot of the tab bar.
    QTabBar* bar = tabs->tabBar();
    // Clicks every 5 pixels across the whole tab bar, at half its height.
    for (int x = 0; x < bar->width(); x += 5) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, bar->height() / 2));
        QVERIFY(tabs->currentIndex() != MainWindow::optimizeTab);
    }
    // The optimisation page itself remains hidden after all the clicks.
    QVERIFY(tabs->widget(MainWindow::optimizeTab)->isHidden());
}

void MainWindowTest::workOnSpreadSelectsSurfaceLayout()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    QTest::mouseClick(fixture.button(QStringLiteral("workOnSpreadButton")), Qt::LeftButton);
    // Index 2 is the Surface Layout tab.
    QCOMPARE(fixture.window->tabs()->currentIndex(), 2);
    QVERIFY(fixture.dialogs.questions().isEmpty());
}

void MainWindowTest::workOnProtocolWithoutSpreadSelectsPseudosectionView()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    // Without a spread the Spread file dialog opens first; cancelling it still shows the tab.
    fixture.dialogs.queueOpenFile(std::nullopt);
    QTest::mouseClick(fixture.button(QStringLiteral("workOnProtocolButton")), Qt::LeftButton);
    QCOMPARE(fixture.window->tabs()->currentIndex(), 1);
    // Exactly one question is asked, the spread file choice, and no error follows the cancel.
    QCOMPARE(fixture.dialogs.questions().size(), 1);
    QCOMPARE(fixture.dialogs.questions().front().title, QStringLiteral("Choose a spread file"));
    QVERIFY(fixture.dialogs.errors().isEmpty());
}

void MainWindowTest::overviewItemsStandTopToBottom()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    QWidget* overview = fixture.window->tabs()->widget(0);

    // Finds a label by its shown text. A null result is reported by the loop below as a missing
    // item.
    auto labelWithText = [overview](const QString& text) -> QWidget* {
        for (QLabel* label : overview->findChildren<QLabel*>()) {
            if (label->text() == text)
                return label;
        }
        return nullptr;
    };
    auto entry = [overview](const char* name) {
        return overview->findChild<QLineEdit*>(QLatin1String(name));
    };
    // The expected column of items, listed from top to bottom.
    const QList<QWidget*> column{fixture.button(QStringLiteral("workOnProtocolButton")),
                                 labelWithText(QStringLiteral("Spread Name")),
                                 entry("spreadNameEntry"),
                                 labelWithText(QStringLiteral("Spread Description")),
                                 entry("spreadDescriptionEntry"),
                                 labelWithText(QStringLiteral("Protocol Name")),
                                 entry("protocolNameEntry"),
                                 labelWithText(QStringLiteral("Protocol Description")),
                                 entry("protocolDescriptionEntry"),
                                 overview->findChild<QWidget*>(QStringLiteral("statisticsArea"))};
    // Each item must exist and stand lower than the one before it. Positions are mapped into the
    // overview, so items held in different parents still compare.
    for (int index = 0; index < column.size(); ++index) {
        QVERIFY2(column[index], qPrintable(QStringLiteral("item %1 is missing").arg(index)));
        if (index > 0)
            QVERIFY(column[index]->mapTo(overview, QPoint(0, 0)).y()
                    > column[index - 1]->mapTo(overview, QPoint(0, 0)).y());
    }

    // "Work on Spread" stands to the right of "Work on Protocol" on the same line.
    QWidget* protocolButton = column.front();
    QWidget* spreadButton = fixture.button(QStringLiteral("workOnSpreadButton"));
    QCOMPARE(spreadButton->y(), protocolButton->y());
    QVERIFY(spreadButton->x() > protocolButton->x());

    // Each line is centred in the tab.
    const int middle = overview->width() / 2;
    // mid(1, 8) takes the eight labels and entries, leaving out the button row and the statistics
    // area. Each must be centred within 2 pixels.
    for (QWidget* item : column.mid(1, 8)) {
        const int itemMiddle = item->mapTo(overview, QPoint(item->width() / 2, 0)).x();
        QVERIFY2(qAbs(itemMiddle - middle) <= 2, qPrintable(item->objectName()));
    }

    // The description entries take 60 digits, the name entries far fewer.
    QLineEdit* description = entry("spreadDescriptionEntry");
    // The width that sixty '0' digits need in the entry's own font.
    const int sixtyDigits = description->fontMetrics().horizontalAdvance(QString(60, u'0'));
    QVERIFY(description->width() >= sixtyDigits);
    QCOMPARE(entry("protocolDescriptionEntry")->width(), description->width());
    // A name entry must be narrower than the width of thirty digits.
    QVERIFY(entry("spreadNameEntry")->width() < sixtyDigits / 2);
}

void MainWindowTest::entriesWriteToTheModel_data()
{
    QTest::addColumn<QString>("entryName");
    QTest::addColumn<bool>("protocolChanged");

    // Only the protocol's own texts count as a change of the protocol; neither spread text
    // marks the spread as modified.
    QTest::newRow("spread name") << QStringLiteral("spreadNameEntry") << false;
    QTest::newRow("spread description") << QStringLiteral("spreadDescriptionEntry") << false;
    QTest::newRow("protocol name") << QStringLiteral("protocolNameEntry") << true;
    QTest::newRow("protocol description") << QStringLiteral("protocolDescriptionEntry") << true;
}

void MainWindowTest::entriesWriteToTheModel()
{
    QFETCH(QString, entryName);
    QFETCH(bool, protocolChanged);

    WindowFixture fixture;
    QVERIFY(fixture.show());
    auto* entry = fixture.window->findChild<QLineEdit*>(entryName);
    QVERIFY(entry);
    // The typed text includes a non-ASCII letter. It is compared below as a std::string from
    // toStdString, which encodes it as UTF-8.
    QTest::keyClicks(entry, QStringLiteral("Line Ä7"));

    const qv::GUIdata& model = fixture.window->model();
    const std::string typed = QStringLiteral("Line Ä7").toStdString();
    // The model texts are listed in the same order as the entry names in order.
    const std::string texts[] = {model.spread.spreadname, model.spread.spreaddescription,
                                 model.protocolname, model.protocoldescription};
    const QStringList order{
        QStringLiteral("spreadNameEntry"), QStringLiteral("spreadDescriptionEntry"),
        QStringLiteral("protocolNameEntry"), QStringLiteral("protocolDescriptionEntry")};
    // Only the model text behind the typed entry takes the text; the other three stay empty.
    for (int index = 0; index < order.size(); ++index)
        QCOMPARE(texts[index], order[index] == entryName ? typed : std::string());
    QCOMPARE(model.protocolchanged, protocolChanged);
    // No entry, spread or protocol, marks the spread as updated.
    QVERIFY(!model.spread.spreadupdated);
    QCOMPARE(entry->text(), QStringLiteral("Line Ä7"));
}

void MainWindowTest::refreshShowsModelTexts()
{
    WindowFixture fixture;
    qv::GUIdata& model = fixture.window->model();
    // The model is filled directly, then refreshFromModel copies its texts into the entries
    // without the window being shown.
    model.spread.spreadname = "Profile A";
    model.spread.spreaddescription = "North slope";
    model.protocolname = "DD-1";
    model.protocoldescription = "Dipole dipole";
    fixture.window->refreshFromModel();

    auto text = [&fixture](const char* name) {
        return fixture.window->findChild<QLineEdit*>(QLatin1String(name))->text();
    };
    QCOMPARE(text("spreadNameEntry"), QStringLiteral("Profile A"));
    QCOMPARE(text("spreadDescriptionEntry"), QStringLiteral("North slope"));
    QCOMPARE(text("protocolNameEntry"), QStringLiteral("DD-1"));
    QCOMPARE(text("protocolDescriptionEntry"), QStringLiteral("Dipole dipole"));
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
