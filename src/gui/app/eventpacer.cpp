/*
 * Throttles event serving: a timer started at construction gates serveIfDue, and every serve,
 * paced or forced, restarts the 15 ms interval.
 */
#include "app/eventpacer.h"

#include <QCoreApplication>

namespace {
constexpr qint64 servingIntervalMs = 15;
}

EventPacer::EventPacer()
{
    sinceServed_.start();
}

bool EventPacer::serveIfDue(QEventLoop::ProcessEventsFlags flags)
{
    if (!sinceServed_.hasExpired(servingIntervalMs))
        return false;
    serve(flags);
    return true;
}

void EventPacer::serve(QEventLoop::ProcessEventsFlags flags)
{
    QCoreApplication::processEvents(flags);
    sinceServed_.restart();
}
