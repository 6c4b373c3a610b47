// The "Rollalong Gap Optimization" tab on its own: its lists, the start and stop of the
// optimiser with the states of its controls, and the hand exchange from either list.
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "app/guidata.h"
#include "listlines.h"
#include "ordering/optimizationstate.h"
#include "ordering/optimizetab.h"
#include "ordering/orderoptimizer.h"
#include "ordering/sequencequality.h"
#include "ordering/swapwindow.h"

namespace {

// Builds one dataset entry. rxset gets every electrode id of the receiver pairs once, in
// first-seen order, so a pair such as {3, 3} adds a single id and two pairs sharing an id add it
// once.
qv::DatasetEntry entry(qv::IdPair tx, std::vector<qv::IdPair> rxpairs)
{
    qv::DatasetEntry result;
    result.tx = tx;
    result.rxpairs = std::move(rxpairs);
    for (const qv::IdPair& pair : result.rxpairs) {
        for (int id : pair) {
            if (std::find(result.rxset.begin(), result.rxset.end(), id) == result.rxset.end())
                result.rxset.push_back(id);
        }
    }
    return result;
}

// Two start entries (the first starred: the third makes its measurement one segment on) and two
// end entries.
qv::Dataset fourEntries()
{
    // The four entries use electrode sets that do not overlap. The tab shows entry 0 with the star
    // in the first-run list and leaves it out of the second-run list, which then lists entries 1
    // to 3 from index 0.
    return {entry({1, 4}, {{2, 3}}), entry({5, 8}, {{6, 7}}), entry({21, 24}, {{22, 23}}),
            entry({37, 40}, {{38, 39}})};
}

// Electrodes 1 to 40 with many short gaps, in both parts.
qv::Dataset crowdedProtocol()
{
    // The fixed seed gives the same protocol on every run. The start positions 1 to 34 keep the
    // highest electrode, a + 5, at 39 at most, inside 1 to 40.
    std::mt19937 random(11u);
    std::uniform_int_distribution<int> position(1, 34);
    qv::Dataset data;
    for (int k = 0; k < 30; ++k) {
        const int a = position(random);
        // Each entry takes six consecutive electrodes, a to a + 5. With 30 starts drawn from 34
        // positions, many entries share electrodes, which gives the short gaps the optimiser has
        // to work on.
        data.push_back(entry({a, a + 3}, {{a + 1, a + 2}, {a + 4, a + 5}}));
    }
    return data;
}

// Owns the model and the tab under test and records what the tab reports. viewEnabled collects
// every value passed to the protocol-view enabler, in order, and reordered counts calls of the
// dataset-reordered hook.
struct TabFixture {
    explicit TabFixture(const qv::Dataset& data)
    {
        model.dataset = data;
        // The dataset is stored before the tab is made, and the hooks and random source are
        // installed before newdataset() fills the lists, so the tab never runs without them.
        tab = std::make_unique<OptimizeTab>(model);
        tab->setProtocolViewEnabler([this](bool enabled) { viewEnabled.append(enabled); });
        tab->setDatasetReorderedHook([this] { ++reordered; });
        // A fixed seed for the optimiser's random source.
        tab->setRandomSource(std::make_unique<qv::StandardRandomSource>(7u));
        tab->newdataset();
    }

    bool show()
    {
        tab->show();
        // Returns false if the window is not exposed within QTest's timeout, so callers wrap the
        // call in QVERIFY.
        return QTest::qWaitForWindowExposed(tab.get());
    }

    // What the right mouse button on a line sends to the list.
    void rightClickLine(QListWidget* list, int row)
    {
        // The centre of the row's rectangle in viewport coordinates. The global position comes
        // from mapping that point through the viewport.
        const QPoint position = list->visualItemRect(list->item(row)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, position,
                                list->viewport()->mapToGlobal(position));
        // Item views take mouse and context-menu events on their viewport, so the event goes
        // there. sendEvent delivers it synchronously, before this call returns.
        QApplication::sendEvent(list->viewport(), &event);
    }

