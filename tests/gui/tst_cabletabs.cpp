// The cable tabs: one per cable in line order, their slot lines, the borehole slider, the toggle
// buttons and option checks, and what locking the spread does to them.

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include "common/numbertext.h"
#include "spread/cabletab.h"
#include "spread/layoutclass.h"
#include "windowfixture.h"

// QTest::addColumn and QFETCH need these types known to the meta-type system, so the data-driven
// tests can carry a toggle kind and a key in each row.
Q_DECLARE_METATYPE(qv::ToggleKind)
Q_DECLARE_METATYPE(Qt::Key)

namespace {

// The tab of the cable at this place of the line (0 = the first cable).
CableTab* cableTab(WindowFixture& fixture, int place)
{
    // Cable tabs come after the fixed tabs, from index MainWindow::firstCableTab on. qobject_cast
    // gives nullptr when the widget at that index is missing or is not a CableTab.
    return qobject_cast<CableTab*>(
        fixture.window->tabs()->widget(MainWindow::firstCableTab + place));
}

// Brings a cable tab to the front so that its widgets are laid out and take clicks.
CableTab* showCableTab(WindowFixture& fixture, int place)
{
    CableTab* tab = cableTab(fixture, place);
    // QTest clicks and key presses reach only shown widgets, so a test that drives a tab's widgets
    // calls this rather than cableTab.
    fixture.window->tabs()->setCurrentWidget(tab);
    return tab;
}

// The model is changed as the layout's menus change it, then the layout is redrawn.
void redraw(WindowFixture& fixture)
{
    // The layout view updates first and the window then rebuilds its tabs from the model, so the
    // tabs see the layout's changes.
    fixture.window->layoutView()->update(false);
    fixture.window->refreshFromModel();
}

// Reads one entry of every slot line through the member pointer, in slot order. For example,
// column(tab, &CableTab::SlotLine::x) on a 4-slot surface cable gives "0.0" to "3.0".
QStringList column(const CableTab* tab, QLineEdit* CableTab::SlotLine::*entry)
{
    QStringList texts;
    for (int k = 0; k < tab->lineCount(); ++k)
        texts << (tab->line(k).*entry)->text();
    return texts;
}

// The active check's text is the slot's label: "Electrode Id: n", or "Electrode overlapping" for
// an overlap slot.
QStringList labels(const CableTab* tab)
{
    QStringList texts;
    for (int k = 0; k < tab->lineCount(); ++k)
        texts << tab->line(k).active->text();
    return texts;
}

// Both ends are included, and first > last gives an empty list; numbered({}, 33, 36) gives "33",
// "34", "35", "36".
QStringList numbered(const QString& prefix, int first, int last, const QString& suffix = {})
{
    QStringList texts;
    for (int n = first; n <= last; ++n)
        texts << prefix + QString::number(n) + suffix;
    return texts;
}

// Returns, in ascending order, the indexes of the slots whose active check is off, in the same
// form as the lists built by every() in the toggle rows.
QList<int> uncheckedSlots(const CableTab* tab)
{
    QList<int> slots;
    for (int k = 0; k < tab->lineCount(); ++k)
        if (!tab->line(k).active->isChecked())
            slots << k;
    return slots;
}

// Both ends are included when reachable, and the step must be positive. every(0, 20, 2) gives the
// 11 values 0, 2, ..., 20, and every(1, 19, 2) gives 1, 3, ..., 19.
QList<int> every(int first, int last, int step)
{
    QList<int> values;
    for (int v = first; v <= last; v += step)
        values << v;
    return values;
}

// Every widget a user could edit in the tab, with what it is.
QList<QPair<QString, QWidget*>> editableWidgets(const CableTab* tab)
{
    // Each widget is paired with a description, which becomes the failure message when that widget
    // is still enabled while the spread is locked.
    QList<QPair<QString, QWidget*>> widgets;
    for (int k = 0; k < tab->lineCount(); ++k) {
        const CableTab::SlotLine& line = tab->line(k);
        const QString slot = QStringLiteral(" of slot %1").arg(k);
        widgets << qMakePair(QStringLiteral("active check") + slot, line.active)
                << qMakePair(QStringLiteral("X") + slot, line.x)
                << qMakePair(QStringLiteral("Y") + slot, line.y)
                << qMakePair(QStringLiteral("address") + slot, line.address)
                << qMakePair(QStringLiteral("ES check") + slot, line.es);
        // Only borehole lines have a Z entry; a surface line's z is null, as linesShowTheSlots
        // checks.
        if (line.z)
            widgets << qMakePair(QStringLiteral("Z") + slot, line.z);
    }
    // Each of the three toggle buttons is described by its own text.
    for (qv::ToggleKind kind : {qv::ToggleKind::All, qv::ToggleKind::Odd, qv::ToggleKind::Even})
        widgets << qMakePair(tab->toggleButton(kind)->text(),
                             static_cast<QWidget*>(tab->toggleButton(kind)));
    widgets << qMakePair(QStringLiteral("backwards"), static_cast<QWidget*>(tab->backwardsCheck()))
            << qMakePair(QStringLiteral("overlap"), static_cast<QWidget*>(tab->overlapCheck()));
    // Only borehole tabs have a slider, so surface tabs add nothing here.
    if (tab->boreholeSlider())
        widgets << qMakePair(QStringLiteral("slider"),
                             static_cast<QWidget*>(tab->boreholeSlider()));
    return widgets;
}

}  // namespace

