#include "app/workprogress.h"

namespace {

constexpr int progressSteps = 1000;
constexpr int showAfterMs = 500;

}  // namespace

WorkProgress::WorkProgress(const QString& title,
                           const QString& label,
                           const QString& objectName,
                           QWidget* parent)
    : dialog_(label, QStringLiteral("Cancel"), 0, progressSteps, parent)
{
    dialog_.setObjectName(objectName);
    dialog_.setWindowTitle(title);
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(showAfterMs);
    dialog_.setAutoReset(false);
    dialog_.setValue(0);
}

bool WorkProgress::poll(std::size_t done, std::size_t total)
{
    // Until the dialog shows, nothing is modal yet: the window repaints, but a click on it waits,
    // so no menu entry can reset or open anew what the work reads and its caller then takes.
    const QEventLoop::ProcessEventsFlags served =
        dialog_.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
    if (pacer_.serveIfDue(served) && total > 0)
        // A modal dialog lets pending events run as its value changes, Cancel among them.
        dialog_.setValue(static_cast<int>(static_cast<double>(done) / total * progressSteps));
    return dialog_.wasCanceled();
}
