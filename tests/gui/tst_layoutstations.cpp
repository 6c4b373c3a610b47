// Roll-along stations on the Surface Layout tab: adding, updating, selecting, dragging, deleting,
// excluding cables, and what the drawing shows for the selected station.

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "layoutdriver.h"
#include "spread/layoutcanvas.h"
#include "spread/layoutclass.h"
#include "spread/layoutdrawing.h"
#include "windowfixture.h"

namespace {

QLineEdit* entry(WindowFixture& fixture, const char* name)
{
    // Looks a line edit up by object name. The result is null if the window has none of that name.
    return fixture.window->findChild<QLineEdit*>(QLatin1String(name));
}

void type(QLineEdit* line, const QString& text)
{
    // Clearing first makes the typed text replace the entry's content instead of being appended to
    // it.
    line->clear();
    QTest::keyClicks(line, text);
}

void addStation(WindowFixture& fixture, const QString& name, const QString& shift)
{
    // Both entries are filled before Add is pressed, since Add takes the name and shift from them.
    type(entry(fixture, "stationNameEntry"), name);
    type(entry(fixture, "stationShiftEntry"), shift);
    QTest::mouseClick(fixture.button(QStringLiteral("addStationButton")), Qt::LeftButton);
}

QStringList stationNames(const LayoutDriver& layout)
{
    QStringList names;
    for (int row = 0; row < layout.stationList()->count(); ++row)
        names << layout.stationList()->item(row)->text();
    return names;
}

QList<int> selectedRows(const LayoutDriver& layout)
{
    QList<int> rows;
    // Rows come from the selection model, so a list with a current item but no selection yields an
    // empty list.
    for (const QModelIndex& index : layout.stationList()->selectionModel()->selectedRows())
        rows << index.row();
    return rows;
}

// Where the canvas draws model X `x` while the axis runs from `minx` to `maxx`.
double drawnX(const LayoutDriver& layout, double x, double maxx, double minx = 0)
{
    // Only x matters, so y is 0. For example, `drawnX(layout, 5, 68)` gives where model X 5 lands
    // on an axis running from 0 to 68 across the canvas's current width.
    return qv::xytolayout(x, 0,
                          {layout.layout()->layoutwidth(), layout.layout()->layoutheight(), maxx, 0,
                           minx, true})
        .x;
}

std::vector<qv::CanvasItem> segmentsOf(const LayoutDriver& layout, int cable)
{
    // A cable's line segments are the Line items whose first tag is its number as text; cable 2
    // has the tag "2".
    std::vector<qv::CanvasItem> segments;
    for (const qv::CanvasItem& item : layout.layout()->picture().canvas)
        if (item.shape == qv::ItemShape::Line && !item.tags.empty()
            && item.tags.front() == std::to_string(cable))
            segments.push_back(item);
    return segments;
}

std::string firstAxisLabel(const LayoutDriver& layout)
{
    // Returns the first Text item on the x axis, or an empty string if the axis has none.
    for (const qv::CanvasItem& item : layout.layout()->picture().xaxis)
        if (item.shape == qv::ItemShape::Text)
            return item.text;
    return {};
}

bool hasBoxLines(const LayoutDriver& layout)
{
    // True if any Line item carries the "QV" tag.
    for (const qv::CanvasItem& item : layout.layout()->picture().canvas)
        if (item.shape == qv::ItemShape::Line && item.hasTag("QV"))
            return true;
    return false;
}

}  // namespace

class LayoutStationsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addingTheFirstStationSelectsAndShiftsIt();
    void invalidShiftChangesNothing_data();
    void invalidShiftChangesNothing();
    void selectingARowFillsTheEntries();
    void draggingMovesTheSelectedStationDown();
    void deletingTheSelectedStationLeavesNoneSelected();
    void excludedCableIsGreyUntilReactivated();
    void stationsGoThroughTheSpreadFile();
    void manyStationsLeaveTheDrawingItsRoom();
    void openingAFileShowsItsFirstStationInTheEntries();
};

void LayoutStationsTest::addingTheFirstStationSelectsAndShiftsIt()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);
    layout.buildFourCables();
    QVERIFY(hasBoxLines(layout));

    // A shift of 5 moves cable 1's first electrode to X 5 and cable 4's last to 68, so the axis
    // runs to 63 + 5 = 68. While the shift is non-zero, the QV box lines are not drawn.
    addStation(fixture, QStringLiteral("S1"), QStringLiteral("5"));

    QCOMPARE(stationNames(layout), QStringList{"S1"});
    QCOMPARE(selectedRows(layout), QList<int>{0});
    QVERIFY(layout.stationList()->isVisible());
    QCOMPARE(layout.electrode(1, 0).x, drawnX(layout, 5, 68));
    QCOMPARE(layout.electrode(4, 15).x, drawnX(layout, 68, 68));
    QVERIFY(!hasBoxLines(layout));
    QCOMPARE(layout.layout()->picture().xaxis.back().text, std::string("68"));

    // Updating the selected station to shift 0 returns the axis to 0..63 and brings the box lines
    // back.
    type(entry(fixture, "stationShiftEntry"), QStringLiteral("0"));
    QTest::mouseClick(fixture.button(QStringLiteral("alterStationButton")), Qt::LeftButton);
    QCOMPARE(layout.electrode(1, 0).x, drawnX(layout, 0, 63));
    QVERIFY(hasBoxLines(layout));
}

