#include "app/workprogress.h"

#include <algorithm>

namespace {

constexpr int progressSteps = 1000;
constexpr int showAfterMs = 500;

}  // namespace

WorkProgress::WorkProgress(const QString& title,
                           const QString& label,
                           const QString& objectName,
                           QWidget* parent,
                           Qt::WindowModality modality)
    : dialog_(label, QStringLiteral("Cancel"), 0, progressSteps, parent)
{
    dialog_.setObjectName(objectName);
    dialog_.setWindowTitle(title);
    dialog_.setWindowModality(modality);
    dialog_.setMinimumDuration(showAfterMs);
    dialog_.setAutoReset(false);
    dialog_.setAutoClose(false);
    dialog_.setValue(0);
}

qv::WorkPoll& WorkProgress::stretch(double from, double to)
{
    from_ = from;
    to_ = to;
    return *this;
}

bool WorkProgress::poll(std::size_t done, std::size_t total)
{
    // Until a modal dialog shows, nothing is modal yet: the window repaints, but a click on it
    // waits, so no menu entry can reset or open anew what the work reads and its caller then takes.
    const bool holdInput =
        dialog_.windowModality() != Qt::NonModal && !dialog_.isVisible();
    const QEventLoop::ProcessEventsFlags served =
        holdInput ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents;
    if (pacer_.serveIfDue(served) && total > 0) {
        const double share = static_cast<double>(done) / static_cast<double>(total);
        const double whole = from_ + (to_ - from_) * std::clamp(share, 0.0, 1.0);
        // The dialog shows itself once its value moves after the delay; a modal one lets pending
        // events run as its value changes, Cancel among them.
        dialog_.setValue(static_cast<int>(whole * progressSteps));
    }
    return dialog_.wasCanceled();
}
