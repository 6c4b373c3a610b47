/*
 * Drives a `qv::MovieView` over the master dataset from a slider, a button and a timer. Each
 * slider value n reaches `updatemovieview`, which asks the movie for step n, switches the shown
 * entry when the step belongs to another view, draws the step's points into each view's point
 * layer and selects the latest point. Running sets the slider to 0, and each timer tick then moves
 * it one step up until the injection count is reached; `stopPlaying` stops the timer and restores
 * the button. `showing_` marks that a step is being drawn, so that redraws from the view's own
 * signal do not start another one.
 */
#include "view/moviecontrols.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <utility>

#include "app/guidata.h"
#include "view/optionframe.h"
#include "view/pointdrawing.h"
#include "view/pointlayeritem.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"

namespace {

const QString runText = QStringLiteral("Run Movie View");
const QString stopText = QStringLiteral("Stop Movie View");

// With no dataset the count is 0: the slider's range is 0 to 0, and playing stops at its first
// step.
int injectionCount(const qv::GUIdata& master)
{
    return master.dataset ? static_cast<int>(master.dataset->size()) : 0;
}

}  // namespace

MovieControls::MovieControls(Visual& visual, qv::GUIdata& master, QWidget* parent)
    : QWidget(parent),
      visual_(visual),
      master_(master),
      movie_(visual.model()),
      movieviewlabel_(new QLabel(QStringLiteral("#Tx:"), this)),
      movieview_(new QSlider(Qt::Horizontal, this)),
      movieplay_(new QPushButton(runText, this))
{
    setObjectName(QStringLiteral("moviecontrols"));
    movieview_->setObjectName(QStringLiteral("movieview"));
    movieplay_->setObjectName(QStringLiteral("movieplay"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(movieviewlabel_);
    row->addWidget(movieview_);
    row->addWidget(movieplay_);

    // The range is the dataset size at construction.
    movieview_->setRange(0, injectionCount(master_));
    movieview_->setSingleStep(1);
    movieview_->setPageStep(1);
    movieview_->setFixedWidth(300);
    connect(movieview_, &QSlider::valueChanged, this, &MovieControls::updatemovieview);
    connect(movieplay_, &QPushButton::clicked, this, &MovieControls::runfullmovie);
    timer_.setInterval(stepMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &MovieControls::playStep);

    // A view drawn anew (a resize, a view chosen in the "Showing" box) shows every point: the
    // step shown goes over it again.
    connect(&visual_, &Visual::viewDrawn, this, [this] {
        // While `updatemovieview` or `redrawStep` is drawing, `showing_` is true and this redraw
        // is skipped.
        if (!showing_)
            redrawStep();
    });

    // The slider starts at its maximum: the whole protocol is shown.
    movieview_->setValue(movieview_->maximum());
}

void MovieControls::redrawStep()
{
    if (!master_.dataset || !movie_.curmoviestep)
        return;
    // The earlier flag is kept and put back at the end, so a call nested inside another showing
    // leaves it true.
    const bool wasShowing = std::exchange(showing_, true);
    const int n = *movie_.curmoviestep;
    // Forgetting the current step makes the movie build step n in full rather than from the step
    // shown before.
    movie_.curmoviestep.reset();
    const qv::MovieStep step =
        movie_.updatemovieview(n, *master_.dataset, master_.spread.middlesep);
    draw(step);
    // Step 0 selects nothing, and the latest point is only selected when its view is the one on
    // screen.
    if (n != 0 && step.latest && visual_.model().views().at(step.view) == visual_.model().curshow) {
        visual_.clearSelection();
        visual_.activatedatapoint(static_cast<int>(*step.latest), true);
    }
    showing_ = wasShowing;
}

void MovieControls::updatemovieview(int n)
{
    if (!master_.dataset)
        return;
    const bool wasShowing = std::exchange(showing_, true);
    const qv::Dataset& dataset = *master_.dataset;
    // This step may be incremental, relative to the step last shown.
    qv::MovieStep step = movie_.updatemovieview(n, dataset, master_.spread.middlesep);

    const qv::VisualModel& model = visual_.model();
    const QString entry = QString::fromStdString(model.showlist.at(step.view));
    if (visual_.currentEntry() != entry) {
        // Switching redraws the view it shows; the step is then drawn in full over it.
        visual_.optionBar()->showEntry(entry);
        visual_.updateview();
        // The switch has already redrawn the view without the earlier step, so the step is asked
        // for again, in full.
        movie_.curmoviestep.reset();
        step = movie_.updatemovieview(n, dataset, master_.spread.middlesep);
    }
    draw(step);

    // At step 0 the selection is left as it is.
    if (n != 0) {
        // The selection cycle starts again, so the latest point shows as the point alone.
        visual_.clearSelection();
        if (step.latest)
            visual_.activatedatapoint(static_cast<int>(*step.latest), true);
    }
    visual_.setStatus(QString::fromStdString(step.status));
    showing_ = wasShowing;
}

void MovieControls::draw(const qv::MovieStep& step)
{
    qv::VisualModel& model = visual_.model();
    const std::vector<qv::ViewAddress> views = model.views();
    // Bounded by both counts, so a step with fewer point lists than there are views leaves the
    // remaining views untouched.
    for (std::size_t v = 0; v < views.size() && v < step.points.size(); ++v) {
        ViewFrame* frame = visual_.frameOf(views[v]);
        if (!frame)
            continue;
        // An incremental step only adds its points to the layer already drawn; otherwise the layer
        // is replaced by one built from the step's point list at the current canvas size.
        if (step.incremental) {
            frame->points()->drawMore(step.points[v]);
            continue;
        }
        qv::EarthPointsRequest request;
        request.area = visual_.area();
        request.show = views[v];
        request.sublist = &step.points[v];
        const ViewCanvas* canvas = frame->mainCanvas();
        frame->points()->setLayer(qv::drawearthpoints(model, request),
                                  QSizeF(canvas->canvasWidth(), canvas->canvasHeight()));
    }
}

void MovieControls::runfullmovie()
{
    // The same button starts and stops playing.
    if (movierunning_) {
        stopPlaying();
        return;
    }
    movieplay_->setText(stopText);
    // Showing step 0 goes through valueChanged, as a move by hand does.
    movieview_->setValue(0);
    movierunning_ = true;
    playedSteps_ = 0;
    Q_EMIT runningChanged();
    // The first step follows at once, not after the first timer interval.
    playStep();
}

void MovieControls::playStep()
{
    const int count = injectionCount(master_);
    // The count is `playedSteps_`, not the slider's value. A tick that comes after stopping finds
    // `movierunning_` false and ends here.
    if (!movierunning_ || playedSteps_ >= count) {
        stopPlaying();
        return;
    }
    ++playedSteps_;
    // Setting the value shows the step through the valueChanged connection.
    movieview_->setValue(playedSteps_);
    // The next step follows 0.2 seconds later; after the last one there is nothing to wait for.
    if (playedSteps_ >= count)
        stopPlaying();
    else if (!timer_.isActive())
        timer_.start();
}

void MovieControls::stopPlaying()
{
    timer_.stop();
    // The signal is only sent on a real change, so stopping while idle (a late tick, a finished
    // count) sends nothing.
    const bool wasRunning = movierunning_;
    movierunning_ = false;
    movieplay_->setText(runText);
    if (wasRunning)
        Q_EMIT runningChanged();
}
