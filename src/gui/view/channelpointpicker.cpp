/*
 * Lets the user add a 4-, 8- or 12-channel optimized point to a Tx pair by picking it on the
 * current view. A chosen selection entry starts a search, whose progress shows in the status line.
 * The candidates found are drawn as one named group on the frame's main canvas, and an event
 * filter on that canvas's viewport then highlights the candidate under the pointer. A left click
 * on a candidate records the addition as a design edit and resets the view. The state shared
 * between these steps is points_ (the candidates), items_ (their drawn items, in drawing order),
 * canvas_ and viewport_; candidatesShown checks that they still belong to the current frame.
 */
#include "view/channelpointpicker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "app/guidata.h"
#include "canvas/displaylistscene.h"
#include "edit/designedit.h"
#include "view/canvasmapping.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"
#include "view/visual.h"

namespace {

// One group name shows, tests and removes all the candidates together.
const QString candidateGroup = QString::fromLatin1(qv::optimizePointsTag);
constexpr qreal candidateLayer = 5.0;

// Shows the share of the search done in the status line, redrawn at a bounded rate; the pointer
// and keys wait until the search ends.
class SearchProgress final : public qv::Progress {
public:
    // The status shows the starting progress as soon as the search begins.
    SearchProgress(Visual& visual, std::size_t total) : visual_(visual), total_(total)
    {
        show();
        clock_.start();
    }
    void advance(int steps) override
    {
        done_ += static_cast<std::size_t>(steps);
        // Steps are always counted, but the status is redrawn at most once every 15 ms.
        if (clock_.elapsed() < 15)
            return;
        show();
        clock_.restart();
    }
    // Nothing here can stop a search once it has started.
    bool stopRequested() override { return false; }

private:
    // repaint paints the label at once; processEvents then lets other painting happen while user
    // input stays queued.
    void show()
    {
        visual_.setStatus(QString::fromStdString(qv::optimizeProgressText(done_, total_)));
        visual_.statusLabel()->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    Visual& visual_;
    std::size_t total_;
    std::size_t done_ = 0;
    QElapsedTimer clock_;
};

}  // namespace

// Parented to the visual, so the picker is destroyed with it.
ChannelPointPicker::ChannelPointPicker(Visual& visual, qv::GUIdata& master)
    : QObject(&visual), visual_(visual), master_(master)
{
    connect(&visual_, &Visual::selectionEntryChosen, this, [this](const QString& entry) {
        if (const std::optional<int> channels = channelsOfEntry(entry))
            optimizepoint(*channels);
    });
}

// Only the exact entry texts for 4, 8 and 12 channels match; any other entry gives no value.
std::optional<int> ChannelPointPicker::channelsOfEntry(const QString& entry)
{
    for (const int channels : {4, 8, 12}) {
        if (entry
            == QStringLiteral("Select %1-Channel optimized point to add to Tx-pair").arg(channels))
            return channels;
    }
    return std::nullopt;
}

void ChannelPointPicker::optimizepoint(int channels)
{
    qv::VisualModel& model = visual_.model();
    qv::OptimizeRequest request;
    request.channels = channels;
    request.table = master_.channeltotestlist(channels);
    for (const qv::SelectedPoint& point : visual_.selection().dataneighbours)
        request.highlighted.push_back(point.configuration);
    const std::optional<qv::PointSearch> search = qv::optimizeSearchInput(model, request);
    ViewFrame* frame = visual_.currentFrame();
    // With no current frame nothing happens, not even a status message.
    if (!frame)
        return;
    if (!search) {
        visual_.setStatus(QString::fromStdString(qv::optimizeRefusalText(model, request)));
        return;
    }

    // The progress object is scoped so that it is destroyed before the cursor is restored.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<qv::OptimizedPoints> found;
    {
        SearchProgress progress(visual_, qv::firstElectrodeCount(*search));
        found = qv::findOptimizedPoints(model, request, &progress);
    }
    QApplication::restoreOverrideCursor();
    // A search that finds nothing leaves any earlier candidates as they were.
    if (!found)
        return;

    // The candidates join the view's extent; a larger extent redraws the view at its new scale.
    if (qv::previewOptimizedPoints(model, *found))
        visual_.drawpoints(model.curshow);

    canvas_ = frame->mainCanvas();
    // Borehole views are mapped with reverse -1; all other views use 1.
    const int reverse = model.curshow.kind == qv::ViewKind::Borehole ? -1 : 1;
    const qv::PointMapping mapping(canvas_->canvasHeight(), canvas_->canvasWidth(),
                                   model.boundsOf(model.curshow), reverse);
    std::vector<qv::CanvasPoint> centres;
    centres.reserve(found->coordinates.size());
    for (const qv::EarthCoordinate& coordinate : found->coordinates)
        centres.push_back(mapping.centre(coordinate));
    items_ = qv::candidateItems(*found, centres);
    canvas_->displayScene()->showGroup(candidateGroup, items_, candidateLayer);
    // The filter moves from the previous canvas's viewport to this one. Mouse tracking is what
    // delivers MouseMove events when no button is held.
    if (viewport_)
        viewport_->removeEventFilter(this);
    viewport_ = canvas_->viewport();
    viewport_->setMouseTracking(true);
    viewport_->installEventFilter(this);
    points_ = std::move(found);
    // Earlier hover indices refer to the old candidates, so they are dropped.
    hovered_.reset();
    visual_.setStatus(QString::fromStdString(qv::optimizedPointsStatus(*points_)));
}

bool ChannelPointPicker::candidatesShown() const
{
    // True only when candidates exist, they are drawn on canvas_, and canvas_ is still the current
    // frame's main canvas.
    return points_ && canvas_ && canvas_->displayScene()->hasGroup(candidateGroup)
           && canvas_ == (visual_.currentFrame() ? visual_.currentFrame()->mainCanvas() : nullptr);
}

const qv::OptimizedPoints* ChannelPointPicker::shownCandidates() const
{
    return candidatesShown() ? &*points_ : nullptr;
}

std::optional<QPointF> ChannelPointPicker::candidateCentre(std::size_t k) const
{
    if (!candidatesShown() || k >= items_.size())
        return std::nullopt;
    const std::vector<qv::CanvasPoint>& box = items_[k].points;
    // The centre of the item's first two points; for example (10, 20) and (30, 40) give (20, 30).
    return QPointF((box[0].x + box[1].x) / 2.0, (box[0].y + box[1].y) / 2.0);
}

std::optional<std::size_t> ChannelPointPicker::candidateUnder(QPointF point) const
{
    const std::optional<std::size_t> item = qv::topmostItemAt(items_, {point.x(), point.y()}, 0.5);
    if (!item)
        return std::nullopt;
    return qv::candidateOfItem(items_[*item], *points_);
}

bool ChannelPointPicker::eventFilter(QObject* watched, QEvent* event)
{
    // Only the mouse events of the canvas are looked at: a canvas being destroyed sends its
    // viewport other events while it is no longer a whole canvas.
    const QEvent::Type type = event->type();
    if (!viewport_ || watched != viewport_.data()
        || (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::Leave))
        return QObject::eventFilter(watched, event);
    if (type == QEvent::Leave) {
        if (hovered_) {
            hovered_.reset();
            showoptielectrodes(std::nullopt);
        }
        return QObject::eventFilter(watched, event);
    }
    if (!candidatesShown()) {
        hovered_.reset();
        return QObject::eventFilter(watched, event);
    }
    const auto scenePoint = [this](QMouseEvent* mouse) {
        return canvas_->mapToScene(mouse->position().toPoint());
    };
    switch (event->type()) {
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Moves with a button held are not hover.
            if (mouse->buttons() != Qt::NoButton)
                break;
            const std::optional<std::size_t> under = candidateUnder(scenePoint(mouse));
            // Moving within the same candidate, or across empty space, changes nothing.
            if (under == hovered_)
                break;
            if (hovered_)
                showoptielectrodes(std::nullopt);
            hovered_ = under;
            if (under)
                showoptielectrodes(under);
            break;
        }
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Only a left press on a candidate is consumed; every other press goes on to the
            // canvas.
            if (mouse->button() != Qt::LeftButton || !candidateUnder(scenePoint(mouse)))
                break;
            addpointtoearth(scenePoint(mouse));
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void ChannelPointPicker::showoptielectrodes(std::optional<std::size_t> candidate)
{
    // Colours and status come from the model; this method only applies them to the view.
    const qv::CandidateHover hover = qv::showoptielectrodes(visual_.model(), *points_, candidate);
    ViewFrame* frame = visual_.currentFrame();
    if (frame && !frame->strips().empty()) {
        ViewCanvas* strip = frame->strips().front();
        const qv::DisplayList& electrodes = strip->list();
        for (std::size_t i = 0; i < electrodes.size(); ++i) {
            const auto number = static_cast<std::size_t>(electrodes[i].onClickNumber);
            // Each electrode item is coloured by its onClickNumber, and only in the first strip.
            // Items without an onClick, or with a number past the colour list, keep their fill.
            if (!electrodes[i].onClick.empty() && number < hover.electrodeColours.size())
                strip->setItemFill(i, hover.electrodeColours[number]);
        }
    }
    visual_.setStatus(QString::fromStdString(hover.status));
}

void ChannelPointPicker::addpointtoearth(QPointF point)
{
    // The candidate nearest to the pointer is taken, as the item found there.
    const std::optional<std::size_t> item = qv::closestItem(items_, {point.x(), point.y()});
    const std::optional<std::size_t> candidate =
        item ? qv::candidateOfItem(items_[*item], *points_) : std::nullopt;
    // The candidates are removed even when the click finds none.
    canvas_->displayScene()->removeGroup(candidateGroup);
    hovered_.reset();
    if (!candidate)
        return;
    // points_ is emptied before the edit, so candidatesShown is false from here on.
    const qv::OptimizedPoints points = std::move(*points_);
    points_.reset();
    qv::recordDesignEdit(
        master_.history, qv::channelPointEdit, visual_.model(), master_.channelassignment, [&] {
            qv::addpointtoearth(visual_.model(), master_.injectionChannels(), points, *candidate);
        });
    visual_.reset(true);
    visual_.enablevisualwidgets();
}
