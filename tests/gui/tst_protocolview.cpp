// The protocol design view driven as a user drives it: made from scratch and opened from a
// Protocol file, its option bar, its views, clicks and rubber bands on the points, the selection
// menu, the colour bar, the electrode-distance slider, saving and the reset.

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

#include "canvas/displaylistscene.h"
#include "layoutdriver.h"
#include "view/electrodedistancepanel.h"
#include "view/optionframe.h"
#include "view/pointlayeritem.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"
#include "windowfixture.h"

namespace {

// The box's item texts, in index order.
QStringList entries(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// A failing QVERIFY here returns from this helper only. The failure is recorded, but the caller
// goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An unreadable file gives an empty array, so later content checks fail instead of reading
// nothing.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two surface cables of 16 electrodes, left and right of the main unit, with a borehole hanging at
// the left end of cable 1 and one at the right end of cable 2.
void buildSpreadWithTwoBoreholes(WindowFixture& fixture)
{
    fixture.window->model().insertnewcable({.rightofQV = false});
    fixture.window->model().insertnewcable({.rightofQV = true});
    qv::Spread& spread = fixture.window->model().spread;
    spread.insertnewborehole(1, false);
    spread.insertnewborehole(2, true);
    // The model was changed directly rather than through the window's controls, so the window is
    // rebuilt from it.
    fixture.window->refreshFromModel();
}

// c1 and c2 are written as the Tx pair, p1 and p2 as the Rx pair.
struct Measure {
    int c1, c2, p1, p2;
};

QByteArray protocolText(const std::vector<Measure>& measures)
{
    // Fixed header with array code 3. The opened view is then expected to report arraytype 3, and
    // the saved file to contain the same code.
    QByteArray text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Protocol><Name>DD</Name>"
        "<Description>d</Description><Arraycode>3</Arraycode><Sequence>\n";
    for (const Measure& m : measures)
        text += QByteArray("<Measure><Tx>") + QByteArray::number(m.c1) + " "
                + QByteArray::number(m.c2) + "</Tx><Rx>" + QByteArray::number(m.p1) + " "
                + QByteArray::number(m.p2) + "</Rx></Measure>\n";
    return text + "</Sequence></Protocol>";
}

// Dipole-dipole measurements over a list of electrode ids with dipole length 1 and separations
// 1 to `separations`.
std::vector<Measure> dipoleDipole(const std::vector<int>& ids, int separations)
{
    std::vector<Measure> measures;
    // For separation n, start a runs while a + n + 2 stays inside the id list. With 32 ids: n = 1
    // gives a = 0..28, 29 measures; n = 2 to 4 give 28, 27 and 26, 110 in all. With 16 ids and
    // separations 1 to 2: 13 + 12 = 25.
    for (int n = 1; n <= separations; ++n)
        for (std::size_t a = 0; a + static_cast<std::size_t>(n) + 2 < ids.size(); ++a)
            measures.push_back({ids[a], ids[a + 1], ids[a + n + 1], ids[a + n + 2]});
    return measures;
}

// Cross-hole measurements: current and potential electrodes in both holes.
std::vector<Measure> crossHole(const std::vector<int>& left, const std::vector<int>& right)
{
    std::vector<Measure> measures;
    // a steps by 2 through the left hole and b by 4 through the right. With 16 ids in each hole, a
    // takes 0, 2, …, 14 (8 values) and b takes 0, 4, 8, 12 (4 values), giving 32 measures with
    // current and potential electrodes in both holes.
    for (std::size_t a = 0; a + 1 < left.size(); a += 2)
        for (std::size_t b = 0; b + 1 < right.size(); b += 4)
            measures.push_back({left[a], right[b], left[a + 1], right[b + 1]});
    return measures;
}

QPoint pointOnCanvas(const ViewFrame* frame, std::size_t n)
{
    // The point's centre in the main canvas's coordinates, rounded to whole pixels.
    return frame->points()->centreOf(n).toPoint();
}

void clickPoint(ViewFrame* frame, std::size_t n, Qt::MouseButton button = Qt::LeftButton)
{
    // Scroll-area canvases take mouse events on their viewport, so the click goes there.
    QTest::mouseClick(frame->mainCanvas()->viewport(), button, {}, pointOnCanvas(frame, n));
}

// Presses at `from`, moves with the button held to `to` in a few steps and releases there.
void dragBand(ViewCanvas* canvas, QPoint from, QPoint to)
{
    QWidget* viewport = canvas->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        // The band's corner at a quarter, a half, three quarters and the end of the way. Each move
        // reports no button change but the left button held, as a drag does.
        const QPointF at = from + (to - from) * step / 4.0;
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

// Chooses the "Showing" entry `index` with the keyboard, as a user picking it does.
void chooseView(Visual* visual, int index)
{
    // One key press moves the selection one entry. index must be one of the box's entries.
    QComboBox* box = visual->optionBar()->showingBox();
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

// Only items of text shape are taken, in display-list order, such as the metre labels of an axis.
QStringList texts(const qv::DisplayList& items)
{
    QStringList shown;
    for (const qv::CanvasItem& item : items)
        if (item.shape == qv::ItemShape::Text)
            shown << QString::fromStdString(item.text);
    return shown;
}

}  // namespace

class ProtocolViewTest : public QObject {
    Q_OBJECT

private:
    // nullptr while no protocol view exists, which the reset test relies on.
    Visual* view(WindowFixture& fixture) { return fixture.window->protocolView(); }

    // "Make Protocol From Scratch" on the four-cable spread built through the layout's menus.
    void makeFromScratch(WindowFixture& fixture)
    {
        LayoutDriver driver(fixture);
        driver.buildFourCables();
        // The "newprotocol" button is on the earth-view tab, so that tab is made current first.
        fixture.window->tabs()->setCurrentIndex(MainWindow::earthviewTab);
        QTest::mouseClick(fixture.button("newprotocol"), Qt::LeftButton);
        // Lets pending events finish so the new view is complete before the test looks at it.
        QCoreApplication::processEvents();
    }

    void openProtocol(WindowFixture& fixture, const QByteArray& text)
    {
        const QString path = fixture.directory.filePath("protocol.xml");
        writeFile(path, text);
        // The next open-file dialog is answered with this path before the action asks for one.
        fixture.dialogs.queueOpenFile(path);
        fixture.action("openProtocolAction")->trigger();
        QCoreApplication::processEvents();
    }

    // The two-borehole spread with a protocol of surface, in-hole and cross-hole measurements,
    // opened from a file. The view made first only tells the electrode ids of each view.
    void openMixedProtocol(WindowFixture& fixture)
    {
        buildSpreadWithTwoBoreholes(fixture);
        fixture.window->tabs()->setCurrentIndex(MainWindow::earthviewTab);
        QTest::mouseClick(fixture.button("newprotocol"), Qt::LeftButton);
        // The scratch view serves only to read the electrode ids. Every use of ids comes before
        // openProtocol, which resets this protocol and opens the file in its place.
        const qv::VisualModel& ids = view(fixture)->model();
        std::vector<Measure> measures = dipoleDipole(ids.spearids, 4);
        const std::vector<Measure> inHole = dipoleDipole(ids.borelogspearids[0], 2);
        const std::vector<Measure> across =
            crossHole(ids.borelogspearids[0], ids.borelogspearids[1]);
        measures.insert(measures.end(), inHole.begin(), inHole.end());
        measures.insert(measures.end(), across.begin(), across.end());
        // Answers the question that opening a file asks while a protocol exists.
        fixture.dialogs.queueAnswer(Answer::Ok);  // "Reset Current Protocol and Open New"
        openProtocol(fixture, protocolText(measures));
        // Later tests count the questions asked, so the ones from opening are dropped here.
        fixture.dialogs.clearQuestions();
    }

private Q_SLOTS:
    void makingAProtocolFromScratchShowsTheEmptyView()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        makeFromScratch(fixture);
        Visual* visual = view(fixture);
        QVERIFY(visual);
        // The button that made the view is hidden once the view exists.
        QVERIFY(!fixture.button("newprotocol")->isVisible());
        QCOMPARE(fixture.enabledFileMenuEntries(),
                 (QStringList{"Open Protocol File", "Append Protocol to Current Protocol", "Import Measurements...", "Save Protocol File",
                              "Save Spread File", "Export", "Link Spread Files to Protocol",
                              "Restart Spread and Protocol", "Reset Protocol", "Exit"}));

        OptionFrame* bar = visual->optionBar();
        // Without boreholes there is nothing to choose between.
        QVERIFY(!visual->findChild<QLabel*>("boreextras")->isVisible());
        QVERIFY(!bar->showingBox()->isVisible());
        QCOMPARE(entries(bar->showingBox()), QStringList{"Surface Cables"});
        QCOMPARE(visual->findChild<QLabel*>("selecttext")->text(),
                 QStringLiteral("Add points of type "));
        QCOMPARE(entries(bar->arraySelector()),
                 (QStringList{"", "Wenner", "Schlumberger", "Dipole Dipole", "Restricted Gradient",
                              "Multiple Gradient", "All Combinations", "Custom Pattern", "Optimised (resolution)"}));
        QCOMPARE(bar->arraySelector()->currentText(), QString());
        QCOMPARE(bar->geometricMinLabel()->text(), QStringLiteral("Geometric Factors: "));
        QCOMPARE(bar->geometricMaxLabel()->text(), QString());
        // The colour bar has a fixed size of 255 by 10 pixels.
        QCOMPARE(bar->colourBar()->size(), QSize(255, 10));
        QCOMPARE(bar->finalizeButton()->text(), QStringLiteral("Finalize Data Generation"));
        QCOMPARE(bar->saveButton()->text(), QStringLiteral("Save Protocol"));
        // The status is a single space, not empty, while nothing is selected.
        QCOMPARE(visual->status(), QStringLiteral(" "));

        // The surface view is on screen with its strip of 61 usable electrodes and no points.
        ViewFrame* surface = visual->currentFrame();
        QVERIFY(surface->isVisible());
        QCOMPARE(surface->points()->size(), std::size_t{0});
        // One strip item for each usable electrode.
        QCOMPARE(surface->strips()[0]->list().size(), visual->model().singlespears.size());
        QVERIFY(visual->model().singlespears.size() > 40);

        // No remote electrodes: no boxes; the slider stands at the spread's distance.
        ElectrodeDistancePanel* panel = visual->distancePanel();
        // Without remote electrodes the boxes are not made at all, so the getters give null
        // pointers.
        QVERIFY(!panel->c2Box());
        QVERIFY(!panel->p2Box());
        QCOMPARE(panel->distance(), 2.0);
        QCOMPARE(panel->slider()->height(), 300);
    }

    void remoteElectrodesGetTheirBoxesAndThePoleArrays()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        fixture.addCable();
        fixture.addCable();
        // Only the remote current electrode is turned on, so only the C2 box must appear.
        fixture.window->model().spread.spreadremotec2 = true;
        fixture.window->tabs()->setCurrentIndex(MainWindow::earthviewTab);
        QTest::mouseClick(fixture.button("newprotocol"), Qt::LeftButton);
        Visual* visual = view(fixture);
        QVERIFY(visual->distancePanel()->c2Box());
        QVERIFY(!visual->distancePanel()->p2Box());
        // One item in a box of 25 by 16 pixels. The click at (12, 8) below lands near its centre.
        QCOMPARE(visual->distancePanel()->c2Box()->size(), QSize(25, 16));
        QCOMPARE(visual->distancePanel()->c2Box()->list().size(), std::size_t{1});
        QCOMPARE(entries(visual->optionBar()->arraySelector()).last(),
                 QStringLiteral("Optimised (resolution)"));
        QVERIFY(entries(visual->optionBar()->arraySelector()).contains(QStringLiteral("Pole Dipole")));

        // Strip and box presses reach whoever builds patterns from them.
        QList<std::size_t> electrodes;
        QList<bool> boxes;
        // A failing QCOMPARE inside the lambda returns from the lambda only. The lists checked at
        // the end still show what arrived.
        connect(visual, &Visual::electrodeClicked, this,
                [&](const qv::ViewAddress&, std::size_t electrode, const QStringList& tags,
                    Qt::MouseButton button) {
                    QCOMPARE(button, Qt::RightButton);
                    QVERIFY(tags.contains("spear"));
                    electrodes << electrode;
                });
        connect(visual, &Visual::remoteBoxClicked, this,
                [&](bool c2, Qt::MouseButton) { boxes << c2; });
        ViewCanvas* strip = visual->currentFrame()->strips()[0];
        const qv::CanvasItem& third = strip->list()[2];
        // Clicks midway between the third strip item's first two points.
        const QPoint at((third.points[0].x + third.points[1].x) / 2,
                        (third.points[0].y + third.points[1].y) / 2);
        QTest::mouseClick(strip->viewport(), Qt::RightButton, {}, at);
        QTest::mouseClick(visual->distancePanel()->c2Box()->viewport(), Qt::LeftButton, {},
                          QPoint(12, 8));
        // The signal carries the clicked item's onClickNumber as the electrode.
        QCOMPARE(electrodes, QList<std::size_t>{static_cast<std::size_t>(third.onClickNumber)});
        QCOMPARE(boxes, QList<bool>{true});
    }

    void resetProtocolRemovesTheViewAndTheButtonComesBack()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        makeFromScratch(fixture);
        QVERIFY(view(fixture));
        fixture.action("resetProtocolAction")->trigger();
        QCoreApplication::processEvents();
        QVERIFY(!view(fixture));
        QVERIFY(!fixture.window->findChild<Visual*>());
        QVERIFY(fixture.button("newprotocol")->isVisible());
        QVERIFY(fixture.button("newprotocol")->isEnabled());
        QVERIFY(fixture.action("openProtocolAction")->isEnabled());
        QVERIFY(!fixture.action("resetProtocolAction")->isEnabled());
        // The reset leaves the spread enabled.
        QVERIFY(!fixture.window->model().spread.spreaddisabled);
        // Nothing was made, so nothing was asked.
        QVERIFY(fixture.dialogs.questions().isEmpty());
    }

