// A seeded monkey: thousands of random clicks, keys and drags on the real widgets of the main
// window and its tabs, with every dialog answered at random. It passes when the program neither
// crashes nor trips a sanitizer, and the model stays consistent with what the window shows.
//
// A failing seed is replayed alone with QV_MONKEY_SEED=<seed>; QV_MONKEY_STEPS changes the count.

#include <optional>
#include <random>
#include <utility>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/dialogs.h"
#include "app/mainwindow.h"
#include "ordering/optimizetab.h"
#include "spread/layoutclass.h"
#include "view/generationdialog.h"
#include "view/moviecontrols.h"
#include "view/optionframe.h"
#include "view/visual.h"

namespace {

using Random = std::mt19937;

int pick(Random& random, int count)
{
    return std::uniform_int_distribution<int>(0, count - 1)(random);
}

bool chance(Random& random, int percent)
{
    return pick(random, 100) < percent;
}

const QByteArray spreadText = R"(<?xml version="1.0" encoding="UTF-8"?>
<Spread><Name>Field</Name><Description>two cables</Description>
<CreateStation><Name>S1</Name><X>4</X><Exclude>2-</Exclude></CreateStation>
<Cable><Name>1</Name>
<Electrode><Id>101</Id><X>0.0</X><SwitchAddress>1</SwitchAddress></Electrode>
<Electrode><Id>102</Id><X>1.0</X><SwitchAddress>2</SwitchAddress></Electrode>
<Electrode><Id>103</Id><X>2.0</X><SwitchAddress>3</SwitchAddress></Electrode></Cable>
<Cable><Name>2</Name>
<Electrode><Id>104</Id><X>3.0</X><SwitchAddress>33</SwitchAddress></Electrode>
<Electrode><Id>105</Id><X>4.0</X><SwitchAddress>34</SwitchAddress></Electrode>
<Electrode><Id>106</Id><X>5.0</X><SwitchAddress>35</SwitchAddress></Electrode></Cable>
<Cable><Name>BH_1</Name>
<Electrode><Id>107</Id><X>5.0</X><Z>1.0</Z><SwitchAddress>36</SwitchAddress></Electrode>
<Electrode><Id>108</Id><X>5.0</X><Z>2.0</Z><SwitchAddress>37</SwitchAddress></Electrode></Cable>
</Spread>)";

const QByteArray protocolText = R"(<?xml version="1.0" encoding="utf-8"?>
<Protocol><Name>DD</Name><Description>dipoles</Description><SpreadFile>field.xml</SpreadFile>
<Arraycode>11</Arraycode><Sequence>
<Measure><Tx>101 102</Tx><Rx>104 103<Channel>2</Channel></Rx><Rx>105 106</Rx></Measure>
<Measure><Tx>102 103</Tx><Rx>104 105</Rx></Measure>
<Measure><Tx>104 105</Tx><Rx>101 102</Rx><Rx>102 103</Rx></Measure>
<Measure><Tx>105 106</Tx><Rx>101 999</Rx></Measure>
</Sequence></Protocol>)";

// Every question is answered at random from the answers that fit it; file dialogs choose one of
// a few prepared files (good, bad, missing, a directory) or are cancelled.
class RandomDialogs final : public Dialogs {
public:
    // Writes the fixture files into the temporary directory before any dialog is asked; a file
    // that cannot be opened is skipped without error. "folder.xml" is made a directory, so opening
    // or saving it as a file fails, and "missing.xml" is never written.
    RandomDialogs(Random& random, const QString& directory) : random_(random), dir_(directory)
    {
        write(QStringLiteral("field.xml"), spreadText);
        write(QStringLiteral("dd.xml"), protocolText);
        // The protocol the run starts from: every electrode of it on the spread.
        write(QStringLiteral("start.xml"),
              QByteArray(protocolText).replace("<Rx>101 999</Rx>", "<Rx>101 103</Rx>"));
        // Truncated XML with a non-numeric Id, for the error paths of opening.
        write(QStringLiteral("bad.xml"), "<Spread><Cable><Electrode><Id>x</Id></Electrode>");
        // A well-formed protocol document offered where a spread is expected.
        write(QStringLiteral("protocol-as-spread.xml"), "<Protocol/>");
        QDir(dir_).mkdir(QStringLiteral("folder.xml"));
    }

