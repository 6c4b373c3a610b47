// Undo and redo in the window: the Edit menu's texts and keys, a generation taken back and done
// again, "Remove selection" over 10,000 points of an opened protocol undone and redone with the
// view and the overview following, a Protocol file opened over it and taken back, the spread's
// lock, "Finalize Data Generation", a run of the optimiser, the layout's controls and the
// overview's entries, undo pressed while a Show runs, and the history emptied by the restart.

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "designviewdriver.h"
#include "layoutdriver.h"
#include "listlines.h"
#include "ordering/optimizationstate.h"
#include "ordering/optimizetab.h"
#include "spread/cabletab.h"
#include "spread/spreadfile.h"
#include "view/generationdialog.h"
#include "view/moviecontrols.h"
#include "view/pointlayeritem.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"
#include "windowfixture.h"

namespace {

// Snapshot of the Edit menu's undo and redo actions, with each action's text and enabled state.
// The defaulted operator== compares all four values, so one QCOMPARE checks the whole menu at
// once.
struct EditMenu {
    QString undo;
    bool undoEnabled;
    QString redo;
    bool redoEnabled;
    bool operator==(const EditMenu&) const = default;
};

// Looks up the actions named "undoAction" and "redoAction" and copies their current state. The
// result does not follow later changes, so each check needs a fresh call.
EditMenu editMenu(WindowFixture& fixture)
{
    QAction* undo = fixture.action("undoAction");
    QAction* redo = fixture.action("redoAction");
    return {undo->text(), undo->isEnabled(), redo->text(), redo->isEnabled()};
}

// QTest uses this overload when a QCOMPARE of two EditMenu values fails, so both snapshots print
// as "text (enabled) / text (enabled)". The buffer comes from QTest::toString, and the test
// framework frees it.
char* toString(const EditMenu& menu)
{
    return QTest::toString(QStringLiteral("%1 (%2) / %3 (%4)")
                               .arg(menu.undo)
                               .arg(menu.undoEnabled)
                               .arg(menu.redo)
                               .arg(menu.redoEnabled));
}

// Shortcuts such as Ctrl+Z only fire in the active window, so the window is activated and waited
// for before the click. Processing events afterwards lets work queued by the shortcut finish
// before the caller inspects the model. A failed wait returns from this helper only, and the
// caller goes on to its next check.
void press(WindowFixture& fixture, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // The keys reach the main window as the window the user works in.
    fixture.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
    QTest::keyClick(fixture.window.get(), key, modifiers);
    QCoreApplication::processEvents();
}

// The LayoutDriver lives only while the four cables are built. The returned view is whatever
// makeProtocolFromScratch gives back, so its history step comes after the cable steps.
Visual* makeFromScratch(WindowFixture& fixture)
{
    LayoutDriver driver(fixture);
    driver.buildFourCables();
    return makeProtocolFromScratch(fixture);
}

// After the Apply click, posted events and pending deleteLater calls are flushed. This way
// anything the click scheduled for deletion is gone before the caller chooses the next array.
void apply(Visual* visual, const QString& array)
{
    GenerationDialog* dialog = chooseArray(visual, array);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A Protocol file of gradient measurements over the electrode ids, `count` of them.
QByteArray gradientProtocol(const std::vector<int>& ids, std::size_t count)
{
    // The header gives fixed Name, Description and Arraycode values. Only the Sequence depends on
    // the arguments.
    QByteArray text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Protocol><Name>G</Name>"
        "<Description>g</Description><Arraycode>11</Arraycode><Sequence>\n";
    // Every loop condition checks written < count, so output stops at exactly count measures, or
    // sooner if the ids allow fewer combinations. written is increased after each measure, so the
    // check comes before each write.
    std::size_t written = 0;
    const std::size_t n = ids.size();
    // gap is the index distance between the two Rx electrodes, and c1 and c2 are the Tx indices.
    // c2 starts gap+2 past c1 so that p1 and p1+gap both fit strictly between them. For five ids,
    // gap 1 gives Rx (1,2) for Tx (0,3), then (1,2) and (2,3) for Tx (0,4), then (2,3) for Tx
    // (1,4). Gap 2 adds Rx (1,3) for Tx (0,4), so five measures in all, ordered by gap first.
    for (std::size_t gap = 1; gap < n && written < count; ++gap)
        for (std::size_t c1 = 0; c1 < n && written < count; ++c1)
            for (std::size_t c2 = c1 + gap + 2; c2 < n && written < count; ++c2)
                for (std::size_t p1 = c1 + 1; p1 + gap < c2 && written < count; ++p1, ++written)
                    text += "<Measure><Tx>" + QByteArray::number(ids[c1]) + " "
                            + QByteArray::number(ids[c2]) + "</Tx><Rx>"
                            + QByteArray::number(ids[p1]) + " " + QByteArray::number(ids[p1 + gap])
                            + "</Rx></Measure>\n";
    // Closes the Sequence and Protocol elements that the header opened.
    return text + "</Sequence></Protocol>";
}

// The drag is a press at from, one move at the midpoint, and a release at to, all in viewport
// coordinates. The move is built by hand with LeftButton in its buttons state, so the canvas sees
// a drag in progress. toPoint rounds the end points to whole pixels.
void dragBand(ViewCanvas* canvas, QPointF from, QPointF to)
{
    QWidget* viewport = canvas->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from.toPoint());
    const QPointF half = (from + to) / 2.0;
    QMouseEvent move(QEvent::MouseMove, half, viewport->mapToGlobal(half), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to.toPoint());
}

// Matching is by address, so cable must point to the cable object inside the window's model. Only
// tabs from MainWindow::firstCableTab onward are searched. The result is nullptr when no tab shows
// that cable, for example after its tab was removed.
CableTab* tabOfCable(WindowFixture& fixture, const qv::cableclass* cable)
{
    QTabWidget* tabs = fixture.window->tabs();
    for (int i = MainWindow::firstCableTab; i < tabs->count(); ++i)
        if (auto* tab = qobject_cast<CableTab*>(tabs->widget(i)); tab && tab->cable() == cable)
            return tab;
    return nullptr;
}

}  // namespace

