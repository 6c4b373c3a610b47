// The parts of the main window's flows that belong to other areas of the program. Each one is
// called from the menu, the buttons or the reset flows in mainwindow.cpp.

#include <QFrame>
#include <QLayout>
#include <QPointer>
#include <QWidget>

#include "app/mainwindow.h"
#include "view/configurationgroups.h"
#include "spread/layoutclass.h"
#include "ordering/optimizetab.h"

// The real protocol design view replaces this empty placeholder when the design view is built.
void MainWindow::createProtocolView()
{
    auto* view = new QWidget(earthview_);
    view->setObjectName(QStringLiteral("protocolView"));
    earthview_->layout()->addWidget(view);
    protocolView_ = view;
    model_.protocolviewcreated();
}

// Dropping the design view's own state arrives with the design view.
void MainWindow::removeProtocolView()
{
    delete protocolView_.data();
}

// Taking the view's configurations into the dataset arrives with the design view: it calls
// `qv::transfervisualtodataset` with `qv::configurationGroups` of its model, then, when that took
// anything, `datasetChanged()` and shows the optimisation tab (`model_.optimizetabshown`).
void MainWindow::transferVisualToDataset()
{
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

// The design view reloads its configurations from the dataset once it exists.
void MainWindow::reloadProtocolView()
{
}

// The array code belongs to the design view; until it exists a protocol keeps the code of its file.
int MainWindow::protocolViewArrayCode() const
{
    return pendingArrayCode_;
}

void MainWindow::setProtocolViewArrayCode(int arraycode)
{
    pendingArrayCode_ = arraycode;
}

// The design view's usable surface electrodes arrive with the design view.
std::vector<int> MainWindow::protocolViewElectrodeIds() const
{
    return {};
}

void MainWindow::datasetChanged()
{
    optimize_->newdataset();
    optimize_->fitListsToLines();
}

void MainWindow::refreshStatistics()
{
    writemasterstats();
}

// The design view hands its model to the statistics once it exists.
const qv::VisualModel* MainWindow::protocolViewModel() const
{
    return nullptr;
}

// The layout is redrawn; its rules (the overlap-mode copy, the half-activation rule) may change the
// model, which the cable tabs then show through `refreshFromModel`.
void MainWindow::spreadStructureChanged(bool freshopen)
{
    layoutclass_->update(freshopen);
}
