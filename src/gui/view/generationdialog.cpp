/*
 * Runs the non-modal dialog in which an array's generation limits are set, previewed and applied.
 * The constructor prepares the view and builds a qv::GenerationDialogModel. Every control writes
 * to that model, and refresh reads its state back. buildControls adds only the controls the model
 * asks for. Show computes a selection with DialogProgress on the bar, stores it in the model and
 * emits it as pending points. Apply commits the shown selection, or computes a new one, inside
 * qv::recordDesignEdit. Stop sets dostop_, which the running loop reads through the progress
 * object. Cancel, Escape and closing during a computation set closing_, so the window closes
 * through finish once the loop has unwound.
 */
#include "view/generationdialog.h"

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/guidata.h"
#include "design/generationcommit.h"
#include "design/restrictedselection.h"
#include "design/viewblocks.h"
#include "edit/designedit.h"
#include "resolution/optimisedselection.h"
#include "view/dialogprogress.h"
#include "view/labelledscale.h"
#include "view/scaleandentry.h"
#include "view/visualmodel.h"

namespace {

// Serves the window and answers Stop for a piece of work the bar does not count.
class ServingOnly final : public qv::Progress {
public:
    explicit ServingOnly(qv::Progress& outer) : outer_(outer) {}
    // advance(0) leaves the outer count unchanged but still lets the outer progress serve events
    // and see Stop.
    void advance(int) override { outer_.advance(0); }
    bool stopRequested() override { return outer_.stopRequested(); }

private:
    qv::Progress& outer_;
};

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

qv::GenerationDialogModel openedModel(qv::GUIdata& guidata,
                                      qv::VisualModel& view,
                                      const std::string& arrayName)
{
    // The wait cursor covers only openingGeneration's preparation of the view; it is restored
    // before the model is built.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    qv::openingGeneration(view, arrayName);
    QApplication::restoreOverrideCursor();
    return qv::GenerationDialogModel(view, arrayName, guidata.spread.surfaceCableCount(),
                                     guidata.channeltype);
}

// Lengths passed to the long threshold, count and base scales and to the paired short scales.
constexpr int longScale = 600;
constexpr int shortScale = 300;

}  // namespace

