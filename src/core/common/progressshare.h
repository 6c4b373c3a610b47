#pragma once

#include <cstddef>

#include "common/progress.h"

namespace qv {

// Hands out `units` of progress over `count` steps, so that the steps add up to exactly `units`.
class SpreadProgress {
public:
    SpreadProgress(Progress* progress, int units, std::size_t count)
        : progress_(progress), units_(units), count_(count)
    {
    }
    void step()
    {
        ++done_;
        const auto target = count_ == 0 ? units_
                                        : static_cast<int>(static_cast<long long>(units_)
                                                           * static_cast<long long>(done_)
                                                           / static_cast<long long>(count_));
        if (target != given_ && progress_)
            progress_->advance(target - given_);
        given_ = target;
    }
    // Gives what is left, for a walk that ends early.
    void finish()
    {
        if (given_ != units_ && progress_)
            progress_->advance(units_ - given_);
        given_ = units_;
    }

private:
    Progress* progress_;
    int units_;
    std::size_t count_;
    std::size_t done_ = 0;
    int given_ = 0;
};

}  // namespace qv
