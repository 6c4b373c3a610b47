/*
 * Drives a QProgressBar from a core loop's step reports. Pending events run once at least 15 ms
 * have passed since the last round, so the bar repaints and a Stop click can set the referenced
 * flag.
 */
#include "view/dialogprogress.h"

#include <QCoreApplication>
#include <QProgressBar>

#include <algorithm>

namespace {
constexpr int eventInterval = 15;  // ms of work between two event rounds
}

DialogProgress::DialogProgress(QProgressBar* bar, const bool& stop) : bar_(bar), stop_(stop) {}

void DialogProgress::begin(int maximum)
{
    value_ = 0;
    bar_->setRange(0, maximum);
    bar_->setValue(0);
    sinceEvents_.start();
    serveEvents();
}

void DialogProgress::advance(int steps)
{
    value_ += steps;
    if (sinceEvents_.elapsed() >= eventInterval)
        serveEvents();
}

void DialogProgress::serveEvents()
{
    // The shown value is clamped to the maximum: 1200 steps on a bar of 1000 show 1000.
    bar_->setValue(static_cast<int>(std::min<long long>(value_, bar_->maximum())));
    QCoreApplication::processEvents();
    sinceEvents_.restart();
}

void DialogProgress::complete()
{
    bar_->setValue(bar_->maximum());
}