GenerationDialog::GenerationDialog(qv::GUIdata& guidata,
                                   qv::VisualModel& view,
                                   const std::string& arrayName,
                                   QWidget* parent)
    : QDialog(parent), guidata_(guidata), view_(view), model_(openedModel(guidata, view, arrayName))
{
    setObjectName(QStringLiteral("generationDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(text(model_.title()));
    buildControls();
    // The progress object comes after buildControls because it needs bar_.
    progress_ = std::make_unique<DialogProgress>(bar_, dostop_);
    // "Pole Pole" has no channel buttons and measures without channel optimisation.
    if (guidata_.channeltype != model_.channeltype()) {
        guidata_.channeltype = model_.channeltype();
        Q_EMIT channeltypeChanged(guidata_.channeltype);
    }
    refresh();

    // The window fits the screen: the controls scroll when they are taller than it.
    const QRect available = screen() ? screen()->availableGeometry() : QRect(0, 0, 1366, 768);
    // besideControls is the dialog's height outside the scroll area. The wanted height is the
    // controls' full height plus that part plus 8 px, capped 60 px short of the screen.
    const int besideControls = sizeHint().height() - scroll_->sizeHint().height();
    const int wantedHeight = scroll_->widget()->sizeHint().height() + besideControls + 8;
    resize(std::min(sizeHint().width(), available.width() - 20),
           std::min(wantedHeight, available.height() - 60));
    // Beside the main window when the screen has room, else at the screen's right edge: the
    // left of the view and its depth axis stay in sight while the points are previewed.
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect frame = main->frameGeometry();
        // If the dialog fits right of the main window's frame it goes there; otherwise its right
        // edge meets the screen's. Both coordinates are kept inside the available area.
        const int x = frame.right() + width() < available.right()
                          ? frame.right() + 1
                          : available.right() - frameGeometry().width();
        move(std::max(available.left(), x), std::max(available.top(), frame.top()));
    }
}

GenerationDialog::~GenerationDialog() = default;

void GenerationDialog::buildControls()
{
    auto* controls = new QWidget;
    auto* column = new QVBoxLayout(controls);

    if (model_.hasCableChecks()) {
        auto* row = new QHBoxLayout;
        for (std::size_t i = 0; i < model_.useCable().size(); ++i) {
            auto* check = new QCheckBox(QStringLiteral("Use Cable %1 Electrodes").arg(i + 1));
            check->setObjectName(QStringLiteral("useCable%1").arg(i + 1));
            // The cable index is captured by value; the labels and object names count from 1.
            connect(check, &QCheckBox::toggled, this, [this, i](bool use) {
                model_.setUseCable(static_cast<int>(i), use);
                afterChange();
            });
            cableChecks_.push_back(check);
            row->addWidget(check);
        }
        row->addStretch();
        column->addLayout(row);
    }

    // These scales run from 0 to 1 in steps of 0.01. The setter's bool is passed on as
    // gridChanged, so only the base and increase scales, whose setters return it, redraw the block
    // grid; thresholds and count always return false.
    const auto entryScale = [this, column](const char* name, const QString& label,
                                           std::function<bool(double)> change) {
        auto* scale = new ScaleandEntry(nullptr, label, longScale, 0, 1, 0.01);
        scale->setObjectName(QLatin1String(name));
        scale->configure([this, change](double value) { afterChange(change(value)); });
        column->addWidget(scale);
        return scale;
    };
    const auto plainScale = [this](const char* name, const QString& label, int length,
                                   std::function<void(double)> change) {
        // Plain scales write to the model and refresh without touching the grid.
        auto* scale = new LabelledScale(label, length, [this, change](double value) {
            change(value);
            afterChange();
        });
        scale->setObjectName(QLatin1String(name));
        return scale;
    };
    const auto sideBySide = [column](QWidget* left, QWidget* right) {
        auto* row = new QHBoxLayout;
        row->addWidget(left);
        // right may be null, which leaves a lone scale in its row.
        if (right)
            row->addWidget(right);
        column->addLayout(row);
    };

    if (model_.hasThresholds()) {
        bottomThreshold_ =
            entryScale("bottomThreshold", QStringLiteral("Bottom threshold of geometric factor"),
                       [this](double v) {
                           model_.setBottomThreshold(v);
                           return false;
                       });
        topThreshold_ = entryScale(
            "topThreshold", QStringLiteral("Top threshold of geometric factor"), [this](double v) {
                model_.setTopThreshold(v);
                return false;
            });
    }
    if (model_.hasCount())
        countScale_ = entryScale("count", text(qv::countLabel), [this](double v) {
            model_.setCount(v);
            return false;
        });
    if (model_.hasASliders()) {
        minA_ = plainScale("minA", text(model_.minALabel()), shortScale,
                           [this](double v) { model_.setMinA(v); });
        maxA_ = plainScale("maxA", text(model_.maxALabel()), shortScale,
                           [this](double v) { model_.setMaxA(v); });
        sideBySide(minA_, maxA_);
    }
    if (model_.hasNSliders()) {
        minN_ = plainScale("minN", text(model_.minNLabel()), shortScale,
                           [this](double v) { model_.setMinN(v); });
        maxN_ = plainScale("maxN", text(model_.maxNLabel()), shortScale,
                           [this](double v) { model_.setMaxN(v); });
        sideBySide(minN_, maxN_);
    }
    if (model_.hasMidpointShift()) {
        midpointShift_ = plainScale("midpointShift", QStringLiteral("Midpoint maximal shift (m)"),
                                    shortScale, [this](double v) { model_.setMidpointShift(v); });
        sideBySide(midpointShift_, nullptr);
    }
    if (model_.hasDipoleDeviance()) {
        maxS_ = plainScale("maxS", QStringLiteral("Maximal dipole shift deviance"), shortScale,
                           [this](double v) { model_.setMaxS(v); });
        maxT_ = plainScale("maxT", QStringLiteral("Maximal dipole distance deviance"), shortScale,
                           [this](double v) { model_.setMaxT(v); });
        sideBySide(maxS_, maxT_);
    }

    limitBlocks_ = new QCheckBox(QStringLiteral("Limit data points in pseudosection blocks"));
    limitBlocks_->setObjectName(QStringLiteral("limitBlocks"));
    existingTxOnly_ = new QCheckBox(QStringLiteral("Add Rx pairs only to existing Tx pairs"));
    existingTxOnly_->setObjectName(QStringLiteral("existingTxOnly"));
    connect(limitBlocks_, &QCheckBox::toggled, this, [this](bool limit) {
        model_.setLimitBlocks(limit);
        // Toggling block limits always redraws the grid, or clears it when turned off.
        afterChange(true);
    });
    connect(existingTxOnly_, &QCheckBox::toggled, this, [this](bool only) {
        model_.setExistingTxOnly(only);
        afterChange();
    });
    reciprocals_ = new QCheckBox(QStringLiteral("Add reciprocal measurements"));
    reciprocals_->setObjectName(QStringLiteral("addReciprocals"));
    connect(reciprocals_, &QCheckBox::toggled, this, [this](bool add) {
        model_.setAddReciprocals(add);
        afterChange();
    });
    {
        auto* row = new QHBoxLayout;
        row->addWidget(limitBlocks_);
        row->addWidget(existingTxOnly_);
        row->addWidget(reciprocals_);
        column->addLayout(row);
    }

    baseWidth_ = entryScale("baseWidth", QStringLiteral("Base width scale"),
                            [this](double v) { return model_.setBaseWidth(v); });
    baseHeight_ = entryScale("baseHeight", QStringLiteral("Base height scale"),
                             [this](double v) { return model_.setBaseHeight(v); });
    widthIncrease_ =
        entryScale("widthIncrease", QStringLiteral("Block width increase pr. depth step (in %)"),
                   [this](double v) { return model_.setWidthIncrease(v); });
    heightIncrease_ =
        entryScale("heightIncrease", QStringLiteral("Block height increase pr. depth step (in %)"),
                   [this](double v) { return model_.setHeightIncrease(v); });
    capacity_ = plainScale("capacity", QStringLiteral("Maximal amount of points pr. block"),
                           longScale, [this](double v) { model_.setCapacity(v); });
    column->addWidget(capacity_);
    // The block controls are built even when hidden, because refresh reads them without a null
    // check.
    if (!model_.hasBlockControls())
        for (QWidget* control : std::initializer_list<QWidget*>{
                 limitBlocks_, baseWidth_, baseHeight_, widthIncrease_, heightIncrease_, capacity_})
            control->hide();

    if (model_.hasChannelButtons()) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Add only data points to the protocol for:")));
        channelButtons_ = new QButtonGroup(this);
        channelButtons_->setExclusive(true);
        const std::pair<int, const char*> choices[] = {{0, "No Channel Optimization"},
                                                       {4, "4-Channel Optimization"},
                                                       {8, "8-Channel Optimization"},
                                                       {12, "12-Channel Optimization"}};
        for (const auto& [channels, label] : choices) {
            auto* button = new QPushButton(QLatin1String(label));
            button->setObjectName(QStringLiteral("channel%1Button").arg(channels));
            button->setCheckable(true);
            // Button ids are the channel counts, so idClicked hands the count straight to
            // setChanneltype.
            channelButtons_->addButton(button, channels);
            row->addWidget(button);
        }
        connect(channelButtons_, &QButtonGroup::idClicked, this, &GenerationDialog::setChanneltype);
        row->addStretch();
        column->addLayout(row);
    }
    column->addStretch();

    auto* scroll = new QScrollArea;
    // scroll_ is kept for the constructor's height calculation.
    scroll_ = scroll;
    scroll->setWidget(controls);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumHeight(120);
    scroll->setMinimumWidth(controls->sizeHint().width() + 24);

    count_ = new QLabel;
    count_->setObjectName(QStringLiteral("countLine"));
    bar_ = new QProgressBar;
    bar_->setObjectName(QStringLiteral("progress"));
    bar_->setTextVisible(false);
    bar_->setMinimumWidth(std::min(longScale, 400));
    bar_->setValue(0);

    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    stop_ = new QPushButton(QStringLiteral("Stop"));
    show_ = new QPushButton(QStringLiteral("Show"));
    apply_ = new QPushButton(QStringLiteral("Apply"));
    // With auto-default off, Enter in an entry does not press a dialog button.
    for (QPushButton* button : {cancel_, stop_, show_, apply_})
        button->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &GenerationDialog::closepopup);
    connect(stop_, &QPushButton::clicked, this, &GenerationDialog::stopcomputations);
    connect(show_, &QPushButton::clicked, this, &GenerationDialog::showrestricted);
    connect(apply_, &QPushButton::clicked, this, &GenerationDialog::applywidgets);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {cancel_, stop_, show_, apply_})
        buttons->addWidget(button);
    buttons->addStretch();

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scroll, 1);
    outer->addWidget(count_);
    outer->addWidget(bar_);
    outer->addLayout(buttons);
}

