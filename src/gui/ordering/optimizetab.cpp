/*
 * Provides the gap optimisation tab, which shows and edits the order kept in the shared `GUIdata`.
 * Its `stopiter` flag doubles as the tab's idle state: true means idle. `setRunning` and
 * `refreshFromModel` keep the buttons and slider in step with that flag. `startmonte` runs the
 * optimiser on this thread. The `RunProgress` it passes in serves pending events, moves the bar
 * and returns `stopiter`, so the Stop button works during a run. Every order change is snapshotted
 * first and pushed onto `model_.history` as a single edit. The list contents come from core
 * functions and are refreshed through `writequality`.
 */
#include "ordering/optimizetab.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include "app/eventpacer.h"
#include "ordering/optimizationstate.h"
#include "ordering/orderedit.h"
#include "ordering/orderoptimizer.h"
#include "ordering/swapwindow.h"

namespace {

constexpr int listWidthInCharacters = 65;
constexpr int listHeightInLines = 65;
constexpr int listMinimumWidthInCharacters = 30;
constexpr int sliderLength = 300;
// These are the slider's bounds for the accepted gap. The slider writes its value into
// `model_.gapok`.
constexpr int smallestGapok = 1;
constexpr int largestGapok = 120;

QStringList toQStringList(const std::vector<std::string>& lines)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        list.append(QString::fromStdString(line));
    return list;
}

// The line under the pointer, or the nearest one when the pointer is above or below them all.
int nearestRow(const QListWidget* list, const QPoint& position)
{
    // Probing at x 1 finds the row whatever the pointer's horizontal position.
    const QModelIndex index = list->indexAt(QPoint(1, position.y()));
    if (index.isValid())
        return index.row();
    // The list must not be empty; `listedit` checks this before calling.
    const QRect last = list->visualItemRect(list->item(list->count() - 1));
    // Below the last line gives the last row; above the first gives row 0.
    return position.y() > last.bottom() ? list->count() - 1 : 0;
}

}  // namespace

// A list box of fixed character width that asks for a number of lines of height.
class OptimizeTab::RunList : public QListWidget {
public:
    explicit RunList(const QString& objectName)
    {
        setObjectName(objectName);
        setUniformItemSizes(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // A custom policy makes the list emit `customContextMenuRequested`, which the tab connects
        // to `listedit`.
        setContextMenuPolicy(Qt::CustomContextMenu);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    }

    void setPreferredLines(int lines)
    {
        // At least one line, so an empty list still asks for one line of height.
        preferredLines_ = std::max(lines, 1);
        updateGeometry();
    }

    // Refills the list, keeping the scroll position where the lines allow it.
    void setLines(const QStringList& lines)
    {
        const int scrolled = verticalScrollBar()->value();
        clear();
        addItems(lines);
        // If the new list is shorter, the scroll bar clamps the old value to its new maximum.
        verticalScrollBar()->setValue(scrolled);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // For example, with a '0' 8 pixels wide the lines take 520 pixels, plus the scroll bar and
        // both frame edges.
        const int width = metrics.horizontalAdvance(QLatin1Char('0')) * listWidthInCharacters
                          + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
        const int height = metrics.lineSpacing() * preferredLines_ + 2 * frameWidth();
        return {width, height};
    }

    // The lists ask for their full width but give way on a small screen (they scroll then), so
    // that the tab never makes the main window wider than the screen.
    QSize minimumSizeHint() const override
    {
        const QFontMetrics metrics(font());
        const int width = metrics.horizontalAdvance(QLatin1Char('0')) * listMinimumWidthInCharacters
                          + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
        return {width, QListWidget::minimumSizeHint().height()};
    }

private:
    int preferredLines_ = listHeightInLines;
};

// Shows the optimiser's progress in the tab and lets pending events run at a bounded rate, once
// per step at most and inside long steps too, which is how "Stop Optimization" and the lists'
// context menus stay live during a run. Within a step the bar moves by the share of its trial
// exchanges done.
class OptimizeTab::RunProgress final : public qv::OptimizeProgress {
public:
    explicit RunProgress(OptimizeTab& tab) : tab_(tab) {}

