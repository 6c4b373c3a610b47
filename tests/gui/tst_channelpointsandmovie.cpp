// Channel-optimised points and the movie view driven as a user drives them: a candidate hovered
// and clicked after the selection menu's 12-channel entry, and the movie's slider and play button
// after finalising.

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

#include "canvas/displaylistscene.h"
#include "view/channelpointpicker.h"
#include "view/moviecontrols.h"
#include "view/optionframe.h"
#include "view/pointlayeritem.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"
#include "windowfixture.h"

namespace {

struct Measure {
    int c1, c2, p1, p2;
};

QByteArray protocolText(const std::vector<Measure>& measures)
{
    QByteArray text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Protocol><Name>DD</Name>"
        "<Description>d</Description><Arraycode>3</Arraycode><Sequence>\n";
    for (const Measure& m : measures)
        text += QByteArray("<Measure><Tx>") + QByteArray::number(m.c1) + " "
                + QByteArray::number(m.c2) + "</Tx><Rx>" + QByteArray::number(m.p1) + " "
                + QByteArray::number(m.p2) + "</Rx></Measure>\n";
    return text + "</Sequence></Protocol>";
}

// Dipole-dipole measurements over electrode ids, dipole length 1, separations 1 to `separations`.
std::vector<Measure> dipoleDipole(const std::vector<int>& ids, int separations)
{
    std::vector<Measure> measures;
    for (std::size_t a = 0; a + 3 < ids.size(); ++a)
        for (int n = 1; n <= separations && a + static_cast<std::size_t>(n) + 2 < ids.size(); ++n)
            measures.push_back({ids[a], ids[a + 1], ids[a + n + 1], ids[a + n + 2]});
    return measures;
}

// Draws the mouse over a canvas point without a button held.
void hover(ViewCanvas* canvas, QPointF at)
{
    QWidget* viewport = canvas->viewport();
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
}

QStringList stripFills(ViewCanvas* strip)
{
    QStringList fills;
    for (std::size_t i = 0; i < strip->list().size(); ++i)
        fills << strip->itemFill(i).name();
    return fills;
}

std::size_t drawnCount(const ViewFrame* frame)
{
    const auto& drawn = frame->points()->layer().drawn;
    return static_cast<std::size_t>(std::count(drawn.begin(), drawn.end(), 1));
}

}  // namespace

class ChannelPointsAndMovieTest : public QObject {
    Q_OBJECT

private:
    // Two surface cables of 16 electrodes and a borehole at the right end of cable 2 (or at the
    // left end of cable 1); a protocol of surface dipole-dipole measurements, then borehole ones,
    // opened from a file.
    Visual* openProtocol(WindowFixture& fixture,
                         bool endOnBorehole,
                         bool holeBeforeCableOne = false)
    {
        fixture.window->model().insertnewcable({.rightofQV = false});
        fixture.window->model().insertnewcable({.rightofQV = true});
        if (holeBeforeCableOne)
            fixture.window->model().spread.insertnewborehole(1, false);
        else
            fixture.window->model().spread.insertnewborehole(2, true);
        fixture.window->refreshFromModel();
        fixture.window->tabs()->setCurrentIndex(MainWindow::earthviewTab);
        QTest::mouseClick(fixture.button("newprotocol"), Qt::LeftButton);
        const qv::VisualModel& ids = fixture.window->protocolView()->model();
        std::vector<Measure> measures = dipoleDipole(ids.spearids, 3);
        if (endOnBorehole) {
            const std::vector<Measure> inHole = dipoleDipole(ids.borelogspearids[0], 2);
            measures.insert(measures.end(), inHole.begin(), inHole.end());
        }
        return openMeasures(fixture, measures);
    }

    Visual* openMeasures(WindowFixture& fixture, const std::vector<Measure>& measures)
    {
        const QString path = fixture.directory.filePath("protocol.xml");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        file.write(protocolText(measures));
        file.close();
        fixture.dialogs.queueAnswer(Answer::Ok);  // "Reset Current Protocol and Open New"
        fixture.dialogs.queueOpenFile(path);
        fixture.action("openProtocolAction")->trigger();
        QCoreApplication::processEvents();
        fixture.dialogs.clearQuestions();
        return fixture.window->protocolView();
    }

private Q_SLOTS:
    void aCandidateIsHoveredAndClicked()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = openProtocol(fixture, false);
        QVERIFY(visual);
        QStringList menu;
        visual->setMenuPresenter([&](QMenu& shown, const QPoint&) -> QAction* {
            QAction* chosen = nullptr;
            for (QAction* action : shown.actions()) {
                menu << (action->isSeparator() ? QStringLiteral("-") : action->text());
                if (action->text().startsWith(QStringLiteral("Select 12-Channel")))
                    chosen = action;
            }
            return chosen;
        });