// Writes the model's state back to every control that exists. QSignalBlockers keep these writes
// from firing the toggled handlers, which would change the model and call refresh again.
void GenerationDialog::refresh()
{
    for (std::size_t i = 0; i < cableChecks_.size(); ++i) {
        const QSignalBlocker blocker(cableChecks_[i]);
        cableChecks_[i]->setChecked(model_.useCable()[i]);
    }
    if (bottomThreshold_) {
        bottomThreshold_->showState(model_.bottomThreshold());
        topThreshold_->showState(model_.topThreshold());
    }
    if (minA_) {
        minA_->showState(model_.minA());
        maxA_->showState(model_.maxA());
    }
    if (minN_) {
        minN_->showState(model_.minN());
        maxN_->showState(model_.maxN());
    }
    if (midpointShift_)
        midpointShift_->showState(model_.midpointShift());
    if (maxS_) {
        maxS_->showState(model_.maxS());
        maxT_->showState(model_.maxT());
    }
    {
        const QSignalBlocker blockBlocker(limitBlocks_);
        const QSignalBlocker existingBlocker(existingTxOnly_);
        const QSignalBlocker reciprocalsBlocker(reciprocals_);
        limitBlocks_->setChecked(model_.limitBlocks());
        existingTxOnly_->setChecked(model_.existingTxOnly());
        reciprocals_->setChecked(model_.addReciprocals());
    }
    baseWidth_->showState(model_.baseWidth());
    baseHeight_->showState(model_.baseHeight());
    widthIncrease_->showState(model_.widthIncrease());
    heightIncrease_->showState(model_.heightIncrease());
    capacity_->showState(model_.capacity());
    if (countScale_)
        countScale_->showState(model_.count());
    if (channelButtons_) {
        for (QAbstractButton* button : channelButtons_->buttons()) {
            const int channels = channelButtons_->id(button);
            // The zero-channel button is always enabled; the others follow the model.
            button->setEnabled(channels == 0 || model_.channelButtonsEnabled());
            const QSignalBlocker blocker(button);
            button->setChecked(channels == model_.channeltype());
        }
    }
    count_->setText(text(model_.countLine()));
    show_->setEnabled(model_.showEnabled() && !model_.computing());
    apply_->setEnabled(model_.applyEnabled());
    stop_->setEnabled(model_.stopEnabled());
}