// Every test builds its own WindowFixture, so no window or model state passes from one test to the
// next.
class CableTabsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tabsFollowTheLineOrderAndKeepTheirWidgets();
    void linesShowTheSlots();
    // Each _data slot fills the rows that QTest feeds, one at a time, to the test of the same
    // name.
    void toggleButtons_data();
    void toggleButtons();
    void boreholeSliderGrowsAndShrinks();
    void lockAndUnlock();
    void typedCoordinates_data();
    void typedCoordinates();
    void closingWithAnEntryBeingEdited();
    void checksWriteTheModelAndRunTheirRules();
    void addressEntriesShowTheAddressesInUse();
};

void CableTabsTest::tabsFollowTheLineOrderAndKeepTheirWidgets()
{
    WindowFixture fixture;
    qv::GUIdata& model = fixture.window->model();
    // Each cable gets eight electrodes, and the borehole goes on the right end of cable 2.
    model.spread.electrodes = 8;
    model.insertnewcable({.rightofQV = false});
    model.insertnewcable({.rightofQV = true});
    model.spread.insertnewborehole(2, true);
    redraw(fixture);
    QCOMPARE(fixture.cableTabTitles(),
             (QStringList{QStringLiteral("Cable 1"), QStringLiteral("Cable 2"),
                          QStringLiteral("Borehole 2R")}));
    // The tab and its first check are kept so the test can show later that inserting cables moves
    // existing tabs instead of rebuilding them.
    CableTab* firstTab = cableTab(fixture, 0);
    const QCheckBox* firstCheck = firstTab->line(0).active;

    // A cable at the start of the line takes the first cable tab; the others keep their widgets.
    model.insertnewcable({.rightofQV = false});
    model.spread.insertnewborehole(2, false);
    redraw(fixture);
    QCOMPARE(fixture.cableTabTitles(),
             (QStringList{QStringLiteral("Cable 1"), QStringLiteral("Borehole 2L"),
                          QStringLiteral("Cable 2"), QStringLiteral("Cable 3"),
                          QStringLiteral("Borehole 3R")}));
    // The old first cable is now third in line. New cable 1 holds ids 1-8 and Borehole 2L holds
    // ids 9-16, so the old cable's first electrode becomes id 17.
    QCOMPARE(cableTab(fixture, 2), firstTab);
    QCOMPARE(firstTab->line(0).active, firstCheck);
    QCOMPARE(firstTab->line(0).active->text(), QStringLiteral("Electrode Id: 17"));

    // Deleting cable 2 takes its borehole cable's tab with it.
    model.spread.delcable(2);
    redraw(fixture);
    QCOMPARE(fixture.cableTabTitles(),
             (QStringList{QStringLiteral("Cable 1"), QStringLiteral("Cable 2"),
                          QStringLiteral("Borehole 2R")}));
    // Tab places follow borecabletabs, which lists surface and borehole cables together in line
    // order.
    for (int place = 0; place < 3; ++place)
        QCOMPARE(cableTab(fixture, place)->cable(), model.spread.borecabletabs[place]);

    // The restart asks a question first. With No queued as its answer, every cable tab still goes,
    // leaving only the tabs before firstCableTab.
    fixture.dialogs.queueAnswer(Answer::No);
    fixture.action(QStringLiteral("restartAction"))->trigger();
    QCOMPARE(fixture.window->tabs()->count(), MainWindow::firstCableTab);
}

