// The parts of the main window's flows that belong to other areas of the program. Each one is
// called from the menu, the buttons or the reset flows in mainwindow.cpp.

#include <QFrame>
#include <QLayout>
#include <QPointer>
#include <QWidget>

#include "app/mainwindow.h"

// The Protocol file dialog and reader arrive with the Protocol file support.
void MainWindow::openProtocolFileFlow()
{
}

// The Spread file dialog and reader arrive with the Spread file support.
void MainWindow::openSpreadFileFlow()
{
}

// Appending a Protocol file arrives with the Protocol file support.
void MainWindow::appendProtocolFlow()
{
}

// Writing the Protocol file arrives with the Protocol file support.
void MainWindow::saveProtocolFileFlow()
{
    if (!model_.protocolviewexists)
        return;
}

// The Spread file save dialog and writer arrive with the Spread file support.
void MainWindow::saveSpreadFileFlow()
{
}

// The link dialog arrives with the spread links of a protocol.
void MainWindow::linkSpreadFilesFlow()
{
}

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

// Taking the view's configurations into the dataset arrives with the design view.
void MainWindow::transferVisualToDataset()
{
}

// Clearing the layout canvas, its checks and the overlap switch arrives with the layout view.
void MainWindow::resetLayoutView()
{
}

// Counting the view's configurations arrives with the design view.
std::size_t MainWindow::protocolViewConfigurationCount() const
{
    return 0;
}
