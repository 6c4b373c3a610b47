#include "view/visual.h"

#include <memory>
#include <vector>

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/guidata.h"
#include "canvas/displaylistscene.h"
#include "view/electrodedistancepanel.h"
#include "view/eventpump.h"
#include "view/moviecontrols.h"
#include "view/optionbar.h"
#include "view/optionframe.h"
#include "view/pointlayeritem.h"
#include "view/viewcanvas.h"
#include "view/viewframe.h"

namespace {

// The room beside and below the pseudosection canvas within the view area: the depth axis on the
// left, the electrode strip and the metre axis above it.
constexpr int depthAxisRoom = 60;
constexpr int stripAndAxisRoom = 50;
constexpr int smallestCanvas = 40;

const QString customPattern = QStringLiteral("Custom Pattern");

}  // namespace

Visual::Visual(qv::GUIdata& master, QWidget* parent, qv::VisualModel* built)
    : QFrame(parent), master_(master), model_(master.spread)
{
    // The outer frame (`visualandlen`) is the view itself.
    setObjectName(QStringLiteral("protocolView"));
    model_.finalizing = false;
    model_.meterscale = master_.spread.speardistance;
    buildWidgets();
    drawColourBar();
    resetViews(false, built);
    updateview();
}

void Visual::drawInPlace()
{
    drawingDeferred_ = false;
    // Shown at once where its place is on screen, so that its canvases are laid out as they
    // will be seen; the layouts from the window down to the view give the view area its size.
    if (!isVisible() && parentWidget() && parentWidget()->isVisible())
        show();
    std::vector<QWidget*> chain;
    for (QWidget* widget = this; widget; widget = widget->parentWidget())
        chain.push_back(widget);
    for (auto widget = chain.rbegin(); widget != chain.rend(); ++widget)
        if ((*widget)->layout())
            (*widget)->layout()->activate();
    resizevisual();
}

Visual::~Visual() = default;

void Visual::buildWidgets()
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);

    auto* working = new QVBoxLayout;
    working->setSpacing(2);
    optionframe_ = new OptionFrame(model_.showlist, model_.boreholeCount() > 0);
    // The bar scrolls sideways in a window narrower than it, rather than widening the window or
    // laying its widgets over each other.
    optionscroll_ = new QScrollArea;
    optionscroll_->setObjectName(QStringLiteral("optionbarscroll"));
    optionscroll_->setFrameShape(QFrame::NoFrame);
    optionscroll_->setWidgetResizable(true);
    optionscroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    optionscroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    optionscroll_->setWidget(optionframe_);
    optionscroll_->installEventFilter(this);
    optionframe_->installEventFilter(this);
    working->addWidget(optionscroll_);

    // The views are placed by hand: their canvases follow the room the area has, and nothing in
    // them may ask the window for more.
    viewarea_ = new QWidget;
    viewarea_->setObjectName(QStringLiteral("viewarea"));
    viewarea_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    viewarea_->installEventFilter(this);
    working->addWidget(viewarea_, 1);
    for (const qv::ViewAddress& view : model_.views()) {
        auto* frame = new ViewFrame(view, viewarea_);
        frame->hide();
        frames_.push_back(frame);
        connectCanvases(frame);
    }

    textbox_ = new QLabel(QStringLiteral(" "));
    textbox_->setObjectName(QStringLiteral("textbox"));
    QFont statusFont = textbox_->font();
    statusFont.setPointSize(11);
    textbox_->setFont(statusFont);
    textbox_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long status is cut at the window's edge; it never widens the window.
    textbox_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    working->addWidget(textbox_);
    outer->addLayout(working, 1);

    electrodelenframe_ = new ElectrodeDistancePanel(
        master_.spread.spreadremotec2, master_.spread.spreadremotep2, master_.spread.speardistance);
    outer->addWidget(electrodelenframe_);

    connect(optionframe_, &OptionFrame::showingChosen, this, [this] { updateview(); });
    connect(optionframe_, &OptionFrame::arrayChosen, this, &Visual::chooseArray);
    connect(optionframe_->finalizeButton(), &QPushButton::clicked, this, &Visual::finalizedata);
    connect(optionframe_->saveButton(), &QPushButton::clicked, this, &Visual::saveRequested);
    resolutionbutton_ = new QPushButton(QStringLiteral("Resolution"));
    resolutionbutton_->setObjectName(QStringLiteral("resolutionButton"));
    resolutionbutton_->setCheckable(true);
    resolutionbutton_->setToolTip(QStringLiteral(
        "Colour the section by the relative resolution of the surface measurements"));
    optionframe_->addTrailingWidget(resolutionbutton_);
    connect(resolutionbutton_, &QPushButton::toggled, this, &Visual::showResolution);
    connect(optionframe_->colourBar(), &ViewCanvas::pressed, this,
            [this](const QPointF&, const QPoint&, Qt::MouseButton button) {
                if (button == Qt::LeftButton)
                    colourBarPressed();
            });
    connect(electrodelenframe_, &ElectrodeDistancePanel::distanceMoved, this,
            &Visual::distanceMoved);
    for (const bool c2 : {true, false}) {
        ViewCanvas* box = c2 ? electrodelenframe_->c2Box() : electrodelenframe_->p2Box();
        if (!box)
            continue;
        connect(box, &ViewCanvas::pressed, this,
                [this, c2](const QPointF&, const QPoint&, Qt::MouseButton button) {
                    Q_EMIT remoteBoxClicked(c2, button);
                });
    }
}