void CableTabsTest::linesShowTheSlots()
{
    WindowFixture fixture;
    qv::GUIdata& model = fixture.window->model();
    model.spread.electrodes = 4;
    model.insertnewcable({.rightofQV = true});
    redraw(fixture);  // places the first cable
    model.spread.insertnewborehole(1, true);
    redraw(fixture);

    const CableTab* surface = cableTab(fixture, 0);
    QCOMPARE(surface->lineCount(), 4);
    QCOMPARE(labels(surface), numbered(QStringLiteral("Electrode Id: "), 1, 4));
    // Surface slots lie 1 apart starting at 0, and a cable right of the unit starts at address 33.
    QCOMPARE(column(surface, &CableTab::SlotLine::x), numbered({}, 0, 3, QStringLiteral(".0")));
    QCOMPARE(column(surface, &CableTab::SlotLine::address), numbered({}, 33, 36));
    QVERIFY(!surface->line(0).z);
    QVERIFY(!surface->boreholeSlider());
    // Addresses are computed rather than typed, so the entry is read-only.
    QVERIFY(surface->line(0).address->isReadOnly());

    const CableTab* hole = cableTab(fixture, 1);
    QVERIFY(hole->boreholeSlider());
    QCOMPARE(column(hole, &CableTab::SlotLine::z), numbered({}, 1, 4, QStringLiteral(".0")));
    // The borehole hangs at the surface cable's right end, x 3.0, with Z values 1.0 to 4.0. Its
    // addresses continue after the surface cable's, running 37 to 40.
    QCOMPARE(column(hole, &CableTab::SlotLine::x), QStringList(4, QStringLiteral("3.0")));
    QCOMPARE(column(hole, &CableTab::SlotLine::address), numbered({}, 37, 40));
    QCOMPARE(hole->line(0).es->text(), QStringLiteral("Electrode connected to ES"));
}

void CableTabsTest::toggleButtons_data()
{
    QTest::addColumn<qv::ToggleKind>("kind");
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<QList<int>>("flippedOnCable2");  // ids 21-41 on slots 0-20
    QTest::addColumn<QList<int>>("flippedOnCable3");  // overlap slot 0, then ids 42-61

    // Toggle All flips every slot except cable 3's overlap slot, which the test prepends
    // separately.
    QTest::newRow("all") << qv::ToggleKind::All << QStringLiteral("Toggle All Electrodes")
                         << every(0, 20, 1) << every(1, 20, 1);
    // Odd and Even go by electrode id, not by slot. Cable 2's odd ids 21, 23, ..., 41 lie on slots
    // 0, 2, ..., 20. Cable 3's slot k holds id 41 + k, so its odd ids 43 to 61 lie on slots 2 to
    // 20.
    QTest::newRow("odd") << qv::ToggleKind::Odd << QStringLiteral("Toggle Odd Electrodes")
                         << every(0, 20, 2) << every(2, 20, 2);
    // The even ids are 22 to 40 on cable 2 and 42 to 60 on cable 3, both on slots 1, 3, ..., 19.
    QTest::newRow("even") << qv::ToggleKind::Even << QStringLiteral("Toggle Even Electrodes")
                          << every(1, 19, 2) << every(1, 19, 2);
}

