// The main road of the program, walked the way a user walks it: a spread built on the Surface
// Layout tab and saved, a protocol made from scratch, measurements added, an injection given a
// 12-channel optimised point, a rubber band removed, the protocol finalised and its movie stepped,
// the order optimiser run for a moment, the Protocol file saved, everything restarted and both
// files opened again: the same measurements and statistics come back.

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "app/statisticspanel.h"
#include "layoutdriver.h"
#include "ordering/optimizetab.h"
#include "view/channelpointpicker.h"
#include "view/moviecontrols.h"
#include "view/optionframe.h"
#include "view/pointlayeritem.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"
#include "windowfixture.h"

namespace {

// Dipole-dipole measurements over the surface electrode ids, dipole length 1, separations 1 to 3,
// as a Protocol file.
QByteArray dipoleDipoleFile(const std::vector<int>& ids)
{
    QByteArray text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Protocol><Name>Road</Name>"
        "<Description>first protocol</Description><Arraycode>3</Arraycode>"
        "<Sequence>\n";
    for (std::size_t a = 0; a + 3 < ids.size(); ++a)
        for (std::size_t n = 1; n <= 3 && a + n + 2 < ids.size(); ++n)
            text += "<Measure><Tx>" + QByteArray::number(ids[a]) + " "
                    + QByteArray::number(ids[a + 1]) + "</Tx><Rx>"
                    + QByteArray::number(ids[a + n + 1]) + " " + QByteArray::number(ids[a + n + 2])
                    + "</Rx></Measure>\n";
    return text + "</Sequence></Protocol>";
}

// The measurements of a dataset in order: each Tx pair with its Rx pairs. The Protocol file
// writes an Rx pair's electrodes in the order of their switch addresses, so a pair is compared
// without its order.
std::vector<std::pair<qv::IdPair, std::vector<qv::IdPair>>> measurements(const qv::Dataset& dataset)
{
    std::vector<std::pair<qv::IdPair, std::vector<qv::IdPair>>> list;
    for (const qv::DatasetEntry& entry : dataset) {
        std::vector<qv::IdPair> rx = entry.rxpairs;
        for (qv::IdPair& pair : rx)
            pair = {std::min(pair[0], pair[1]), std::max(pair[0], pair[1])};
        list.emplace_back(entry.tx, rx);
    }
    return list;
}

void dragBand(ViewCanvas* canvas, QPoint from, QPoint to)
{
    QWidget* viewport = canvas->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        const QPointF at = from + (to - from) * step / 4.0;
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

}  // namespace

class WholeRoadTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aProtocolFromSpreadToFilesAndBack()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        MainWindow& window = *fixture.window;
        qv::GUIdata& model = window.model();
        const QString spreadPath = fixture.directory.filePath("road-spread.xml");
        const QString generatedPath = fixture.directory.filePath("dipole-dipole.xml");
        const QString protocolPath = fixture.directory.filePath("road-protocol.xml");

        // 1. Four main-unit cables of 8 electrodes and a borehole, laid out through the layout's
        //    menus (four cables of 16 would leave the main unit no room for the borehole).
        model.spread.electrodes = 8;
        window.refreshFromModel();
        {
            LayoutDriver layout(fixture);
            layout.buildFourCables();
            layout.click(layout.electrode(4, 4), QStringLiteral("Attach Borehole After Cable 4"));
            QVERIFY(layout.choiceFound());
        }
        QCOMPARE(model.spread.surfaceCableCount(), 4);
        QCOMPARE(model.spread.boreholetabs.size(), std::size_t{1});

        // 2. The spread is saved.
        fixture.dialogs.queueNameAndDescription("Road", "four cables and a borehole");
        fixture.dialogs.queueSaveFile(spreadPath);
        fixture.action("saveSpreadAction")->trigger();
        QVERIFY(QFile::exists(spreadPath));

        // 3. "Make Protocol From Scratch".
        window.tabs()->setCurrentIndex(MainWindow::earthviewTab);
        QTest::mouseClick(fixture.button("newprotocol"), Qt::LeftButton);
        Visual* visual = window.protocolView();
        QVERIFY(visual);