void GenerationDialog::afterChange(bool gridChanged)
{
    refresh();
    if (gridChanged)
        togglegrid();
}

void GenerationDialog::togglegrid()
{
    // An empty BlockGrid is sent when blocks are not limited, so any shown grid goes.
    Q_EMIT blockGridChanged(model_.limitBlocks() ? qv::blockGridOfView(view_, model_.blockShape())
                                                 : qv::BlockGrid{});
}

void GenerationDialog::setChanneltype(int channels)
{
    model_.setChanneltype(channels);
    // The shared channel type is read back from the model rather than taken from the button, as
    // the model may settle on another value.
    guidata_.channeltype = model_.channeltype();
    refresh();
    Q_EMIT channeltypeChanged(guidata_.channeltype);
}

qv::SelectionContext GenerationDialog::selectionContext()
{
    return {guidata_.spread, guidata_.injectionChannels()};
}

// With a count, the optimised selection runs against the resolution cache, and the bar's range
// comes from optimisedSelectionUnits. Otherwise getrestricted runs against
// restrictionProgressTotal. The bar is filled only when the run was not stopped.
qv::RestrictionResult GenerationDialog::computeSelection()
{
    const qv::RestrictionRequest request = model_.request();
    const qv::SelectionContext context = selectionContext();
    qv::RestrictionResult result;
    if (model_.hasCount()) {
        const auto count = static_cast<std::size_t>(model_.count().value());
        qv::ResolutionCache& cache = guidata_.resolutioncache();
        progress_->begin(qv::optimisedSelectionUnits(view_, request, count, cache));
        result = qv::optimisedSelection(view_, context, request, count, cache, progress_.get());
    } else {
        progress_->begin(qv::restrictionProgressTotal(request));
        result = qv::getrestricted(view_, context, request, progress_.get());
    }
    if (!result.stopped)
        progress_->complete();
    return result;
}