    // The next open dialog chooses this file.
    void chooseNext(const QString& name) { next_ = name; }

    // A name set by chooseNext wins, and std::exchange clears it, so it answers exactly one
    // dialog. Otherwise a quarter of calls cancel, and the rest pick one of the six names with
    // equal chance, so each name comes up in 12.5% of calls.
    std::optional<QString> openFile(const QString&, const QString&, const QStringList&) override
    {
        static const char* const names[] = {"field.xml",   "dd.xml",
                                            "bad.xml",     "protocol-as-spread.xml",
                                            "missing.xml", "folder.xml"};
        if (next_)
            return dir_ + QLatin1Char('/') + *std::exchange(next_, std::nullopt);
        if (chance(random_, 25))
            return std::nullopt;
        return dir_ + QLatin1Char('/') + QLatin1String(names[pick(random_, 6)]);
    }
    // A quarter of calls cancel; otherwise saved.xml, saved2.xml or the folder.xml directory, each
    // with a quarter chance, so saves also run into a path that cannot be written as a file.
    std::optional<QString> saveFile(const QString&,
                                    const QString&,
                                    const QString&,
                                    const QStringList&) override
    {
        static const char* const names[] = {"saved.xml", "saved2.xml", "folder.xml"};
        if (chance(random_, 25))
            return std::nullopt;
        return dir_ + QLatin1Char('/') + QLatin1String(names[pick(random_, 3)]);
    }
    // Each of the three answers comes back with a one-in-three chance.
    Answer askYesNo(const QString&, const QString&) override
    {
        return oneOf({Answer::Yes, Answer::No, Answer::Closed});
    }
    Answer askOkCancel(const QString&, const QString&) override
    {
        return oneOf({Answer::Ok, Answer::Cancel, Answer::Closed});
    }
    // Overall Retry is 30%, and Cancel and Closed are 35% each (half of the remaining 70%).
    Answer askRetryCancel(const QString&, const QString&) override
    {
        // Retry less often, so that a run of bad choices ends.
        return chance(random_, 30) ? Answer::Retry : oneOf({Answer::Cancel, Answer::Closed});
    }
    Answer askRecoverDiscard(const QString&, const QString&) override
    {
        return oneOf({Answer::Recover, Answer::Discard, Answer::Closed});
    }
    // Messages are swallowed, so they never hold up a step.
    void showMessage(const QString&, const QString&) override {}
    // Name and description are drawn independently from four texts, the empty one and markup
    // characters among them, giving 16 combinations.
    void askNameAndDescription(const QString&,
                               const QString&,
                               const QString&,
                               QString& name,
                               QString& description) override
    {
        static const char* const texts[] = {"", "Line A", "<&>", "x"};
        name = QLatin1String(texts[pick(random_, 4)]);
        description = QLatin1String(texts[pick(random_, 4)]);
    }
    // A quarter of calls cancel; otherwise one of three formats at half the offered size, e.g. an
    // initial 800 by 600 becomes 400 by 300.
    std::optional<PictureChoice> askPictureChoice(const QString&,
                                                  const PictureChoice& initial) override
    {
        if (chance(random_, 25))
            return std::nullopt;
        const qv::PictureFormat formats[] = {qv::PictureFormat::Png, qv::PictureFormat::Svg,
                                             qv::PictureFormat::Pdf};
        return PictureChoice{formats[pick(random_, 3)],
                             {initial.size.width / 2, initial.size.height / 2}};
    }

    // Only the channel count is changed, to 4, 8 or 12; every other option keeps its initial
    // value.
    std::optional<qv::ImportOptions> askImportOptions(const QString&,
                                                      const qv::ImportOptions& initial) override
    {
        if (chance(random_, 25))
            return std::nullopt;
        qv::ImportOptions options = initial;
        const int counts[] = {4, 8, 12};
        options.channels = counts[pick(random_, 3)];
        return options;
    }

private:
    // Uniform choice from the list; the list must not be empty, because pick needs a count of at
    // least one.
    Answer oneOf(std::initializer_list<Answer> answers)
    {
        return *(answers.begin() + pick(random_, static_cast<int>(answers.size())));
    }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir_ + QLatin1Char('/') + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    // The same generator the test and the Monkey draw from, so one seed fixes every choice of the
    // run, provided the calls come in the same order.
    Random& random_;
    QString dir_;
    std::optional<QString> next_;
};