        // The injection of point 30: clicked twice, its points with the same current electrodes
        // are shown, and the menu offers the channel-optimised points.
        ViewFrame* surface = visual->currentFrame();
        ViewCanvas* canvas = surface->mainCanvas();
        const QPoint point = surface->points()->centreOf(30).toPoint();
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, point);
        const std::size_t before = visual->model().spearconfigs.size();
        QTest::mouseClick(canvas->viewport(), Qt::RightButton, {}, point);
        QVERIFY(
            menu.contains(QStringLiteral("Select 4-Channel optimized point to add to Tx-pair")));
        QVERIFY(
            menu.contains(QStringLiteral("Select 8-Channel optimized point to add to Tx-pair")));

        auto* picker = visual->findChild<ChannelPointPicker*>();
        QVERIFY(picker);
        const qv::OptimizedPoints* shown = picker->shownCandidates();
        QVERIFY(shown);
        QVERIFY(!shown->candidates.empty());
        QCOMPARE(visual->status(), QString::fromLatin1(qv::optimizeClickText));
        QCOMPARE(canvas->displayScene()->itemsWithTag(QStringLiteral("optimizepoints")).size(),
                 static_cast<qsizetype>(shown->candidates.size()));

        // On a candidate: its factor, its electrodes light blue and light green.
        const std::size_t k = shown->candidates.size() / 2;
        const QPointF centre = *picker->candidateCentre(k);
        hover(canvas, centre);
        QVERIFY(visual->status().startsWith(QStringLiteral("Geometric Factor: ")));
        ViewCanvas* strip = surface->strips()[0];
        QStringList fills = stripFills(strip);
        QCOMPARE(fills.count(DisplayListScene::colour("lightblue").name()), 2);
        QCOMPARE(fills.count(DisplayListScene::colour("lightgreen").name()), 2);

        // Off it, in the open canvas: black electrodes and the instruction again.
        hover(canvas, QPointF(2, 2));
        QCOMPARE(visual->status(), QString::fromLatin1(qv::optimizeClickText));
        fills = stripFills(strip);
        QCOMPARE(fills.count(QColor(Qt::black).name()), fills.size());

        // A click adds it with its channels and the candidates go.
        const qv::Configuration chosen = shown->candidates[k];
        const qv::IdPair injection = shown->tx;
        const std::vector<qv::ChannelAssignment::PairChannel> record = shown->channelrecords[k];
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, centre.toPoint());
        QCOMPARE(visual->model().spearconfigs.size(), before + 1);
        QCOMPARE(visual->model().spearconfigs.back(), chosen);
        // Each pair of the injection on the channel the search found for it.
        const qv::ChannelAssignment& channels = fixture.window->model().channelassignment;
        QVERIFY(!record.empty());
        for (const qv::ChannelAssignment::PairChannel& pair : record)
            QCOMPARE(channels.channelOf(injection, pair.rx), pair.channel);
        QVERIFY(!picker->shownCandidates());
        QVERIFY(canvas->displayScene()->itemsWithTag(QStringLiteral("optimizepoints")).isEmpty());
        QVERIFY(visual->visualenabled());
    }

    void theMovieStepsForwardBackAndPlays()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = openProtocol(fixture, true);
        QVERIFY(visual);
        QTest::mouseClick(visual->optionBar()->finalizeButton(), Qt::LeftButton);
        auto* movie = visual->findChild<MovieControls*>();
        QVERIFY(movie);
        QSlider* slider = movie->slider();
        const qv::Dataset& dataset = *fixture.window->model().dataset;
        const int injections = static_cast<int>(dataset.size());
        QCOMPARE(slider->maximum(), injections);
        QCOMPARE(slider->value(), injections);
        QCOMPARE(movie->playButton()->text(), QStringLiteral("Run Movie View"));

        // The protocol ends in the borehole: its view is shown, the last point highlighted.
        QCOMPARE(visual->currentEntry(), QStringLiteral("Borehole 2R Single Cable"));
        ViewFrame* hole = visual->currentFrame();
        const std::size_t holePoints = visual->model().borelogconfigs[0].size();
        QCOMPARE(drawnCount(hole), holePoints);
        QCOMPARE(hole->points()->layer().look[holePoints - 1], qv::PointLook::Highlighted);
        const qv::DatasetEntry& last = dataset.back();
        QCOMPARE(visual->status(),
                 QStringLiteral("Executing Tx Cluster at electrode Ids (%1, %2) containing %3 Rx "
                                "electrode pair%4 No electrodes on Cable 1")
                     .arg(last.tx[0])
                     .arg(last.tx[1])
                     .arg(last.rxpairs.size())
                     .arg(last.rxpairs.size() > 1 ? "s." : "."));

        // One step back redraws from the start without the last injection's points; one step
        // forward adds them again over what is shown, and the highlight moves on.
        const std::size_t lastPairs = last.rxpairs.size();
        QTest::keyClick(slider, Qt::Key_Left);
        QCOMPARE(slider->value(), injections - 1);
        QCOMPARE(drawnCount(hole), holePoints - lastPairs);
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(drawnCount(hole), holePoints);
        QCOMPARE(hole->points()->layer().look[holePoints - 1], qv::PointLook::Highlighted);
        QCOMPARE(hole->points()->layer().look[holePoints - lastPairs - 1], qv::PointLook::Plain);

        // Play starts from the first injection, steps every 0.2 seconds, and stops on request.
        QTest::mouseClick(movie->playButton(), Qt::LeftButton);
        QCOMPARE(movie->playButton()->text(), QStringLiteral("Stop Movie View"));
        QCOMPARE(slider->value(), 1);
        QCOMPARE(visual->currentEntry(), QStringLiteral("Surface Cables"));
        QTRY_VERIFY_WITH_TIMEOUT(slider->value() >= 3, 3000);
        QTest::mouseClick(movie->playButton(), Qt::LeftButton);
        QCOMPARE(movie->playButton()->text(), QStringLiteral("Run Movie View"));
        QVERIFY(!movie->movierunning());
        const int stoppedAt = slider->value();
        QTest::qWait(3 * MovieControls::stepMilliseconds);
        QCOMPARE(slider->value(), stoppedAt);
        QVERIFY(stoppedAt < injections);
    }

    // Every step forward, also across the switch from the surface into the borehole, paints the
    // current view exactly as that step drawn from the start does.
    void aStepForwardPaintsWhatTheStepDrawnAfreshPaints()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = openProtocol(fixture, true);
        QVERIFY(visual);
        QTest::mouseClick(visual->optionBar()->finalizeButton(), Qt::LeftButton);
        auto* movie = visual->findChild<MovieControls*>();
        QSlider* slider = movie->slider();
        slider->setFocus();
        for (int step = 0; step < slider->maximum(); ++step) {
            slider->setValue(step);
            QTest::keyClick(slider, Qt::Key_Right);
            QCOMPARE(slider->value(), step + 1);
            const QString entry = visual->currentEntry();
            // A step into another view shows that view's frame: its layout settles first, as
            // the user sees it.
            QCoreApplication::processEvents();
            const QImage forward = visual->currentFrame()->mainCanvas()->grab().toImage();
            slider->setValue(0);
            slider->setValue(step + 1);
            QCOMPARE(visual->currentEntry(), entry);
            QCoreApplication::processEvents();
            const QImage afresh = visual->currentFrame()->mainCanvas()->grab().toImage();
            if (forward != afresh)
                QFAIL(qPrintable(QStringLiteral("step %1 in %2").arg(step + 1).arg(entry)));
        }
    }

    // A resize while the movie stands at a step draws that step again at the new size: its
    // points, the latest one highlighted, and the current electrodes blue on the strip.
    void aResizeKeepsTheStepShown()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = openProtocol(fixture, false);
        QVERIFY(visual);
        QTest::mouseClick(visual->optionBar()->finalizeButton(), Qt::LeftButton);
        auto* movie = visual->findChild<MovieControls*>();
        QSlider* slider = movie->slider();
        slider->setValue(4);
        ViewFrame* surface = visual->currentFrame();
        const std::size_t shown = drawnCount(surface);
        QVERIFY(shown > 0);
        QVERIFY(shown < visual->model().spearconfigs.size());
        const auto blueElectrodes = [&] {
            return stripFills(visual->currentFrame()->strips()[0]).count(QStringLiteral("#0000ff"));
        };
        QCOMPARE(blueElectrodes(), 2);

        const int width = surface->mainCanvas()->width();
        fixture.window->resize(fixture.window->width() + 120, fixture.window->height() + 60);
        QTRY_VERIFY(surface->mainCanvas()->width() != width);
        QTest::qWait(50);
        QCOMPARE(slider->value(), 4);
        QCOMPARE(drawnCount(surface), shown);
        QCOMPARE(blueElectrodes(), 2);
        const QImage resized = surface->mainCanvas()->grab().toImage();
        slider->setValue(0);
        slider->setValue(4);
        QCOMPARE(surface->mainCanvas()->grab().toImage(), resized);
    }

    // With a borehole hanging before cable 1 the ids of cable 1 come after the hole's: an
    // injection on cable 1 is not said to keep off it, one on cable 2 is.
    void theStatusFindsCableOneAfterABoreholeBeforeIt()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = openProtocol(fixture, false, true);
        QVERIFY(visual);
        const std::vector<int>& ids = visual->model().spearids;
        QCOMPARE(ids.size(), std::size_t{32});
        // First an injection on cable 1, then one on cable 2.
        visual = openMeasures(
            fixture, {{ids[0], ids[1], ids[2], ids[3]}, {ids[20], ids[21], ids[22], ids[23]}});
        QVERIFY(visual);
        QTest::mouseClick(visual->optionBar()->finalizeButton(), Qt::LeftButton);
        QSlider* slider = visual->findChild<MovieControls*>()->slider();
        slider->setValue(1);
        QVERIFY2(!visual->status().contains(QStringLiteral("No electrodes on Cable 1")),
                 qPrintable(visual->status()));
        slider->setValue(2);
        QVERIFY2(visual->status().endsWith(QStringLiteral("pair. No electrodes on Cable 1")),
                 qPrintable(visual->status()));
    }
};

QTEST_MAIN(ChannelPointsAndMovieTest)
#include "tst_channelpointsandmovie.moc"