void Visual::connectCanvases(ViewFrame* frame)
{
    ViewCanvas* main = frame->mainCanvas();
    connect(main, &ViewCanvas::pressed, this,
            [this, frame](const QPointF& point, const QPoint& global, Qt::MouseButton button) {
                pointPressed(frame, point, global, button);
            });
    connect(main, &ViewCanvas::dragged, this,
            [this, frame](const QPointF& point) { pointDragged(frame, point); });
    connect(main, &ViewCanvas::released, this,
            [this, frame](const QPointF& point, const QPoint& global, Qt::MouseButton button) {
                pointReleased(frame, point, global, button);
            });
    for (std::size_t side = 0; side < frame->strips().size(); ++side)
        connect(frame->strips()[side], &ViewCanvas::pressed, this,
                [this, frame, side](const QPointF& point, const QPoint&, Qt::MouseButton button) {
                    stripPressed(frame, static_cast<int>(side), point, button);
                });
}

ViewFrame* Visual::frameOf(const qv::ViewAddress& view) const
{
    for (ViewFrame* frame : frames_)
        if (frame->view() == view)
            return frame;
    return nullptr;
}

QString Visual::currentEntry() const
{
    return optionframe_->showingBox()->currentText();
}

void Visual::setStatus(const QString& text)
{
    textbox_->setText(text);
}

QString Visual::status() const
{
    return textbox_->text();
}

// --- Views ------------------------------------------------------------------------------------

void Visual::unpackcurshow()
{
    if (ViewFrame* frame = currentFrame())
        frame->hide();
    setStatus(QStringLiteral(" "));
}

void Visual::updateview()
{
    const std::string entry = currentEntry().toStdString();
    const qv::ViewAddress view = model_.viewOfEntry(entry);
    optionframe_->setArrayEntries(qv::arraySelectorEntries(view.kind, master_.spread.spreadremotec2,
                                                           master_.spread.spreadremotep2));

    unpackcurshow();
    clearSelection();
    clearPending();
    {
        // The factors of a large view take a moment; the window is served meanwhile.
        const DrawingGuard guard(*this);
        EventPump pump;
        model_.showView(entry, &pump);
    }
    if (ViewFrame* frame = currentFrame())
        frame->show();
    Q_EMIT viewSwitched(model_.curshow);
    if (view.kind == qv::ViewKind::BoreholePair) {
        // A pair view is built by clicking only.
        optionframe_->showArray(customPattern);
        chooseArray(customPattern);
    }
    showFactorRange();
    resizevisual();
    Q_EMIT distanceMoved(electrodelenframe_->distance());
}

void Visual::chooseArray(const QString& name)
{
    if (name.isEmpty())
        return;
    if (name == customPattern)
        setStatus(QStringLiteral("Select 1st current electrode"));
    Q_EMIT arrayChosen(name);
}

void Visual::showFactorRange()
{
    optionframe_->showFactors(model_.geometricmin, model_.geometricmax);
}

bool Visual::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewarea_ && event->type() == QEvent::Resize)
        scheduleResize();
    if ((watched == optionscroll_ && event->type() == QEvent::Resize)
        || (watched == optionframe_ && event->type() == QEvent::LayoutRequest))
        fitOptionBar();
    return QFrame::eventFilter(watched, event);
}

void Visual::fitOptionBar()
{
    // As high as the bar, and its scroll bar when the bar is wider than the room.
    int height = optionframe_->sizeHint().height();
    if (optionscroll_->width() < optionframe_->minimumSizeHint().width())
        height += optionscroll_->horizontalScrollBar()->sizeHint().height();
    if (optionscroll_->height() != height)
        optionscroll_->setFixedHeight(height);
}

Visual::DrawingGuard::DrawingGuard(Visual& visual) : visual_(visual), outermost_(!visual.drawing_)
{
    visual_.drawing_ = true;
}

Visual::DrawingGuard::~DrawingGuard()
{
    if (!outermost_)
        return;
    visual_.drawing_ = false;
    if (visual_.resizeAfterDrawing_) {
        visual_.resizeAfterDrawing_ = false;
        visual_.scheduleResize();
    }
}