// Drives the main window with one random action per step. It shares the seeded generator with
// RandomDialogs, so the dialog answers and the clicks come from a single stream.
class Monkey {
public:
    // Replaces the layout's pop-up menus with an immediate random pick. Drawing a separator yields
    // no action. The menu must have at least one action, since pick needs a count of at least one.
    Monkey(MainWindow& window, Random& random) : window_(window), random_(random)
    {
        // The layout's pop-up menus choose a random entry instead of waiting for a person.
        window_.layoutView()->setMenuPresenter([this](QMenu& menu, const QPoint&) -> QAction* {
            const QList<QAction*> actions = menu.actions();
            QAction* chosen = actions.at(pick(random_, static_cast<int>(actions.size())));
            return chosen->isSeparator() ? nullptr : chosen;
        });
    }

    // Chances per step: with a generation dialog open, 40% go to it. Of the rest, 8% choose in a
    // box and 10% of the remainder drive the movie. Every path ends by closing stray windows, so
    // nothing opened by one step blocks the next.
    void step()
    {
        // A generation dialog, when open, takes a share of the clicks; the choice boxes of the
        // design view open it and switch the view.
        if (openDialog() && chance(random_, 40)) {
            dialogStep();
            closeStrayWindows();
            return;
        }
        if (chance(random_, 8)) {
            chooseInBox();
            closeStrayWindows();
            return;
        }
        if (chance(random_, 10)) {
            driveMovie();
            closeStrayWindows();
            return;
        }
        // Tens of 0..99 select the action, e.g. 47 gives 4 and a widget click. Cases 2 to 4 plus
        // most of the default give widget clicks 32% of the time; resizing gets 2%.
        switch (pick(random_, 100) / 10) {
            case 0:
                fileMenu();
                break;
            case 1:
                clickTab();
                break;
            case 2:
            case 3:
            case 4:
                clickWidget();
                break;
            case 5:
                typeKeys();
                break;
            case 6:
                drag();
                break;
            case 7:
                clickCanvas();
                break;
            case 8:
                switchTabByKey();
                break;
            default:
                if (chance(random_, 20))
                    resize();
                else
                    clickWidget();
                break;
        }
        closeStrayWindows();
    }

    // While a computation serves the window's events: what a user might do meanwhile.
    void duringComputation()
    {
        // Each of the four actions has a quarter chance. Unlike step, no stray windows are closed
        // here, so whatever opens stays until the next step.
        switch (pick(random_, 4)) {
            case 0:
                fileMenu();
                break;
            case 1:
                chooseInBox();
                break;
            case 2:
                dialogStep();
                break;
            default:
                clickWidget();
                break;
        }
    }

