#pragma once

#include <QProgressDialog>

#include "app/eventpacer.h"
#include "common/progress.h"

// The progress of a long piece of work on the user-interface thread: a dialog that shows after
// half a second, moved and served at a bounded rate; its "Cancel" asks the work to stop.
//
// Window-modal, the window waits for the work; until the dialog shows, the window repaints but a
// click on it waits. Not modal, every event is served, the user's too: the caller holds what the
// work reads (see `MainWindow::WindowBusy`).
class WorkProgress final : public qv::WorkPoll {
public:
    WorkProgress(const QString& title,
                 const QString& label,
                 const QString& objectName,
                 QWidget* parent,
                 Qt::WindowModality modality = Qt::WindowModal);

    // Work in several stretches fills one bar: the poll of the stretch that runs from the share
    // `from` of the whole to the share `to`.
    qv::WorkPoll& stretch(double from, double to);

    bool poll(std::size_t done, std::size_t total) override;
    bool cancelled() const { return dialog_.wasCanceled(); }

private:
    QProgressDialog dialog_;
    EventPacer pacer_;
    double from_ = 0.0;
    double to_ = 1.0;
};
