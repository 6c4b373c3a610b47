#pragma once

#include <QProgressDialog>

#include "app/eventpacer.h"
#include "common/progress.h"

// The progress of a long read on the user-interface thread: a window-modal dialog that shows
// after half a second, moved and served at a bounded rate; its "Cancel" asks the work to stop.
class WorkProgress final : public qv::WorkPoll {
public:
    WorkProgress(const QString& title,
                 const QString& label,
                 const QString& objectName,
                 QWidget* parent);

    bool poll(std::size_t done, std::size_t total) override;

private:
    QProgressDialog dialog_;
    EventPacer pacer_;
};