    // Right button on a line, "Swap with other entry", and the window that asks for the index.
    SwapWindow* openSwapWindow(QListWidget* list, int row)
    {
        rightClickLine(list, row);
        // The menu is looked up by object name among the tab's children. The tab must show it
        // without blocking, because sendEvent has already returned here. If no menu exists or it
        // is hidden, the caller gets nullptr.
        auto* menu = tab->findChild<QMenu*>(QStringLiteral("listMenu"));
        if (!menu || !menu->isVisible())
            return nullptr;
        QAction* swap = nullptr;
        // If several actions carry this text, the last one wins.
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("Swap with other entry"))
                swap = action;
        }
        if (!swap)
            return nullptr;
        // Clicks the centre of the action's rectangle in the menu's own coordinates.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(swap).center());
        // nullptr if choosing the action made no SwapWindow.
        return tab->findChild<SwapWindow*>();
    }

    // Members are destroyed in reverse order of declaration, so tab is destroyed before the model
    // it was built from.
    qv::GUIdata model{"unused-settings.ini"};
    std::unique_ptr<OptimizeTab> tab;
    QList<bool> viewEnabled;
    int reordered = 0;
};

}  // namespace

// QTEST_MAIN runs each private slot as a test function, in declaration order. A slot ending in
// _data supplies the rows for the slot of the same name.
class OptimizeTabTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void idleStateAndTexts();
    void listsShowEveryEntryWithItsGap();
    void startRunsUntilStoppedAndShowsTheBestOrder();
    void stopInsideALongStepEndsTheRunWithoutAnotherStep();
    void handSwapFromEitherList_data();
    void handSwapFromEitherList();
    void swapWindowWaitsForAWholeNumber();
    void contextMenuCancelChangesNothing();
    void protocolWithoutMeasurementsShowsEmptyLists();
};

void OptimizeTabTest::idleStateAndTexts()
{
    TabFixture f(fourEntries());
    QVERIFY(f.show());
    QCOMPARE(f.tab->gapSlider()->minimum(), 1);
    QCOMPARE(f.tab->gapSlider()->maximum(), 120);
    QCOMPARE(f.tab->gapSlider()->value(), 6);
    QCOMPARE(f.tab->gapSlider()->width(), 300);
    QCOMPARE(f.tab->startButton()->text(), QStringLiteral("Start Gap Optimization"));
    QCOMPARE(f.tab->stopButton()->text(), QStringLiteral("Stop Optimization"));
    QVERIFY(f.tab->startButton()->isEnabled());
    QVERIFY(f.tab->gapSlider()->isEnabled());
    QVERIFY(!f.tab->stopButton()->isEnabled());
    QCOMPARE(f.tab->qualityLabel()->text(), QStringLiteral("overall quality measure:"));
    QCOMPARE(f.tab->iterationsLabel()->text(), QStringLiteral("iterations:"));

    // The captions have no accessors, so every label child is searched.
    QStringList captions;
    for (const QLabel* label : f.tab->findChildren<QLabel*>())
        captions.append(label->text());
    QVERIFY(
        captions.contains(QStringLiteral("First run quality ('*'=data not part of second run)")));
    QVERIFY(captions.contains(QStringLiteral("Second run quality")));
    QVERIFY(captions.contains(QStringLiteral("Accepted Gap Length")));

    // Moving the slider writes the accepted gap into the model at once, with no run started.
    f.tab->gapSlider()->setValue(9);
    QCOMPARE(f.model.gapok, 9);
}

void OptimizeTabTest::listsShowEveryEntryWithItsGap()
{
    TabFixture f(fourEntries());
    // No show() is needed: the constructor's newdataset() has already filled both lists.
    QCOMPARE(linesOf(f.tab->firstRunList()),
             QStringList({QStringLiteral("0: Tx: [1, 4] Rx: [2, 3] * Gap Quality: 4"),
                          QStringLiteral("1: Tx: [5, 8] Rx: [6, 7]  Gap Quality: 4"),
                          QStringLiteral("2: Tx: [21, 24] Rx: [22, 23]  Gap Quality: 4"),
                          QStringLiteral("3: Tx: [37, 40] Rx: [38, 39]  Gap Quality: 4")}));
    QCOMPARE(linesOf(f.tab->secondRunList()),
             QStringList({QStringLiteral("0: Tx: [5, 8] Rx: [6, 7] Gap Quality: 3"),
                          QStringLiteral("1: Tx: [21, 24] Rx: [22, 23] Gap Quality: 3"),
                          QStringLiteral("2: Tx: [37, 40] Rx: [38, 39] Gap Quality: 3")}));
}