    // Returns the first visible GenerationDialog among the top-level widgets; hidden instances are
    // ignored, and the result is null when none is shown. It is public because the test's timer
    // also asks for it.
    GenerationDialog* openDialog() const
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<GenerationDialog*>(top); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

private:
    // A click on a control of the generation dialog, or Escape.
    void dialogStep()
    {
        GenerationDialog* dialog = openDialog();
        if (!dialog)
            return;
        // Counted only when a dialog was actually there; the total is printed at the end of the
        // run.
        ++dialogSteps_;
        if (chance(random_, 8)) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        // The candidates must be wider and taller than one pixel, so somewhereIn always gets a
        // valid range.
        QList<QWidget*> widgets;
        for (QWidget* widget : dialog->findChildren<QWidget*>())
            if (widget->isVisible() && widget->isEnabled() && widget->width() > 1
                && widget->height() > 1
                && (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget)
                    || qobject_cast<QAbstractSlider*>(widget)))
                widgets << widget;
        if (widgets.isEmpty())
            return;
        QWidget* widget = widgets.at(pick(random_, static_cast<int>(widgets.size())));
        QTest::mouseClick(widget, Qt::LeftButton, {}, somewhereIn(widget));
    }

    // An entry of "Add points of type " or of the "Showing" box, chosen as a user chooses it.
    void chooseInBox()
    {
        // Null while no protocol is open, in which case the step does nothing.
        Visual* visual = window_.protocolView();
        if (!visual)
            return;
        // The array selector is used 70% of the time and the showing box 30%.
        QComboBox* box = chance(random_, 70) ? visual->optionBar()->arraySelector()
                                             : visual->optionBar()->showingBox();
        // An empty box is skipped, since pick(random_, 0) has no valid result.
        if (!box->isVisibleTo(visual) || !box->isEnabled() || box->count() == 0)
            return;
        showDesignView();
        const int index = pick(random_, box->count());
        // setCurrentIndex alone does not emit textActivated, which Qt sends only for user
        // interaction, so it is emitted by hand to reach the same handlers a real choice reaches,
        // even when the index did not change.
        box->setCurrentIndex(index);
        Q_EMIT box->textActivated(box->itemText(index));
    }

    // The pseudosection tab brought to the front with a click on its tab.
    void showDesignView()
    {
        // No click when the tab is already current, so the tab bar is not disturbed needlessly.
        if (window_.tabs()->currentIndex() == MainWindow::earthviewTab)
            return;
        QTabBar* bar = window_.tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(MainWindow::earthviewTab).center());
    }

    // The movie's slider moved by keys or the play button pressed, once the protocol is final.
    void driveMovie()
    {
        Visual* visual = window_.protocolView();
        if (!visual)
            return;
        // Searches all descendants of the view, not just direct children.
        auto* movie = visual->findChild<MovieControls*>();
        showDesignView();
        // Without a movie, half of these steps press Finalize if it can be pressed, and the step
        // returns without counting as a movie step.
        if (!movie) {
            // The movie comes with finalising.
            QPushButton* finalize = visual->optionBar()->finalizeButton();
            if (finalize->isVisible() && finalize->isEnabled() && chance(random_, 50))
                QTest::mouseClick(finalize, Qt::LeftButton);
            return;
        }
        if (!movie->isVisible())
            return;
        ++movieSteps_;
        // Play 30% of the time; otherwise one of four navigation keys on the slider, each equally
        // likely.
        if (chance(random_, 30)) {
            QTest::mouseClick(movie->playButton(), Qt::LeftButton);
            return;
        }
        static const Qt::Key keys[] = {Qt::Key_Right, Qt::Key_Left, Qt::Key_Home, Qt::Key_End};
        QTest::keyClick(movie->slider(), keys[pick(random_, 4)]);
    }

    void fileMenu()
    {
        // Enabled, non-separator entries are gathered before the menu opens; the exit action is
        // left out so the run never quits the window.
        auto* menu = window_.findChild<QMenu*>(QStringLiteral("fileMenu"));
        QList<QAction*> entries;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isEnabled()
                && action->objectName() != QLatin1String("exitAction"))
                entries << action;
        if (entries.isEmpty())
            return;
        QMenuBar* bar = window_.menuBar();
        // Opened as a user opens it, with a click on the menu's title in the menu bar. If it did
        // not show, no entry is clicked.
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        if (!menu->isVisible())
            return;
        QAction* entry = entries.at(pick(random_, static_cast<int>(entries.size())));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        // Closed if still shown, so no open menu carries into the next step.
        if (menu->isVisible())
            menu->close();
    }

    void clickTab()
    {
        QTabBar* bar = window_.tabs()->tabBar();
        // A fifth of the tab clicks land at a random x across the bar. std::max keeps the range
        // valid when the bar has zero width.
        if (chance(random_, 20)) {
            // Anywhere on the bar, also where no tab is shown.
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              QPoint(pick(random_, std::max(bar->width(), 1)), bar->height() / 2));
            return;
        }
        // Only visible tabs are candidates, because a hidden tab has no place on the bar to click.
        QList<int> shown;
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i))
                shown << i;
        if (!shown.isEmpty())
            QTest::mouseClick(
                bar, Qt::LeftButton, {},
                bar->tabRect(shown.at(pick(random_, static_cast<int>(shown.size())))).center());
    }

    void switchTabByKey()
    {
        // Ctrl+Tab and Ctrl+Shift+Tab with equal chance, sent to the current page, or to the tab
        // widget when there is no page.
        const Qt::KeyboardModifiers modifiers =
            chance(random_, 50) ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier;
        QWidget* target = window_.tabs()->currentWidget();
        QTest::keyClick(target ? target : window_.tabs(), Qt::Key_Tab, modifiers);
    }

    // The widgets of the current tab a user can reach: shown, enabled, with some size.
    QList<QWidget*> reachableWidgets() const
    {
        QList<QWidget*> widgets;
        QWidget* page = window_.tabs()->currentWidget();
        if (!page)
            return widgets;
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            // A widget must be shown both relative to the window and on screen, enabled, and at
            // least 2 by 2 pixels. This gives somewhereIn a nonempty range.
            if (!widget->isVisibleTo(window_.window()) || !widget->isVisible()
                || !widget->isEnabled() || widget->width() < 2 || widget->height() < 2)
                continue;
            // Buttons, line edits, sliders and the viewports of Qt scroll areas, which carry that
            // object name, are the kinds that get clicked.
            if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget)
                || qobject_cast<QAbstractSlider*>(widget)
                || widget->objectName() == QLatin1String("qt_scrollarea_viewport"))
                widgets << widget;
        }
        return widgets;
    }

    QPoint somewhereIn(const QWidget* widget)
    {
        // A uniform point with x in 0..width-1 and y in 0..height-1, e.g. 0..99 by 0..29 for a 100
        // by 30 widget; both sizes must be positive.
        return {pick(random_, widget->width()), pick(random_, widget->height())};
    }

    void clickWidget()
    {
        const QList<QWidget*> widgets = reachableWidgets();
        if (widgets.isEmpty())
            return;
        QWidget* widget = widgets.at(pick(random_, static_cast<int>(widgets.size())));
        // Left button 85% of the time; the right button reaches the context menus.
        const Qt::MouseButton button = chance(random_, 85) ? Qt::LeftButton : Qt::RightButton;
        QTest::mouseClick(widget, button, {}, somewhereIn(widget));
    }

    void clickCanvas()
    {
        // Every QGraphicsView under the current page. The click goes to its viewport, the widget
        // that receives a graphics view's mouse events.
        const auto canvases = window_.tabs()->currentWidget()
                                  ? window_.tabs()->currentWidget()->findChildren<QGraphicsView*>()
                                  : QList<QGraphicsView*>();
        // Without any canvas the step falls back to an ordinary widget click, so it is never
        // wasted.
        if (canvases.isEmpty()) {
            clickWidget();
            return;
        }
        QGraphicsView* canvas = canvases.at(pick(random_, static_cast<int>(canvases.size())));
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, somewhereIn(canvas->viewport()));
    }

    void typeKeys()
    {
        QWidget* target = QApplication::focusWidget();
        // When focus is nowhere or in another window, a reachable widget of the main window is
        // clicked first to take the focus.
        if (!target || target->window() != window_.window()) {
            const QList<QWidget*> widgets = reachableWidgets();
            if (widgets.isEmpty())
                return;
            target = widgets.at(pick(random_, static_cast<int>(widgets.size())));
            QTest::mouseClick(target, Qt::LeftButton, {}, somewhereIn(target));
        }
        static const QString characters = QStringLiteral("0123456789-+.,eE xa");
        // Between one and six keys per step.
        const int count = 1 + pick(random_, 6);
        // Focus is read again before every key, because a Return or Tab can move it or close its
        // widget; the loop stops once nothing has focus.
        for (int i = 0; i < count && QApplication::focusWidget(); ++i) {
            QWidget* focused = QApplication::focusWidget();
            // Return, Tab, Backspace and an arrow get 10% each; the other 60% type a character
            // from the set, which mixes number characters with a few that no number accepts.
            switch (pick(random_, 10)) {
                case 0:
                    QTest::keyClick(focused, Qt::Key_Return);
                    break;
                case 1:
                    QTest::keyClick(focused, Qt::Key_Tab);
                    break;
                case 2:
                    QTest::keyClick(focused, Qt::Key_Backspace);
                    break;
                case 3:
                    QTest::keyClick(focused, chance(random_, 50) ? Qt::Key_Up : Qt::Key_Right);
                    break;
                default:
                    QTest::keyClick(focused,
                                    characters.at(pick(random_, characters.size())).toLatin1());
                    break;
            }
        }
    }

    void drag()
    {
        const QList<QWidget*> widgets = reachableWidgets();
        if (widgets.isEmpty())
            return;
        QWidget* widget = widgets.at(pick(random_, static_cast<int>(widgets.size())));
        // A press or move may delete the widget; the guard ends the moves and skips the release
        // once it is gone.
        const QPointer<QWidget> guard(widget);
        QTest::mousePress(widget, Qt::LeftButton, {}, somewhereIn(widget));
        for (int i = 0; i < 3 && guard; ++i) {
            const QPoint to = somewhereIn(widget);
            // Built by hand so that each of the three moves reports the left button as held.
            QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &move);
        }
        if (guard)
            QTest::mouseRelease(widget, Qt::LeftButton, {}, somewhereIn(widget));
    }

    void resize()
    {
        // Width 600..1299 and height 400..899; processEvents lets the layouts settle before the
        // next step.
        window_.resize(600 + pick(random_, 700), 400 + pick(random_, 500));
        QCoreApplication::processEvents();
    }

    // The About windows, the link dialog, the swap window and menus the clicks opened; the
    // generation dialog now and then by its close button.
    void closeStrayWindows()
    {
        // Every other visible top-level window except menus is closed with a 50% chance, the
        // generation dialog with only 5%, so the dialog usually survives several steps.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &window_ && top->isVisible() && !qobject_cast<QMenu*>(top)
                && chance(random_, qobject_cast<GenerationDialog*>(top) ? 5 : 50))
                top->close();
    }

