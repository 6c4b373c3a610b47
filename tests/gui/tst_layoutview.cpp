// The Surface Layout tab: building a spread by clicking the picture and choosing menu entries,
// borehole cables, the overlap switch, deleting cables, the lock and the reset.

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include "layoutdriver.h"
#include "spread/layoutclass.h"
#include "windowfixture.h"

namespace {

// Reads the switch address of each slot, from slot 0 up to slotCount() - 1, so a whole cable can
// be checked against a run in one QCOMPARE.
QList<int> addresses(const qv::cableclass& cable)
{
    QList<int> values;
    for (int k = 0; k < cable.slotCount(); ++k)
        values << cable.switchaddress(k);
    return values;
}

// Reads the electrode id of each slot in order. A slot without an id gives -1, so the list keeps
// one entry per slot and an empty slot still shows up in a comparison.
QList<int> ids(const qv::cableclass& cable)
{
    QList<int> values;
    for (int k = 0; k < cable.slotCount(); ++k)
        values << cable.electrodeId(k).value_or(-1);
    return values;
}

// Reads the x coordinate of each slot in slot order, for comparison with realRun().
QList<double> xs(const qv::cableclass& cable)
{
    QList<double> values;
    for (int k = 0; k < cable.slotCount(); ++k)
        values << cable.xyz(k).x;
    return values;
}

// Builds the inclusive run first..last. For example, run(17, 32) holds 16 values, 17 through 32.
// If first is greater than last, the list is empty.
QList<int> run(int first, int last)
{
    QList<int> values;
    for (int v = first; v <= last; ++v)
        values << v;
    return values;
}

// Builds the same inclusive run as doubles so that it compares element by element with xs(). For
// example, realRun(30, 45) holds 16 values, 30.0 through 45.0.
QList<double> realRun(int first, int last)
{
    QList<double> values;
    for (int v = first; v <= last; ++v)
        values << v;
    return values;
}

// Looks the button up on every call, so each check reads its current text and enabled state.
QPushButton* overlapButton(WindowFixture& fixture)
{
    return fixture.button(QStringLiteral("overlapButton"));
}

}  // namespace

// Each slot builds its own WindowFixture, so no test starts from the spread, dialogs or widgets
// another test left behind.
class LayoutViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptySpreadOffersBothSidesBelowThePointer();
    void workedExampleThroughTheMenus();
    void menuEdgeCases_data();
    void menuEdgeCases();
    void boreholeAttachAndDelete();
    void overlapSwitchesOnAndOff();
    void deletingCableOne();
    void lockedSpreadOffersOnlyCancel();
    void lookingAtTheSpreadNeverChangesIt();
    void aResizeKeepsAToggledCable();
    void restartClearsTheLayout();
    void saveSpreadButtonWritesTheFile();
};

void LayoutViewTest::emptySpreadOffersBothSidesBelowThePointer()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);

    // With no cables, the main unit box stands at the centre of the layout picture: half its width
    // and half its height.
    const qv::CanvasPoint box = layout.mainUnitBox();
    QCOMPARE(box.x, layout.layout()->layoutwidth() / 2.0);
    QCOMPARE(box.y, layout.layout()->layoutheight() / 2.0);
    QVERIFY(layout.click(box));
    // With no cable on either side, both directions are offered. A "-" entry stands for a menu
    // separator.
    QCOMPARE(layout.lastMenu(), (QStringList{"Add Cable to the Left of QV",
                                             "Add Cable to the Right of QV", "-", "Cancel"}));
    // The menu opens 5 pixels below the screen point of the clicked box.
    QCOMPARE(layout.lastMenuPoint(), layout.screenPoint(box) + QPoint(0, 5));
    // The point keeps the box's x but sits at y = 10, off every symbol, so click() reports that no
    // menu opened.
    QVERIFY(!layout.click({box.x, 10}));  // the empty canvas opens nothing
    QVERIFY(!fixture.window->model().spread.hasCables());
}