    void advance(int steps) override
    {
        value_ += steps;
        // A finished step clears the share of the step shown so far.
        withinStep_ = 0;
        showValue();
        pacer_.serveIfDue();
    }
    // Stopping is signalled through the return value of `poll` instead.
    bool stopRequested() override { return false; }
    bool poll(std::size_t done, std::size_t total) override
    {
        // When `done` equals `total`, the bar is redrawn even if the pacer is not due, so a step
        // always ends full.
        if (pacer_.serveIfDue() || done == total) {
            // For example, 30 of 120 trial exchanges give 100 × 30 / 120 = 25 units within the
            // step.
            withinStep_ = total > 0 ? static_cast<int>(barSteps * done / total) : 0;
            showValue();
        }
        // Read after the events ran, so that a press of "Stop Optimization" counts at once.
        return tab_.model_.stopiter;
    }
    void setProgressMaximum(int maximum) override
    {
        // A bar whose maximum equals its minimum shows "busy" instead of a value.
        maximum_ = std::max(maximum, 1);
        // The product is computed in long long and capped at INT_MAX; for example, 5 steps give a
        // range from 0 to 500.
        tab_.progress_->setRange(0, static_cast<int>(std::min<long long>(
                                        static_cast<long long>(maximum_) * barSteps, INT_MAX)));
        showValue();
    }
    void setProgressValue(int value) override
    {
        value_ = value;
        withinStep_ = 0;
        showValue();
    }
    void showIterations(const std::string& text) override
    {
        tab_.iterations_->setText(QString::fromStdString(text));
    }
    void showQualityMeasure(const std::string& text) override
    {
        tab_.quality_->setText(QString::fromStdString(text));
    }
    // Each time the optimiser shows its best order, the lists are refilled from the model.
    void bestOrderShown() override { tab_.writequality(); }

private:
    // Bar units per optimiser step, so that the bar moves within a long step.
    static constexpr long long barSteps = 100;

    // The optimiser's value drops below zero after progress; the bar shows that as empty.
    void showValue()
    {
        // For example, value 3 with 25 units into the step shows 325. Negative values show as 0,
        // and values past the maximum are capped.
        const long long shown = std::clamp<long long>(
            static_cast<long long>(value_) * barSteps + withinStep_, 0, tab_.progress_->maximum());
        tab_.progress_->setValue(static_cast<int>(shown));
    }

    OptimizeTab& tab_;
    EventPacer pacer_;
    int maximum_ = 1;
    int value_ = 0;
    int withinStep_ = 0;
};

OptimizeTab::OptimizeTab(qv::GUIdata& model, QWidget* parent)
    : QFrame(parent), model_(model), random_(std::make_unique<qv::StandardRandomSource>())
{
    setObjectName(QStringLiteral("Optimize"));

    auto* columns = new QHBoxLayout(this);

    const auto addListColumn = [columns](const QString& caption, RunList* list) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(caption));
        // Stretch 1 lets the list take all the spare height of its column.
        column->addWidget(list, 1);
        columns->addLayout(column);
    };
    firstRun_ = new RunList(QStringLiteral("firstrun"));
    secondRun_ = new RunList(QStringLiteral("secondrun"));
    addListColumn(QStringLiteral("First run quality ('*'=data not part of second run)"), firstRun_);
    addListColumn(QStringLiteral("Second run quality"), secondRun_);

    auto* controls = new QVBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("Accepted Gap Length")));
    auto* sliderRow = new QHBoxLayout;
    gapSlider_ = new QSlider(Qt::Horizontal);
    gapSlider_->setObjectName(QStringLiteral("gapSlider"));
    gapSlider_->setRange(smallestGapok, largestGapok);
    gapSlider_->setFixedWidth(sliderLength);
    gapValue_ = new QLabel;
    gapValue_->setObjectName(QStringLiteral("gapValue"));
    sliderRow->addWidget(gapSlider_);
    sliderRow->addWidget(gapValue_);
    controls->addLayout(sliderRow);
    start_ = new QPushButton(QStringLiteral("Start Gap Optimization"));
    start_->setObjectName(QStringLiteral("startOptimizationButton"));
    stop_ = new QPushButton(QStringLiteral("Stop Optimization"));
    stop_->setObjectName(QStringLiteral("stopOptimizationButton"));
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("optimizationProgress"));
    progress_->setTextVisible(false);
    progress_->setRange(0, 1);
    progress_->setValue(0);
    quality_ = new QLabel(QStringLiteral("overall quality measure:"));
    quality_->setObjectName(QStringLiteral("qualityLabel"));
    iterations_ = new QLabel(QStringLiteral("iterations:"));
    iterations_->setObjectName(QStringLiteral("iterationsLabel"));
    controls->addWidget(start_);
    controls->addWidget(stop_);
    controls->addWidget(progress_);
    controls->addWidget(quality_);
    controls->addWidget(iterations_);
    controls->addStretch();
    columns->addLayout(controls);

    // Every slider move writes straight into the model, so the model always holds the value shown.
    connect(gapSlider_, &QSlider::valueChanged, this, [this](int value) {
        model_.gapok = value;
        gapValue_->setText(QString::number(value));
    });
    connect(start_, &QPushButton::clicked, this, &OptimizeTab::startmonte);
    connect(stop_, &QPushButton::clicked, this, &OptimizeTab::schedulestop);
    // Both lists share `listedit`; the list passed in decides whether positions are second-run
    // ones.
    for (RunList* list : {firstRun_, secondRun_}) {
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& position) { listedit(list, position); });
    }

    // Setting the slider here fires `valueChanged`, which writes the same value back to `gapok`.
    refreshFromModel();
}

OptimizeTab::~OptimizeTab() = default;

