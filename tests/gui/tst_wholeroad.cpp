// The main road of the program, walked the way a user walks it: a spread built on the Surface
// Layout tab and saved, a protocol made from scratch, Dipole Dipole added through the generation
// dialog for a 12-channel instrument with blocks, a custom pattern clicked on the electrode strip,
// an injection given a 12-channel optimised point, a rubber band removed, the protocol finalised
// and its movie stepped, the order optimiser run for a moment, the Protocol file saved,
// everything restarted and both files opened again: the same measurements, channels and
// statistics come back.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "app/statisticspanel.h"
#include "designviewdriver.h"
#include "layoutdriver.h"
#include "ordering/optimizetab.h"
#include "view/channelpointpicker.h"
#include "view/generationdialog.h"
#include "view/moviecontrols.h"
#include "view/optionframe.h"
#include "view/pointlayeritem.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"
#include "windowfixture.h"

namespace {

// Clicks the electrode at a position on the strip of the current view.
bool clickElectrode(Visual* visual, double position, Qt::MouseButton button = Qt::LeftButton)
{
    const std::vector<double>& positions = visual->model().positionsOf(visual->model().curshow);
    const auto found = std::find(positions.begin(), positions.end(), position);
    if (found == positions.end())
        return false;
    const int electrode = static_cast<int>(found - positions.begin());
    for (ViewCanvas* strip : visual->currentFrame()->strips()) {
        for (const qv::CanvasItem& item : strip->list()) {
            if (!item.hasTag("spear") || item.onClickNumber != electrode)
                continue;
            const QPointF centre((item.points[0].x + item.points[1].x) / 2.0,
                                 (item.points[0].y + item.points[1].y) / 2.0);
            QTest::mouseClick(strip->viewport(), button, {}, strip->mapFromScene(centre.toPoint()));
            QCoreApplication::processEvents();
            return true;
        }
    }
    return false;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

        // 4. Dipole Dipole through the generation dialog: a 12-channel instrument, the
        //    pseudosection limited to blocks (which lets a channel count be chosen), shown and
        //    applied.
        chooseArray(visual, QStringLiteral("Dipole Dipole"));
        auto* dialog = visual->findChild<GenerationDialog*>();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QCheckBox*>(QStringLiteral("limitBlocks")),
                          Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("channel12Button")),
                          Qt::LeftButton);
        QCOMPARE(model.channeltype, 12);
        QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        const std::size_t dipoles = visual->model().spearconfigs.size();
        QVERIFY(dipoles > 20);
        QVERIFY(!model.channelassignment.empty());

        // 5. A custom pattern on the surface strip: C1, C2, the potential pair, the shift of C2
        //    by one electrode (right click) and its end two electrodes further.
        chooseArray(visual, QStringLiteral("Custom Pattern"));
        const std::vector<double> x = visual->model().positionsOf(visual->model().curshow);
        QVERIFY(x.size() >= 8);
        QVERIFY(clickElectrode(visual, x[0]));
        QVERIFY(clickElectrode(visual, x[3]));
        QVERIFY(clickElectrode(visual, x[1]));
        QVERIFY(clickElectrode(visual, x[2]));
        QVERIFY(clickElectrode(visual, x[4], Qt::RightButton));
        QVERIFY(clickElectrode(visual, x[6]));
        QCOMPARE(visual->status(), QStringLiteral("Data pattern completed"));
        const std::size_t generated = visual->model().spearconfigs.size();
        QCOMPARE(generated, dipoles + 4);
        ViewFrame* surface = visual->currentFrame();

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

        // 6. An injection selected (two clicks on one of its points) gets a 12-channel point.
        ViewCanvas* canvas = surface->mainCanvas();
        const QPoint point = surface->points()->centreOf(20).toPoint();
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, point);
        choice = QStringLiteral("Select 12-Channel optimized point to add to Tx-pair");
        QTest::mouseClick(canvas->viewport(), Qt::RightButton, {}, point);
        auto* picker = visual->findChild<ChannelPointPicker*>();
        QVERIFY(picker && picker->shownCandidates());
        const qv::IdPair injection = picker->shownCandidates()->tx;
        const std::vector<qv::ChannelAssignment::PairChannel> record =
            picker->shownCandidates()->channelrecords.front();
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {},
                          picker->candidateCentre(0)->toPoint());
        QCOMPARE(visual->model().spearconfigs.size(), generated + 1);
        for (const qv::ChannelAssignment::PairChannel& pair : record)
            QCOMPARE(model.channelassignment.channelOf(injection, pair.rx), pair.channel);

        // 7. A rubber band over the first points of the shallowest row removes them.
        choice = QStringLiteral("Remove selection");
        surface = visual->currentFrame();
        const QPoint first = surface->points()->centreOf(0).toPoint();
        dragBand(surface->mainCanvas(), first - QPoint(6, 6), first + QPoint(30, 6));
        QCOMPARE(menu.first(), QStringLiteral("Remove selection"));
        const std::size_t kept = visual->model().spearconfigs.size();
        QVERIFY(kept < generated + 1);

        // 8. Finalised: the movie steps back and forward.
        QTest::mouseClick(visual->optionBar()->finalizeButton(), Qt::LeftButton);
        auto* movie = visual->findChild<MovieControls*>();
        QVERIFY(movie);
        QCOMPARE(movie->slider()->value(), movie->slider()->maximum());
        QTest::keyClick(movie->slider(), Qt::Key_Left);
        QTest::keyClick(movie->slider(), Qt::Key_Right);
        QVERIFY(
            visual->status().startsWith(QStringLiteral("Executing Tx Cluster at electrode Ids")));

        // 9. The order optimiser runs for a moment.
        window.tabs()->setCurrentIndex(MainWindow::optimizeTab);
        auto* optimizer = window.findChild<OptimizeTab*>();
        QVERIFY(optimizer);
        QTimer::singleShot(300, optimizer->stopButton(), [optimizer] {
            QTest::mouseClick(optimizer->stopButton(), Qt::LeftButton);
        });
        QTest::mouseClick(optimizer->startButton(), Qt::LeftButton);
        QTRY_VERIFY(optimizer->startButton()->isEnabled());

        // 10. The Protocol file is saved; what it holds is remembered.
        fixture.dialogs.queueNameAndDescription("Road", "first protocol");
        fixture.dialogs.queueSaveFile(protocolPath);
        fixture.action("saveProtocolAction")->trigger();
        QVERIFY(QFile::exists(protocolPath));
        const qv::Dataset dataset = *model.dataset;
        const qv::ChannelAssignment channels = model.channelassignment;
        QVERIFY(!channels.channelsOf(injection).empty());
        const qv::ProtocolStatistics statistics = model.statistics;
        QCOMPARE(qv::rxPairCount(dataset), kept);

        // 11. Everything restarted, then the two files opened again: the same measurements,
        //     channels (saved again, the file is the same) and statistics.
        fixture.action("restartAction")->trigger();
        QVERIFY(!window.protocolView());
        fixture.dialogs.queueOpenFile(spreadPath);
        fixture.action("openSpreadAction")->trigger();
        fixture.dialogs.queueOpenFile(protocolPath);
        fixture.action("openProtocolAction")->trigger();

        QVERIFY(window.protocolView());
        QVERIFY(model.dataset);
        QCOMPARE(measurements(*model.dataset), measurements(dataset));
        // The counts; the times follow only an edited timing value or a channel-count button.
        QCOMPARE(model.statistics.currentinjectionstats, statistics.currentinjectionstats);
        QCOMPARE(model.statistics.datapointstats, statistics.datapointstats);
        QCOMPARE(model.statistics.averagetxrx, statistics.averagetxrx);
        QCOMPARE(window.protocolView()->model().spearconfigs.size(), kept);
        // Every pair keeps its channel (a file names channels, not the instrument they were for).
        QCOMPARE(model.channelassignment.injections(), channels.injections());
        for (const qv::IdPair& tx : channels.injections())
            QVERIFY(model.channelassignment.channelsOf(tx) == channels.channelsOf(tx));
        const QString againPath = fixture.directory.filePath("road-protocol-again.xml");
        fixture.dialogs.queueSaveFile(againPath);
        fixture.action("saveProtocolAction")->trigger();
        QCOMPARE(fileBytes(againPath), fileBytes(protocolPath));
        QVERIFY(fixture.dialogs.errors().isEmpty());
    }
};

QTEST_MAIN(WholeRoadTest)
#include "tst_wholeroad.moc"
