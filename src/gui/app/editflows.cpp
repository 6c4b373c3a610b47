// The Edit menu: undo and redo of the actions that changed the design view.

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/mainwindow.h"
#include "app/modeltext.h"
#include "edit/edithistory.h"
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
    // generation dialog's Show and Apply) owns the model until it ends.
    const bool computing = busy_ || (protocolView_ && !protocolView_->visualenabled());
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
    if (!editMenuState().undo)
        return;
    qv::EditTarget target = editTarget();
    if (const qv::EditOperation* operation = model_.history.undo(target))
        showEdit(*operation);
}

void MainWindow::redoFlow()
{
    if (!editMenuState().redo)
        return;
    qv::EditTarget target = editTarget();
    if (const qv::EditOperation* operation = model_.history.redo(target))
        showEdit(*operation);
}

qv::EditTarget MainWindow::editTarget()
{
    return {protocolView_ ? &protocolView_->model() : nullptr, &model_.channelassignment,
            &model_.spread};
}

void MainWindow::showEdit(const qv::EditOperation& operation)
{
    // The design view is drawn anew from its configurations, which rewrites the statistics.
    if (operation.area() == qv::EditArea::Design && protocolView_)
        protocolView_->reset(true);
}