    void anOpenedProtocolShowsItsPointsInTheSurfaceBoreholeAndPairViews()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        openMixedProtocol(fixture);
        Visual* visual = view(fixture);
        QVERIFY(visual);
        const qv::VisualModel& model = visual->model();
        QCOMPARE(entries(visual->optionBar()->showingBox()),
                 (QStringList{"Surface Cables", "Borehole 1L Single Cable",
                              "Borehole 2R Single Cable", "Borehole 1L vs. Borehole 2R"}));
        QVERIFY(visual->findChild<QLabel*>("boreextras")->isVisible());
        QCOMPARE(visual->model().arraytype, 3);

        // Surface: 29 + 28 + 27 + 26 dipoles over 32 electrodes.
        QCOMPARE(model.spearconfigs.size(), std::size_t{110});
        QCOMPARE(visual->currentFrame()->points()->size(), std::size_t{110});
        // The overview counts the points of every view: the instrument measures them all.
        std::size_t everyView = model.spearconfigs.size();
        for (const auto& configs : model.borelogconfigs)
            everyView += configs.size();
        for (const auto& configs : model.boreboreconfigs)
            everyView += configs.size();
        QVERIFY(everyView > 110);
        // The statistic holds the total as a decimal string.
        QCOMPARE(fixture.window->model().statistics.datapointstats, std::to_string(everyView));
        QVERIFY(!visual->optionBar()->geometricMaxLabel()->text().isEmpty());