void CableTabsTest::toggleButtons()
{
    QFETCH(qv::ToggleKind, kind);
    QFETCH(QString, buttonText);
    QFETCH(QList<int>, flippedOnCable2);
    QFETCH(QList<int>, flippedOnCable3);

    WindowFixture fixture;
    QVERIFY(fixture.show());
    qv::GUIdata& model = fixture.window->model();
    model.spread.electrodes = 21;
    model.insertnewcable({.rightofQV = false});
    model.insertnewcable({.rightofQV = true});
    model.insertnewcable({.rightofQV = true});
    // cableoverlap switches the layout before the tabs are refreshed, which gives cable 3 its
    // overlap slot.
    fixture.window->layoutView()->cableoverlap();
    fixture.window->refreshFromModel();

    // Cable 3 starts with its overlap slot, which is off and stays off.
    const QList<int> onCable3 = QList<int>{0} + flippedOnCable3;
    // Places 1 and 2 are cables 2 and 3; cable 1 is never clicked. After one click, the unchecked
    // slots must equal the row's list, and the model's flags must agree slot by slot.
    for (const auto& [place, unchecked] : {std::pair{1, flippedOnCable2}, std::pair{2, onCable3}}) {
        CableTab* tab = showCableTab(fixture, place);
        QCOMPARE(tab->line(0).active->text(), place == 1 ? QStringLiteral("Electrode Id: 21")
                                                         : QStringLiteral("Electrode overlapping"));
        QPushButton* button = tab->toggleButton(kind);
        QCOMPARE(button->text(), buttonText);
        QTest::mouseClick(button, Qt::LeftButton);

        QCOMPARE(uncheckedSlots(tab), unchecked);
        // With no borehole, tab place p shows surface cable p + 1, since surfaceCable counts from
        // 1.
        const qv::cableclass& cable = model.spread.surfaceCable(place + 1);
        for (int k = 0; k < cable.slotCount(); ++k)
            QCOMPARE(cable.electrodebool(k), !unchecked.contains(k));
    }
}

void CableTabsTest::boreholeSliderGrowsAndShrinks()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    qv::GUIdata& model = fixture.window->model();
    model.spread.electrodes = 12;
    model.insertnewcable({.rightofQV = true});
    model.spread.insertnewborehole(1, true);
    redraw(fixture);
    CableTab* hole = showCableTab(fixture, 1);
    QSlider* slider = hole->boreholeSlider();
    // The slider's value is the borehole's slot count, starting at the 12 it was created with. 20
    // is the most it allows here, and the hole's addresses then run 45 to 64, after the surface
    // cable's 33 to 44.
    QCOMPARE(slider->value(), 12);
    QCOMPARE(slider->maximum(), 20);  // the right side holds 33-44 on the surface cable

    slider->setFocus();
    // Each Right press adds one slot, so four presses give 16 slots with addresses 45 to 60.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(hole->lineCount(), 16);
    QCOMPARE(column(hole, &CableTab::SlotLine::address), numbered({}, 45, 60));

    for (int i = 0; i < 5; ++i)  // the last press meets the limit
        QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(hole->lineCount(), 20);
    QCOMPARE(model.spread.borecabletabs[1]->slotCount(), 20);
    QCOMPARE(column(hole, &CableTab::SlotLine::z), numbered({}, 1, 20, QStringLiteral(".0")));
    QCOMPARE(labels(hole), numbered(QStringLiteral("Electrode Id: "), 13, 32));
    QCOMPARE(column(hole, &CableTab::SlotLine::address), numbered({}, 45, 64));
    // Slots added by the slider start active.
    for (int k = 16; k < 20; ++k)
        QVERIFY(hole->line(k).active->isChecked());

    // Shrinking removes slots from the end, in the tab and the model alike, and asks no question,
    // as the last check shows.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(slider, Qt::Key_Left);
    QCOMPARE(hole->lineCount(), 16);
    QCOMPARE(model.spread.borecabletabs[1]->slotCount(), 16);
    QCOMPARE(column(hole, &CableTab::SlotLine::address), numbered({}, 45, 60));
    QCOMPARE(slider->value(), 16);
    QVERIFY(fixture.dialogs.questions().isEmpty());
}