void LayoutStationsTest::invalidShiftChangesNothing_data()
{
    QTest::addColumn<QString>("shift");
    QTest::newRow("decimal") << QStringLiteral("5.5");
    QTest::newRow("letters") << QStringLiteral("abc");
    QTest::newRow("empty") << QString();
}

void LayoutStationsTest::invalidShiftChangesNothing()
{
    QFETCH(QString, shift);
    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);
    layout.buildFourCables();
    addStation(fixture, QStringLiteral("S1"), QStringLiteral("3"));

    // The invalid shift adds no S2, and it stays in the entry. The rename then attempted with
    // Update is ignored as well, leaving S1 at shift 3 without any question being asked.
    addStation(fixture, QStringLiteral("S2"), shift);
    QCOMPARE(stationNames(layout), QStringList{"S1"});

    type(entry(fixture, "stationNameEntry"), QStringLiteral("renamed"));
    QTest::mouseClick(fixture.button(QStringLiteral("alterStationButton")), Qt::LeftButton);
    const qv::Station& station = fixture.window->model().spread.stations.front();
    QCOMPARE(station.name, std::string("S1"));
    QCOMPARE(station.shift[0], 3);
    QVERIFY(fixture.dialogs.questions().isEmpty());
}

void LayoutStationsTest::selectingARowFillsTheEntries()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);
    layout.buildFourCables();
    addStation(fixture, QStringLiteral("A"), QStringLiteral("0"));
    addStation(fixture, QStringLiteral("B"), QStringLiteral("-16"));
    addStation(fixture, QStringLiteral("C"), QStringLiteral("32"));
    // The name entry is emptied so that only the row press can have filled it.
    type(entry(fixture, "stationNameEntry"), QString());

    layout.pressStationRow(1);

    QCOMPARE(entry(fixture, "stationNameEntry")->text(), QStringLiteral("B"));
    QCOMPARE(entry(fixture, "stationShiftEntry")->text(), QStringLiteral("-16"));
    QCOMPARE(selectedRows(layout), QList<int>{1});
    // B's shift of -16 starts the axis at -16, and cable 1's first electrode sits there. The axis
    // still ends at 63, and its first label reads "-16".
    QCOMPARE(layout.electrode(1, 0).x, drawnX(layout, -16, 63, -16));
    QCOMPARE(firstAxisLabel(layout), std::string("-16"));
}

void LayoutStationsTest::draggingMovesTheSelectedStationDown()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);
    layout.buildFourCables();
    addStation(fixture, QStringLiteral("A"), QStringLiteral("0"));
    addStation(fixture, QStringLiteral("B"), QStringLiteral("16"));
    addStation(fixture, QStringLiteral("C"), QStringLiteral("32"));

    // Dragging row 0 to row 2 moves A to the end; it stays selected and becomes the current
    // station index 2. A's shift of 0 keeps the drawing on 0..63.
    layout.dragStation(0, 2);

    QCOMPARE(stationNames(layout), (QStringList{"B", "C", "A"}));
    QCOMPARE(selectedRows(layout), QList<int>{2});
    QCOMPARE(fixture.window->model().spread.curstationindex, 2);
    QCOMPARE(layout.electrode(1, 0).x, drawnX(layout, 0, 63));
}

void LayoutStationsTest::deletingTheSelectedStationLeavesNoneSelected()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);
    layout.buildFourCables();
    addStation(fixture, QStringLiteral("A"), QStringLiteral("10"));
    addStation(fixture, QStringLiteral("B"), QStringLiteral("20"));
    addStation(fixture, QStringLiteral("C"), QStringLiteral("30"));
    layout.pressStationRow(1);

    QTest::mouseClick(fixture.button(QStringLiteral("deleteStationButton")), Qt::LeftButton);

    // With no station selected, the drawing falls back to 0..63 even though A and C are shifted,
    // and clicking an electrode opens no menu.
    QCOMPARE(stationNames(layout), (QStringList{"A", "C"}));
    QVERIFY(selectedRows(layout).isEmpty());
    QCOMPARE(layout.electrode(1, 0).x, drawnX(layout, 0, 63));
    QVERIFY(!layout.click(layout.electrode(2, 3)));

    // Selecting A again brings back the per-station cable menu.
    layout.pressStationRow(0);
    QVERIFY(layout.click(layout.electrode(2, 3)));
    QCOMPARE(layout.lastMenu().front(), QStringLiteral("Deactivate Cable 2 from Station"));

    // The last stations go too; the next one made is selected at once.
    QTest::mouseClick(fixture.button(QStringLiteral("deleteStationButton")), Qt::LeftButton);
    layout.pressStationRow(0);
    QTest::mouseClick(fixture.button(QStringLiteral("deleteStationButton")), Qt::LeftButton);
    QCOMPARE(layout.stationList()->count(), 0);
    addStation(fixture, QStringLiteral("D"), QStringLiteral("1"));
    QCOMPARE(selectedRows(layout), QList<int>{0});
}

