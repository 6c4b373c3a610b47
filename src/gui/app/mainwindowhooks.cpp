// The parts of the main window's flows that belong to other areas of the program. Each one is
// called from the menu, the buttons or the reset flows in mainwindow.cpp.

#include <QBoxLayout>
#include <QFrame>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>
#include <QWidget>

#include "app/mainwindow.h"
#include "ordering/finalizeedit.h"
#include "ordering/optimizetab.h"
#include "protocol/datasettransfer.h"
#include "spread/layoutclass.h"
#include "view/channelpointpicker.h"
#include "view/configurationgroups.h"
#include "view/custompatternclicks.h"
#include "view/moviecontrols.h"
#include "view/optionframe.h"
#include "view/visual.h"

// The design view takes the pseudosection tab's whole space. The File menu reaches its creation
// state before the view builds itself from the spread and the dataset.
void MainWindow::createProtocolView(qv::VisualModel* built)
{
    model_.protocolviewcreated();
    refreshFromModel();
    auto* view = new Visual(model_, earthview_, built);
    if (auto* column = qobject_cast<QBoxLayout*>(earthview_->layout()))
        column->addWidget(view, 1);
    // Drawn once, at the size it takes in the tab.
    view->drawInPlace();
    protocolView_ = view;
    connect(view, &Visual::configurationsChanged, this, [this] {
        writemasterstats();
        refreshFromModel();
    });
    connect(view, &Visual::saveRequested, this, [this] {
        transferVisualToDataset();
        saveprotocol();
        refreshFromModel();
    });
    connect(view, &Visual::finalizeRequested, this, [this, view] {
        // The dataset is taken from the view as it stands, as a step that can be taken back.
        model_.history.push(qv::finalizeGeneration(model_, view->model()));
        datasetShown();
        refreshFromModel();
    });
    connect(view, &Visual::distanceMoved, this, &MainWindow::updatespeardistance);
    new CustomPatternClicks(*view, model_);  // owned by the view
    if (model_.optimizerrunning)
        view->disablevisualwidgets();
    new ChannelPointPicker(*view, model_);
    connect(view, &Visual::finalized, view, [this, view] {
        auto* movie = new MovieControls(*view, model_);
        // Undo and redo wait while the movie plays.
        connect(movie, &MovieControls::runningChanged, this, &MainWindow::refreshEditMenu);
        view->optionBar()->addTrailingWidget(movie);
    });
    Q_EMIT protocolViewCreated(view);
}

Visual* MainWindow::protocolView() const
{
    return protocolView_.data();
}

void MainWindow::removeProtocolView()
{
    delete protocolView_.data();
}

std::shared_ptr<qv::VisualModel> MainWindow::removeProtocolViewKeepingModel()
{
    if (!protocolView_)
        return nullptr;
    auto model = std::make_shared<qv::VisualModel>(std::move(protocolView_->model()));
    removeProtocolView();
    return model;
}

void MainWindow::transferVisualToDataset()
{
    if (!protocolView_)
        return;
    if (!qv::transfervisualtodataset(model_.dataset,
                                     qv::configurationGroups(protocolView_->model())))
        return;
    datasetChanged();
    model_.optimizetabshown = true;
}

void MainWindow::updatespeardistance(double distance)
{
    model_.spread.speardistance = distance;
    if (protocolView_ && !model_.newprotocolshown)
        protocolView_->updatespeardistance(distance);
}

// "Restart Spread and Protocol" on the Surface Layout tab, after the model was reset (its checks
// cleared, the overlap layout switched off, the stations and cables emptied, the slider enabled):
// the layout is drawn anew.
void MainWindow::resetLayoutView()
{
    layoutclass_->enable3dButton();
    layoutclass_->update(false);
}

void MainWindow::createLayoutView()
{
    layoutclass_ = new Layoutclass(model_, layout_);
    // Every redraw of the layout goes through `spreadStructureChanged`, so that the cable tabs
    // show whatever the redraw's rules changed in the model.
    connect(layoutclass_, &Layoutclass::redrawNeeded, this, [this](bool freshopen) {
        spreadStructureChanged(freshopen);
        refreshFromModel();
    });
    connect(layoutclass_, &Layoutclass::modelEdited, this, &MainWindow::refreshFromModel);
    connect(layoutclass_, &Layoutclass::saveSpreadRequested, this, [this] {
        saveSpreadFileFlow();
        refreshFromModel();
    });
}

std::size_t MainWindow::protocolViewConfigurationCount() const
{
    const qv::VisualModel* view = protocolViewModel();
    return view ? qv::configurationCount(*view) : 0;
}

void MainWindow::reloadProtocolView(qv::VisualModel* built)
{
    if (!protocolView_)
        return;
    if (built)
        protocolView_->adoptViews(std::move(*built));
    else
        protocolView_->reset(false);
}

// The array code belongs to the design view; without one a protocol keeps the code of its file.
int MainWindow::protocolViewArrayCode() const
{
    return protocolView_ ? protocolView_->model().arraytype : pendingArrayCode_;
}

void MainWindow::setProtocolViewArrayCode(int arraycode)
{
    if (protocolView_)
        protocolView_->model().arraytype = arraycode;
    else
        pendingArrayCode_ = arraycode;
}

// The counters of the usable surface electrodes, which are their electrode ids, named as the
// opened Spread file names them, so that they compare with the ids of another Spread file.
std::vector<int> MainWindow::protocolViewElectrodeIds() const
{
    if (!protocolView_)
        return {};
    return model_.inSpreadFileNumbering(protocolView_->model().spearcounter);
}

void MainWindow::showTakenProtocol(std::optional<int> arraycode, qv::VisualModel* built)
{
    if (built)
        datasetShown();
    else
        datasetChanged();
    tabs_->setCurrentIndex(earthviewTab);
    if (!model_.protocolviewexists)
        createProtocolView(built);
    else
        reloadProtocolView(built);
    if (arraycode)
        setProtocolViewArrayCode(*arraycode);
    refreshStatistics();
}

void MainWindow::datasetChanged()
{
    optimize_->newdataset();
    optimize_->fitListsToLines();
}

void MainWindow::datasetShown()
{
    optimize_->datasetShown();
    optimize_->fitListsToLines();
}

MainWindow::WindowBusy::WindowBusy(MainWindow& window) : window_(window)
{
    window_.busy_ = true;
    std::vector<QWidget*> widgets{window_.menuBar()};
    for (int i = 0; i < window_.tabs_->count(); ++i)
        widgets.push_back(window_.tabs_->widget(i));
    for (QWidget* widget : widgets)
        if (widget && widget->isEnabled()) {
            widget->setEnabled(false);
            disabled_.emplace_back(widget);
        }
}

MainWindow::WindowBusy::~WindowBusy()
{
    for (const QPointer<QWidget>& widget : disabled_)
        if (widget)
            widget->setEnabled(true);
    window_.busy_ = false;
}

void MainWindow::refreshStatistics()
{
    writemasterstats();
}

const qv::VisualModel* MainWindow::protocolViewModel() const
{
    return protocolView_ ? &protocolView_->model() : nullptr;
}

// The layout is redrawn; its rules (the overlap-mode copy, the half-activation rule) may change the
// model, which the cable tabs then show through `refreshFromModel`.
void MainWindow::spreadStructureChanged(bool freshopen)
{
    layoutclass_->update(freshopen);
}