void CableTabsTest::lockAndUnlock()
{
    // ES cable 1, main-unit cables 2 to 4 in the overlap layout (cables 1, 2 and 4 overlap), and
    // a borehole cable at the ES cable's left end.
    WindowFixture fixture;
    QVERIFY(fixture.show());
    qv::GUIdata& model = fixture.window->model();
    model.spread.electrodes = 4;
    model.insertnewcable({.rightofQV = false});
    model.insertnewcable({.rightofQV = true});
    model.insertnewcable({.rightofQV = false, .EScable = true});
    model.insertnewcable({.rightofQV = true});
    model.spread.insertnewborehole(1, false);
    fixture.window->layoutView()->cableoverlap();
    redraw(fixture);
    const int cableCount = 5;

    // Starting a new protocol locks the spread. Every editable widget on each of the five tabs
    // must then be disabled.
    QTest::mouseClick(fixture.button(QStringLiteral("newprotocol")), Qt::LeftButton);
    QVERIFY(model.spread.spreaddisabled);
    for (int place = 0; place < cableCount; ++place)
        for (const auto& [what, widget] : editableWidgets(cableTab(fixture, place)))
            QVERIFY2(!widget->isEnabled(),
                     qPrintable(what + QStringLiteral(" on tab ") + QString::number(place)));

    // Resetting the protocol unlocks the spread, but not everything comes back. Overlap slots keep
    // their active check and X entry disabled, and ES checks are enabled only on the ES cable and
    // on the borehole hanging on it.
    fixture.action(QStringLiteral("resetProtocolAction"))->trigger();
    QVERIFY(!model.spread.spreaddisabled);
    for (int place = 0; place < cableCount; ++place) {
        const CableTab* tab = cableTab(fixture, place);
        const qv::cableclass& cable = *model.spread.borecabletabs[place];
        const bool esCable = place <= 1;  // the borehole cable and ES cable 1
        for (int k = 0; k < tab->lineCount(); ++k) {
            const CableTab::SlotLine& line = tab->line(k);
            const bool overlap = cable.isOverlapSlot(k);
            const QString where = QStringLiteral("tab %1 slot %2").arg(place).arg(k);
            QVERIFY2(line.active->isEnabled() != overlap, qPrintable(where));
            QVERIFY2(line.x->isEnabled() != overlap, qPrintable(where));
            QVERIFY2(line.es->isEnabled() == esCable, qPrintable(where));
        }
        // The All toggle is enabled again on each tab.
        QVERIFY(tab->toggleButton(qv::ToggleKind::All)->isEnabled());
    }
    // In this layout, the ES cable's last slot and cable 4's first slot are overlap slots.
    QVERIFY(cableTab(fixture, 1)->line(3).active->text()
            == QStringLiteral("Electrode overlapping"));
    QVERIFY(cableTab(fixture, 4)->line(0).active->text()
            == QStringLiteral("Electrode overlapping"));
    // The borehole's slider is enabled again after the unlock.
    QVERIFY(cableTab(fixture, 0)->boreholeSlider()->isEnabled());
    // Cable 4 overlaps at its start, so the cable before it cannot take the overlap.
    QVERIFY(!cableTab(fixture, 3)->overlapCheck()->isEnabled());
    QVERIFY(cableTab(fixture, 2)->overlapCheck()->isEnabled());
}