void LayoutStationsTest::excludedCableIsGreyUntilReactivated()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);
    layout.buildFourCables();
    addStation(fixture, QStringLiteral("S1"), QStringLiteral("0"));

    // The menu's second item is a separator. Deactivating hides cable 2's electrodes but leaves
    // cable 3 drawn.
    layout.click(layout.electrode(2, 3), QStringLiteral("Deactivate Cable 2 from Station"));
    QVERIFY(layout.choiceFound());
    QCOMPARE(layout.lastMenu().at(1), QStringLiteral("-"));

    QVERIFY(!layout.electrodeDrawn(2, 3));
    const std::vector<qv::CanvasItem> grey = segmentsOf(layout, 2);
    // Cable 2's sixteen electrodes are joined by fifteen segments, all of them drawn grey.
    QCOMPARE(grey.size(), std::size_t(15));
    for (const qv::CanvasItem& segment : grey)
        QCOMPARE(segment.outline, std::string("grey"));
    QVERIFY(layout.electrodeDrawn(3, 3));

    // The grey line still opens the cable's menu.
    const qv::CanvasPoint a = grey[4].points.front();
    const qv::CanvasPoint b = grey[4].points.back();
    layout.click({(a.x + b.x) / 2, a.y}, QStringLiteral("Reactivate Cable 2 in Station"));
    QVERIFY(layout.choiceFound());
    QCOMPARE(segmentsOf(layout, 2).front().outline, std::string("yellow"));
    QVERIFY(layout.electrodeDrawn(2, 3));
}

void LayoutStationsTest::stationsGoThroughTheSpreadFile()
{
    QTemporaryDir directory;
    // The first window lives only inside the lambda, so it is gone before the file is reopened. An
    // empty path means `show` failed, and the check below then stops the test.
    const QString path = [&directory] {
        WindowFixture fixture;
        if (!fixture.show())
            return QString();
        LayoutDriver layout(fixture);
        layout.buildFourCables();
        addStation(fixture, QStringLiteral("S1"), QStringLiteral("4"));
        layout.click(layout.electrode(2, 3), QStringLiteral("Deactivate Cable 2 from Station"));
        const QString saved = directory.filePath(QStringLiteral("stations.xml"));
        fixture.dialogs.queueNameAndDescription(QStringLiteral("Line"), QStringLiteral("test"));
        fixture.dialogs.queueSaveFile(saved);
        QTest::mouseClick(fixture.button(QStringLiteral("saveSpreadButton")), Qt::LeftButton);
        return saved;
    }();
    QVERIFY(!path.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The saved file records cable 2 as excluded from the station.
    QVERIFY(file.readAll().contains("<Exclude>2-</Exclude>"));

    WindowFixture fixture;
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);
    fixture.dialogs.queueOpenFile(path);
    fixture.action(QStringLiteral("openSpreadAction"))->trigger();

    // Reopening restores S1 as selected, keeps cable 2 grey, and reapplies the shift of 4, so the
    // axis runs from 0 to 67.
    QCOMPARE(stationNames(layout), QStringList{"S1"});
    QCOMPARE(selectedRows(layout), QList<int>{0});
    QCOMPARE(segmentsOf(layout, 2).front().outline, std::string("grey"));
    QCOMPARE(layout.electrode(1, 0).x, drawnX(layout, 4, 67));
}

