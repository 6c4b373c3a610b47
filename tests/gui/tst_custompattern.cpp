// Custom patterns clicked on the electrode strips of the design view as a user clicks them: the
// worked example on the surface, a refused click, a cross-hole pattern in a pair view, and a
// pattern dropped by switching the view or the array.

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "layoutdriver.h"
#include "view/optionframe.h"
#include "view/pointlayeritem.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"
#include "windowfixture.h"

namespace {

using Configurations = std::vector<qv::Configuration>;

// The strip item of an electrode of the current view: (strip, list position).
std::pair<ViewCanvas*, std::size_t> stripItem(Visual* visual, double position)
{
    // The index of the position in the current view's list is the electrode number, and the strip
    // item wanted is the one tagged "spear" whose onClickNumber equals it. std::find compares
    // doubles exactly, so callers must pass a position exactly as the model stores it. For
    // example, if the list holds 0, 2, ..., 30, passing 6 finds index 3.
    const std::vector<double>& positions = visual->model().positionsOf(visual->model().curshow);
    const auto found = std::find(positions.begin(), positions.end(), position);
    if (found == positions.end())
        return {nullptr, 0};
    // The index is the distance from the start of the list. With the list above, position 6 gives
    // electrode 3, so the item whose onClickNumber is 3 is the one looked for.
    const int electrode = static_cast<int>(found - positions.begin());
    // Every strip of the current frame is searched in order, and the first matching item wins.
    for (ViewCanvas* strip : visual->currentFrame()->strips()) {
        const qv::DisplayList& items = strip->list();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].hasTag("spear") && items[i].onClickNumber == electrode)
                return {strip, i};
    }
    // A position missing from the list, or an electrode with no spear item on any strip, both give
    // a null strip. Callers test the strip before they use the index.
    return {nullptr, 0};
}

// Clicks the electrode at a position on the strip of the current view.
bool clickElectrode(Visual* visual, double position, Qt::MouseButton button = Qt::LeftButton)
{
    // An unknown position returns false without clicking, so the caller's QVERIFY fails at that
    // click rather than later.
    const auto [strip, index] = stripItem(visual, position);
    if (!strip)
        return false;
    const qv::CanvasItem& item = strip->list()[index];
    // The click point is the midpoint of the item's first two points, truncated to whole units.
    // For example, points (10, 4) and (16, 12) give (13, 8). These are scene coordinates and are
    // mapped into the strip's view before the click.
    const QPoint centre(static_cast<int>((item.points[0].x + item.points[1].x) / 2.0),
                        static_cast<int>((item.points[0].y + item.points[1].y) / 2.0));
    // The empty modifier set makes this a plain click. The given button decides its meaning: a
    // right click marks the shift step.
    QTest::mouseClick(strip->viewport(), button, {}, strip->mapFromScene(QPointF(centre)));
    // Lets whatever the click queued run, so the status and the model are up to date when the
    // caller checks them.
    QCoreApplication::processEvents();
    return true;
}

// Gives the colour name of the electrode's strip item, or an empty string when the position is not
// on any strip, so a comparison with a colour name fails instead of reading a null strip.
QString fillOf(Visual* visual, double position)
{
    const auto [strip, index] = stripItem(visual, position);
    return strip ? strip->itemFill(index).name() : QString();
}

// Chooses an entry of a box as the user does (also the entry already shown).
void choose(QComboBox* box, const QString& entry)
{
    // findText gives -1 for an entry the box lacks, which clears the selection. Setting the index
    // moves the box, and the emitted textActivated is what starts the window's handling, as a
    // user's pick does.
    box->setCurrentIndex(box->findText(entry));
    Q_EMIT box->textActivated(entry);
    QCoreApplication::processEvents();
}

// Picks an array type in the option bar's array selector, as a user would.
void chooseArray(Visual* visual, const QString& name)
{
    choose(visual->optionBar()->arraySelector(), name);
}

// Switches the design view to one of the entries of the option bar's showing box.
void showView(Visual* visual, const QString& entry)
{
    choose(visual->optionBar()->showingBox(), entry);
}

}  // namespace