// A click on Start does not return until the run ends, so a zero-interval timer runs the checks
// from inside the run. Tick 1 records the controls while running. Tick 40 compares the list with
// the model, reads the step number and presses Stop.
void OptimizeTabTest::startRunsUntilStoppedAndShowsTheBestOrder()
{
    TabFixture f(crowdedProtocol());
    QVERIFY(f.show());
    const qv::Dataset before = *f.model.dataset;
    // The gap is set to 3 before the run. It must still be 3 afterwards and is used again to
    // recompute the quality text.
    f.tab->gapSlider()->setValue(3);

    // Each default is the opposite of what a running tab should show, so a snapshot that is never
    // taken makes the checks fail.
    struct Running {
        bool startEnabled = true;
        bool sliderEnabled = true;
        bool stopEnabled = false;
        bool stopiter = true;
        QList<bool> viewEnabled;
        bool listsShowTheModel = false;
        int stepWhenStopped = 0;
    } running;
    int ticks = 0;
    QTimer steps;
    steps.setInterval(0);
    connect(&steps, &QTimer::timeout, this, [&] {
        ++ticks;
        if (ticks == 1) {
            running.startEnabled = f.tab->startButton()->isEnabled();
            running.sliderEnabled = f.tab->gapSlider()->isEnabled();
            running.stopEnabled = f.tab->stopButton()->isEnabled();
            running.stopiter = f.model.stopiter;
            running.viewEnabled = f.viewEnabled;
        }
        if (ticks == 40) {
            steps.stop();
            running.listsShowTheModel =
                linesOf(f.tab->firstRunList()) == toQStringList(qv::firstRunLines(f.model));
            // section(' ', 1) takes the text after the first space of "iterations: N", which is N.
            // toInt gives 0 if that text is not a number.
            running.stepWhenStopped =
                f.tab->iterationsLabel()->text().section(QLatin1Char(' '), 1).toInt();
            QTest::mouseClick(f.tab->stopButton(), Qt::LeftButton);
        }
    });
    steps.start();
    QTest::mouseClick(f.tab->startButton(), Qt::LeftButton);  // returns when stopped
    steps.stop();

    // Exactly 40 ticks, because the timer stops itself at tick 40 before pressing Stop.
    QCOMPARE(ticks, 40);
    QVERIFY(!running.startEnabled);
    QVERIFY(!running.sliderEnabled);
    QVERIFY(running.stopEnabled);
    QVERIFY(!running.stopiter);
    // Only the disabling at the start had happened by tick 1.
    QCOMPARE(running.viewEnabled, QList<bool>{false});
    QVERIFY(running.listsShowTheModel);

    QVERIFY(f.tab->startButton()->isEnabled());
    QVERIFY(f.tab->gapSlider()->isEnabled());
    QVERIFY(!f.tab->stopButton()->isEnabled());
    QVERIFY(f.model.stopiter);
    // Enabled by the press of "Stop Optimization" and again when the run has ended.
    QCOMPARE(f.viewEnabled, QList<bool>({false, true, true}));
    QCOMPARE(f.model.gapok, 3);

    // The best order found, shown in both lists, with the measure that belongs to it.
    const qv::Dataset& after = *f.model.dataset;
    // The run must have changed the order, and by exchanges only: the same entries, each the same
    // number of times.
    QVERIFY(after != before);
    QVERIFY(std::is_permutation(after.begin(), after.end(), before.begin(), before.end()));
    QCOMPARE(linesOf(f.tab->firstRunList()), toQStringList(qv::firstRunLines(f.model)));
    QCOMPARE(linesOf(f.tab->secondRunList()), toQStringList(qv::secondRunLines(f.model)));
    // Recomputes the expected measure from the model's start and end parts with gap 3, so the
    // label must describe the order now stored.
    const qv::GapLists lists = qv::xmlquality(*f.model.datastart, *f.model.dataend);
    QCOMPARE(f.tab->qualityLabel()->text(),
             QString::fromStdString(qv::qualityMeasureText(
                 qv::qualitynumber(lists.downset, lists.downstarset, 3), after.size())));
    // The stop is seen at the start of the next step.
    QVERIFY(running.stepWhenStopped >= 40);
    QCOMPARE(f.tab->iterationsLabel()->text(),
             QStringLiteral("iterations: %1").arg(running.stepWhenStopped + 1));
    // At least one accepted reordering reached the hook.
    QVERIFY(f.reordered >= 1);
}

