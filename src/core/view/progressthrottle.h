#pragma once

#include <chrono>

#include "common/progress.h"

namespace qv {

// Reports the items of a long loop to a progress bar at a bounded rate: the toolkit handles its
// events inside `advance`, and doing that for every item would cost more than the work itself.
class ProgressThrottle {
public:
    explicit ProgressThrottle(Progress* progress) : progress_(progress) {}
    ~ProgressThrottle() { flush(); }
    ProgressThrottle(const ProgressThrottle&) = delete;
    ProgressThrottle& operator=(const ProgressThrottle&) = delete;

    void step()
    {
        if (!progress_)
            return;
        // The clock is read only every 256 items.
        if ((++pending_ & 0xffu) != 0)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ >= std::chrono::milliseconds(15)) {
            last_ = now;
            flush();
        }
    }
    void flush()
    {
        if (progress_ && pending_ > 0)
            progress_->advance(pending_);
        pending_ = 0;
    }

private:
    Progress* progress_;
    int pending_ = 0;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace qv