// Each test builds its own window and protocol, picks Custom Pattern, and clicks electrodes by
// their model position. It then checks the status line, the strip colours, the pending and placed
// points, and the model's build lists.
class CustomPatternTest : public QObject {
    Q_OBJECT

private:
    // Built through the layout's menus: one cable of 16 electrodes right of the main unit (at 0,
    // 2, ..., 30 model metres); with `boreholes` a cable left of it too, with a borehole hanging
    // at the start of the line and one at its end.
    Visual* makeProtocol(WindowFixture& fixture, bool boreholes = false)
    {
        // Everything is built through the driver's menu clicks on the layout. If an entry is not
        // found, the method returns null and the test's QVERIFY(visual) fails.
        LayoutDriver driver(fixture);
        if (boreholes) {
            driver.click(driver.mainUnitBox(), QStringLiteral("Add Cable to the Left of QV"));
            driver.click(driver.mainUnitBox(), QStringLiteral("Add Cable to the Right of QV"));
            driver.click(driver.electrode(1, 0), QStringLiteral("Attach Borehole Before Cable 1"));
            if (!driver.choiceFound())
                return nullptr;
            driver.click(driver.electrode(2, 5), QStringLiteral("Attach Borehole After Cable 2"));
            if (!driver.choiceFound())
                return nullptr;
        } else {
            driver.click(driver.mainUnitBox(), QStringLiteral("Add Cable to the Right of QV"));
        }
        // A new protocol is made from the earthview tab. protocolView() is null if the button did
        // not create one.
        fixture.window->tabs()->setCurrentIndex(MainWindow::earthviewTab);
        QTest::mouseClick(fixture.button("newprotocol"), Qt::LeftButton);
        QCoreApplication::processEvents();
        return fixture.window->protocolView();
    }

private Q_SLOTS:
    // Trace: 0 is the first current electrode and 6 the second, then 2 and 4 are the potential
    // pair. A right click at 8 sets the shift step to 8 - 6 = 2. Ending at 12 moves the second
    // current electrode 6 → 8 → 10 → 12, which gives the pattern plus three shifts, so four
    // configurations.
    void workedExampleAddsItsFourPoints()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeProtocol(fixture);
        QVERIFY(visual);
        chooseArray(visual, "Custom Pattern");
        // Status strings are compared exactly, including the leading space of the second prompt.
        QCOMPARE(visual->status(), QStringLiteral("Select 1st current electrode"));

        QVERIFY(clickElectrode(visual, 0));
        QCOMPARE(visual->status(), QStringLiteral(" Select 2nd current electrode"));
        QVERIFY(clickElectrode(visual, 6));
        QVERIFY(clickElectrode(visual, 2));
        QVERIFY(clickElectrode(visual, 4));
        QVERIFY(clickElectrode(visual, 8, Qt::RightButton));
        QCOMPARE(visual->status(),
                 QStringLiteral("Select the end of shift pattern by clicking on final position "
                                "for 2nd current electrode"));
        // Half clicked: the strip shows the roles, the view the pending points.
        QCOMPARE(fillOf(visual, 0), QColor("blue").name());
        QCOMPARE(fillOf(visual, 2), QColor("brown").name());
        QCOMPARE(fillOf(visual, 8), QColor("lightblue").name());
        QCOMPARE(fillOf(visual, 10), QColor("black").name());
        QCOMPARE(visual->currentFrame()->pending()->size(), std::size_t{2});
        QVERIFY(visual->model().spearconfigs.empty());

