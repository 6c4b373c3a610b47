/*
 * Qt Test cases that drive GenerationDialog for each array type against small spreads built in
 * code, then check what the dialog and the VisualModel hold. Design fills a GUIdata and its
 * VisualModel, and open() shows a dialog on them. The cases click Show, Apply, Stop and Cancel,
 * and QSignalSpy records pendingPointsChanged, applied and closedWithoutApply. The outcome is read
 * from the view's spearconfigs, earthcoord and borelogconfigs. Show only reports points and Apply
 * adds them, and any change after Show clears the shown selection. The last case tests a
 * ScaleandEntry on its own.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <set>

#include "app/guidata.h"
#include "design/generationdialogmodel.h"
#include "design/restrictedselection.h"
#include "generation/geometry.h"
#include "view/generationdialog.h"
#include "view/labelledscale.h"
#include "view/scaleandentry.h"
#include "view/visualmodel.h"

// Lets QSignalSpy store the vector that pendingPointsChanged carries, and lets value<>() unpack
// it; the registration in initTestCase pairs with this.
Q_DECLARE_METATYPE(std::vector<qv::Configuration>)

namespace {

// A spread of `cables` cables of `electrodes`, every electrode addressed by its place along the
// line, and its design view; optionally a borehole at the left end of the first cable.
struct Design {
    // Cables are inserted first, then surface coordinates and the cable tabs are updated, so the
    // address loop below walks every cable (and the borehole, if one is asked for). Because of the
    // pre-increment, the first non-overlap slot gets address 1. Overlap slots are skipped, so
    // addresses run without gaps across all tabs.
    Design(int electrodes, int cables = 1, bool borehole = false) : data("settings.ini")
    {
        data.spread.electrodes = electrodes;
        data.spread.insertnewcable({.rightofQV = false});
        for (int i = 1; i < cables; ++i)
            data.spread.insertnewcable({.rightofQV = true});
        data.spread.addcoordinatesToSurfaceCables();
        data.spread.updateborecabletabs();
        if (borehole)
            data.spread.insertnewborehole(1, false);
        int address = 0;
        for (qv::cableclass* cable : data.spread.borecabletabs)
            for (int k = 0; k < cable->slotCount(); ++k)
                if (!cable->isOverlapSlot(k))
                    cable->setSwitchaddress(k, ++address);
        data.loadchanneltestlists();
        // The view is built only after the spread is complete, and its electrode lists are rebuilt
        // from that same spread.
        view = std::make_unique<qv::VisualModel>(data.spread);
        view->rebuildElectrodeLists(data.spread);
    }
    // Returns the dialog already shown; tests then find its controls by object name through
    // child().
    GenerationDialog* open(const std::string& array)
    {
        auto* dialog = new GenerationDialog(data, *view, array);
        dialog->show();
        return dialog;
    }
    qv::GUIdata data;
    // Held by pointer so it can be made after data has been filled in the constructor body.
    std::unique_ptr<qv::VisualModel> view;
};

// Looks a widget up by objectName and gives nullptr when there is none, so tests can check which
// controls an array type creates.
template <typename Widget>
Widget* child(QWidget* dialog, const char* name)
{
    return dialog->findChild<Widget*>(QLatin1String(name));
}

// Takes the list by value, brings each configuration to normal form, and collapses it into a set,
// so comparisons ignore order and repeats.
std::set<qv::Configuration> normalised(std::vector<qv::Configuration> list)
{
    for (qv::Configuration& configuration : list)
        qv::bringToNormalForm(configuration);
    return {list.begin(), list.end()};
}

}  // namespace

class TestGenerationDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<std::vector<qv::Configuration>>(); }

    // One row per array type; each flag says whether that control should exist. An empty minALabel
    // means no "minA" slider is expected.
    void eachArrayOpensWithItsControlsAndLabels_data()
    {
        QTest::addColumn<QString>("array");
        QTest::addColumn<bool>("thresholds");
        QTest::addColumn<bool>("nSliders");
        QTest::addColumn<bool>("midpoint");
        QTest::addColumn<bool>("deviance");
        QTest::addColumn<bool>("channels");
        QTest::addColumn<QString>("minALabel");
        QTest::newRow("Wenner") << "Wenner" << true << false << false << false << true
                                << "Minimal electrode separation (a)";
        QTest::newRow("Schlumberger") << "Schlumberger" << true << true << false << false << true
                                      << "Minimal potential electrode separation (a)";
        QTest::newRow("Dipole Dipole") << "Dipole Dipole" << true << true << false << true << true
                                       << "Minimal dipole length (a)";
        QTest::newRow("Restricted Gradient")
            << "Restricted Gradient" << true << true << true << false << true
            << "Minimal potential electrode separation (a)";
        QTest::newRow("Multiple Gradient") << "Multiple Gradient" << true << true << false << false
                                           << true << "Minimal electrode separation (a)";
        QTest::newRow("All Combinations")
            << "All Combinations" << false << false << false << false << true << "";
        QTest::newRow("Pole Dipole") << "Pole Dipole" << true << true << false << false << true
                                     << "Minimal dipole length (a)";
        QTest::newRow("Pole Pole") << "Pole Pole" << true << false << false << false << false
                                   << "Minimal electrode separation (a)";
    }
    void eachArrayOpensWithItsControlsAndLabels()
    {
        QFETCH(QString, array);
        QFETCH(bool, thresholds);
        QFETCH(bool, nSliders);
        QFETCH(bool, midpoint);
        QFETCH(bool, deviance);
        QFETCH(bool, channels);
        QFETCH(QString, minALabel);
        // A second cable is needed so that the "useCable2" box exists. channeltype is set to 8
        // beforehand so the test can see that "Pole Pole" resets it to 0.
        Design design(12, 2);
        design.data.channeltype = 8;
        GenerationDialog* dialog = design.open(array.toStdString());
        QCOMPARE(dialog->windowTitle(), "restrict amount of " + array + " data types");
        QCOMPARE(child<ScaleandEntry>(dialog, "bottomThreshold") != nullptr, thresholds);
        QCOMPARE(child<LabelledScale>(dialog, "maxN") != nullptr, nSliders);
        QCOMPARE(child<LabelledScale>(dialog, "midpointShift") != nullptr, midpoint);
        QCOMPARE(child<LabelledScale>(dialog, "maxT") != nullptr, deviance);
        QCOMPARE(child<QPushButton>(dialog, "channel12Button") != nullptr, channels);
        QVERIFY(child<QCheckBox>(dialog, "useCable2"));
        QVERIFY(child<ScaleandEntry>(dialog, "baseWidth"));
        if (auto* minA = child<LabelledScale>(dialog, "minA"))
            QCOMPARE(minA->label()->text(), minALabel);
        else
            QVERIFY(minALabel.isEmpty());
        // "Pole Pole" measures without channel optimisation, also on the overview.
        QCOMPARE(design.data.channeltype, channels ? 8 : 0);
        // Stop is greyed while nothing is computing.
        QVERIFY(!dialog->stopButton()->isEnabled());
        dialog->closepopup();
    }

    void showThenApplyAddsExactlyTheShownPoints()
    {
        Design design(16);
        GenerationDialog* dialog = design.open("Dipole Dipole");
        QSignalSpy pending(dialog, &GenerationDialog::pendingPointsChanged);
        QSignalSpy applied(dialog, &GenerationDialog::applied);
        // Show emits pendingPointsChanged once, carrying the shown configurations; the count label
        // reports how many there are.
        QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
        QCOMPARE(pending.count(), 1);
        const auto shown = pending.at(0).at(0).value<std::vector<qv::Configuration>>();
        QVERIFY(!shown.empty());
        QCOMPARE(dialog->countLabel()->text(),
                 QStringLiteral("Amount of new data points shown but not yet added: %1")
                     .arg(shown.size()));
        // After a count, Show stays greyed until some setting changes.
        QVERIFY(!dialog->showButton()->isEnabled());
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        QCOMPARE(applied.count(), 1);
        // Every added configuration was shown, and the added points stand exactly where the
        // shown ones stood (repeats and configurations on one spot are added once).
        const std::set<qv::Configuration> shownSet = normalised(shown);
        // Added configurations are stored in normal form, which is why they are looked up in the
        // normalised set.
        for (const qv::Configuration& added : design.view->spearconfigs)
            QVERIFY(shownSet.contains(added));
        std::set<qv::EarthCoordinate> shownPoints;
        // Each configuration is taken by copy, since it is handed to findlateral and finddepth.
        for (qv::Configuration configuration : shown)
            shownPoints.insert({qv::findlateral(configuration), qv::finddepth(configuration)});
        const std::set<qv::EarthCoordinate> addedPoints(design.view->earthcoord.begin(),
                                                        design.view->earthcoord.end());
        QCOMPARE(addedPoints, shownPoints);
        // After Apply, the view's arraytype is 3 for "Dipole Dipole".
        QCOMPARE(design.view->arraytype, 3);
    }

    void reciprocalsAreCountedOnShowAndAddedOnApply()
    {
        // A baseline run: Apply with no prior Show still computes and adds; its count is the
        // number of measurements without reciprocals.
        Design plain(16);
        QTest::mouseClick(plain.open("Dipole Dipole")->applyButton(), Qt::LeftButton);
        const std::size_t originals = plain.view->spearconfigs.size();

        Design design(16);
        GenerationDialog* dialog = design.open("Dipole Dipole");
        QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
        auto* reciprocals = child<QCheckBox>(dialog, "addReciprocals");
        QVERIFY(reciprocals);
        QCOMPARE(reciprocals->text(), QStringLiteral("Add reciprocal measurements"));
        // Ticking the box clears the count label, so the next Show has to count again.
        reciprocals->setChecked(true);
        // The shown selection is forgotten: Show counts again, with the reciprocals.
        QCOMPARE(dialog->countLabel()->text(), QString());
        QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
        // With reciprocals on, the label has two lines; the second is shownReciprocalsPrefix
        // followed by the number. toULongLong gives 0 when the text is not a number, so the
        // counted > 0 check also catches a malformed line.
        const QStringList lines = dialog->countLabel()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        const QString prefix = QString::fromLatin1(qv::shownReciprocalsPrefix);
        QVERIFY2(lines[1].startsWith(prefix), qPrintable(lines[1]));
        const std::size_t counted = lines[1].mid(prefix.size()).toULongLong();
        QVERIFY(counted > 0);
        QVERIFY(design.view->spearconfigs.empty());  // Show adds nothing

        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        const qv::ConfigurationList& added = design.view->spearconfigs;
        // The total is the baseline plus the reciprocals the label counted: for example, 50
        // originals and 50 counted would give 100.
        QCOMPARE(added.size(), originals + counted);
        // Each measurement is there with its current and potential dipoles exchanged.
        const std::set<qv::Configuration> all(added.begin(), added.end());
        for (const qv::Configuration& configuration : added) {
            // Built from the P1, C1, C2 and P2 entries in that order, then normalised, so it can
            // be matched against the stored form.
            qv::Configuration reciprocal{configuration[qv::P1], configuration[qv::C1],
                                         configuration[qv::C2], configuration[qv::P2]};
            qv::bringToNormalForm(reciprocal);
            QVERIFY(all.contains(reciprocal));
        }
    }

    void aChangeAfterShowMakesApplyRecompute()
    {
        Design design(16);
        GenerationDialog* dialog = design.open("Wenner");
        QSignalSpy pending(dialog, &GenerationDialog::pendingPointsChanged);
        QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
        const auto shown = pending.at(0).at(0).value<std::vector<qv::Configuration>>();
        auto* maxA = child<LabelledScale>(dialog, "maxA");
        // Moving the slider after Show re-enables Show and clears the count; Apply then recomputes
        // instead of using the shown list.
        maxA->slider()->setValue(0);  // a up to 1 only
        QVERIFY(dialog->showButton()->isEnabled());
        QCOMPARE(dialog->countLabel()->text(), QString());
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        // A Wenner quadripole with a = 1 spans 3 spacings, so on 16 electrodes its first electrode
        // can stand at positions 1 to 13, giving 13.
        QCOMPARE(design.view->spearconfigs.size(), std::size_t{13});  // a = 1 on 16 electrodes
        QVERIFY(shown.size() > design.view->spearconfigs.size());
    }

    void stopAbandonsShowAndApply()
    {
        // Forty electrodes with "All Combinations" and "limitBlocks" make a run long enough that
        // the 20 ms timer fires while the click is still being handled.
        Design design(40);
        GenerationDialog* dialog = design.open("All Combinations");
        child<QCheckBox>(dialog, "limitBlocks")->setChecked(true);
        QSignalSpy pending(dialog, &GenerationDialog::pendingPointsChanged);
        // The timer's context is the Stop button, so the callback is dropped if the button goes
        // away. The click on Show returns only after the run ends, so this press lands during the
        // computation.
        QTimer::singleShot(20, dialog->stopButton(), [dialog] {
            QVERIFY(dialog->stopButton()->isEnabled());
            QTest::mouseClick(dialog->stopButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
        // A stopped Show emits nothing, leaves the label empty, and leaves both Show and Apply
        // usable.
        QCOMPARE(pending.count(), 0);
        QCOMPARE(dialog->countLabel()->text(), QString());
        QVERIFY(dialog->showButton()->isEnabled());
        QVERIFY(dialog->applyButton()->isEnabled());

        QSignalSpy closed(dialog, &GenerationDialog::closedWithoutApply);
        QSignalSpy applied(dialog, &GenerationDialog::applied);
        QTimer::singleShot(20, dialog->stopButton(),
                           [dialog] { QTest::mouseClick(dialog->stopButton(), Qt::LeftButton); });
        // A stopped Apply closes the dialog through closedWithoutApply, never emits applied, and
        // adds nothing.
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(applied.count(), 0);
        QVERIFY(design.view->spearconfigs.empty());
    }

    // Stop pressed in the 1st, 2nd, 3rd, ... round of events a Show serves, until a Show ends
    // before its round or has its selection and draws it (Stop greyed), so that the presses fall
    // in every part of the work that lasts a round: each Show pressed ends at the next check of
    // the stop, before the window serves another round, and shows nothing; the last Show shows
    // its points.
    void stopIsSeenBeforeTheNextRoundWhereverTheShowIs()
    {
        Design design(40);
        GenerationDialog* dialog = design.open("All Combinations");
        child<QCheckBox>(dialog, "limitBlocks")->setChecked(true);
        QSignalSpy pending(dialog, &GenerationDialog::pendingPointsChanged);
        int pressedRuns = 0;
        for (int pressAt = 1;; ++pressAt) {
            int served = 0;
            bool stoppable = false;
            QTimer rounds;
            // A zero-interval timer fires once per round of events, so served counts the rounds
            // the event loop runs while Show is working.
            rounds.setInterval(0);
            connect(&rounds, &QTimer::timeout, dialog, [&] {
                // Only the pressAt-th round presses Stop, and it first records whether Stop was
                // still enabled at that moment.
                if (++served != pressAt)
                    return;
                stoppable = dialog->stopButton()->isEnabled();
                QTest::mouseClick(dialog->stopButton(), Qt::LeftButton);
            });
            rounds.start();
            QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
            rounds.stop();
            // The loop ends once Show finished before the pressAt-th round, or Stop was already
            // greyed because the selection was drawn. That last Show ran to completion.
            if (served < pressAt || !stoppable)
                break;
            ++pressedRuns;
            // Exactly pressAt rounds were served: the press was seen before the window served
            // another round.
            QCOMPARE(served, pressAt);
            QCOMPARE(pending.count(), 0);
            QVERIFY(!dialog->model().computing());
            QVERIFY(dialog->showButton()->isEnabled());
            // A stopped run resets the progress bar to 0.
            QCOMPARE(dialog->progressBar()->value(), 0);
        }
        // At least two runs were stopped, and only the final, unstopped Show emitted its points.
        QVERIFY(pressedRuns >= 2);
        QCOMPARE(pending.count(), 1);
        QVERIFY(!pending.first().first().value<std::vector<qv::Configuration>>().empty());
    }

    void cancelAndTheCloseBoxAddNothing()
    {
        // Cancel and the window's close box are both checked, each on a fresh design and dialog,
        // after a Show.
        for (bool closeBox : {false, true}) {
            Design design(16);
            GenerationDialog* dialog = design.open("Schlumberger");
            QSignalSpy closed(dialog, &GenerationDialog::closedWithoutApply);
            QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
            if (closeBox)
                dialog->close();
            else
                QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            QCOMPARE(closed.count(), 1);
            QVERIFY(design.view->spearconfigs.empty());
        }
    }

    void theBarReachesItsEndOnEveryRun()
    {
        Design design(16);
        GenerationDialog* dialog = design.open("Dipole Dipole");
        child<QCheckBox>(dialog, "limitBlocks")->setChecked(true);
        // The channel button sets the design's channeltype to 12 before the run.
        QTest::mouseClick(child<QPushButton>(dialog, "channel12Button"), Qt::LeftButton);
        QCOMPARE(design.data.channeltype, 12);
        int highest = 0;
        // Records the highest value the bar took during the run, since the bar is back at 0 once
        // the run ends.
        connect(dialog->progressBar(), &QProgressBar::valueChanged, this,
                [&highest](int value) { highest = std::max(highest, value); });
        QTest::mouseClick(dialog->showButton(), Qt::LeftButton);
        QCOMPARE(highest, dialog->progressBar()->maximum());
        QCOMPARE(dialog->progressBar()->value(), 0);
        dialog->closepopup();
    }

    void aSingleBoreholeViewAddsPointsInTheHole()
    {
        // Six electrodes on one cable with a borehole. Viewing borehole 0 gives a dialog with no
        // "useCable1" box.
        Design design(6, 1, true);
        design.view->curshow = qv::ViewAddress::borehole(0);
        GenerationDialog* dialog = design.open("Wenner");
        QVERIFY(!child<QCheckBox>(dialog, "useCable1"));
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        // Every position in each added borehole configuration must be one of the hole's electrode
        // positions; the surface list stays empty.
        const std::vector<double>& hole = design.view->borelogsingles[0];
        QVERIFY(!design.view->borelogconfigs[0].empty());
        for (const qv::Configuration& configuration : design.view->borelogconfigs[0])
            for (double position : configuration)
                QVERIFY(std::find(hole.begin(), hole.end(), position) != hole.end());
        QVERIFY(design.view->spearconfigs.empty());
    }

    void theEntryMovesTheSliderToItsNumber()
    {
        double commanded = -1;
        // A standalone scale. The callback records each value it receives, so the test can check
        // that committing text passes the same value on.
        ScaleandEntry scale(nullptr, QString(), 600, 0.2, 10, 0.01,
                            [&commanded](double value) { commanded = value; });
        scale.entry()->setText(QStringLiteral("7.777"));
        // Return commits the text: 7.777 becomes 7.78 both on the scale and in the callback.
        QTest::keyClick(scale.entry(), Qt::Key_Return);
        QCOMPARE(scale.get(), 7.78);
        QCOMPARE(commanded, 7.78);
        // Text that is not a number leaves the value unchanged.
        scale.entry()->setText(QStringLiteral("seven"));
        QTest::mouseClick(scale.updateButton(), Qt::LeftButton);
        QCOMPARE(scale.get(), 7.78);
        // A number above the range is clamped to 10.0, and the entry is rewritten to show it.
        scale.entry()->setText(QStringLiteral("99"));
        QTest::mouseClick(scale.updateButton(), Qt::LeftButton);
        QCOMPARE(scale.get(), 10.0);
        QCOMPARE(scale.entry()->text(), QStringLiteral("10.0"));
    }
};

// Q_OBJECT in a .cpp file needs the moc output included below for the test class to build.
QTEST_MAIN(TestGenerationDialog)
#include "tst_generationdialog.moc"
