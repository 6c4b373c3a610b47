#pragma once

namespace qv {

// What a long core loop reports to, and asks whether the user pressed "Stop". The gui implements
// it with a progress bar or a status line and lets pending events run inside `advance`.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void advance(int steps) = 0;
    virtual bool stopRequested() = 0;
};

// For callers that show nothing and never stop.
class NoProgress final : public Progress {
public:
    void advance(int) override {}
    bool stopRequested() override { return false; }
};

}  // namespace qv