void LayoutViewTest::workedExampleThroughTheMenus()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);
    // The slider sets the electrode count per cable. It is usable only while the spread has no
    // cable.
    auto* slider = fixture.window->findChild<QSlider*>(QStringLiteral("electrodesSlider"));
    QVERIFY(slider->isEnabled());
    QVERIFY(!fixture.button(QStringLiteral("saveSpreadButton"))->isEnabled());

    // The first cable locks the slider and enables saving the spread, making a protocol and
    // opening a protocol.
    layout.click(layout.mainUnitBox(), QStringLiteral("Add Cable to the Left of QV"));
    QVERIFY(layout.choiceFound());
    QVERIFY(!slider->isEnabled());
    QVERIFY(fixture.button(QStringLiteral("saveSpreadButton"))->isEnabled());
    QVERIFY(fixture.button(QStringLiteral("newprotocol"))->isEnabled());
    QVERIFY(fixture.action(QStringLiteral("saveSpreadAction"))->isEnabled());
    QVERIFY(fixture.action(QStringLiteral("openProtocolAction"))->isEnabled());

    layout.click(layout.mainUnitBox(), QStringLiteral("Add Cable to the Right of QV"));
    // Once a cable hangs on the left, the box menu offers only the right side. The new right cable
    // becomes cable 2.
    QCOMPARE(layout.lastMenu(), (QStringList{"Add Cable to the Right of QV", "-", "Cancel"}));
    // A click on an inner slot of an end cable offers a new cable on that cable's outer side: the
    // end for the last cable, the start for the first.
    layout.click(layout.electrode(2, 5), QStringLiteral("Add QV Cable at the End of Cable 2"));
    QVERIFY(layout.choiceFound());
    layout.click(layout.electrode(1, 5), QStringLiteral("Add QV Cable at the Start of Cable 1"));
    QVERIFY(layout.choiceFound());

    const qv::Spread& spread = fixture.window->model().spread;
    // Tabs and cable numbers follow the line from left to right. Switch addresses do not: cable 2
    // holds 1-16 while cable 1 holds 17-32.
    QCOMPARE(spread.surfaceCableCount(), 4);
    QCOMPARE(addresses(spread.surfaceCable(1)), run(17, 32));
    QCOMPARE(addresses(spread.surfaceCable(2)), run(1, 16));
    QCOMPARE(addresses(spread.surfaceCable(3)), run(33, 48));
    QCOMPARE(addresses(spread.surfaceCable(4)), run(49, 64));
    // Electrode ids run along the line regardless of the addresses, from 1-16 on cable 1 to 49-64
    // on cable 4.
    QCOMPARE(ids(spread.surfaceCable(1)), run(1, 16));
    QCOMPARE(ids(spread.surfaceCable(4)), run(49, 64));
    QCOMPARE(fixture.cableTabTitles(), (QStringList{"Cable 1", "Cable 2", "Cable 3", "Cable 4"}));

    // The picture follows: the main unit box between cables 2 and 3.
    const double box = layout.mainUnitBox().x;
    // Slot 15 is the last slot of a 16-slot cable, so the box must lie between the end of cable 2
    // and slot 0 of cable 3.
    QVERIFY(layout.electrode(2, 15).x < box);
    QVERIFY(box < layout.electrode(3, 0).x);
}

void LayoutViewTest::menuEdgeCases_data()
{
    // Each row gives the electrode count set on the slider, whether the four-cable spread is
    // built, which cable is clicked, and the menu expected.
    QTest::addColumn<int>("electrodes");
    QTest::addColumn<bool>("fourCables");
    QTest::addColumn<int>("cable");
    QTest::addColumn<QStringList>("entries");

    // On the four-cable spread, only the outermost cable offers deletion, and no new cable fits.
    QTest::newRow("full spread, last cable: no room, only deletion")
        << 16 << true << 4 << QStringList{"Delete Cable 4", "-", "Cancel"};
    QTest::newRow("full spread, inner cable: nothing to delete")
        << 16 << true << 2 << QStringList{"Cancel"};
    // A single left cable holds the 21 electrodes set on the slider, and its menu lists the cable
    // kinds that still fit.
    QTest::newRow("21 slots, one left cable: the half-activated cable fits")
        << 21 << false << 1
        << QStringList{"Add half-activated QV Cable at the Start of Cable 1",
                       "Add ES Cable at the Start of Cable 1",
                       "Add half-activated ES Cable at the Start of Cable 1",
                       "Add ES-QV shared Cable at the Start of Cable 1",
                       "-",
                       "Delete Cable 1",
                       "-",
                       "Cancel"};
}