void Visual::scheduleResize()
{
    // A drag of the window's edge sends many sizes; the canvases follow the last of them.
    if (resizeScheduled_)
        return;
    resizeScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        resizeScheduled_ = false;
        // The canvases have this size already (the view was drawn in place at it, or the size
        // came back before the last change was taken).
        if (viewarea_->size() == drawnArea_)
            return;
        if (drawing_)
            resizeAfterDrawing_ = true;
        else
            resizevisual();
    });
}

void Visual::resizevisual()
{
    if (resizeinprogress_ || drawingDeferred_)
        return;
    resizeinprogress_ = true;
    // The flag goes whatever the redraw does; the next size change tries again.
    const std::unique_ptr<bool, void (*)(bool*)> clearFlag(&resizeinprogress_,
                                                           [](bool* flag) { *flag = false; });
    // The pseudosection canvas takes the room the view area has, less the axes and the strip.
    drawnArea_ = viewarea_->size();
    master_.earthw = std::max(viewarea_->width() - depthAxisRoom, smallestCanvas);
    master_.earthh = std::max(viewarea_->height() - stripAndAxisRoom, smallestCanvas);
    for (ViewFrame* frame : frames_) {
        frame->setCanvasSizes(master_.earthh, master_.earthw);
        frame->move(0, 0);
    }
    drawview(model_.curshow);
}

// --- Rebuilds ---------------------------------------------------------------------------------

void Visual::reset(bool newconfigurations)
{
    resetViews(newconfigurations, nullptr);
}

void Visual::adoptViews(qv::VisualModel built)
{
    resetViews(false, &built);
}

void Visual::resetViews(bool newconfigurations, qv::VisualModel* built)
{
    if (model_.curshow.kind == qv::ViewKind::Surface)
        if (ViewFrame* frame = currentFrame()) {
            frame->points()->clear();
            frame->strips()[0]->showList({});
            frame->axes()[0]->showList({});
            frame->depthAxis()->showList({});
        }
    model_.tempcoord.clear();
    model_.databuild.clear();
    clearSelection();
    clearPending();
    const qv::ViewAddress remembered = model_.curshow;
    // The factors of the view were computed for it at the end of that, as it stands.
    initializeViews(newconfigurations, built);
    model_.curshow = remembered;
    showFactorRange();
}

void Visual::initializedata(bool newconfigurations)
{
    initializeViews(newconfigurations, nullptr);
}

void Visual::initializeViews(bool newconfigurations, qv::VisualModel* built)
{
    const DrawingGuard guard(*this);
    const qv::ViewAddress before = model_.curshow;
    if (built) {
        model_.takeViewsOf(std::move(*built));
    } else if (!newconfigurations) {
        // Every view takes its configurations from the dataset at once; each view then has its
        // coordinates and bounds.
        model_.buildFromDataset(master_.spread, master_.dataset ? *master_.dataset : qv::Dataset{});
    } else {
        model_.rebuildElectrodeLists(master_.spread);
        Q_EMIT configurationsChanged();
        model_.computeearthcoords(false);
        model_.computebounds();
    }
    model_.curshow = before;
    model_.databuild.clear();
    EventPump pump;
    model_.computegeomfactors({.progress = &pump});
    if (!drawingDeferred_)
        drawview(before);
}

void Visual::extendToReferences()
{
    // The view reaches down to the depth of the bottom reference configuration (its earth
    // coordinates are pending), and the factor range is that of the references.
    model_.computebounds();
    drawview(model_.curshow);
}

void Visual::finalizedata()
{
    clearSelection();
    model_.finalizing = true;
    optionframe_->hideGenerationControls();
    Q_EMIT finalizeRequested();
    Q_EMIT finalized();
}

void Visual::showFinalized()
{
    auto* movie = optionframe_->findChild<MovieControls*>();
    if (model_.finalizing) {
        optionframe_->hideGenerationControls();
        if (!movie)
            Q_EMIT finalized();
    } else {
        optionframe_->showGenerationControls();
        delete movie;
    }
}

bool Visual::movieRunning() const
{
    const auto* movie = optionframe_->findChild<MovieControls*>();
    return movie && movie->movierunning();
}

void Visual::disablevisualwidgets()
{
    setControlsEnabled(false);
}

void Visual::enablevisualwidgets()
{
    setControlsEnabled(true);
}

void Visual::setControlsEnabled(bool enabled)
{
    // What a running generation, search or optimisation works on stays put: the view shown and
    // the generation's end.
    visualenabled_ = enabled;
    optionframe_->arraySelector()->setEnabled(enabled);
    optionframe_->showingBox()->setEnabled(enabled);
    optionframe_->finalizeButton()->setEnabled(enabled);
    // The overlay's computation shares the line's resolution with the running generation.
    resolutionbutton_->setEnabled(enabled);
}

void Visual::updatespeardistance(double distance)
{
    qv::updatespeardistance(model_, distance);
    electrodelenframe_->showDistance(distance);
    for (ViewFrame* frame : frames_)
        if (frame->isVisible())
            drawaxes(frame->view());
}