        // 4. Dipole-dipole measurements added to the protocol.
        {
            QFile file(generatedPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(dipoleDipoleFile(visual->model().spearids));
        }
        fixture.dialogs.queueOpenFile(generatedPath);
        fixture.action("appendProtocolAction")->trigger();
        visual = window.protocolView();
        ViewFrame* surface = visual->currentFrame();
        const std::size_t generated = visual->model().spearconfigs.size();
        QVERIFY(generated > 50);

        QStringList menu;
        QString choice;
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

        // 5. An injection selected (two clicks on one of its points) gets a 12-channel point.
        ViewCanvas* canvas = surface->mainCanvas();
        const QPoint point = surface->points()->centreOf(20).toPoint();
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, point);
        choice = QStringLiteral("Select 12-Channel optimized point to add to Tx-pair");
        QTest::mouseClick(canvas->viewport(), Qt::RightButton, {}, point);
        auto* picker = visual->findChild<ChannelPointPicker*>();
        QVERIFY(picker && picker->shownCandidates());
        const qv::ChannelOrderItem record = picker->shownCandidates()->channelrecords.front();
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {},
                          picker->candidateCentre(0)->toPoint());
        QCOMPARE(visual->model().spearconfigs.size(), generated + 1);
        QVERIFY(std::count(model.channelorder.begin(), model.channelorder.end(), record) == 1);

        // 6. A rubber band over the first points of the shallowest row removes them.
        choice = QStringLiteral("Remove selection");
        surface = visual->currentFrame();
        const QPoint first = surface->points()->centreOf(0).toPoint();
        dragBand(surface->mainCanvas(), first - QPoint(6, 6), first + QPoint(30, 6));
        QCOMPARE(menu.first(), QStringLiteral("Remove selection"));
        const std::size_t kept = visual->model().spearconfigs.size();
        QVERIFY(kept < generated + 1);

        // 7. Finalised: the movie steps back and forward.
        QTest::mouseClick(visual->optionBar()->finalizeButton(), Qt::LeftButton);
        auto* movie = visual->findChild<MovieControls*>();
        QVERIFY(movie);
        QCOMPARE(movie->slider()->value(), movie->slider()->maximum());
        QTest::keyClick(movie->slider(), Qt::Key_Left);
        QTest::keyClick(movie->slider(), Qt::Key_Right);
        QVERIFY(
            visual->status().startsWith(QStringLiteral("Executing Tx Cluster at electrode Ids")));

        // 8. The order optimiser runs for a moment.
        window.tabs()->setCurrentIndex(MainWindow::optimizeTab);
        auto* optimizer = window.findChild<OptimizeTab*>();
        QVERIFY(optimizer);
        QTimer::singleShot(300, optimizer->stopButton(), [optimizer] {
            QTest::mouseClick(optimizer->stopButton(), Qt::LeftButton);
        });
        QTest::mouseClick(optimizer->startButton(), Qt::LeftButton);
        QTRY_VERIFY(optimizer->startButton()->isEnabled());

        // 9. The Protocol file is saved; what it holds is remembered.
        fixture.dialogs.queueSaveFile(protocolPath);
        fixture.action("saveProtocolAction")->trigger();
        QVERIFY(QFile::exists(protocolPath));
        const qv::Dataset dataset = *model.dataset;
        const qv::ProtocolStatistics statistics = model.statistics;
        QCOMPARE(qv::rxPairCount(dataset), kept);

        // 10. Everything restarted, then the two files opened again.
        fixture.action("restartAction")->trigger();
        QVERIFY(!window.protocolView());
        fixture.dialogs.queueOpenFile(spreadPath);
        fixture.action("openSpreadAction")->trigger();
        fixture.dialogs.queueOpenFile(protocolPath);
        fixture.action("openProtocolAction")->trigger();

        QVERIFY(window.protocolView());
        QVERIFY(model.dataset);
        QCOMPARE(measurements(*model.dataset), measurements(dataset));
        QCOMPARE(model.statistics, statistics);
        QCOMPARE(window.protocolView()->model().spearconfigs.size(), kept);
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }
};

QTEST_MAIN(WholeRoadTest)
#include "tst_wholeroad.moc"
