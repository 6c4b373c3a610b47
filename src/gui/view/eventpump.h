#pragma once

#include "common/progress.h"

// Lets the window paint while a long drawing loop runs: the core reports its items at a bounded
// rate, and each report handles the pending events except the user's input, so that no click can
// reach the view while its model is half drawn.
class EventPump final : public qv::Progress {
public:
    void advance(int steps) override;
    bool stopRequested() override { return false; }
};
