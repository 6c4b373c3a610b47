// The generation dialog opened from the design view's "Add points of type ": what it draws into
// the view, what Apply, Cancel and Stop leave behind, and the channel choice it shares with the
// overview.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "canvas/displaylistscene.h"
#include "designviewdriver.h"
#include "layoutdriver.h"
#include "view/generationdialog.h"
#include "view/optionframe.h"
#include "view/pointlayeritem.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"
#include "windowfixture.h"

namespace {

// "Make Protocol From Scratch" on the four-cable spread built through the layout's menus.
Visual* makeFromScratch(WindowFixture& fixture)
{
    LayoutDriver driver(fixture);
    driver.buildFourCables();
    return makeProtocolFromScratch(fixture);
}

int blocksDrawn(Visual* visual)
{
    return static_cast<int>(
        visual->currentFrame()->mainCanvas()->displayScene()->itemsWithTag("blocks").size());
}

}  // namespace

class GenerationHookupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void customPatternOpensNoWindow()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeFromScratch(fixture);
        QVERIFY(!chooseArray(visual, QStringLiteral("Custom Pattern")));
        QCOMPARE(visual->status(), QStringLiteral("Select 1st current electrode"));
        QVERIFY(visual->visualenabled());
    }

    void showDrawsPendingPointsAndBlocksAndApplyAddsThem()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeFromScratch(fixture);
        GenerationDialog* dialog = chooseArray(visual, QStringLiteral("Dipole Dipole"));
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!visual->visualenabled());
        QVERIFY(!visual->optionBar()->arraySelector()->isEnabled());

        dialog->findChild<QCheckBox*>(QStringLiteral("limitBlocks"))->setChecked(true);
        QVERIFY(blocksDrawn(visual) > 0);
        QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
        const std::size_t shown = dialog->model().shownSelection()->size();
        QVERIFY(shown > 0);
        QCOMPARE(visual->currentFrame()->pending()->size(), shown);
        QVERIFY(blocksDrawn(visual) > 0);
        QVERIFY(visual->model().spearconfigs.empty());

        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!visual->model().spearconfigs.empty());
        QVERIFY(visual->model().spearconfigs.size() <= shown);
        QCOMPARE(visual->model().arraytype, 3);
        QCOMPARE(visual->currentFrame()->pending()->size(), std::size_t{0});
        QCOMPARE(blocksDrawn(visual), 0);
        QVERIFY(visual->visualenabled());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!visual->findChild<GenerationDialog*>());
    }

    void cancelAddsNothingAndEnablesTheView()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeFromScratch(fixture);
        GenerationDialog* dialog = chooseArray(visual, QStringLiteral("Wenner"));
        QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(visual->model().spearconfigs.empty());
        QCOMPARE(visual->currentFrame()->pending()->size(), std::size_t{0});
        QVERIFY(visual->visualenabled());
    }

    void stopDuringApplyAddsNothingAndEnablesTheView()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeFromScratch(fixture);
        GenerationDialog* dialog = chooseArray(visual, QStringLiteral("All Combinations"));
        dialog->findChild<QCheckBox*>(QStringLiteral("limitBlocks"))->setChecked(true);
        QPushButton* stop = dialog->stopButton();
        QTimer::singleShot(20, stop, [stop] { QTest::mouseClick(stop, Qt::LeftButton); });
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(visual->model().spearconfigs.empty());
        QVERIFY(visual->visualenabled());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!visual->findChild<GenerationDialog*>());
    }

    void polePoleSetsTheOverviewsChannelChoiceToNone()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeFromScratch(fixture);
        QTest::mouseClick(fixture.button("channeltype8Button"), Qt::LeftButton);
        QCOMPARE(fixture.window->model().channeltype, 8);
        GenerationDialog* dialog = chooseArray(visual, QStringLiteral("Pole Pole"));
        QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("channel8Button")));
        QCOMPARE(fixture.window->model().channeltype, 0);
        QVERIFY(fixture.button("channeltype0Button")->isChecked());
        dialog->closepopup();
    }
};

QTEST_MAIN(GenerationHookupTest)
#include "tst_generationhookup.moc"
