#pragma once

#include <QElapsedTimer>
#include <QEventLoop>

// Lets pending events run from inside a long computation at a bounded rate: about every 15 ms
// of work, so that the window repaints and a press of a stop or cancel button is handled within
// a fraction of a second, while the computation does not spend its time on the event loop.
class EventPacer {
public:
    EventPacer();
    // Serves pending events (those `flags` let through) when 15 ms have passed since they were
    // last served; true if it did.
    bool serveIfDue(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
    // Serves pending events now.
    void serve(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

private:
    QElapsedTimer sinceServed_;
};