void CableTabsTest::typedCoordinates_data()
{
    QTest::addColumn<bool>("yEntry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Qt::Key>("leaveBy");
    QTest::addColumn<double>("stored");
    QTest::addColumn<bool>("modified");

    // Slot 2's X starts at 2.0, so the rows whose text is refused expect 2.0 and no modified flag.
    QTest::newRow("number") << false << QStringLiteral("12.5") << Qt::Key_Return << 12.5 << true;
    QTest::newRow("negative") << false << QStringLiteral("-2") << Qt::Key_Return << -2.0 << true;
    QTest::newRow("number, left by Tab") << false << QStringLiteral("6") << Qt::Key_Tab << 6.0 << true;
    QTest::newRow("letters") << false << QStringLiteral("abc") << Qt::Key_Return << 2.0 << false;
    QTest::newRow("number then a letter")
        << false << QStringLiteral("7x") << Qt::Key_Return << 2.0 << false;
    QTest::newRow("emptied") << false << QString() << Qt::Key_Return << 2.0 << false;
    // Slot 2's Y starts at 0.0. A decimal comma is refused, so the value stays.
    QTest::newRow("decimal comma in Y") << true << QStringLiteral("3,7") << Qt::Key_Return << 0.0 << false;
    // 1e400 overflows a double and is refused, while 1e-400 underflows to 0.0 and is stored as a
    // change.
    QTest::newRow("beyond every double")
        << false << QStringLiteral("1e400") << Qt::Key_Return << 2.0 << false;
    QTest::newRow("below the smallest double")
        << false << QStringLiteral("1e-400") << Qt::Key_Return << 0.0 << true;
    // A '+' followed by a '-' is refused, even when the edit ends by Tab.
    QTest::newRow("two signs") << false << QStringLiteral("+-2") << Qt::Key_Tab << 2.0 << false;
}

void CableTabsTest::typedCoordinates()
{
    QFETCH(bool, yEntry);
    QFETCH(QString, typed);
    QFETCH(Qt::Key, leaveBy);
    QFETCH(double, stored);
    QFETCH(bool, modified);

    WindowFixture fixture;
    QVERIFY(fixture.show());
    qv::GUIdata& model = fixture.window->model();
    model.spread.electrodes = 4;
    model.insertnewcable({.rightofQV = false});
    redraw(fixture);
    // Cleared after the redraw so that only the edit below can set it.
    model.spread.spreadupdated = false;
    const CableTab* tab = showCableTab(fixture, 0);
    QLineEdit* entry = yEntry ? tab->line(2).y : tab->line(2).x;
    const qv::cableclass& cable = model.spread.surfaceCable(1);
    // Reads the model afresh on every call, so the checks see the value after each step.
    const auto value = [&] { return yEntry ? cable.xyz(2).y : cable.xyz(2).x; };
    const double before = value();
    // The entry shows the model's value as formatted by formatReal.
    QCOMPARE(entry->text(), QString::fromStdString(qv::formatReal(before)));

    QTest::mouseClick(entry, Qt::LeftButton);
    // Selecting all and deleting empties the entry before typing, so the typed text replaces the
    // old value.
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Backspace);
    QTest::keyClicks(entry, typed);
    // Half-typed text never reaches the model.
    QCOMPARE(value(), before);
    QVERIFY(!model.spread.spreadupdated);
    QCOMPARE(entry->text(), typed);

    // Finishing the edit stores a whole finite number; the entry shows what the model holds.
    QTest::keyClick(entry, leaveBy);
    QCOMPARE(value(), stored);
    QCOMPARE(model.spread.spreadupdated, modified);
    // Refused text is replaced by the model's value again, formatted the same way.
    QCOMPARE(entry->text(), QString::fromStdString(qv::formatReal(stored)));
    // Slot 1's X stays 1.0, so the edit touched only its own slot.
    QCOMPARE(cable.xyz(1).x, 1.0);
    QVERIFY(fixture.dialogs.questions().isEmpty());
    QVERIFY(fixture.dialogs.errors().isEmpty());
}

// The window goes while a coordinate entry holds the focus and an unfinished edit: nothing the
// entry does on its way out may read the cables, which go with the window.
void CableTabsTest::closingWithAnEntryBeingEdited()
{
    // Held on the heap so the window can be destroyed while the fixture and the spy stay alive.
    auto fixture = std::make_unique<WindowFixture>();
    QVERIFY(fixture->show());
    qv::GUIdata& model = fixture->window->model();
    model.spread.electrodes = 4;
    model.insertnewcable({.rightofQV = false});
    redraw(*fixture);
    QLineEdit* entry = showCableTab(*fixture, 0)->line(1).x;
    QTest::mouseClick(entry, Qt::LeftButton);
    QTest::keyClicks(entry, QStringLiteral("5"));
    QVERIFY(entry->hasFocus());
    // Connected after the typing, so it counts only what happens during teardown.
    QSignalSpy finished(entry, &QLineEdit::editingFinished);

    // Destroys the window, and with it the focused entry and the cables.
    fixture->window.reset();

    // No editingFinished signal means no handler ran that could read the destroyed cables.
    QCOMPARE(finished.count(), 0);
}

