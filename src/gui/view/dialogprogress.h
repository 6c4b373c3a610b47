#pragma once

#include <QElapsedTimer>

#include "common/progress.h"

class QProgressBar;

// Shows a core loop's progress on a bar and lets the window's pending events run about every
// 15 ms of work, which is how "Stop" reaches the loop.
class DialogProgress final : public qv::Progress {
public:
    DialogProgress(QProgressBar* bar, const bool& stop);

    void begin(int maximum);
    void advance(int steps) override;
    bool stopRequested() override { return stop_; }
    // The bar stands at its end.
    void complete();

private:
    void serveEvents();

    QProgressBar* bar_;
    const bool& stop_;
    long long value_ = 0;
    QElapsedTimer sinceEvents_;
};
