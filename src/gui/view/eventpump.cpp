/*
 * Each progress report runs pending events except user input, and a stop is never requested.
 */
#include "view/eventpump.h"

#include <QCoreApplication>

void EventPump::advance(int)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
