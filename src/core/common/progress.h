#pragma once

#include <cstddef>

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

// What a long piece of work calls between its items: `done` of `total` items are finished. The
// gui moves its progress there and serves pending events at a bounded rate (the call is cheap
// and comes once per item); true asks the work to stop early.
class WorkPoll {
public:
    virtual ~WorkPoll() = default;
    virtual bool poll(std::size_t done, std::size_t total) = 0;
};

}  // namespace qv