// Each row gives the list, the clicked row, the typed index and the expected dataset as positions
// into the old one. An unchanged order means the exchange is refused: across the start and end
// parts, index 4 in a four-line list, -1, or index 3 in the three-line second-run list.
void OptimizeTabTest::handSwapFromEitherList_data()
{
    QTest::addColumn<bool>("secondRun");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QList<int>>("order");  // positions of the entries before the exchange

    QTest::newRow("first run, two start entries") << false << 0 << "1" << QList<int>{1, 0, 2, 3};
    QTest::newRow("first run, two end entries") << false << 3 << "2" << QList<int>{0, 1, 3, 2};
    QTest::newRow("first run, across the parts") << false << 1 << "2" << QList<int>{0, 1, 2, 3};
    QTest::newRow("first run, index of the line count")
        << false << 0 << "4" << QList<int>{0, 1, 2, 3};
    QTest::newRow("first run, negative index") << false << 0 << "-1" << QList<int>{0, 1, 2, 3};
    // Second-run rows sit one dataset position higher, because entry 0 is not listed there: rows 1
    // and 2 are dataset entries 2 and 3, giving {0, 1, 3, 2}.
    QTest::newRow("second run, two end entries") << true << 1 << "2" << QList<int>{0, 1, 3, 2};
    // Second-run row 0 is dataset entry 1, a start entry, and row 1 is entry 2, an end entry, so
    // the exchange is refused.
    QTest::newRow("second run, across the parts") << true << 0 << "1" << QList<int>{0, 1, 2, 3};
    QTest::newRow("second run, index beyond its lines")
        << true << 0 << "3" << QList<int>{0, 1, 2, 3};
}

void OptimizeTabTest::handSwapFromEitherList()
{
    QFETCH(bool, secondRun);
    QFETCH(int, row);
    QFETCH(QString, other);
    QFETCH(QList<int>, order);

    TabFixture f(fourEntries());
    QVERIFY(f.show());
    const qv::Dataset before = *f.model.dataset;
    QListWidget* list = secondRun ? f.tab->secondRunList() : f.tab->firstRunList();

    // QPointer becomes null if the window deletes itself, so the checks below accept either a
    // deleted or a hidden window.
    QPointer<SwapWindow> window = f.openSwapWindow(list, row);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("swap %1 with").arg(row));
    // Types the index key by key, as a user does.
    QTest::keyClicks(window->indexEntry(), other);
    QTest::mouseClick(window->okButton(), Qt::LeftButton);
    QVERIFY(!window || !window->isVisible());

    qv::Dataset expected;
    for (int position : order)
        expected.push_back(before[static_cast<std::size_t>(position)]);
    QVERIFY(*f.model.dataset == expected);
    // The hook fires exactly once for an exchange that changes the order, and never for a refused
    // one.
    QCOMPARE(f.reordered, expected == before ? 0 : 1);
    QCOMPARE(linesOf(f.tab->firstRunList()), toQStringList(qv::firstRunLines(f.model)));
    QCOMPARE(linesOf(f.tab->secondRunList()), toQStringList(qv::secondRunLines(f.model)));
}

void OptimizeTabTest::swapWindowWaitsForAWholeNumber()
{
    TabFixture f(fourEntries());
    QVERIFY(f.show());
    const qv::Dataset before = *f.model.dataset;
    QPointer<SwapWindow> window = f.openSwapWindow(f.tab->firstRunList(), 0);
    QVERIFY(window);
    // Each text that is not a whole number, the empty one included, leaves the window open and the
    // dataset unchanged.
    for (const QString& text : {QStringLiteral("one"), QStringLiteral("1.0"), QString()}) {
        window->indexEntry()->setText(text);
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
        QVERIFY(window && window->isVisible());
        QVERIFY(*f.model.dataset == before);
    }
    // Spaces around the number are accepted. Exchanging entries 0 and 1 puts the old entry 1
    // first.
    window->indexEntry()->setText(QStringLiteral(" 1 "));
    QTest::mouseClick(window->okButton(), Qt::LeftButton);
    QVERIFY(!window || !window->isVisible());
    QVERIFY((*f.model.dataset)[0] == before[1]);
}