void LayoutViewTest::menuEdgeCases()
{
    QFETCH(int, electrodes);
    QFETCH(bool, fourCables);
    QFETCH(int, cable);
    QFETCH(QStringList, entries);

    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);
    // The slider is set before any cable exists, because a cable locks it. The model's count is
    // checked so that a row fails early if the value was not taken.
    fixture.window->findChild<QSlider*>(QStringLiteral("electrodesSlider"))->setValue(electrodes);
    QCOMPARE(fixture.window->model().spread.electrodes, electrodes);
    if (fourCables)
        layout.buildFourCables();
    else
        layout.click(layout.mainUnitBox(), QStringLiteral("Add Cable to the Left of QV"));

    // Slot 3 is an inner slot of any cable. The row decides which cable is clicked.
    QVERIFY(layout.click(layout.electrode(cable, 3)));
    QCOMPARE(layout.lastMenu(), entries);
}

void LayoutViewTest::boreholeAttachAndDelete()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);
    layout.click(layout.mainUnitBox(), QStringLiteral("Add Cable to the Left of QV"));
    layout.click(layout.mainUnitBox(), QStringLiteral("Add Cable to the Right of QV"));

    // A borehole can hang after the last cable or before the first. Each is offered from a click
    // on an inner slot of that end cable.
    layout.click(layout.electrode(2, 8), QStringLiteral("Attach Borehole After Cable 2"));
    QVERIFY(layout.choiceFound());
    layout.click(layout.electrode(1, 8), QStringLiteral("Attach Borehole Before Cable 1"));
    QVERIFY(layout.choiceFound());
    const qv::Spread& spread = fixture.window->model().spread;
    QCOMPARE(spread.boreholetabs.size(), std::size_t(2));
    // Borehole tabs flank the cable tabs, with L or R after the number for the side they hang on.
    QCOMPARE(fixture.cableTabTitles(),
             (QStringList{"Borehole 1L", "Cable 1", "Cable 2", "Borehole 2R"}));
    // The symbols hang at the line's ends, numbered in line order.
    QCOMPARE(layout.boreholeSymbol(0).x, layout.electrode(1, 0).x);
    QCOMPARE(layout.boreholeSymbol(1).x, layout.electrode(2, 15).x);

    // Clicked on its rim, away from the electrode beneath its centre.
    const qv::CanvasPoint right = layout.boreholeSymbol(1);
    // The click lands 15 pixels below the symbol's centre, on its rim, so it reaches the borehole
    // rather than the electrode there.
    QVERIFY(layout.click({right.x, right.y + 15}, QStringLiteral("Delete Borehole 2")));
    QCOMPARE(layout.lastMenu(), (QStringList{"Delete Borehole 2", "-", "Cancel"}));
    QCOMPARE(spread.boreholetabs.size(), std::size_t(1));
    // Only the borehole before the line remains, and it keeps number 1.
    QVERIFY(!spread.boreholetabs.front().after);
    QCOMPARE(fixture.cableTabTitles(), (QStringList{"Borehole 1L", "Cable 1", "Cable 2"}));

    const qv::CanvasPoint left = layout.boreholeSymbol(0);
    layout.click({left.x, left.y - 15}, QStringLiteral("Delete Borehole 1"));
    // Removing the last borehole empties boreholetabs and leaves only the cable tabs.
    QVERIFY(spread.boreholetabs.empty());
    QCOMPARE(fixture.cableTabTitles(), (QStringList{"Cable 1", "Cable 2"}));
}