// Each private slot runs as one QTest test. Each test builds its own WindowFixture, so every test
// starts with an empty history.
class UndoRedoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theEditMenuNamesTheActionAndTheKeysUndoAndRedoIt()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        // With nothing done yet, both actions are disabled and carry their bare texts.
        QCOMPARE(editMenu(fixture), (EditMenu{"Undo", false, "Redo", false}));
        QCOMPARE(fixture.action("undoAction")->shortcut(), QKeySequence(QKeySequence::Undo));
        // Building the cables already adds history steps, but the menu names only the latest one,
        // the scratch protocol.
        Visual* visual = makeFromScratch(fixture);
        QCOMPARE(editMenu(fixture),
                 (EditMenu{"Undo Make Protocol From Scratch", true, "Redo", false}));

        // The configurations and statistics after Wenner are kept as the state that the first undo
        // must bring back.
        apply(visual, QStringLiteral("Wenner"));
        const qv::ConfigurationList applied = visual->model().spearconfigs;
        const std::string points = fixture.window->model().statistics.datapointstats;
        QVERIFY(!applied.empty());
        apply(visual, QStringLiteral("Dipole Dipole"));
        const qv::ConfigurationList both = visual->model().spearconfigs;
        // Dipole Dipole adds to Wenner's configurations instead of replacing them, which is why
        // the count grows.
        QVERIFY(both.size() > applied.size());
        QCOMPARE(editMenu(fixture), (EditMenu{"Undo Apply Dipole Dipole", true, "Redo", false}));

        // One undo must restore three things together: the model's configurations, the number of
        // points drawn in the current frame, and the statistics string.
        press(fixture, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(visual->model().spearconfigs, applied);
        QCOMPARE(visual->currentFrame()->points()->size(), applied.size());
        QCOMPARE(fixture.window->model().statistics.datapointstats, points);
        QCOMPARE(editMenu(fixture),
                 (EditMenu{"Undo Apply Wenner", true, "Redo Apply Dipole Dipole", true}));

        // A second undo goes past Wenner to the empty design view, whose arraytype is -1. The
        // scratch protocol stays undoable below it.
        press(fixture, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(visual->model().spearconfigs.empty());
        QCOMPARE(visual->model().arraytype, -1);
        QCOMPARE(editMenu(fixture),
                 (EditMenu{"Undo Make Protocol From Scratch", true, "Redo Apply Wenner", true}));

        // Ctrl+Y and Ctrl+Shift+Z are both checked as redo keys, each one step at a time.
        press(fixture, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(visual->model().spearconfigs, applied);
        press(fixture, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(visual->model().spearconfigs, both);
        QCOMPARE(editMenu(fixture), (EditMenu{"Undo Apply Dipole Dipole", true, "Redo", false}));

        // The menu entry does what the key does.
        fixture.action("undoAction")->trigger();
        QCOMPARE(visual->model().spearconfigs, applied);

        // "Restart Spread and Protocol" empties the history.
        fixture.dialogs.queueAnswer(Answer::No);  // "Save Spread Data"
        fixture.dialogs.queueAnswer(Answer::No);  // "Save Protocol Data"
        fixture.action("restartAction")->trigger();
        // Restarting clears both stacks, so both actions are disabled again.
        QCOMPARE(editMenu(fixture), (EditMenu{"Undo", false, "Redo", false}));
        // Redo with an empty history changes nothing: the design view that the restart removed
        // does not come back.
        press(fixture, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(!fixture.window->protocolView());
    }

    void deleteCableFromACableTabThenCtrlZ()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        LayoutDriver driver(fixture);
        driver.buildFourCables();
        // Building the cables through the layout's menus is itself undoable.
        QVERIFY(editMenu(fixture).undoEnabled);
        qv::Spread& spread = fixture.window->model().spread;
        // The spread file text serves as a full snapshot of the spread for the comparisons that
        // follow.
        const std::string built = qv::spreadFileText(spread);
        const int tabCount = fixture.window->tabs()->count();

        // A coordinate typed on the first cable's tab, which stays shown.
        CableTab* tab = tabOfCable(fixture, &spread.surfaceCable(1));
        QVERIFY(tab);
        fixture.window->tabs()->setCurrentWidget(tab);
        const QString name = QString::fromStdString(spread.surfaceCable(1).name);
        QLineEdit* x = tab->line(1).x;
        x->setText(QStringLiteral("-7.5"));
        // QLineEdit::setText does not emit editingFinished, so it is emitted by hand to commit the
        // typed value.
        Q_EMIT x->editingFinished();
        const std::string typed = qv::spreadFileText(spread);
        QVERIFY(typed != built);
        QCOMPARE(editMenu(fixture).undo, QStringLiteral("Undo X of Electrode 2 of %1").arg(name));

        // "Delete Cable 1" from its menu on the layout, then Ctrl+Z with the tab shown again.
        fixture.window->tabs()->setCurrentWidget(tab);
        // Deleting the cable removes its tab, which the tab count then shows.
        QVERIFY(driver.click(driver.electrode(1, 0), QStringLiteral("Delete Cable 1")));
        QVERIFY(driver.choiceFound());
        QVERIFY(fixture.window->tabs()->count() < tabCount);
        QCOMPARE(editMenu(fixture).undo, QStringLiteral("Undo Delete Cable 1"));
        // Undo is pressed with the first cable tab current. After it, the restored tab must hold
        // -7.5 and the current index must still be firstCableTab.
        fixture.window->tabs()->setCurrentIndex(MainWindow::firstCableTab);
        press(fixture, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(qv::spreadFileText(spread), typed);
        QCOMPARE(fixture.window->tabs()->count(), tabCount);
        CableTab* back = tabOfCable(fixture, &spread.surfaceCable(1));
        QVERIFY(back);
        QCOMPARE(back->line(1).x->text(), QStringLiteral("-7.5"));
        QCOMPARE(fixture.window->tabs()->currentIndex(), MainWindow::firstCableTab);
        QCOMPARE(editMenu(fixture),
                 (EditMenu{QStringLiteral("Undo X of Electrode 2 of %1").arg(name), true,
                           "Redo Delete Cable 1", true}));

        // The second undo takes back the typed coordinate, giving the spread exactly as it was
        // built.
        press(fixture, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(qv::spreadFileText(spread), built);
        // The two redos replay the typed coordinate and then the deletion. Afterwards the model's
        // spreadupdated flag must be set.
        press(fixture, Qt::Key_Y, Qt::ControlModifier);
        press(fixture, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(fixture.window->tabs()->count() < tabCount);
        QVERIFY(fixture.window->model().spread.spreadupdated);

        // "Make Protocol From Scratch" locks the spread; Ctrl+Z unlocks it and removes the design
        // view, the spread's own edits still below it.
        const std::string beforeLock = qv::spreadFileText(spread);
        const int unlockedTabs = fixture.window->tabs()->count();
        // Making the protocol sets spreaddisabled. The same history holds this lock and the
        // earlier spread edits.
        QVERIFY(makeProtocolFromScratch(fixture));
        QVERIFY(fixture.window->model().spread.spreaddisabled);
        QCOMPARE(editMenu(fixture),
                 (EditMenu{"Undo Make Protocol From Scratch", true, "Redo", false}));
        // Undo here removes the design view, clears spreaddisabled, restores the tab count and
        // re-enables Open Spread. The next undo in line is the cable deletion.
        press(fixture, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!fixture.window->protocolView());
        QVERIFY(!fixture.window->model().spread.spreaddisabled);
        QCOMPARE(qv::spreadFileText(spread), beforeLock);
        QCOMPARE(fixture.window->tabs()->count(), unlockedTabs);
        QVERIFY(fixture.action("openSpreadAction")->isEnabled());
        QCOMPARE(editMenu(fixture),
                 (EditMenu{"Undo Delete Cable 1", true, "Redo Make Protocol From Scratch", true}));
        press(fixture, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(fixture.window->protocolView());
        QVERIFY(fixture.window->model().spread.spreaddisabled);
    }

    void removeSelectionOverTenThousandPointsIsUndoneAndRedone()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        // The model is edited directly: electrodes is set to 32 before each insertnewcable call,
        // once on each side. Because of this, refreshFromModel runs once after both inserts.
        for (const bool right : {false, true}) {
            fixture.window->model().spread.electrodes = 32;
            fixture.window->model().insertnewcable({.rightofQV = right});
        }
        fixture.window->refreshFromModel();
        Visual* scratch = makeProtocolFromScratch(fixture);
        // The file uses the scratch protocol's electrode ids. The check for 20,000 configurations
        // needs enough ids to give that many combinations.
        const std::vector<int> ids = scratch->model().spearids;
        const QString path = fixture.directory.filePath(QStringLiteral("gradient.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(gradientProtocol(ids, 20000));
        file.close();
        // Answers are queued before the trigger and used in order: first the reset confirmation,
        // then the file to open.
        fixture.dialogs.queueAnswer(Answer::Ok);  // "Reset Current Protocol and Open New"
        fixture.dialogs.queueOpenFile(path);
        fixture.action("openProtocolAction")->trigger();
        QCoreApplication::processEvents();
        Visual* visual = fixture.window->protocolView();
        const qv::ConfigurationList opened = visual->model().spearconfigs;
        const std::vector<qv::EarthCoordinate> openedEarth = visual->model().earthcoord;
        QCOMPARE(opened.size(), std::size_t{20000});
        // The reset of the protocol made from scratch and the open are one step.
        QCOMPARE(editMenu(fixture), (EditMenu{"Undo Open Protocol File", true, "Redo", false}));

        // Instead of a menu being shown, the presenter returns the "Remove selection" action as if
        // the user chose it. It returns nullptr when that entry is missing.
        visual->setMenuPresenter([](QMenu& menu, const QPoint&) -> QAction* {
            for (QAction* action : menu.actions())
                if (action->text() == QStringLiteral("Remove selection"))
                    return action;
            return nullptr;
        });
        // A band from the left edge over the leftmost 10,000 points.
        ViewFrame* surface = visual->currentFrame();
        // nth_element puts the 10,000th smallest x at index 9999, with every smaller x before it,
        // without sorting the rest.
        std::vector<double> xs;
        for (std::size_t n = 0; n < surface->points()->size(); ++n)
            xs.push_back(surface->points()->centreOf(n).x());
        std::nth_element(xs.begin(), xs.begin() + 9999, xs.end());
        // The band runs from near the top left to that x, one pixel above the canvas bottom edge.
        // Ties at that x and the band's edges make the count removed only approximate, hence the
        // 9,000 to 11,000 window below.
        dragBand(surface->mainCanvas(), QPointF(1, 1),
                 QPointF(xs[9999], surface->mainCanvas()->canvasHeight() - 2));
        const qv::ConfigurationList left = visual->model().spearconfigs;
        const std::size_t removed = opened.size() - left.size();
        QVERIFY2(removed >= 9000 && removed <= 11000, std::to_string(removed).c_str());
        const std::string leftStats = fixture.window->model().statistics.datapointstats;
        QCOMPARE(editMenu(fixture), (EditMenu{"Undo Remove Selection", true, "Redo", false}));

        press(fixture, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(visual->model().spearconfigs, opened);
        QCOMPARE(visual->model().earthcoord, openedEarth);
        QCOMPARE(visual->currentFrame()->points()->size(), opened.size());
        // After the undo, the statistics string must read exactly "20000", the number of
        // configurations that were opened.
        QCOMPARE(fixture.window->model().statistics.datapointstats, std::string("20000"));
        QCOMPARE(editMenu(fixture),
                 (EditMenu{"Undo Open Protocol File", true, "Redo Remove Selection", true}));

        // Ctrl+Shift+Z redoes the removal, bringing back the remaining configurations, the point
        // count and the saved statistics.
        press(fixture, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(visual->model().spearconfigs, left);
        QCOMPARE(visual->currentFrame()->points()->size(), left.size());
        QCOMPARE(fixture.window->model().statistics.datapointstats, leftStats);

        // The same file opened over the protocol with its removal, then Ctrl+Z: the protocol with
        // the points left comes back, with its design view and the overview.
        fixture.dialogs.queueAnswer(Answer::Ok);  // "Reset Current Protocol and Open New"
        fixture.dialogs.queueAnswer(Answer::No);  // "Save Protocol Data"
        fixture.dialogs.queueOpenFile(path);
        fixture.action("openProtocolAction")->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(fixture.window->protocolView()->model().spearconfigs.size(), opened.size());
        // The open replaces the edited protocol and is the newest step, so redo is cleared.
        QCOMPARE(editMenu(fixture), (EditMenu{"Undo Open Protocol File", true, "Redo", false}));
        // Undoing the open restores the edited protocol, its design view and its statistics, with
        // the removal as the next undo.
        press(fixture, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(fixture.window->protocolView());
        QCOMPARE(fixture.window->protocolView()->model().spearconfigs, left);
        QCOMPARE(fixture.window->protocolView()->currentFrame()->points()->size(), left.size());
        QCOMPARE(fixture.window->model().statistics.datapointstats, leftStats);
        QCOMPARE(editMenu(fixture),
                 (EditMenu{"Undo Remove Selection", true, "Redo Open Protocol File", true}));
        press(fixture, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(fixture.window->protocolView()->model().spearconfigs, opened);
        // The first redo replays the removal and the second replays the open, so the file's 20,000
        // configurations are back.
        press(fixture, Qt::Key_Y, Qt::ControlModifier);
        press(fixture, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(fixture.window->protocolView()->model().spearconfigs.size(), opened.size());
        QCOMPARE(fixture.window->model().statistics.datapointstats, std::string("20000"));
    }

    // "Finalize Data Generation" from the design view, Ctrl+Z while the movie controls are shown:
    // the generation controls come back and the dataset is as it was; Ctrl+Y finalises again.
    void finalizeThenCtrlZ()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeFromScratch(fixture);
        apply(visual, QStringLiteral("Wenner"));
        const qv::ConfigurationList applied = visual->model().spearconfigs;
        const std::string points = fixture.window->model().statistics.datapointstats;
        // The finalize button is found by its object name inside the design view.
        QPushButton* finalize = visual->findChild<QPushButton*>(QStringLiteral("finalizebutton"));
        QVERIFY(finalize && finalize->isVisible());
        QVERIFY(fixture.window->model().dataset->empty());

        QTest::mouseClick(finalize, Qt::LeftButton);
        QVERIFY(visual->model().finalizing);
        QVERIFY(!finalize->isVisible());
        QVERIFY(visual->findChild<MovieControls*>());
        // The finalized dataset holds one Rx pair per configuration, counted by rxPairCount.
        const qv::Dataset finalized = *fixture.window->model().dataset;
        QCOMPARE(qv::rxPairCount(finalized), applied.size());
        QVERIFY(fixture.window->tabs()->isTabVisible(MainWindow::optimizeTab));
        QCOMPARE(editMenu(fixture),
                 (EditMenu{"Undo Finalize Data Generation", true, "Redo", false}));

        // Undo must reverse every part of finalising: the finalizing flag, the button, the movie
        // controls, the dataset and the optimize tab.
        press(fixture, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!visual->model().finalizing);
        QVERIFY(finalize->isVisible());
        QVERIFY(!visual->findChild<MovieControls*>());
        QVERIFY(fixture.window->model().dataset->empty());
        QVERIFY(!fixture.window->tabs()->isTabVisible(MainWindow::optimizeTab));
        QCOMPARE(visual->model().spearconfigs, applied);
        QCOMPARE(fixture.window->model().statistics.datapointstats, points);
        QCOMPARE(editMenu(fixture),
                 (EditMenu{"Undo Apply Wenner", true, "Redo Finalize Data Generation", true}));
        // The design view takes generations again.
        apply(visual, QStringLiteral("Dipole Dipole"));
        QVERIFY(visual->model().spearconfigs.size() > applied.size());
        // The Dipole Dipole generation is taken back again, so the later finalise works on the
        // same configurations as the first one.
        press(fixture, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editMenu(fixture).redo, QStringLiteral("Redo Apply Dipole Dipole"));

        QTest::mouseClick(finalize, Qt::LeftButton);
        // While the movie plays, Ctrl+Z waits for it.
        MovieControls* movie = visual->findChild<MovieControls*>();
        // The play button toggles: this click starts the movie, and the click after the blocked
        // Ctrl+Z stops it.
        QTest::mouseClick(movie->playButton(), Qt::LeftButton);
        QVERIFY(movie->movierunning());
        // While the movie runs, the undo action is disabled and Ctrl+Z leaves the finalizing state
        // as it is.
        press(fixture, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(visual->model().finalizing);
        QVERIFY(!fixture.action("undoAction")->isEnabled());
        QTest::mouseClick(movie->playButton(), Qt::LeftButton);
        QVERIFY(!movie->movierunning());
        press(fixture, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!visual->model().finalizing);
        press(fixture, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(visual->model().finalizing);
        QVERIFY(!finalize->isVisible());
        // Redo must not add a second set of movie controls.
        QCOMPARE(visual->findChildren<MovieControls*>().size(), 1);
        // The configurations match the first finalise, so the dataset must equal the one saved
        // then.
        QCOMPARE(*fixture.window->model().dataset, finalized);
    }

    // A run of the optimiser started from its tab and stopped is one step: Ctrl+Z puts the order
    // it began with back, in the dataset and in the tab's lists.
    void anOptimiserRunIsUndoneAsOneStep()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeFromScratch(fixture);
        apply(visual, QStringLiteral("Dipole Dipole"));
        apply(visual, QStringLiteral("Wenner"));
        QTest::mouseClick(visual->findChild<QPushButton*>(QStringLiteral("finalizebutton")),
                          Qt::LeftButton);
        // model is a reference, so each dereference of model.dataset reads the dataset as it
        // stands at that moment.
        const qv::GUIdata& model = fixture.window->model();
        const qv::Dataset begun = *model.dataset;
        auto* tab = fixture.window->findChild<OptimizeTab*>();
        QVERIFY(tab);
        fixture.clickTab(MainWindow::optimizeTab);
        const QStringList listBegun = linesOf(tab->firstRunList());

        // Stopped once the order improved, from the events the run serves.
        QTimer steps;
        // A zero-interval timer fires whenever the event loop runs. Since the start click does not
        // return until the run is stopped, these ticks come from the events processed during the
        // run.
        steps.setInterval(0);
        int ticks = 0;
        connect(&steps, &QTimer::timeout, this, [&] {
            // The run is stopped only after at least 20 ticks and once the order has changed. On
            // the first tick, which can never meet that condition, the undo action is checked to
            // be disabled during the run.
            if (++ticks >= 20 && *model.dataset != begun) {
                steps.stop();
                QTest::mouseClick(tab->stopButton(), Qt::LeftButton);
            } else if (ticks == 1) {
                QVERIFY(!fixture.action("undoAction")->isEnabled());
            }
        });
        steps.start();
        QTest::mouseClick(tab->startButton(), Qt::LeftButton);  // returns when stopped
        // Stops the timer even if the run ended without the lambda stopping it.
        steps.stop();
        const qv::Dataset found = *model.dataset;
        QVERIFY(found != begun);
        // The whole run is one step, named for the optimisation.
        QCOMPARE(editMenu(fixture),
                 (EditMenu{"Undo Rollalong Gap Optimization", true, "Redo", false}));

        press(fixture, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(*model.dataset, begun);
        QCOMPARE(linesOf(tab->firstRunList()), listBegun);
        // Undo leaves the optimize tab current, and the next step down is the finalise.
        QCOMPARE(fixture.window->tabs()->currentIndex(), MainWindow::optimizeTab);
        QCOMPARE(editMenu(fixture).undo, QStringLiteral("Undo Finalize Data Generation"));
        press(fixture, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(*model.dataset, found);
        // After redo, the first-run list must match the lines computed from the model.
        QCOMPARE(linesOf(tab->firstRunList()), toQStringList(qv::firstRunLines(model)));
    }

    // The layout's checks, stations and slider and the overview's entries, each a step named
    // after it; the keys of one move of the slider and those typed into one entry are one step.
    void layoutControlsAndEntriesAreSteps()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        fixture.clickTab(MainWindow::layoutTab);
        qv::Spread& spread = fixture.window->model().spread;
        auto* slider = fixture.window->findChild<QSlider*>(QStringLiteral("electrodesSlider"));
        QVERIFY(slider && slider->isEnabled());
        const int electrodes = spread.electrodes;
        slider->setFocus();
        // Three Left presses lower the electrodes by one each, giving electrodes - 3, yet they
        // form a single step.
        for (int key = 0; key < 3; ++key)
            QTest::keyClick(slider, Qt::Key_Left);
        QCOMPARE(spread.electrodes, electrodes - 3);
        QCOMPARE(editMenu(fixture), (EditMenu{"Undo Electrodes per Cable", true, "Redo", false}));
        press(fixture, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(spread.electrodes, electrodes);
        QCOMPARE(slider->value(), electrodes);
        // The slider move was the only step in the fresh fixture, so after its undo the Undo
        // action is disabled.
        QCOMPARE(editMenu(fixture), (EditMenu{"Undo", false, "Redo Electrodes per Cable", true}));

        LayoutDriver driver(fixture);
        driver.buildFourCables();
        fixture.clickTab(MainWindow::layoutTab);
        auto* remote = fixture.window->findChild<QCheckBox*>(QStringLiteral("remoteC2Check"));
        QTest::mouseClick(remote, Qt::LeftButton);
        QVERIFY(spread.spreadremotec2);
        QCOMPARE(editMenu(fixture).undo, QStringLiteral("Undo Remote C2"));
        // Typing the station's name and shift adds no step: two undos later the Remote C2 change
        // is taken back, not the entries.
        fixture.window->findChild<QLineEdit*>(QStringLiteral("stationNameEntry"))
            ->setText(QStringLiteral("North"));
        fixture.window->findChild<QLineEdit*>(QStringLiteral("stationShiftEntry"))
            ->setText(QStringLiteral("12"));
        QTest::mouseClick(fixture.button(QStringLiteral("addStationButton")), Qt::LeftButton);
        QCOMPARE(spread.stations.size(), std::size_t{1});
        QCOMPARE(editMenu(fixture).undo, QStringLiteral("Undo Add Station"));
        press(fixture, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(spread.stations.empty());
        QCOMPARE(fixture.window->findChild<QListWidget*>(QStringLiteral("stationList"))->count(),
                 0);
        press(fixture, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!spread.spreadremotec2);
        QVERIFY(!remote->isChecked());

        fixture.clickTab(MainWindow::overviewTab);
        auto* name = fixture.window->findChild<QLineEdit*>(QStringLiteral("protocolNameEntry"));
        // The five typed characters form one step, so one undo empties both the model's name and
        // the entry.
        QTest::keyClicks(name, QStringLiteral("Ridge"));
        QCOMPARE(fixture.window->model().protocolname, std::string("Ridge"));
        QCOMPARE(editMenu(fixture).undo, QStringLiteral("Undo Protocol Name"));
        press(fixture, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(fixture.window->model().protocolname.empty());
        QVERIFY(name->text().isEmpty());
        press(fixture, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(name->text(), QStringLiteral("Ridge"));
    }

    void undoWaitsWhileAShowRuns()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeFromScratch(fixture);
        apply(visual, QStringLiteral("Dipole Dipole"));
        const qv::ConfigurationList applied = visual->model().spearconfigs;
        QVERIFY(!applied.empty());

        // The dialog stays open here; the Show runs in it, and it is cancelled near the end.
        GenerationDialog* dialog = chooseArray(visual, QStringLiteral("All Combinations"));
        QVERIFY(dialog);
        dialog->findChild<QCheckBox*>(QStringLiteral("limitBlocks"))->setChecked(true);
        bool pressedWhileRunning = false;
        EditMenu whileRunning{};
        // The single shot fires 20 ms into the Show, while the Show's click is still running. It
        // records whether Stop is enabled and the menu state, presses Ctrl+Z straight at the
        // window, and then clicks Stop, which lets the Show click return.
        QTimer::singleShot(20, dialog, [&] {
            pressedWhileRunning = dialog->stopButton()->isEnabled();
            whileRunning = editMenu(fixture);
            fixture.window->activateWindow();
            QTest::keyClick(fixture.window.get(), Qt::Key_Z, Qt::ControlModifier);
            QTest::mouseClick(dialog->stopButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
        QVERIFY(pressedWhileRunning);
        // During the Show, the undo text still names Dipole Dipole but the action is disabled, and
        // the Ctrl+Z left the configurations unchanged.
        QCOMPARE(whileRunning, (EditMenu{"Undo Apply Dipole Dipole", false, "Redo", false}));
        QCOMPARE(visual->model().spearconfigs, applied);

        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        // Once the dialog is cancelled, the undo action is enabled again.
        QCOMPARE(editMenu(fixture), (EditMenu{"Undo Apply Dipole Dipole", true, "Redo", false}));
        press(fixture, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(visual->model().spearconfigs.empty());
    }
};

// QTEST_MAIN creates main, which sets up the application and runs every test slot of UndoRedoTest.
QTEST_MAIN(UndoRedoTest)
#include "tst_undoredo.moc"
