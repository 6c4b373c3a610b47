// The generation dialog opened from the design view's "Add points of type ": what it draws into
// the view, what Apply, Cancel and Stop leave behind, and the channel choice it shares with the
// overview.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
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

// The four-cable spread with a borehole at the right end of cable 2, made into a protocol.
Visual* makeWithBorehole(WindowFixture& fixture)
{
    LayoutDriver driver(fixture);
    driver.buildFourCables();
    // The borehole is inserted straight into the model rather than through the menus.
    // `refreshFromModel` is therefore needed before the window's widgets and the design view can
    // see it.
    fixture.window->model().spread.insertnewborehole(2, true);
    fixture.window->refreshFromModel();
    // The new-protocol button belongs to the design-view tab, so that tab is made current first.
    // `processEvents` lets the click's queued work finish before the view is fetched.
    fixture.window->tabs()->setCurrentIndex(MainWindow::earthviewTab);
    QTest::mouseClick(fixture.button("newprotocol"), Qt::LeftButton);
    QCoreApplication::processEvents();
    return fixture.window->protocolView();
}

// Counts the items tagged "blocks" in the current frame's main canvas scene. A result of 0 means
// no block outlines are drawn, which the tests use after Apply.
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
        // `chooseArray` yields no dialog for Custom Pattern. Instead, the status line asks for the
        // first current electrode, so the points are picked by hand in a view that stays enabled.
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
        // While the dialog is open, the view and its array selector are disabled, so no second
        // generation or hand picking can start alongside it.
        QVERIFY(!visual->visualenabled());
        QVERIFY(!visual->optionBar()->arraySelector()->isEnabled());

        // Ticking `limitBlocks` alone already draws blocks, before Show is ever pressed.
        dialog->findChild<QCheckBox*>(QStringLiteral("limitBlocks"))->setChecked(true);
        QVERIFY(blocksDrawn(visual) > 0);
        QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
        // Show only previews. The frame's pending layer holds exactly the shown selection, while
        // the model's `spearconfigs` stay empty until Apply.
        const std::size_t shown = dialog->model().shownSelection()->size();
        QVERIFY(shown > 0);
        QCOMPARE(visual->currentFrame()->pending()->size(), shown);
        QVERIFY(blocksDrawn(visual) > 0);
        QVERIFY(visual->model().spearconfigs.empty());

        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!visual->model().spearconfigs.empty());
        QCOMPARE(visual->model().spearconfigs.size(), shown);
        // Applying a Dipole Dipole selection records array type 3 in the model. The pending points
        // and the blocks are cleared as they move into `spearconfigs`.
        QCOMPARE(visual->model().arraytype, 3);
        QCOMPARE(visual->currentFrame()->pending()->size(), std::size_t{0});
        QCOMPARE(blocksDrawn(visual), 0);
        QVERIFY(visual->visualenabled());
        // The dialog's removal is deferred, so deferred-delete events are flushed before checking
        // that it is no longer a child of the view.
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
        // The Stop click is queued on a 20 ms timer before Apply is clicked, so it lands while
        // Apply's computation is running and processing events. Because the stop button is the
        // timer's context, Qt drops the call if the button is destroyed first.
        QTimer::singleShot(20, stop, [stop] { QTest::mouseClick(stop, Qt::LeftButton); });
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(visual->model().spearconfigs.empty());
        QVERIFY(visual->visualenabled());
        // After Stop, the dialog still goes away like after Apply, and nothing reaches the model.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!visual->findChild<GenerationDialog*>());
    }

    void resettingWaitsForTheOpenDialog_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("reset") << QStringLiteral("Reset Protocol");
        QTest::newRow("restart") << QStringLiteral("Restart Spread and Protocol");
        QTest::newRow("open protocol") << QStringLiteral("Open Protocol File");
        QTest::newRow("append protocol") << QStringLiteral("Append Protocol to Current Protocol");
    }

    // The user picks a File entry that would throw away the view while "Show" still computes on
    // it: the entry waits for the dialog, which goes on to show its points.
    void resettingWaitsForTheOpenDialog()
    {
        QFETCH(QString, entry);
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeFromScratch(fixture);
        const QStringList enabledBefore = fixture.enabledFileMenuEntries();
        QVERIFY(enabledBefore.contains(entry));
        GenerationDialog* dialog = chooseArray(visual, QStringLiteral("All Combinations"));
        QVERIFY(dialog);
        dialog->findChild<QCheckBox*>(QStringLiteral("limitBlocks"))->setChecked(true);
        // Whatever the entry would ask is answered so that it goes ahead.
        fixture.dialogs.queueAnswer(Answer::No);
        fixture.dialogs.queueAnswer(Answer::Ok);
        fixture.dialogs.queueOpenFile(std::nullopt);
        // Both flags start opposite to the expected results, so the checks below fail if the timer
        // never fires.
        bool computing = false;
        bool clicked = true;
        // A zero-delay timer only runs once the event loop turns, which here happens inside Show's
        // computation. So it sees `computing()` true and tries the entry then; a false return from
        // `clickFileMenu` shows the entry did not run.
        QTimer::singleShot(0, dialog, [&] {
            computing = dialog->model().computing();
            clicked = fixture.clickFileMenu(entry);
        });
        QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
        QVERIFY(computing);
        QVERIFY(!clicked);
        // The same Visual is still the protocol view, and Show went on to fill the pending layer
        // with its selection.
        QCOMPARE(fixture.window->protocolView(), visual);
        QVERIFY(dialog->model().shownSelection());
        QCOMPARE(visual->currentFrame()->pending()->size(),
                 dialog->model().shownSelection()->size());

        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        // Once the dialog is cancelled, the File menu has the same entries enabled as before the
        // dialog opened.
        QCOMPARE(fixture.enabledFileMenuEntries(), enabledBefore);
        // Answers the entry never consumed are dropped together with the recorded questions.
        fixture.dialogs.clearQuestions();
    }

    // With the dialog open the user may not switch the view it adds to, nor end the generation:
    // the surface points would land in a borehole view, or in a finalised protocol.
    void theViewStaysWhatTheDialogAddsTo()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeWithBorehole(fixture);
        QComboBox* showing = visual->optionBar()->showingBox();
        // More than one entry in the showing box comes from the borehole added by
        // `makeWithBorehole`.
        QVERIFY(showing->count() > 1);
        QVERIFY(showing->isEnabled());
        GenerationDialog* dialog = chooseArray(visual, QStringLiteral("Dipole Dipole"));
        QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
        QVERIFY(!showing->isEnabled());
        QVERIFY(!visual->optionBar()->finalizeButton()->isEnabled());
        // Clicking and pressing Down on the disabled box must leave the view on Surface Cables.
        // Clicking the disabled finalize button must not start finalizing.
        QTest::mouseClick(showing, Qt::LeftButton);
        QTest::keyClick(showing, Qt::Key_Down);
        QCOMPARE(visual->currentEntry(), QStringLiteral("Surface Cables"));
        QTest::mouseClick(visual->optionBar()->finalizeButton(), Qt::LeftButton);
        QVERIFY(!visual->model().finalizing);

        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!visual->model().spearconfigs.empty());
        // The applied points land in the surface list, and the first borehole's list stays empty.
        QVERIFY(visual->model().borelogconfigs.at(0).empty());
        // Apply re-enables both the showing box and the finalize button.
        QVERIFY(showing->isEnabled());
        QVERIFY(visual->optionBar()->finalizeButton()->isEnabled());
    }

    void escapeAndTheCloseButtonCancel_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close button") << false;
    }

    void escapeAndTheCloseButtonCancel()
    {
        QFETCH(bool, escape);
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeFromScratch(fixture);
        GenerationDialog* dialog = chooseArray(visual, QStringLiteral("Wenner"));
        QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
        QVERIFY(visual->currentFrame()->pending()->size() > 0);
        // `QPointer` becomes null once the dialog is deleted, which the raw `dialog` pointer
        // cannot show.
        const QPointer<GenerationDialog> alive(dialog);
        if (escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);
        QCOMPARE(visual->currentFrame()->pending()->size(), std::size_t{0});
        // Both Escape and closing the window take the Cancel path: the pending points and
        // `databuild` are empty and the view's controls come back.
        QVERIFY(visual->model().databuild.empty());
        QVERIFY(visual->visualenabled());
        QVERIFY(visual->optionBar()->arraySelector()->isEnabled());
        QVERIFY(fixture.enabledFileMenuEntries().contains(QStringLiteral("Reset Protocol")));
    }

    void theLargeArraysShowTheirReferences_data()
    {
        QTest::addColumn<QString>("array");
        QTest::newRow("Multiple Gradient") << QStringLiteral("Multiple Gradient");
        QTest::newRow("All Combinations") << QStringLiteral("All Combinations");
    }

    // Opening the dialog of an array generated only with limits draws the view down to the depth
    // of its bottom reference configuration and names the factor range of the references.
    void theLargeArraysShowTheirReferences()
    {
        QFETCH(QString, array);
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeFromScratch(fixture);
        // `bounds[1]` starts at 1.0. Opening one of these arrays' dialogs raises it to reach the
        // bottom reference configuration, and cancelling restores 1.0.
        QCOMPARE(visual->model().bounds[1], 1.0);
        GenerationDialog* dialog = chooseArray(visual, array);
        QVERIFY(dialog);
        QVERIFY(visual->model().bounds[1] > 1.0);
        QVERIFY(!visual->optionBar()->geometricMaxLabel()->text().isEmpty());
        // The minimum label must hold more than its bare prefix, that is, an actual factor value.
        QVERIFY(visual->optionBar()->geometricMinLabel()->text()
                != QStringLiteral("Geometric Factors: "));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(visual->model().bounds[1], 1.0);
    }

    void polePoleSetsTheOverviewsChannelChoiceToNone()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeFromScratch(fixture);
        // The overview's button sets the window-wide `channeltype` to 8 before the dialog opens.
        QTest::mouseClick(fixture.button("channeltype8Button"), Qt::LeftButton);
        QCOMPARE(fixture.window->model().channeltype, 8);
        GenerationDialog* dialog = chooseArray(visual, QStringLiteral("Pole Pole"));
        // The Pole Pole dialog offers no 8-channel button. It drops the shared `channeltype` to 0,
        // which the overview shows by checking its 0 button.
        QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("channel8Button")));
        QCOMPARE(fixture.window->model().channeltype, 0);
        QVERIFY(fixture.button("channeltype0Button")->isChecked());
        // The dialog is closed directly, since the test ends without applying.
        dialog->closepopup();
    }
};

QTEST_MAIN(GenerationHookupTest)
#include "tst_generationhookup.moc"