void LayoutViewTest::overlapSwitchesOnAndOff()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);
    layout.buildFourCables();
    const qv::Spread& spread = fixture.window->model().spread;
    QCOMPARE(overlapButton(fixture)->text(), QStringLiteral("Enable Overlap"));

    // The button's text flips to offer the opposite action, and the model's overlap flag follows
    // it.
    QTest::mouseClick(overlapButton(fixture), Qt::LeftButton);
    QCOMPARE(overlapButton(fixture)->text(), QStringLiteral("Disable Overlap"));
    QVERIFY(spread.cableoverlapvar);
    // With overlap, neighbouring cables share one position. Cable 3 ends at x = 45, where cable 4
    // starts, so each cable advances by 15 instead of 16.
    QCOMPARE(xs(spread.surfaceCable(1)), realRun(0, 15));
    QCOMPARE(xs(spread.surfaceCable(3)), realRun(30, 45));
    QCOMPARE(xs(spread.surfaceCable(4)), realRun(45, 60));
    // The shared position is counted as cable 4's slot 0. Cable 3 itself is not marked as
    // overlapping.
    QVERIFY(!spread.surfaceCable(3).overlapbool());
    QVERIFY(spread.surfaceCable(4).isOverlapSlot(0));
    // The whole line is drawn without a gap: the overlap slot of cable 1 carries no electrode.
    QVERIFY(!layout.electrodeDrawn(1, 15));
    QVERIFY(layout.electrodeDrawn(1, 14));

    // A second click switches overlap off again and restores the button text.
    QTest::mouseClick(overlapButton(fixture), Qt::LeftButton);
    QCOMPARE(overlapButton(fixture)->text(), QStringLiteral("Enable Overlap"));
    QVERIFY(!spread.cableoverlapvar);
    // Without overlap, cable n spans x = (n-1)*16 to n*16-1. For example, cable 3 covers 32 to 47,
    // with all 16 electrodes active.
    for (int cable = 1; cable <= 4; ++cable) {
        QCOMPARE(xs(spread.surfaceCable(cable)), realRun((cable - 1) * 16, cable * 16 - 1));
        QCOMPARE(spread.surfaceCable(cable).activeelectrodes(), 16);
    }
}

void LayoutViewTest::deletingCableOne()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);
    layout.buildFourCables();

    // Slot 2 is an inner slot of cable 1, and cable 1 is an end cable, so its menu offers
    // deletion.
    QVERIFY(layout.click(layout.electrode(1, 2), QStringLiteral("Delete Cable 1")));
    QVERIFY(layout.choiceFound());

    const qv::Spread& spread = fixture.window->model().spread;
    QCOMPARE(spread.surfaceCableCount(), 3);
    // The remaining cables are renumbered, with ids and x restarting at cable 1 (1-16, 0-15). The
    // switch addresses stay with their cables, so cable 3 still holds 49-64.
    QCOMPARE(ids(spread.surfaceCable(1)), run(1, 16));
    QCOMPARE(xs(spread.surfaceCable(1)), realRun(0, 15));
    QCOMPARE(addresses(spread.surfaceCable(1)), run(1, 16));
    QCOMPARE(addresses(spread.surfaceCable(3)), run(49, 64));
    QCOMPARE(fixture.cableTabTitles(), (QStringList{"Cable 1", "Cable 2", "Cable 3"}));
    // The freed addresses 17-32 make room at the start of the line again.
    layout.click(layout.electrode(1, 2));
    QVERIFY(layout.lastMenu().contains(QStringLiteral("Add QV Cable at the Start of Cable 1")));
}