        // Entry 1 is the first borehole's view. Choosing it hides the surface view.
        chooseView(visual, 1);
        QCOMPARE(model.curshow, qv::ViewAddress::borehole(0));
        ViewFrame* hole = visual->currentFrame();
        QVERIFY(hole->isVisible());
        QVERIFY(!visual->frameOf(qv::ViewAddress::surface())->isVisible());
        // The 13 + 12 dipole-dipole measurements made in the first hole.
        QCOMPARE(hole->points()->size(), std::size_t{13 + 12});
        QCOMPARE(hole->strips()[0]->list().size(), std::size_t{16});
        // Depth runs along the canvas's x axis in a borehole view.
        QVERIFY(hole->points()->centreOf(0).x() != hole->points()->centreOf(13).x());

        chooseView(visual, 3);
        ViewFrame* pair = visual->currentFrame();
        QCOMPARE(pair->view().kind, qv::ViewKind::BoreholePair);
        QCOMPARE(pair->points()->size(), model.boreboreconfigs[0].size());
        QVERIFY(pair->points()->size() > 0);
        // The two holes' electrodes are split over the pair view's two strips.
        QCOMPARE(pair->strips()[0]->list().size() + pair->strips()[1]->list().size(),
                 std::size_t{32});
        // A pair view is built by clicking: its selector offers custom patterns only.
        QCOMPARE(entries(visual->optionBar()->arraySelector()),
                 (QStringList{"", "Custom Pattern"}));
        QCOMPARE(visual->optionBar()->arraySelector()->currentText(),
                 QStringLiteral("Custom Pattern"));
        QCOMPARE(visual->status(), QStringLiteral("Select 1st current electrode"));