void CableTabsTest::checksWriteTheModelAndRunTheirRules()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    qv::GUIdata& model = fixture.window->model();
    model.spread.electrodes = 4;
    model.insertnewcable({.rightofQV = false});
    model.insertnewcable({.rightofQV = true});
    redraw(fixture);
    CableTab* first = showCableTab(fixture, 0);

    // An active check changes only its own flag: nothing is readdressed.
    model.spread.spreadupdated = false;
    // Slot 1's flag goes off and spreadupdated is set, yet the addresses of cable 1, left of the
    // unit, stay 1 to 4.
    QTest::mouseClick(first->line(1).active, Qt::LeftButton);
    QVERIFY(!model.spread.surfaceCable(1).electrodebool(1));
    QVERIFY(model.spread.spreadupdated);
    QCOMPARE(column(first, &CableTab::SlotLine::address), numbered({}, 1, 4));

    // Backwards reverses the address order along the cable: slot 0 takes 4 and slot 3 takes 1.
    QTest::mouseClick(first->backwardsCheck(), Qt::LeftButton);
    QVERIFY(model.spread.surfaceCable(1).backwards());
    QCOMPARE(column(first, &CableTab::SlotLine::address),
             (QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"),
                          QStringLiteral("1")}));

    // The overlap check turns cable 1's last slot into an overlap slot, which is then unchecked,
    // disabled and labelled as overlapping.
    QTest::mouseClick(first->overlapCheck(), Qt::LeftButton);
    QVERIFY(first->overlapCheck()->isChecked());
    const CableTab::SlotLine& overlapLine = first->line(3);
    QCOMPARE(overlapLine.active->text(), QStringLiteral("Electrode overlapping"));
    QVERIFY(!overlapLine.active->isChecked());
    QVERIFY(!overlapLine.active->isEnabled());
    QVERIFY(!overlapLine.x->isEnabled());
    // Cable 2's ids now run 4 to 7 instead of 5 to 8, one lower than without the overlap.
    QCOMPARE(labels(cableTab(fixture, 1)), numbered(QStringLiteral("Electrode Id: "), 4, 7));
}

void CableTabsTest::addressEntriesShowTheAddressesInUse()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    qv::GUIdata& model = fixture.window->model();
    model.spread.electrodes = 4;
    model.insertnewcable({.rightofQV = false});
    model.insertnewcable({.rightofQV = true});
    redraw(fixture);
    CableTab* second = showCableTab(fixture, 1);

    // The even ids 6 and 8 go off; the next redraw half-activates the cable, which takes the
    // addresses of its odd slots away.
    QTest::mouseClick(second->toggleButton(qv::ToggleKind::Even), Qt::LeftButton);
    // Toggling alone leaves the addresses at 33 to 36; only the redraw recomputes them.
    QCOMPARE(column(second, &CableTab::SlotLine::address), numbered({}, 33, 36));
    redraw(fixture);
    // After the redraw, the active slots 0 and 2 take 33 and 34 in turn, and the inactive slots 1
    // and 3 show 0.
    QCOMPARE(column(second, &CableTab::SlotLine::address),
             (QStringList{QStringLiteral("33"), QStringLiteral("0"), QStringLiteral("34"),
                          QStringLiteral("0")}));

    // Typing cannot change an address.
    QLineEdit* entry = second->line(0).address;
    // Because the entry is read-only, typed keys are ignored, and the model's address for slot 0
    // stays 33 as well.
    QVERIFY(entry->isReadOnly());
    entry->setFocus();
    QTest::keyClicks(entry, QStringLiteral("7"));
    QCOMPARE(entry->text(), QStringLiteral("33"));
    QCOMPARE(model.spread.surfaceCable(2).switchaddress(0), 33);
}

// QTEST_MAIN supplies main with an application object and runs every private slot. The moc include
// is needed because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(CableTabsTest)
#include "tst_cabletabs.moc"