public:
    // Public counters, read by the test for its closing log line.
    int dialogSteps_ = 0;
    int movieSteps_ = 0;

private:
    MainWindow& window_;
    Random& random_;
};

// The shown model agrees with the window: one tab per cable, in line order, titled by name.
void checkConsistent(MainWindow& window)
{
    // QCOMPARE returns from this helper on failure, so the caller has to check currentTestFailed
    // itself.
    const qv::GUIdata& model = window.model();
    QTabWidget* tabs = window.tabs();
    const auto& line = model.spread.borecabletabs;
    // The fixed tabs before firstCableTab plus one tab per cable; then each cable tab's title must
    // equal its cable's name, in the line's order.
    QCOMPARE(tabs->count(), MainWindow::firstCableTab + static_cast<int>(line.size()));
    for (std::size_t i = 0; i < line.size(); ++i)
        QCOMPARE(tabs->tabText(MainWindow::firstCableTab + static_cast<int>(i)),
                 QString::fromStdString(line[i]->name));
    // The current tab must not be a hidden one.
    QVERIFY(tabs->isTabVisible(tabs->currentIndex()));
}

}  // namespace

// The offscreen platform says of every menu the monkey opens that it cannot raise it or grab the
// keyboard; those lines would bury everything else.
QtMessageHandler platformHandler = nullptr;