void OptimizeTab::setProtocolViewEnabler(std::function<void(bool enabled)> enable)
{
    enableProtocolView_ = std::move(enable);
}

void OptimizeTab::setDatasetReorderedHook(std::function<void()> hook)
{
    datasetReorderedHook_ = std::move(hook);
}

void OptimizeTab::setRandomSource(std::unique_ptr<qv::RandomSource> random)
{
    random_ = std::move(random);
}

QListWidget* OptimizeTab::firstRunList() const
{
    return firstRun_;
}

QListWidget* OptimizeTab::secondRunList() const
{
    return secondRun_;
}

void OptimizeTab::startendtoset()
{
    qv::startendtoset(model_);
}

void OptimizeTab::writequality()
{
    firstRun_->setLines(toQStringList(qv::firstRunLines(model_)));
    secondRun_->setLines(toQStringList(qv::secondRunLines(model_)));
}

void OptimizeTab::newdataset()
{
    qv::newdataset(model_);
    datasetShown();
}

void OptimizeTab::datasetShown()
{
    writequality();
    refreshStartButton();
}

void OptimizeTab::swapdataset(long long e1, long long e2, bool nostar)
{
    qv::OrderSnapshot before(model_);
    // The snapshot is taken first. A swap that is not allowed returns before anything is pushed
    // onto the history.
    if (!qv::swapdataset(model_, e1, e2, nostar))
        return;
    model_.history.push(qv::makeOrderEdit(qv::exchangeEntriesEdit, std::move(before), model_));
    writequality();
    datasetReordered();
}

void OptimizeTab::startmonte()
{
    // An empty or missing dataset starts nothing.
    if (!somethingToOptimize())
        return;
    // This must come before the run: it clears `stopiter`, which `RunProgress::poll` returns, and
    // disables Start and the slider.
    setRunning(true);
    RunProgress progress(*this);
    // The run is one step: the order it found can be taken back to the order it began with.
    qv::OrderSnapshot before(model_);
    // The call blocks this thread. The tab stays live only through the events `RunProgress`
    // serves.
    qv::randomoptimizexml(gapSlider_->value(), model_, progress, *random_);
    model_.history.push(qv::makeOrderEdit(qv::optimiseOrderEdit, std::move(before), model_));
    writequality();
    // This brings the tab back to idle whether the run ended by Stop or by itself.
    schedulestop();
    datasetReordered();
}

void OptimizeTab::schedulestop()
{
    // Setting `stopiter` here is what the next `poll` of a running optimiser reads.
    setRunning(false);
}

void OptimizeTab::setRunning(bool running)
{
    model_.stopiter = !running;
    // Start stays disabled while running, and also when there is nothing to optimise.
    start_->setEnabled(!running && somethingToOptimize());
    gapSlider_->setEnabled(!running);
    stop_->setEnabled(running);
    if (enableProtocolView_)
        enableProtocolView_(!running);
}

void OptimizeTab::refreshFromModel()
{
    gapSlider_->setValue(model_.gapok);
    gapValue_->setText(QString::number(gapSlider_->value()));
    // The slider is open, and Stop closed, exactly while the model is idle.
    gapSlider_->setEnabled(model_.stopiter);
    stop_->setEnabled(!model_.stopiter);
    refreshStartButton();
    writequality();
}

bool OptimizeTab::somethingToOptimize() const
{
    return model_.dataset && !model_.dataset->empty();
}

void OptimizeTab::refreshStartButton()
{
    start_->setEnabled(model_.stopiter && somethingToOptimize());
}

void OptimizeTab::fitListsToLines()
{
    // Each list asks for as many lines as it currently holds, at least one.
    firstRun_->setPreferredLines(firstRun_->count());
    secondRun_->setPreferredLines(secondRun_->count());
}

void OptimizeTab::listedit(QListWidget* list, const QPoint& position)
{
    // An empty list gets no menu, which also keeps `nearestRow` from reading a row that does not
    // exist.
    if (list->count() == 0)
        return;
    const int index = nearestRow(list, position);
    const bool nostar = list == secondRun_;

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("listMenu"));
    // The menu deletes itself once closed. `popup` does not block, so this method returns at once.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* swap = menu->addAction(QStringLiteral("Swap with other entry"));
    connect(swap, &QAction::triggered, this,
            [this, index, nostar] { openSwapWindow(index, nostar); });
    menu->addAction(QStringLiteral("Cancel"));  // only closes the menu
    menu->popup(list->viewport()->mapToGlobal(position));
}

void OptimizeTab::openSwapWindow(long long index, bool nostar)
{
    // The window is parented to the tab. Its callback swaps with the list kind captured here.
    auto* window = new SwapWindow(
        index, [this, nostar](long long e1, long long e2) { swapdataset(e1, e2, nostar); }, this);
    window->show();
}

void OptimizeTab::datasetReordered()
{
    // The hook is optional; no hook means nothing else is told.
    if (datasetReorderedHook_)
        datasetReorderedHook_();
}