void GenerationDialog::showrestricted()
{
    // computing() keeps a second run from starting through events served inside the loop.
    if (model_.computing())
        return;
    // dostop_ is cleared first, so an earlier Stop does not end this run.
    dostop_ = false;
    model_.startcomputations();
    refresh();
    togglegrid();
    qv::RestrictionResult result = computeSelection();
    // A stopped run leaves the dialog open, unless a close was waiting for it.
    if (result.stopped) {
        if (closing_)
            finish(false);
        return;
    }
    // Shown and counted is what "Apply" adds: placing a large selection takes a moment too, the
    // window served and Stop answered meanwhile, the bar standing at its end.
    ServingOnly serving(*progress_);
    std::optional<std::vector<qv::Configuration>> toAdd =
        qv::selectionToAdd(view_, model_.request(), std::move(result.selection), &serving);
    // Either nothing was placed or Stop came while placing; in both cases nothing is shown.
    if (!toAdd || progress_->stopRequested()) {
        if (closing_)
            finish(false);
        return;
    }
    // The rest draws what is shown, which a Stop could no longer take back.
    model_.disableStop();
    refresh();
    // The stored selection is what Apply reuses without computing again.
    model_.setShownSelection(std::move(*toAdd));
    const std::vector<qv::Configuration>& selection = *model_.shownSelection();
    if (model_.addReciprocals()) {
        const qv::RestrictionRequest request = model_.request();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        model_.setShownReciprocals(
            qv::reciprocalsOfCommit(view_, selectionContext(), request, selection));
        QApplication::restoreOverrideCursor();
    }
    if (model_.limitBlocks())
        Q_EMIT blockGridChanged(result.blockgrid);
    Q_EMIT pendingPointsChanged(selection);
    model_.endcomputations();
    bar_->setValue(0);
    refresh();
    // A close asked for during the run takes effect now that it is over.
    if (closing_)
        finish(false);
}

void GenerationDialog::applywidgets()
{
    if (model_.computing())
        return;
    dostop_ = false;
    model_.startcomputations();
    refresh();
    std::vector<qv::Configuration> selection;
    // Apply takes the shown selection if there is one; otherwise it computes a selection here, and
    // a stop during that closes the dialog without adding.
    if (model_.shownSelection()) {
        selection = *model_.shownSelection();
    } else {
        qv::RestrictionResult result = computeSelection();
        if (result.stopped) {
            finish(false);
            return;
        }
        selection = std::move(result.selection);
    }
    model_.disableStop();
    refresh();
    const qv::RestrictionRequest request = model_.request();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The commit, with reciprocals if checked, runs inside qv::recordDesignEdit under the edit
    // name for this array.
    qv::recordDesignEdit(guidata_.history, qv::generationEditName(request.arrayName), view_,
                         guidata_.channelassignment, [&] {
                             qv::commitGeneration(view_, selectionContext(), request,
                                                  std::move(selection), model_.addReciprocals());
                         });
    QApplication::restoreOverrideCursor();
    finish(true);
}

void GenerationDialog::stopcomputations()
{
    // The running loop sees this flag through stopRequested.
    dostop_ = true;
    model_.stopcomputations();
    bar_->setValue(0);
    refresh();
}

void GenerationDialog::closepopup()
{
    if (model_.computing()) {
        // The running loop sees the stop and unwinds first; the window closes after it.
        closing_ = true;
        stopcomputations();
        return;
    }
    finish(false);
}

void GenerationDialog::finish(bool added)
{
    // finished_ makes finish run once, whichever of Cancel, Escape, close or Apply reaches it
    // first.
    if (finished_)
        return;
    finished_ = true;
    // dostop_ is set so that anything still polling the progress object stops.
    dostop_ = true;
    model_.endcomputations();
    bar_->setValue(0);
    if (added)
        Q_EMIT applied();
    else
        Q_EMIT closedWithoutApply();
    // closeEvent sees finished_ and accepts; WA_DeleteOnClose then deletes the dialog.
    close();
}

void GenerationDialog::reject()
{
    // Escape is Cancel: the pending points go and the view's controls come back.
    if (finished_)
        QDialog::reject();
    else
        closepopup();
}

void GenerationDialog::closeEvent(QCloseEvent* event)
{
    // closepopup either finishes, which sets finished_ and lets the event through, or sets
    // closing_ and stops the computation, leaving finished_ false.
    if (!finished_)
        closepopup();
    // While a computation unwinds after the stop, the window stays; it closes after it.
    if (!finished_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