void OptimizeTabTest::contextMenuCancelChangesNothing()
{
    TabFixture f(fourEntries());
    QVERIFY(f.show());
    f.rightClickLine(f.tab->secondRunList(), 2);
    auto* menu = f.tab->findChild<QMenu*>(QStringLiteral("listMenu"));
    QVERIFY(menu && menu->isVisible());
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts.append(action->text());
    QCOMPARE(texts,
             QStringList({QStringLiteral("Swap with other entry"), QStringLiteral("Cancel")}));
    // Action 1 is Cancel, as checked just above.
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(menu->actions().at(1)).center());
    QVERIFY(!menu->isVisible());
    // Cancel closes the menu without making a swap window.
    QVERIFY(!f.tab->findChild<SwapWindow*>());
}

void OptimizeTabTest::protocolWithoutMeasurementsShowsEmptyLists()
{
    TabFixture f(qv::Dataset{});
    QVERIFY(f.show());
    QCOMPARE(f.tab->firstRunList()->count(), 0);
    QCOMPARE(f.tab->secondRunList()->count(), 0);
    // Called directly at a point inside the empty list. No menu object is made at all, not merely
    // left hidden.
    f.tab->listedit(f.tab->firstRunList(), QPoint(5, 5));
    QVERIFY(!f.tab->findChild<QMenu*>(QStringLiteral("listMenu")));

    int ticks = 0;
    QTimer steps;
    steps.setInterval(0);
    // click() on Stop at tick 3 ends the run that the start click below begins on an empty
    // dataset.
    connect(&steps, &QTimer::timeout, this, [&] {
        if (++ticks == 3)
            f.tab->stopButton()->click();
    });
    steps.start();
    f.tab->startButton()->click();
    steps.stop();
    QVERIFY(f.model.stopiter);
    // The run keeps a dataset object, and it stays empty.
    QVERIFY(f.model.dataset && f.model.dataset->empty());
    QCOMPARE(f.tab->firstRunList()->count(), 0);
}

// 100,000 entries on electrodes of their own: no exchange ever helps, so every step tries every
// other position of its part, and with the longest accepted gap each trial looks far ahead. A
// step lasts several times the event-serving interval even on a fast machine.
qv::Dataset longStepProtocol()
{
    // Entry k uses electrodes 3k+1, 3k+2 and 3k+3, its receiver pair naming 3k+3 twice, so its
    // rxset holds one id and no two entries share an electrode.
    qv::Dataset data;
    for (int k = 0; k < 100000; ++k)
        data.push_back(entry({3 * k + 1, 3 * k + 2}, {{3 * k + 3, 3 * k + 3}}));
    return data;
}

void OptimizeTabTest::stopInsideALongStepEndsTheRunWithoutAnotherStep()
{
    TabFixture f(longStepProtocol());
    // The order that newdataset() left. A run in which no exchange helps must end with it
    // unchanged.
    const qv::Dataset regrouped = *f.model.dataset;
    // 120 is the slider's maximum, the longest accepted gap.
    f.tab->gapSlider()->setValue(120);

    int stepAtStop = 0;
    int lastStep = 0;
    // Starts below any bar value, so the first reading counts as a rise.
    int lastBar = -1;
    bool barMovedWithinAStep = false;
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] {
        const int step = f.tab->iterationsLabel()->text().section(QLatin1Char(' '), 1).toInt();
        const int bar = f.tab->progressBar()->value();
        // Events that run while the step number stands still and the bar has moved run inside
        // a step, between its trial exchanges.
        if (step >= 2 && step == lastStep && bar > lastBar) {
            barMovedWithinAStep = true;
            stepAtStop = step;
            watch.stop();
            QTest::mouseClick(f.tab->stopButton(), Qt::LeftButton);
            return;
        }
        if (step > 8) {  // never inside a step: give up
            watch.stop();
            f.tab->stopButton()->click();
        }
        lastStep = step;
        lastBar = bar;
    });
    watch.start();
    QTest::mouseClick(f.tab->startButton(), Qt::LeftButton);  // returns when stopped
    watch.stop();

    // False if the watcher gave up after step 8.
    QVERIFY(barMovedWithinAStep);
    // The next step begins, sees the stop and ends the run: no further step tries exchanges.
    QCOMPARE(f.tab->iterationsLabel()->text(),
             QStringLiteral("iterations: %1").arg(stepAtStop + 1));
    QVERIFY(f.model.stopiter);
    QVERIFY(f.tab->startButton()->isEnabled());
    // No exchange was kept, so the order is unchanged.
    QCOMPARE(*f.model.dataset, regrouped);
}

// Creates the application object and runs every test slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(OptimizeTabTest)
#include "tst_optimizetab.moc"