void LayoutViewTest::lockedSpreadOffersOnlyCancel()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);
    layout.click(layout.mainUnitBox(), QStringLiteral("Add Cable to the Left of QV"));

    // Making a protocol locks the spread. The layout tab is selected again afterwards, so the
    // clicks below land on the picture.
    QTest::mouseClick(fixture.button(QStringLiteral("newprotocol")), Qt::LeftButton);
    fixture.window->tabs()->setCurrentIndex(MainWindow::layoutTab);

    QVERIFY(!overlapButton(fixture)->isEnabled());
    // Each remote and pole check box must be disabled. The box's name is passed as the failure
    // message to show which one failed.
    for (const char* check : {"remoteC2Check", "remoteP2Check", "polePoleCheck"})
        QVERIFY2(!fixture.window->findChild<QCheckBox*>(QLatin1String(check))->isEnabled(), check);
    // A locked spread still opens menus, from the box and from an electrode alike, but each holds
    // only Cancel.
    layout.click(layout.mainUnitBox());
    QCOMPARE(layout.lastMenu(), QStringList{"Cancel"});
    layout.click(layout.electrode(1, 4));
    QCOMPARE(layout.lastMenu(), QStringList{"Cancel"});
}

void LayoutViewTest::lookingAtTheSpreadNeverChangesIt()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);
    layout.click(layout.mainUnitBox(), QStringLiteral("Add Cable to the Left of QV"));
    layout.click(layout.mainUnitBox(), QStringLiteral("Add Cable to the Right of QV"));
    // As unchecked in the cable's tab: cable 2 is partly active.
    qv::Spread& spread = fixture.window->model().spread;
    // Slot 2 of cable 2 is switched off directly in the model, as the cable's tab would do.
    spread.surfaceCable(2).setElectrodebool(2, false);

    // Leaving the layout tab and coming back must not rewrite the slot states.
    fixture.window->tabs()->setCurrentIndex(MainWindow::overviewTab);
    fixture.window->tabs()->setCurrentIndex(MainWindow::layoutTab);
    QVERIFY(!spread.surfaceCable(2).electrodebool(2));
    QVERIFY(spread.surfaceCable(2).electrodebool(1));

    // A new window size draws the spread anew, as it is.
    const QList<int> before = addresses(spread.surfaceCable(2));
    // The flag is cleared first, so a redraw that marked the spread as changed would show up
    // below.
    spread.spreadupdated = false;
    const QSize size = fixture.window->size();
    fixture.window->resize(size.width() - 40, size.height() - 30);
    // QTRY_COMPARE waits until the resize has been handled. The picture is the window width minus
    // 150 wide, and two thirds of the window height minus 150 high; for a 1000 by 750 window, that
    // is 850 by 400.
    QTRY_COMPARE(layout.layout()->layoutwidth(), fixture.window->width() - 150);
    QCOMPARE(layout.layout()->layoutheight(), 2 * (fixture.window->height() - 150) / 3);
    QVERIFY(!spread.surfaceCable(2).electrodebool(2));
    QVERIFY(spread.surfaceCable(2).electrodebool(1));
    QCOMPARE(addresses(spread.surfaceCable(2)), before);
    QVERIFY(!spread.spreadupdated);
    // The inactive slot is left out of the redrawn picture.
    QVERIFY(!layout.electrodeDrawn(2, 2));
}

