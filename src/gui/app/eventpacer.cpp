#include "app/eventpacer.h"

#include <QCoreApplication>

namespace {
constexpr qint64 servingIntervalMs = 15;
}

EventPacer::EventPacer()
{
    sinceServed_.start();
}

bool EventPacer::serveIfDue()
{
    if (!sinceServed_.hasExpired(servingIntervalMs))
        return false;
    serve();
    return true;
}

void EventPacer::serve()
{
    QCoreApplication::processEvents();
    sinceServed_.restart();
}
