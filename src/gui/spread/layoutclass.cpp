/*
 * Builds and drives the Surface Layout tab: a grid of four canvases (corner, x axis, y axis,
 * drawing) above rows of spread options, the electrodes-per-cable slider, the station entries and
 * buttons, the station list and Save Spread. Each user action calls a qv model function inside
 * recordSpreadEdit, so it becomes one step to take back, and then emits modelEdited or
 * redrawNeeded. `update` runs the redraw rules, draws the picture and then calls showModel, which
 * sets every control from app_.spread; so controls only read the model and never keep state of
 * their own. Canvas clicks are hit-tested against picture_, the picture last drawn, so picture_
 * must always be the one on screen. Event filters on the frame follow resizes and shows, and the
 * filter on the station list's viewport replaces the list's own mouse handling with
 * select-on-press and drag-to-reorder.
 */
#include "spread/layoutclass.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include "app/entrywidth.h"
#include "app/guidata.h"
#include "app/layoutactions.h"
#include "app/spreadedit.h"
#include "canvas/displaylistscene.h"
#include "common/numbertext.h"
#include "spread/cabletabrules.h"
#include "spread/layoutcanvas.h"
#include "spread/stations.h"

namespace {

// Background of the corner and of both axis canvases; the drawing canvas itself is black.
const QColor axisBackground(QStringLiteral("#dadada"));
// Width of the y axis and of the corner; the x axis and the corner share horizontalAxisHeight,
// which resizelayout also subtracts from the room left for the drawing.
constexpr int verticalAxisWidth = 25;
constexpr int horizontalAxisHeight = 20;
constexpr int sliderLength = 300;
// The list is this many widths of '0' wide, plus its frame and a vertical scroll bar.
constexpr int stationListCharacters = 50;
constexpr int stationShiftCharacters = 3;
// Once the window is shown the canvas takes its size less this margin.
constexpr int resizeMargin = 150;
// However low the window, the drawing keeps this height; the window cannot be made lower.
constexpr int minimumCanvasHeight = 120;
// The station list shows this many rows and scrolls through the others, so that the drawing and
// the rows of controls stay where they are however many stations there are.
constexpr int stationListRows = 5;
// Menus open a little below the pointer.
const QPoint menuOffset(0, 5);

// The model's strings are read as UTF-8 by fromStdString.
QString fromModel(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

// The order matters: sizes_ is measured before anything is drawn because drawlayout needs it, and
// layoutwidth_ and layoutheight_ are set before widgets() because setCanvasSizes reads them.
Layoutclass::Layoutclass(qv::GUIdata& app, QFrame* frame) : QObject(frame), app_(app), frame_(frame)
{
    setObjectName(QStringLiteral("layoutclass"));
    // The default presenter runs the menu modally and returns the chosen action, or null when the
    // menu is closed without a choice.
    presenter_ = [](QMenu& menu, const QPoint& globalPoint) { return menu.exec(globalPoint); };
    const QPixmap qv = DisplayListScene::picture(QString::fromLatin1(qv::QVimage));
    const QPixmap es = DisplayListScene::picture(QString::fromLatin1(qv::ESimage));
    const QPixmap joint = DisplayListScene::picture(QString::fromLatin1(qv::CJimage));
    // Width then height of the QV, ES and joint pictures, in that order.
    sizes_ = {static_cast<double>(qv.width()),    static_cast<double>(qv.height()),
              static_cast<double>(es.width()),    static_cast<double>(es.height()),
              static_cast<double>(joint.width()), static_cast<double>(joint.height())};

    // Before the window is shown the canvas takes the start-up canvas size.
    layoutwidth_ = app_.earthw;
    // With earthh 600 the start height is 2 * 600 / 3 = 400; the width is earthw unchanged.
    layoutheight_ = 2 * app_.earthh / 3;
    widgets();
    // Installed only after widgets(), so a resize can never reach resizelayout before the canvases
    // exist.
    frame_->installEventFilter(this);
    // Draws the first picture and fills the controls; false is passed through to redrawrules.
    update(false);
}

// Builds the tab from top to bottom: the drawing area, the option checks, the slider row, the
// station row, the station list, Save Spread and the hidden 3D button, with a stretch last so
// spare height goes below the controls.
void Layoutclass::widgets()
{
    auto* layout = new QVBoxLayout(frame_);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    // The drawing area never holds the window at its size: when the window shrinks, the canvases
    // are cut until the next resize gives them their new size.
    auto* drawingArea = new QWidget;
    drawingArea_ = drawingArea;
    drawingArea->setObjectName(QStringLiteral("layoutDrawingArea"));
    // Any width is allowed, but the height never drops below 120 + 20 = 140 pixels of canvas and x
    // axis.
    drawingArea->setMinimumSize(1, minimumCanvasHeight + horizontalAxisHeight);
    auto* grid = new QGridLayout(drawingArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    blank_ = new LayoutCanvas(QStringLiteral("layoutCorner"), axisBackground);
    xaxis_ = new LayoutCanvas(QStringLiteral("layoutXAxis"), axisBackground);
    yaxis_ = new LayoutCanvas(QStringLiteral("layoutYAxis"), axisBackground);
    canvas_ = new LayoutCanvas(QStringLiteral("layoutCanvas"), Qt::black);
    // Top-left alignment keeps each canvas at the size setCanvasSize gives it instead of
    // stretching to fill its grid cell.
    grid->addWidget(blank_, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(xaxis_, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(yaxis_, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(canvas_, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    setCanvasSizes();
    layout->addWidget(drawingArea, 0, Qt::AlignLeft | Qt::AlignTop);
    // Only the drawing canvas reports clicks; the corner's and the axes' clicked signals stay
    // unconnected.
    connect(canvas_, &LayoutCanvas::clicked, this, &Layoutclass::canvasClicked);

    auto* checks = new QHBoxLayout;
    remoteC2_ = new QCheckBox(QStringLiteral("Remote C2"));
    remoteC2_->setObjectName(QStringLiteral("remoteC2Check"));
    remoteP2_ = new QCheckBox(QStringLiteral("Remote P2"));
    remoteP2_->setObjectName(QStringLiteral("remoteP2Check"));
    pole2half_ = new QCheckBox(QStringLiteral("Pole Pole plug"));
    pole2half_->setObjectName(QStringLiteral("polePoleCheck"));
    checks->addStretch();
    for (QCheckBox* check : {remoteC2_, remoteP2_, pole2half_})
        checks->addWidget(check);
    checks->addStretch();
    layout->addLayout(checks);
    // The pointer to member lets one lambda serve all three flags. Qt emits `clicked` only for
    // user clicks, never for the setChecked calls in showModel, so refreshing the controls records
    // no edit. Each edit is named by the check's label and emits modelEdited, not a redraw.
    const auto bindCheck = [this](QCheckBox* check, bool qv::SpreadValues::*value) {
        connect(check, &QCheckBox::clicked, this, [this, check, value](bool checked) {
            qv::recordSpreadEdit(app_, check->text().toStdString(),
                                 [&] { app_.spread.*value = checked; });
            Q_EMIT modelEdited();
        });
    };
    bindCheck(remoteC2_, &qv::SpreadValues::spreadremotec2);
    bindCheck(remoteP2_, &qv::SpreadValues::spreadremotep2);
    bindCheck(pole2half_, &qv::SpreadValues::spreadpole2half);

    auto* sliderRow = new QHBoxLayout;
    sliderCaption_ = new QLabel(QStringLiteral("Electrodes per Cable"));
    electrodesSlider_ = new QSlider(Qt::Horizontal);
    electrodesSlider_->setObjectName(QStringLiteral("electrodesSlider"));
    // Any whole number from 1 to 32, one step per key press or page press.
    electrodesSlider_->setRange(1, 32);
    electrodesSlider_->setSingleStep(1);
    electrodesSlider_->setPageStep(1);
    electrodesSlider_->setFixedWidth(sliderLength);
    sliderValue_ = new QLabel;
    sliderValue_->setObjectName(QStringLiteral("electrodesValue"));
    // Room for two digits, so the label keeps its width when the value goes from 9 to 10.
    sliderValue_->setMinimumWidth(
        sliderValue_->fontMetrics().horizontalAdvance(QStringLiteral("00")));
    sliderRow->addStretch();
    sliderRow->addWidget(sliderCaption_);
    sliderRow->addWidget(electrodesSlider_);
    sliderRow->addWidget(sliderValue_);
    sliderRow->addStretch();
    layout->addLayout(sliderRow);
    connect(electrodesSlider_, &QSlider::valueChanged, this, [this](int value) {
        // valueChanged also fires when showModel calls setValue. This guard drops that case,
        // because the value already equals spread.electrodes (for example setValue(12) while
        // electrodes is 12). It also drops every change while the model has the slider disabled.
        if (!app_.spread.electrodessliderenabled || value == app_.spread.electrodes)
            return;
        // The steps of one move of the slider are one step to take back.
        qv::recordSpreadEdit(
            app_, qv::electrodesPerCableEdit, [&] { app_.spread.electrodes = value; },
            qv::Joining::Following);
        Q_EMIT modelEdited();
    });

    auto* stationRow = new QHBoxLayout;
    stationName_ = new QLineEdit;
    stationName_->setObjectName(QStringLiteral("stationNameEntry"));
    stationShift_ = new QLineEdit(QStringLiteral("0"));
    stationShift_->setObjectName(QStringLiteral("stationShiftEntry"));
    setWidthInCharacters(stationShift_, stationShiftCharacters);
    addStation_ = new QPushButton(QStringLiteral("Add as new Station"));
    addStation_->setObjectName(QStringLiteral("addStationButton"));
    alterStation_ = new QPushButton(QStringLiteral("Update entries to current station"));
    alterStation_->setObjectName(QStringLiteral("alterStationButton"));
    deleteStation_ = new QPushButton(QStringLiteral("Delete current Station"));
    deleteStation_->setObjectName(QStringLiteral("deleteStationButton"));
    overlap_ = new QPushButton(QStringLiteral("Enable Overlap"));
    overlap_->setObjectName(QStringLiteral("overlapButton"));
    stationRow->addStretch();
    stationRow->addWidget(new QLabel(QStringLiteral("Station Name")));
    stationRow->addWidget(stationName_);
    stationRow->addWidget(new QLabel(QStringLiteral("Station X Shift: ")));
    stationRow->addWidget(stationShift_);
    stationRow->addWidget(addStation_);
    stationRow->addWidget(alterStation_);
    stationRow->addWidget(deleteStation_);
    stationRow->addWidget(overlap_);
    stationRow->addStretch();
    layout->addLayout(stationRow);
    // Each of these records its edit and emits redrawNeeded only when recordSpreadEdit returns
    // true.
    connect(addStation_, &QPushButton::clicked, this, &Layoutclass::createnewstation);
    connect(alterStation_, &QPushButton::clicked, this, &Layoutclass::alterstation);
    connect(deleteStation_, &QPushButton::clicked, this, &Layoutclass::deletecurrent);
    connect(overlap_, &QPushButton::clicked, this, &Layoutclass::cableoverlap);

    stationList_ = new QListWidget;
    stationList_->setObjectName(QStringLiteral("stationList"));
    stationList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stationList_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // For example, a 7-pixel '0', a 1-pixel frame and a 16-pixel bar give 350 + 2 + 16 = 368
    // pixels, so a scroll bar that appears does not cover text.
    stationList_->setFixedWidth(stationList_->fontMetrics().horizontalAdvance(QLatin1Char('0'))
                                    * stationListCharacters
                                + 2 * stationList_->frameWidth()
                                + stationList_->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // A row exists only so that sizeHintForRow(0) has a row to measure; it is cleared at once, and
    // showModel adds the real names.
    stationList_->addItem(QStringLiteral("0"));
    stationList_->setFixedHeight(stationList_->sizeHintForRow(0) * stationListRows
                                 + 2 * stationList_->frameWidth());
    stationList_->clear();
    // The filter goes on the viewport because that is the widget that receives the list's mouse
    // events.
    stationList_->viewport()->installEventFilter(this);
    layout->addWidget(stationList_, 0, Qt::AlignHCenter);

    saveSpread_ = new QPushButton(QStringLiteral("Save Spread"));
    saveSpread_->setObjectName(QStringLiteral("saveSpreadButton"));
    layout->addWidget(saveSpread_, 0, Qt::AlignHCenter);
    // The tab does not save anything itself; the signal is forwarded to whoever handles saving.
    connect(saveSpread_, &QPushButton::clicked, this, &Layoutclass::saveSpreadRequested);

    make3d_ = new QPushButton(QStringLiteral("Make Layout 3D"));
    make3d_->setObjectName(QStringLiteral("make3dButton"));
    // The button is never made visible; enable3dButton only enables it.
    make3d_->setVisible(false);
    layout->addWidget(make3d_, 0, Qt::AlignHCenter);
    layout->addStretch();
}

void Layoutclass::setCanvasSizes()
{
    blank_->setCanvasSize(verticalAxisWidth, horizontalAxisHeight);
    xaxis_->setCanvasSize(layoutwidth_, horizontalAxisHeight);
    // The y axis is 5 pixels taller than the drawing canvas.
    yaxis_->setCanvasSize(verticalAxisWidth, layoutheight_ + 5);
    canvas_->setCanvasSize(layoutwidth_, layoutheight_);
}

// Called from eventFilter on each resize of the frame.
void Layoutclass::resizelayout()
{
    const QWidget* window = frame_->window();
    // Two thirds of the window's height, as far as the tab has room for it below its other rows,
    // and never less than a usable drawing.
    const int belowDrawing =
        frame_->layout()->sizeHint().height() - drawingArea_->sizeHint().height();
    const int room = frame_->height() - belowDrawing - horizontalAxisHeight;
    // Example: a 900 x 750 window, a 700-pixel frame and belowDrawing 250 give room = 700 - 250 -
    // 20 = 430, wanted = 2 * (750 - 150) / 3 = 400, height = max(min(400, 430), 120) = 400 and
    // width = 900 - 150 = 750.
    const int wanted = 2 * (window->height() - resizeMargin) / 3;
    const int width = std::max(window->width() - resizeMargin, 1);
    const int height = std::max(std::min(wanted, room), minimumCanvasHeight);
    // A resize that gives the same size redraws nothing.
    if (width == layoutwidth_ && height == layoutheight_)
        return;
    layoutwidth_ = width;
    layoutheight_ = height;
    setCanvasSizes();
    // Looking at the spread never changes it: the new size only draws the model as it is.
    drawPicture();
}

// The rules run first because they may change the model; drawing and showModel then read the model
// as the rules left it.
void Layoutclass::update(bool freshopen)
{
    app_.spread.redrawrules(freshopen);
    // ES access is handled only when the spread has at least one cable tab.
    if (!app_.spread.cabletabs.empty())
        qv::handleesaccess(app_.spread);
    drawPicture();
    showModel();
}

void Layoutclass::drawPicture()
{
    // Kept in picture_ so canvasClicked hit-tests the same items the canvas shows.
    picture_ = qv::drawlayout(app_.spread, layoutwidth_, layoutheight_, sizes_);
    canvas_->displayScene()->show(picture_.canvas);
    xaxis_->displayScene()->show(picture_.xaxis);
    // The y axis scene is always shown empty.
    yaxis_->displayScene()->show({});
}

void Layoutclass::showModel()
{
    // All enabled states, texts, colours and the station selection come from layoutcontrols; this
    // method only copies them onto the widgets.
    const qv::LayoutControls controls = qv::layoutcontrols(app_);
    const qv::Spread& spread = app_.spread;

    remoteC2_->setChecked(spread.spreadremotec2);
    remoteP2_->setChecked(spread.spreadremotep2);
    pole2half_->setChecked(spread.spreadpole2half);
    for (QCheckBox* check : {remoteC2_, remoteP2_, pole2half_})
        check->setEnabled(controls.optionChecksEnabled);

    electrodesSlider_->setEnabled(controls.electrodesSliderEnabled);
    // This fires valueChanged, but the slider handler ignores a value equal to spread.electrodes,
    // so no edit is recorded.
    electrodesSlider_->setValue(spread.electrodes);
    sliderValue_->setText(QString::number(spread.electrodes));
    // The same model colour is set on both the caption and the value label through their
    // window-text palette role.
    const QColor textColour = DisplayListScene::colour(controls.electrodesSliderColour);
    for (QLabel* label : {sliderCaption_, sliderValue_}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, textColour);
        label->setPalette(palette);
    }

    overlap_->setText(fromModel(controls.overlapButtonText));
    overlap_->setEnabled(controls.overlapButtonEnabled);
    saveSpread_->setEnabled(controls.saveSpreadEnabled);

    QStringList names;
    for (const std::string& name : controls.stationNames)
        names.append(fromModel(name));
    QStringList shown;
    for (int row = 0; row < stationList_->count(); ++row)
        shown.append(stationList_->item(row)->text());
    // The list is rebuilt only when the names differ, so a redraw that leaves the stations
    // unchanged does not clear and refill it.
    if (shown != names) {
        stationList_->clear();
        stationList_->addItems(names);
    }
    // A negative row means no station is selected.
    if (controls.selectedStationRow >= 0)
        stationList_->setCurrentRow(controls.selectedStationRow);
    else
        stationList_->clearSelection();
}

void Layoutclass::enable3dButton()
{
    make3d_->setEnabled(true);
}

void Layoutclass::canvasClicked(const QPointF& scenePoint, const QPoint& globalPoint)
{
    // Scene coordinates are the canvas's pixels from 0, 0, so the scene point is used as a picture
    // point without any conversion.
    const qv::LayoutClick click =
        qv::layoutclick(picture_.canvas, {scenePoint.x(), scenePoint.y()});
    switch (click.menu) {
        case qv::LayoutClick::Menu::QVdropdown:
            QVdropdown(globalPoint);
            break;
        case qv::LayoutClick::Menu::cabledropmenu:
            cabledropmenu(click.number, globalPoint);
            break;
        case qv::LayoutClick::Menu::holedropmenu:
            holedropmenu(click.number, globalPoint);
            break;
        case qv::LayoutClick::Menu::None:
            break;
    }
}

void Layoutclass::QVdropdown(const QPoint& globalPoint)
{
    showMenu(qv::QVdropdownEntries(app_.spread), globalPoint);
}

void Layoutclass::cabledropmenu(int cable, const QPoint& globalPoint)
{
    // No entries means no menu is shown for this cable.
    if (const std::optional<qv::MenuEntries> entries = qv::cabledropmenuEntries(app_.spread, cable))
        showMenu(*entries, globalPoint);
}

void Layoutclass::holedropmenu(int symbol, const QPoint& globalPoint)
{
    showMenu(qv::holedropmenuEntries(app_.spread, symbol), globalPoint);
}

// Each entry that is not a separator becomes an action. Its data is its index in `entries` when
// the entry is an Action, and -1 otherwise. For entries Action, Separator, label, Action the data
// is 0, (none), -1, 3, so choosing the label does nothing.
void Layoutclass::showMenu(const qv::MenuEntries& entries, const QPoint& globalPoint)
{
    QMenu menu(canvas_);
    menu.setObjectName(QStringLiteral("layoutMenu"));
    menu.setTearOffEnabled(false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const qv::MenuEntry& entry = entries[i];
        if (entry.kind == qv::MenuEntry::Kind::Separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(fromModel(entry.text));
        action->setData(entry.kind == qv::MenuEntry::Kind::Action ? static_cast<int>(i) : -1);
    }
    // Blocks until the menu closes; menuOffset places it 5 pixels below the pointer.
    const QAction* chosen = presenter_(menu, globalPoint + menuOffset);
    if (!chosen)
        return;
    const int index = chosen->data().toInt();
    // Also rejects the -1 given to entries that are not actions.
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return;
    const qv::MenuEntry& entry = entries[static_cast<std::size_t>(index)];
    // The edit is named by the chosen entry's text; the redraw that follows runs the rules, since
    // freshopen is false.
    qv::recordSpreadEdit(app_, entry.text, [&] { qv::applyLayoutAction(app_, entry.action); });
    Q_EMIT redrawNeeded(false);
}

void Layoutclass::cableoverlap()
{
    // The edit name is read before the lambda runs, so it is the button text as it was before the
    // switch flipped.
    qv::recordSpreadEdit(app_, qv::overlapButtonText(app_.spread),
                         [this] { app_.spread.cableoverlap(); });
    Q_EMIT redrawNeeded(false);
}

void Layoutclass::createnewstation()
{
    // The entry texts are passed as typed; qv::createnewstation reads them and decides whether
    // anything changed.
    if (qv::recordSpreadEdit(app_, qv::addStationEdit, [this] {
            return qv::createnewstation(app_.spread, stationName_->text().toStdString(),
                                        stationShift_->text().toStdString());
        }))
        Q_EMIT redrawNeeded(false);
}

void Layoutclass::alterstation()
{
    if (qv::recordSpreadEdit(app_, qv::updateStationEdit, [this] {
            return qv::alterstation(app_.spread, stationName_->text().toStdString(),
                                    stationShift_->text().toStdString());
        }))
        Q_EMIT redrawNeeded(false);
}

void Layoutclass::deletecurrent()
{
    if (qv::recordSpreadEdit(app_, qv::deleteStationEdit,
                             [this] { return qv::deletecurrent(app_.spread); }))
        Q_EMIT redrawNeeded(false);
}

void Layoutclass::stationselect(int row)
{
    // Selecting a station is not recorded as an edit, but the redraw still follows, with freshopen
    // true.
    qv::stationselect(app_.spread, row);
    showSelectedStation();
    Q_EMIT redrawNeeded(true);
}

void Layoutclass::showSelectedStation()
{
    if (const qv::Station* station = qv::selectedStation(app_.spread)) {
        stationShift_->setText(fromModel(qv::formatInteger(station->shift[0])));
        stationName_->setText(fromModel(station->name));
    }
}

void Layoutclass::swapstationorder(int row)
{
    // One drag along the list is one step to take back.
    if (qv::recordSpreadEdit(
            app_, qv::moveStationEdit, [&] { return qv::swapstationorder(app_.spread, row); },
            qv::Joining::Following))
        Q_EMIT redrawNeeded(true);
}

// The row under y, checked at x = 1. When y falls outside every row, a point above the first row
// gives 0 and any other gives the last row; for example, with 3 rows, a y below the list gives 2.
// An empty list gives 0.
int Layoutclass::nearestStationRow(int y) const
{
    const int count = stationList_->count();
    if (count == 0)
        return 0;
    const QModelIndex index = stationList_->indexAt(QPoint(1, y));
    if (index.isValid())
        return index.row();
    return y < stationList_->visualItemRect(stationList_->item(0)).top() ? 0 : count - 1;
}

bool Layoutclass::eventFilter(QObject* watched, QEvent* event)
{
    // Frame events are only watched, never consumed, so the frame still handles its own resizes
    // and shows.
    if (watched == frame_) {
        if (event->type() == QEvent::Resize)
            resizelayout();
        else if (event->type() == QEvent::Show)
            Q_EMIT redrawNeeded(true);
        return false;
    }
    // Presses, moves, releases and double-clicks are all consumed, so QListWidget never selects or
    // drags by itself. The highlighted row changes only through showModel, from the model's
    // selected station.
    if (watched == stationList_->viewport()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() == Qt::LeftButton)
                    stationselect(nearestStationRow(mouse->position().toPoint().y()));
                return true;
            }
            case QEvent::MouseMove: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                // Each move with the left button held calls swapstationorder with the row under
                // the pointer, even when that row has not changed since the last move.
                if (mouse->buttons() & Qt::LeftButton)
                    swapstationorder(nearestStationRow(mouse->position().toPoint().y()));
                return true;
            }
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                return true;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}