// "Toggle Odd Electrodes" in a cable's tab, then a resize: the cable keeps what the user made of
// it, with its switch addresses.
void LayoutViewTest::aResizeKeepsAToggledCable()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);
    layout.click(layout.mainUnitBox(), QStringLiteral("Add Cable to the Left of QV"));
    layout.click(layout.mainUnitBox(), QStringLiteral("Add Cable to the Right of QV"));
    // The first cable tab plus one is cable 2's tab, the cable read through surfaceCable(2) below.
    fixture.clickTab(MainWindow::firstCableTab + 1);
    auto* toggleOdd = fixture.window->tabs()->currentWidget()->findChild<QPushButton*>(
        QStringLiteral("toggleOddButton"));
    QTest::mouseClick(toggleOdd, Qt::LeftButton);
    const qv::cableclass& cable = fixture.window->model().spread.surfaceCable(2);
    const QList<int> before = addresses(cable);
    QList<bool> active;
    for (int k = 0; k < cable.slotCount(); ++k)
        active << cable.electrodebool(k);
    // At least one slot must be off, or keeping the states across a resize would prove nothing.
    QVERIFY(active.contains(false));

    const QSize size = fixture.window->size();
    // The window is shrunk and then restored, and states and addresses are checked after each
    // size.
    for (const QSize& next : {QSize(size.width() - 60, size.height() - 40), size}) {
        fixture.window->resize(next);
        QTRY_COMPARE(layout.layout()->layoutwidth(), fixture.window->width() - 150);
        for (int k = 0; k < cable.slotCount(); ++k)
            QCOMPARE(cable.electrodebool(k), active[k]);
        QCOMPARE(addresses(cable), before);
    }
}

void LayoutViewTest::restartClearsTheLayout()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);
    layout.buildFourCables();
    // Overlap, the remote C2 box and a station are all set, so that the restart has each of them
    // to clear.
    QTest::mouseClick(overlapButton(fixture), Qt::LeftButton);
    auto* remoteC2 = fixture.window->findChild<QCheckBox*>(QStringLiteral("remoteC2Check"));
    remoteC2->click();
    QVERIFY(fixture.window->model().spread.spreadremotec2);
    QTest::mouseClick(fixture.button(QStringLiteral("addStationButton")), Qt::LeftButton);
    QCOMPARE(layout.stationList()->count(), 1);

    // Restarting asks a question. No is queued as its answer before the action fires.
    fixture.dialogs.queueAnswer(Answer::No);
    fixture.action(QStringLiteral("restartAction"))->trigger();

    const qv::Spread& spread = fixture.window->model().spread;
    QVERIFY(!spread.hasCables());
    QVERIFY(!spread.cableoverlapvar);
    // After the restart, the canvas holds a single item, the main unit box back at the centre, and
    // the x axis is gone.
    QCOMPARE(layout.layout()->picture().canvas.size(), std::size_t(1));
    QCOMPARE(layout.mainUnitBox().x, layout.layout()->layoutwidth() / 2.0);
    QVERIFY(layout.layout()->picture().xaxis.empty());
    QCOMPARE(overlapButton(fixture)->text(), QStringLiteral("Enable Overlap"));
    QVERIFY(overlapButton(fixture)->isEnabled());
    QVERIFY(!remoteC2->isChecked());
    QVERIFY(remoteC2->isEnabled());
    QCOMPARE(layout.stationList()->count(), 0);
    QVERIFY(fixture.window->findChild<QSlider*>(QStringLiteral("electrodesSlider"))->isEnabled());
    // Every cable tab is removed and the slider is free again for a new electrode count.
    QVERIFY(fixture.cableTabTitles().isEmpty());
}

void LayoutViewTest::saveSpreadButtonWritesTheFile()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);
    layout.click(layout.mainUnitBox(), QStringLiteral("Add Cable to the Left of QV"));
    const QString path = fixture.directory.filePath(QStringLiteral("line.xml"));
    // Dialog answers are queued in the order the save asks for them: name and description first,
    // then the file path.
    fixture.dialogs.queueNameAndDescription(QStringLiteral("Line"), QStringLiteral("test"));
    fixture.dialogs.queueSaveFile(path);

    QTest::mouseClick(fixture.button(QStringLiteral("saveSpreadButton")), Qt::LeftButton);

    QVERIFY(fixture.dialogs.errors().isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("<Name>Line</Name>"));
    // One left cable with the default 16 electrodes writes 16 Electrode elements.
    QCOMPARE(text.count("<Electrode>"), 16);
    // Saving a spread leaves its spreadupdated flag cleared.
    QVERIFY(!fixture.window->model().spread.spreadupdated);
}

QTEST_MAIN(LayoutViewTest)
#include "tst_layoutview.moc"
