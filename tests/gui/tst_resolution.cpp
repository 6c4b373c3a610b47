// Optimised sets through the generation dialog, and the "Resolution" overlay of the design view,
// started as a user starts them on a fresh protocol.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "canvas/displaylistscene.h"
#include "designviewdriver.h"
#include "layoutdriver.h"
#include "resolution/resolutiondrawing.h"
#include "view/generationdialog.h"
#include "view/optionframe.h"
#include "view/scaleandentry.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"
#include "windowfixture.h"

namespace {

// One surface cable of 16 electrodes, added on the layout's main unit, and "Make Protocol From
// Scratch".
Visual* makeFromScratch(WindowFixture& fixture)
{
    // The layout driver clicks the main unit's entry as a user would. The shared helper then makes
    // the protocol and returns its view, or null.
    LayoutDriver driver(fixture);
    driver.click(driver.mainUnitBox(), QStringLiteral("Add Cable to the Left of QV"));
    return makeProtocolFromScratch(fixture);
}

std::size_t cellsDrawn(Visual* visual)
{
    // Counts the items tagged with resolutionTag in the scene of the current frame's main canvas.
    // Zero means the overlay is not drawn.
    return visual->currentFrame()
        ->mainCanvas()
        ->displayScene()
        ->itemsWithTag(qv::resolutionTag)
        .size();
}

}  // namespace

class ResolutionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anOptimisedSetIsAddedWithItsChannelsAndTheOverlayShowsItsResolution()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeFromScratch(fixture);
        QVERIFY(visual);
        QVERIFY(visual->resolutionButton()->isEnabled());
        // Picking the optimised array opens its generation dialog, and a null result fails the
        // test at once.
        GenerationDialog* dialog = chooseArray(visual, QStringLiteral("Optimised (resolution)"));
        QVERIFY(dialog);
        // While the dialog is open the overlay waits.
        QVERIFY(!visual->resolutionButton()->isEnabled());
        // For this array type the count entry is visible and the limit blocks are hidden.
        auto* count = dialog->findChild<ScaleandEntry*>(QStringLiteral("count"));
        QVERIFY(count && count->isVisible());
        QVERIFY(!dialog->findChild<QWidget*>(QStringLiteral("limitBlocks"))->isVisible());
        auto* twelve = dialog->findChild<QPushButton*>(QStringLiteral("channel12Button"));
        QVERIFY(twelve->isEnabled());
        // The 12-channel button is chosen and 30 sets are requested before Apply. processEvents
        // then delivers pending events before the model is read.
        QTest::mouseClick(twelve, Qt::LeftButton);
        count->set(30);
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        const qv::VisualModel& model = visual->model();
        // All 30 requested sets are added, arraytype reads 30, and the overlay button is enabled
        // again after Apply.
        QCOMPARE(model.spearconfigs.size(), std::size_t(30));
        QCOMPARE(model.arraytype, 30);
        QVERIFY(visual->resolutionButton()->isEnabled());

        QTest::mouseClick(visual->resolutionButton(), Qt::LeftButton);
        // More than 20 cells must be drawn. The status gives a mean whose integer part is 0 and
        // ends with the 30 data points, and the option bar's minimum label switches to the
        // resolution scale.
        QVERIFY(cellsDrawn(visual) > 20);
        QVERIFY2(visual->status().startsWith(
                     QStringLiteral("Mean relative resolution of the section: 0.")),
                 qPrintable(visual->status()));
        QVERIFY(visual->status().endsWith(QStringLiteral("cells, 30 data points)")));
        QCOMPARE(visual->optionBar()->geometricMinLabel()->text(),
                 QString::fromLatin1(qv::resolutionScaleLow));

        // Off again: the factors' colour bar and labels come back, the cells go.
        QTest::mouseClick(visual->resolutionButton(), Qt::LeftButton);
        QCOMPARE(cellsDrawn(visual), std::size_t(0));
        QVERIFY(visual->status().isEmpty());
        QVERIFY(visual->optionBar()->geometricMinLabel()->text().startsWith(
            QStringLiteral("Geometric Factors: ")));
    }

    void stopDuringTheSearchAddsNothing()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeFromScratch(fixture);
        GenerationDialog* dialog = chooseArray(visual, QStringLiteral("Optimised (resolution)"));
        QVERIFY(dialog);
        QSignalSpy closed(dialog, &GenerationDialog::closedWithoutApply);
        // The timer is armed before Apply so the stop click lands while the search started by
        // Apply is running. With the stop button as context object, Qt drops the call if the
        // button is destroyed first.
        QTimer::singleShot(20, dialog->stopButton(),
                           [dialog] { QTest::mouseClick(dialog->stopButton(), Qt::LeftButton); });
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        // Stopping emits closedWithoutApply exactly once and leaves the model without any set.
        QCOMPARE(closed.count(), 1);
        QVERIFY(visual->model().spearconfigs.empty());
    }
};

QTEST_MAIN(ResolutionTest)
#include "tst_resolution.moc"