// Drops only messages starting with that prefix and hands everything else to the handler that was
// installed before. That handler is stored by initTestCase, which must run first.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    platformHandler(type, context, message);
}

class MonkeyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Installed once, before any data row runs.
    void initTestCase() { platformHandler = qInstallMessageHandler(quietPlatform); }
    void randomUse_data();
    void randomUse();
};

// A seed from the environment becomes the only row, named by its text; toUInt yields 0 for text
// that is not a number. Otherwise five fixed seeds run.
void MonkeyTest::randomUse_data()
{
    QTest::addColumn<unsigned>("seed");
    const QByteArray chosen = qgetenv("QV_MONKEY_SEED");
    if (!chosen.isEmpty()) {
        QTest::newRow(chosen.constData()) << chosen.toUInt();
        return;
    }
    for (const unsigned seed : {1u, 7u, 42u, 1234u, 20261216u})
        QTest::addRow("seed %u", seed) << seed;
}

void MonkeyTest::randomUse()
{
    QFETCH(unsigned, seed);
    // 700 steps by default; a value that is not a number reads as 0 and leaves the loop empty.
    const int steps = qEnvironmentVariableIsSet("QV_MONKEY_STEPS")
                          ? qEnvironmentVariableIntValue("QV_MONKEY_STEPS")
                          : 700;
    // Seeded per row, so a row replays identically as long as the events arrive in the same order.
    Random random(seed);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    RandomDialogs dialogs(random, directory.path());
    // The settings file lives in the temporary directory, so each run starts from fresh settings.
    auto window =
        std::make_unique<MainWindow>(dialogs, directory.filePath(QStringLiteral("settings.ini")));
    window->show();
    // Events are sent only once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // A started optimiser runs until "Stop Optimization": the monkey's next chance to click
    // comes from here.
    auto* optimize = qobject_cast<OptimizeTab*>(window->tabs()->widget(MainWindow::optimizeTab));
    // The monkey starts from an opened spread and protocol, so that the design view and the
    // generation dialog get their share of the clicks; with an odd seed the protocol is
    // finalised, so that the movie does too. From there on anything may happen.
    dialogs.chooseNext(QStringLiteral("field.xml"));
    // chooseNext is set just before each trigger, so the open dialog picks the named file instead
    // of a random one.
    window->findChild<QAction*>(QStringLiteral("openSpreadAction"))->trigger();
    dialogs.chooseNext(QStringLiteral("start.xml"));
    window->findChild<QAction*>(QStringLiteral("openProtocolAction"))->trigger();
    // Of the default seeds, 1 and 7 are odd and start from a finalised protocol; the others do
    // not.
    if (seed % 2 == 1 && window->protocolView())
        QTest::mouseClick(window->protocolView()->optionBar()->finalizeButton(), Qt::LeftButton);
    Monkey monkey(*window, random);
    // While a computation serves the window's events (an optimiser run, a "Show" or "Apply" of
    // the generation dialog), the monkey goes on clicking now and then, as an impatient user
    // does, and sometimes stops it.
    QTimer stopper;
    // A click made inside the timer can run a computation that serves events and fires the timer
    // again; the flag drops such nested ticks instead of nesting them.
    bool inside = false;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        if (inside)
            return;
        inside = true;
        // An enabled Stop button of the optimiser is pressed on 30% of ticks.
        if (optimize->stopButton()->isEnabled() && chance(random, 30))
            QTest::mouseClick(optimize->stopButton(), Qt::LeftButton);
        GenerationDialog* dialog = monkey.openDialog();
        // While the dialog computes, 20% of ticks stop it and 30% of the rest (24% overall) act as
        // a user meanwhile.
        if (dialog && dialog->model().computing()) {
            if (chance(random, 20))
                QTest::mouseClick(dialog->stopButton(), Qt::LeftButton);
            else if (chance(random, 30))
                monkey.duringComputation();
        }
        inside = false;
    });
    // Ticks every 20 ms, but only when events are being processed, as they are during
    // computations.
    stopper.start(20);

    for (int i = 0; i < steps; ++i) {
        monkey.step();
        // Checked after every 50th step, i.e. after steps 50, 100 and so on.
        if (i % 50 == 49) {
            checkConsistent(*window);
            // The helper's failure only returns from the helper, so it is caught here and reported
            // with the step count.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("after step %1").arg(i + 1)));
        }
    }
    stopper.stop();
    qInfo("seed %u: %d clicks in the generation dialog, %d on the movie", seed, monkey.dialogSteps_,
          monkey.movieSteps_);
    checkConsistent(*window);
    // The window goes before the Monkey and the timer's lambda, which it could otherwise call into
    // after they are destroyed.
    window.reset();
}

// Creates the application object and runs every row of MonkeyTest.
QTEST_MAIN(MonkeyTest)
#include "tst_monkey.moc"
