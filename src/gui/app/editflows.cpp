// The Edit menu: undo and redo of the actions that changed the design view or the spread.

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include "app/mainwindow.h"
#include "app/modeltext.h"
#include "edit/edithistory.h"
#include "spread/cabletabs.h"
#include "view/visual.h"

void MainWindow::initeditmenu()
{
    editMenu_ = menuBar()->addMenu(QStringLiteral("Edit"));
    editMenu_->setObjectName(QStringLiteral("editMenu"));
    undoAction_ = addMenuAction(editMenu_, QStringLiteral("Undo"), QStringLiteral("undoAction"),
                                [this] { undoFlow(); });
    undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction_ = addMenuAction(editMenu_, QStringLiteral("Redo"), QStringLiteral("redoAction"),
                                [this] { redoFlow(); });
    redoAction_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
}

qv::EditMenuState MainWindow::editMenuState() const
{
    // A computation that serves the window's events (a file read, a search, the optimiser, the
    // generation dialog's Show and Apply, the movie) owns the model until it ends.
    const bool computing =
        busy_
        || (protocolView_ && (!protocolView_->visualenabled() || protocolView_->movieRunning()));
    return model_.editMenu(computing);
}

void MainWindow::refreshEditMenu()
{
    const qv::EditMenuState menu = editMenuState();
    undoAction_->setText(fromModel(menu.undoText));
    undoAction_->setEnabled(menu.undo);
    redoAction_->setText(fromModel(menu.redoText));
    redoAction_->setEnabled(menu.redo);
}

void MainWindow::undoFlow()
{
    if (editMenuState().undo)
        runEdit(true);
}

void MainWindow::redoFlow()
{
    if (editMenuState().redo)
        runEdit(false);
}

void MainWindow::runEdit(bool undo)
{
    qv::EditHistory& history = model_.history;
    const qv::EditOperation* next = undo ? history.nextUndo() : history.nextRedo();
    if (!next)
        return;
    const qv::EditArea area = next->area();
    // A spread edit, and a protocol taken as a whole with its spread's lock, put back a whole
    // spread: the tabs of the cables it replaces go first.
    const bool spread = area == qv::EditArea::Spread || area == qv::EditArea::Protocol;
    const int shownTab = tabs_->currentIndex();
    if (spread)
        cableTabs_->dropAll();
    qv::EditTarget target{protocolView_ ? &protocolView_->model() : nullptr,
                          &model_.channelassignment, &model_};
    if (undo)
        history.undo(target);
    else
        history.redo(target);
    switch (area) {
        case qv::EditArea::Design:
            // The design view is drawn anew from its configurations, which rewrites the
            // statistics.
            if (protocolView_)
                protocolView_->reset(true);
            break;
        case qv::EditArea::Order:
            datasetShown();
            break;
        case qv::EditArea::Protocol:
            showEditedProtocol(target);
            break;
        case qv::EditArea::Spread:
        case qv::EditArea::Names:
            break;
    }
    if (spread) {
        cableTabs_->sync();
        spreadStructureChanged(false);
        // The tab shown comes back where it was.
        if (shownTab < tabs_->count() && tabs_->isTabVisible(shownTab))
            tabs_->setCurrentIndex(shownTab);
    }
    refreshFromModel();
}

void MainWindow::showEditedProtocol(qv::EditTarget& target)
{
    if (target.viewRemoved)
        removeProtocolView();
    if (target.viewToShow) {
        const qv::VisualModel& shown = *target.viewToShow;
        const int arraytype = shown.arraytype;
        const bool finalizing = shown.finalizing;
        const qv::ViewAddress current = shown.curshow;
        createProtocolView(target.viewToShow.get());
        protocolView_->model().arraytype = arraytype;
        protocolView_->model().finalizing = finalizing;
        protocolView_->model().curshow = current;
        protocolView_->reset(true);
    } else if (protocolView_) {
        protocolView_->reset(true);
    }
    if (protocolView_)
        protocolView_->showFinalized();
    datasetShown();
    refreshStatistics();
}