        // Nothing was changed since the file was opened: the reset asks nothing.
        fixture.action("resetProtocolAction")->trigger();
        QVERIFY(fixture.dialogs.questions().isEmpty());
        QVERIFY(!view(fixture));
    }

    void clickingOnePointCyclesThroughTheFourModes()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        openMixedProtocol(fixture);
        Visual* visual = view(fixture);
        ViewFrame* surface = visual->currentFrame();
        const std::size_t n = 40;
        // Five clicks: mode 0, the three neighbour modes, then mode 0 again, so the last text
        // equals the first.
        const QStringList expected{
            QString::fromStdString(qv::describePoint(visual->model(), static_cast<int>(n))),
            QStringLiteral("showing points with same Tx spears as selected point"),
            QStringLiteral("showing points with same geometric factor as selected point"),
            QStringLiteral(
                "showing all shifts of points with the same Tx spears as selected point"),
            QString::fromStdString(qv::describePoint(visual->model(), static_cast<int>(n))),
        };
        QVERIFY(expected[0].startsWith("Tx positions: ["));
        for (int click = 0; click < 5; ++click) {
            clickPoint(surface, n);
            QCOMPARE(visual->status(), expected[click]);
            // The clicked point keeps its selected look in every mode.
            QCOMPARE(surface->points()->layer().look[n], qv::PointLook::Selected);
        }
        // Mode 0 again: the selected point alone, its electrodes blue and green on the strip.
        ViewCanvas* strip = surface->strips()[0];
        // Counts the strip items not filled black: the electrodes the selected point uses.
        QStringList fills;
        for (std::size_t i = 0; i < strip->list().size(); ++i)
            if (strip->itemFill(i) != QColor(Qt::black))
                fills << strip->itemFill(i).name();
        QCOMPARE(fills.count(DisplayListScene::colour("blue").name()), 2);
        QCOMPARE(fills.count(DisplayListScene::colour("green").name()), 2);

        // Clicking the empty canvas next to the point changes nothing.
        QTest::mouseClick(surface->mainCanvas()->viewport(), Qt::LeftButton, {},
                          pointOnCanvas(surface, n) + QPoint(0, 15));
        QCOMPARE(visual->status(), expected[4]);

        // In a pair view a click alternates between the point alone and its current electrodes,
        // the status naming the electrodes by borehole and depth.
        chooseView(visual, 3);
        ViewFrame* pair = visual->currentFrame();
        QCOMPARE(visual->status(), QStringLiteral("Select 1st current electrode"));
        // In a pair view, clicks on the same point alternate between modes 0 and 1. The status
        // text and the cyan outline stay the same in both.
        for (const int mode : {0, 1, 0}) {
            clickPoint(pair, 0);
            QCOMPARE(visual->selection().mode(qv::ViewKind::BoreholePair), mode);
            QCOMPARE(visual->status(),
                     QStringLiteral("Tx positions: ['Borehole 1L{2.0m}', 'Borehole 2R{2.0m}'] Rx "
                                    "positions: ['Borehole 1L{4.0m}', 'Borehole 2R{4.0m}'] "
                                    "Geometric Factor: 6.5"));
            QCOMPARE(QColor::fromRgba(pair->points()->outlineAt(0)),
                     DisplayListScene::colour("cyan"));
        }
    }

    void aRubberBandSelectsAndRemoveSelectionRemovesWithTheStatistics()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        openMixedProtocol(fixture);
        Visual* visual = view(fixture);
        ViewFrame* surface = visual->currentFrame();
        QStringList menu;
        QString choice = QStringLiteral("Remove selection");
        // Replaces showing the menu. It records each entry, a separator as "-", and returns the
        // action whose text equals choice, as if the user had picked it.
        visual->setMenuPresenter([&](QMenu& shown, const QPoint&) -> QAction* {
            menu.clear();
            QAction* chosen = nullptr;
            for (QAction* action : shown.actions()) {
                menu << (action->isSeparator() ? QStringLiteral("-") : action->text());
                if (action->text() == choice)
                    chosen = action;
            }
            return chosen;
        });

        // A band of 5 x 5 pixels is a plain click: no menu.
        const QPoint start = pointOnCanvas(surface, 0) - QPoint(6, 6);
        // The band is only 5 by 5 pixels, so it counts as a click and no menu is shown.
        dragBand(surface->mainCanvas(), start, start + QPoint(5, 5));
        QVERIFY(menu.isEmpty());

        // The band around the start of the first row of points: every point whose centre lies
        // inside it goes.
        const QPoint end(pointOnCanvas(surface, 28).x() + 6, pointOnCanvas(surface, 0).y() + 6);
        // The expected count comes from the layer's own test on the same two corners.
        const std::size_t inside = surface->points()
                                       ->layer()
                                       .pointsInRect({double(start.x()), double(start.y())},
                                                     {double(end.x()), double(end.y())})
                                       .size();
        QVERIFY(inside > 1);
        dragBand(surface->mainCanvas(), start, end);
        // Remove selection was chosen. The neighbour list empties and both the configs and the
        // points drop by the same count.
        QCOMPARE(menu, (QStringList{"Remove selection", "-", "Cancel"}));
        QCOMPARE(visual->selection().dataneighbours.size(), std::size_t{0});
        QCOMPARE(visual->model().spearconfigs.size(), 110 - inside);
        QCOMPARE(surface->points()->size(), 110 - inside);
        std::size_t everyView = 0;
        for (const qv::ViewAddress& shown : visual->model().views())
            everyView += visual->model().configsOf(shown).size();
        // The statistic must match the configs left in all views, not just the surface view.
        QCOMPARE(fixture.window->model().statistics.datapointstats, std::to_string(everyView));
        // The band's drawing is taken off the canvas after the release.
        QVERIFY(!surface->mainCanvas()->displayScene()->hasGroup("selectionrect"));

        // "Cancel" keeps the points and removes the highlights.
        choice = QStringLiteral("Cancel");
        // A band 80 pixels taller, answered with Cancel. The count stays as it was after the
        // removal.
        dragBand(surface->mainCanvas(), start, end + QPoint(0, 80));
        QCOMPARE(visual->model().spearconfigs.size(), 110 - inside);
        for (std::size_t n = 0; n < surface->points()->size(); ++n)
            QCOMPARE(surface->points()->layer().look[n], qv::PointLook::Plain);

        // A right click on a point in the same-current-electrodes mode offers the channel entries.
        clickPoint(surface, 3);
        // The second click on the same point moves to mode 1, the points sharing its Tx spears.
        clickPoint(surface, 3);
        choice.clear();
        clickPoint(surface, 3, Qt::RightButton);
        QCOMPARE(menu.size(), 7);
        QCOMPARE(menu.first(), QStringLiteral("Remove selection"));
        QCOMPARE(menu[2], QStringLiteral("Select 4-Channel optimized point to add to Tx-pair"));
        QCOMPARE(menu.last(), QStringLiteral("Cancel"));

        // Points were removed since the file was opened: the reset asks.
        fixture.dialogs.queueAnswer(Answer::No);
        fixture.action("resetProtocolAction")->trigger();
        QCOMPARE(fixture.dialogs.questions().size(), 1);
        QCOMPARE(fixture.dialogs.questions()[0].title, QStringLiteral("Save Protocol Data"));
    }

    void theColourBarSelectsThePointOfTheLargestFactor()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        makeFromScratch(fixture);
        Visual* visual = view(fixture);
        ViewCanvas* bar = visual->optionBar()->colourBar();
        // An empty view: nothing to select.
        QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, QPoint(100, 5));
        QCOMPARE(visual->status(), QStringLiteral(" "));
        QCOMPARE(visual->selection().activedatapoint, -1);
        // Ends the first fixture's protocol before a second fixture opens one.
        fixture.action("resetProtocolAction")->trigger();

        WindowFixture opened;
        QVERIFY(opened.show());
        openMixedProtocol(opened);
        visual = view(opened);
        QTest::mouseClick(visual->optionBar()->colourBar()->viewport(), Qt::LeftButton, {},
                          QPoint(10, 5));
        const std::vector<double>& factors = visual->model().geomfactors;
        // Only the first 110 factors, those of the surface points, are searched. The click near
        // the bar's left end must select that point.
        const auto largest = static_cast<std::size_t>(
            std::max_element(factors.begin(), factors.begin() + 110) - factors.begin());
        QCOMPARE(visual->selection().activedatapoint, static_cast<int>(largest));
        QCOMPARE(visual->currentFrame()->points()->layer().look[largest], qv::PointLook::Selected);
        QCOMPARE(visual->status(), QString::fromStdString(qv::describePoint(
                                       visual->model(), static_cast<int>(largest))));
    }

    void theSliderChangesOnlyDisplayedMetres()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        openMixedProtocol(fixture);
        Visual* visual = view(fixture);
        ViewFrame* surface = visual->currentFrame();
        // Copies taken before the slider moves, to show it changes none of the configs or
        // electrode positions.
        const auto configurations = visual->model().spearconfigs;
        const auto positions = visual->model().singlespears;
        const QStringList metresBefore = texts(surface->axes()[0]->list());
        QVERIFY(metresBefore.contains("0m"));

        QSlider* slider = visual->distancePanel()->slider();
        QTest::keyClick(slider, Qt::Key_PageDown);  // 2.0 m to 3.0 m: the values read downwards
        QCOMPARE(visual->distancePanel()->distance(), 3.0);
        QCOMPARE(fixture.window->model().spread.speardistance, 3.0);
        QCOMPARE(visual->model().meterscale, 3.0);
        QCOMPARE(visual->model().spearconfigs, configurations);
        QCOMPARE(visual->model().singlespears, positions);
        const QStringList metresAfter = texts(surface->axes()[0]->list());
        QVERIFY(metresAfter != metresBefore);
        // 93.0 is 31 × 3.0, the span of the 32 surface electrodes at the new spacing.
        QCOMPARE(metresAfter.last(), QStringLiteral("93.0m"));
        clickPoint(surface, 0);
        // Point 0 is the first measure, on ids 0 and 1 for Tx and ids 2 and 3 for Rx, at 0, 3, 6
        // and 9 metres with 3 m spacing.
        QVERIFY(visual->status().startsWith("Tx positions: [0.0, 3.0] Rx positions: [6.0, 9.0]"));
    }

    void saveProtocolWritesTheFileAndShowsTheOptimisationTab()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        openMixedProtocol(fixture);
        Visual* visual = view(fixture);
        QVERIFY(!fixture.window->tabs()->isTabVisible(MainWindow::optimizeTab));
        const QString spreadPath = fixture.directory.filePath("spread.xml");
        const QString protocolPath = fixture.directory.filePath("saved.xml");
        // The queued answers are used in the order the dialogs open: name and description, then
        // the spread file, then the protocol file.
        fixture.dialogs.queueNameAndDescription("Line", "two holes");
        fixture.dialogs.queueSaveFile(spreadPath);
        fixture.dialogs.queueSaveFile(protocolPath);
        QTest::mouseClick(visual->optionBar()->saveButton(), Qt::LeftButton);

        const QByteArray written = contents(protocolPath);
        QVERIFY(written.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
        QVERIFY(written.contains("<Arraycode>3</Arraycode>"));
        // One Rx element per measure: 110 surface, 25 in-hole and all the pair view's configs.
        QCOMPARE(written.count("<Rx>"),
                 110 + 25 + static_cast<int>(visual->model().boreboreconfigs[0].size()));
        QVERIFY(fixture.window->tabs()->isTabVisible(MainWindow::optimizeTab));
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }

    // A window of 900 pixels holds the design view, before and after finalising (the movie
    // controls join the option bar): the window keeps that width, and no two widgets of the
    // option bar lie over each other. A design view never asks for more than a 1366-pixel
    // screen.
    void aSmallWindowHoldsTheOptionBarWithoutOverlaps()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        openMixedProtocol(fixture);
        Visual* visual = view(fixture);
        for (const bool finalised : {false, true}) {
            if (finalised)
                QTest::mouseClick(visual->optionBar()->finalizeButton(), Qt::LeftButton);
            // The window is resized again after finalising, because the movie controls widen the
            // bar. The short wait lets the layout settle.
            fixture.window->resize(900, 600);
            QTest::qWait(50);
            QVERIFY(fixture.window->minimumSizeHint().width() <= 1366);
            QCOMPARE(fixture.window->width(), 900);
            OptionFrame* bar = visual->optionBar();
            QList<QRect> shown;
            for (QWidget* widget : bar->findChildren<QWidget*>()) {
                // Only visible direct children of the bar are compared. Nested widgets lie inside
                // their parents by design.
                if (!widget->isVisible() || widget->parentWidget() != bar)
                    continue;
                shown << QRect(widget->mapTo(bar, QPoint(0, 0)), widget->size());
            }
            QVERIFY(shown.size() >= 5);
            for (qsizetype i = 0; i < shown.size(); ++i)
                for (qsizetype j = i + 1; j < shown.size(); ++j)
                    QVERIFY2(!shown[i].intersects(shown[j]),
                             qPrintable(QStringLiteral("widgets %1 and %2").arg(i).arg(j)));
        }
    }

    void finalisingTakesTheDatasetAndEndsSelection()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        openMixedProtocol(fixture);
        Visual* visual = view(fixture);
        bool finalized = false;
        connect(visual, &Visual::finalized, this, [&] { finalized = true; });
        // The finalized signal must fire during the click itself.
        QTest::mouseClick(visual->optionBar()->finalizeButton(), Qt::LeftButton);
        QVERIFY(finalized);
        QVERIFY(visual->model().finalizing);
        QVERIFY(!visual->optionBar()->finalizeButton()->isVisible());
        QVERIFY(!visual->optionBar()->arraySelector()->isVisible());
        QVERIFY(
            !visual->optionBar()->findChild<QLabel*>(QStringLiteral("selecttext"))->isVisible());
        QVERIFY(visual->optionBar()->saveButton()->isVisible());
        QVERIFY(fixture.window->tabs()->isTabVisible(MainWindow::optimizeTab));
        // Clicks on points do nothing now: the movie's latest point stays the active one.
        const int latest = visual->selection().activedatapoint;
        const QString status = visual->status();
        ViewFrame* surface = visual->currentFrame();
        clickPoint(surface, 5);
        QCOMPARE(visual->selection().activedatapoint, latest);
        QCOMPARE(visual->status(), status);
    }
};

QTEST_MAIN(ProtocolViewTest)
#include "tst_protocolview.moc"