// A small window and two dozen stations: the list scrolls, the drawing keeps a usable height
// with the cable along its middle, and the station controls stay under the pointer.
void LayoutStationsTest::manyStationsLeaveTheDrawingItsRoom()
{
    WindowFixture fixture;
    // The window is given a small size before it is shown, so the first layout already has little
    // room.
    fixture.window->resize(899, 509);
    QVERIFY(fixture.show());
    LayoutDriver layout(fixture);
    layout.click(layout.mainUnitBox(), QStringLiteral("Add Cable to the Left of QV"));
    QPushButton* add = fixture.button(QStringLiteral("addStationButton"));
    addStation(fixture, QStringLiteral("S0"), QStringLiteral("0"));
    const QPoint addAt = add->mapTo(fixture.window.get(), QPoint(0, 0));

    // Add is pressed 22 more times with the entries unchanged, giving 23 stations in all, enough
    // for the list to need a scroll bar.
    for (int n = 1; n < 23; ++n)
        QTest::mouseClick(add, Qt::LeftButton);

    QCOMPARE(layout.stationList()->count(), 23);
    QVERIFY(layout.stationList()->verticalScrollBar()->isVisible());
    // The Add button has not moved, and the canvas keeps at least 100 pixels with cable 1's
    // electrodes on its vertical middle.
    QCOMPARE(add->mapTo(fixture.window.get(), QPoint(0, 0)), addAt);
    const LayoutCanvas* canvas = layout.layout()->canvas();
    const int height = layout.layout()->layoutheight();
    QVERIFY2(height >= 100, qPrintable(QString::number(height)));
    QCOMPARE(canvas->height(), height);
    // The whole canvas is on the screen, within its tab.
    const QWidget* tab = fixture.window->tabs()->currentWidget();
    QVERIFY(tab->rect().contains(QRect(canvas->mapTo(tab, QPoint(0, 0)), canvas->size())));
    QCOMPARE(layout.electrode(1, 3).y, height / 2.0);

    // A taller window: the drawing takes its share again, with the cable along its middle.
    fixture.window->resize(899, 700);
    // After the resize, the layout height settles at 2 * (700 - 150) / 3, which is 366 with
    // integer division. `QTRY_COMPARE` waits for the resize to be handled.
    QTRY_COMPARE(layout.layout()->layoutheight(), 2 * (700 - 150) / 3);
    QCOMPARE(canvas->height(), layout.layout()->layoutheight());
    QCOMPARE(layout.electrode(1, 3).y, layout.layout()->layoutheight() / 2.0);
    // The rows below follow the drawing down.
    QTRY_VERIFY(add->mapTo(fixture.window.get(), QPoint(0, 0)).y()
                > canvas->mapTo(fixture.window.get(), QPoint(0, canvas->height())).y());
    QVERIFY(tab->rect().contains(QRect(canvas->mapTo(tab, QPoint(0, 0)), canvas->size())));
}

// The entries follow the selected station when a Spread file brings its stations, so "Update
// entries to current station" leaves the file's station as it is.
void LayoutStationsTest::openingAFileShowsItsFirstStationInTheEntries()
{
    WindowFixture fixture;
    QVERIFY(fixture.show());
    const QString path = fixture.directory.filePath(QStringLiteral("stations.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file defines North at shift 7 and South at -3, with one two-electrode cable.
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<Spread><Name>Line</Name><Description>d</Description>
<CreateStation><Name>North</Name><X>7</X></CreateStation>
<CreateStation><Name>South</Name><X>-3</X></CreateStation>
<Cable><Name>1</Name>
<Electrode><Id>1</Id><X>0.0</X><SwitchAddress>1</SwitchAddress></Electrode>
<Electrode><Id>2</Id><X>1.0</X><SwitchAddress>2</SwitchAddress></Electrode></Cable>
</Spread>)");
    file.close();
    LayoutDriver layout(fixture);
    layout.click(layout.mainUnitBox(), QStringLiteral("Add Cable to the Left of QV"));
    // A station typed before opening the file leaves "typed before" and 12 in the entries, which
    // the file's first station must then replace.
    addStation(fixture, QStringLiteral("typed before"), QStringLiteral("12"));
    // Ok and then No answer the questions that opening a file asks over an existing spread.
    fixture.dialogs.queueAnswer(Answer::Ok);
    fixture.dialogs.queueAnswer(Answer::No);
    fixture.dialogs.queueOpenFile(path);
    QVERIFY(fixture.clickFileMenu(QStringLiteral("Open Spread File")));
    QCOMPARE(stationNames(layout), (QStringList{"North", "South"}));

    QCOMPARE(entry(fixture, "stationNameEntry")->text(), QStringLiteral("North"));
    QCOMPARE(entry(fixture, "stationShiftEntry")->text(), QStringLiteral("7"));
    // Update with the entries as filled leaves North unchanged at shift 7.
    QTest::mouseClick(fixture.button(QStringLiteral("alterStationButton")), Qt::LeftButton);
    const qv::Station& first = fixture.window->model().spread.stations.front();
    QCOMPARE(first.name, std::string("North"));
    QCOMPARE(first.shift[0], 7);
    QVERIFY(fixture.dialogs.errors().isEmpty());
    QVERIFY(fixture.dialogs.allAnswersUsed());
}

QTEST_MAIN(LayoutStationsTest)
#include "tst_layoutstations.moc"