        QVERIFY(clickElectrode(visual, 12));
        QCOMPARE(visual->status(), QStringLiteral("Data pattern completed"));
        // Each configuration is the first one moved by the step of 2: {0, 2, 4, 6} up to {6, 8,
        // 10, 12}, in that order.
        QCOMPARE(visual->model().spearconfigs,
                 (Configurations{{0, 2, 4, 6}, {2, 4, 6, 8}, {4, 6, 8, 10}, {6, 8, 10, 12}}));
        QCOMPARE(visual->currentFrame()->points()->size(), std::size_t{4});
        QCOMPARE(visual->currentFrame()->pending()->size(), std::size_t{0});
        // Once the pattern is done, the strip goes back to black and the build list is emptied for
        // the next pattern.
        QCOMPARE(fillOf(visual, 0), QColor("black").name());
        QVERIFY(visual->model().patternbuild.empty());
    }

    // A right click on the second current electrode starts a shift of nothing; ending it there
    // adds the pattern once.
    void aShiftOnTheSecondCurrentElectrodeAddsThePatternOnce()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeProtocol(fixture);
        QVERIFY(visual);
        chooseArray(visual, "Custom Pattern");
        for (const double position : {0.0, 6.0, 2.0, 4.0})
            QVERIFY(clickElectrode(visual, position));
        // A step of 6 - 6 = 0 lets the end click at 6 stop at once, so only the clicked pattern
        // itself is added.
        QVERIFY(clickElectrode(visual, 6, Qt::RightButton));
        QVERIFY(clickElectrode(visual, 6));
        QCOMPARE(visual->status(), QStringLiteral("Data pattern completed"));
        QCOMPARE(visual->model().spearconfigs, (Configurations{{0, 2, 4, 6}}));
        QCOMPARE(visual->currentFrame()->points()->size(), std::size_t{1});
    }

    void aWrongClickResetsAndAddsNothing()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeProtocol(fixture);
        QVERIFY(visual);
        chooseArray(visual, "Custom Pattern");
        QVERIFY(clickElectrode(visual, 4));
        QVERIFY(clickElectrode(visual, 10));
        QVERIFY(clickElectrode(visual, 2));
        QVERIFY(clickElectrode(visual, 6));  // the pair encloses C1
        // After the refusal, the partly built pattern, the data build, and the strip colours are
        // all cleared. No configuration is added.
        QCOMPARE(visual->status(), QStringLiteral("Pattern not applicable, resetting"));
        QVERIFY(visual->model().patternbuild.empty());
        QVERIFY(visual->model().databuild.empty());
        QVERIFY(visual->model().spearconfigs.empty());
        QCOMPARE(fillOf(visual, 4), QColor("black").name());
        QCOMPARE(visual->currentFrame()->pending()->size(), std::size_t{0});
    }

    void crossHolePatternAddsLinesToThePairView()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeProtocol(fixture, true);
        QVERIFY(visual);
        // Picking the pair view, without choosing an array, leaves Custom Pattern as the selected
        // array.
        showView(visual, "Borehole 1L vs. Borehole 2R");
        QVERIFY(visual->model().curshow.kind == qv::ViewKind::BoreholePair);
        QCOMPARE(visual->optionBar()->arraySelector()->currentText(),
                 QStringLiteral("Custom Pattern"));

        const qv::VisualModel& model = visual->model();
        // The pair's positions hold the left hole's leftCount entries first, then the right
        // hole's. So left - 1 and left are the two holes' top slots, and left - 2 and left + 1 are
        // one slot deeper.
        const std::vector<double>& positions = model.boreboresingles[0];
        const std::size_t left = model.boreborelayouts[0].leftCount;
        // The top slot of each hole, then the pair one slot deeper, shifted two slots down.
        const double leftTop = positions[left - 1];
        const double rightTop = positions[left];
        QVERIFY(clickElectrode(visual, leftTop));
        QVERIFY(clickElectrode(visual, rightTop));
        QVERIFY(clickElectrode(visual, positions[left - 2]));
        QVERIFY(clickElectrode(visual, positions[left + 1]));
        // The right click two slots below the right top sets a step of two slots. Ending at left +
        // 6 moves the second current electrode left → left + 2 → left + 4 → left + 6, which gives
        // four configurations.
        QVERIFY(clickElectrode(visual, positions[left + 2], Qt::RightButton));
        QCOMPARE(fillOf(visual, leftTop), QColor("blue").name());
        QCOMPARE(fillOf(visual, positions[left + 2]), QColor("lightblue").name());
        QCOMPARE(visual->currentFrame()->pending()->size(), std::size_t{2});

        QVERIFY(clickElectrode(visual, positions[left + 6]));
        QCOMPARE(visual->status(), QStringLiteral("Data pattern completed"));
        // Cross-hole configurations go to the pair's list and not to the surface list.
        QCOMPARE(model.boreboreconfigs[0].size(), std::size_t{4});
        QCOMPARE(visual->currentFrame()->points()->size(), std::size_t{4});
        QVERIFY(model.spearconfigs.empty());
    }

    void switchingViewOrArrayDropsTheHalfClickedPattern()
    {
        WindowFixture fixture;
        QVERIFY(fixture.show());
        Visual* visual = makeProtocol(fixture, true);
        QVERIFY(visual);
        chooseArray(visual, "Custom Pattern");
        QVERIFY(clickElectrode(visual, 0));
        QVERIFY(clickElectrode(visual, 6));
        QVERIFY(clickElectrode(visual, 2));
        QVERIFY(clickElectrode(visual, 4));
        // After four clicks the potential pair is in databuild, while the shift has not started
        // yet.
        QCOMPARE(visual->model().databuild.size(), std::size_t{1});

        // Choosing the array again starts over.
        chooseArray(visual, "Custom Pattern");
        QVERIFY(visual->model().patternbuild.empty());
        QVERIFY(visual->model().databuild.empty());
        QCOMPARE(visual->currentFrame()->pending()->size(), std::size_t{0});
        QCOMPARE(fillOf(visual, 0), QColor("black").name());

        QVERIFY(clickElectrode(visual, 0));
        QVERIFY(clickElectrode(visual, 6));
        // Leaving the surface view also drops the two electrodes clicked again since the reset.
        showView(visual, "Borehole 1L Single Cable");
        QVERIFY(visual->model().patternbuild.empty());
        showView(visual, "Surface Cables");
        chooseArray(visual, "Custom Pattern");
        QVERIFY(clickElectrode(visual, 2));
        // The prompt for the second electrode after one click shows that 2 became the first
        // current electrode, so nothing from before the view switch was kept.
        QCOMPARE(visual->status(), QStringLiteral(" Select 2nd current electrode"));
    }
};

// Creates the application and runs each private slot as a test.
QTEST_MAIN(CustomPatternTest)
#include "tst_custompattern.moc"
