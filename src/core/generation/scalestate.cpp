/*
 * Keeps a slider's two ends and value on the resolution grid and keeps the value between the ends.
 * Every setter rounds through `rounded` before clamping through `clampValue`.
 */
#include "generation/scalestate.h"

#include <algorithm>
#include <cmath>

#include "common/numbertext.h"

namespace qv {

namespace {

// The decimals of a resolution such as 0.1 or 0.01; whole resolutions have none.
int decimalsOf(double resolution)
{
    int decimals = 0;
    double scaled = resolution;
    // The tolerance grows with the value. For example, 0.25 becomes 2.5 and then 25, giving 2
    // decimals. The loop stops at 9.
    while (decimals < 9 && std::abs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, scaled)) {
        scaled *= 10.0;
        ++decimals;
    }
    return decimals;
}

}  // namespace

ScaleState::ScaleState(double from, double to, double resolution, double value)
    : resolution_(resolution)
{
    // The ends are rounded before the value is clamped to them.
    from_ = rounded(from);
    to_ = rounded(to);
    value_ = rounded(value);
    clampValue();
}

double ScaleState::rounded(double value) const
{
    // A resolution that is not positive, or a value that is not finite, is returned unchanged.
    if (resolution_ <= 0.0 || !std::isfinite(value))
        return value;
    // Rounds halves up. For example, 0.374 at 0.01 gives floor(37.9) = 37 and then 0.37, and
    // `roundHalfEven` trims the floating-point noise of the product.
    const double steps = std::floor(value / resolution_ + 0.5);
    return roundHalfEven(steps * resolution_, decimalsOf(resolution_));
}

bool ScaleState::clampValue()
{
    const double low = std::min(from_, to_);
    const double high = std::max(from_, to_);
    const double clamped = std::clamp(value_, low, high);
    const bool changed = clamped != value_;
    value_ = clamped;
    return changed;
}

bool ScaleState::set(double value)
{
    const double before = value_;
    value_ = rounded(value);
    clampValue();
    // Compared with the old value, because rounding alone can change it even when no clamping
    // happens.
    return value_ != before;
}

bool ScaleState::setFrom(double from)
{
    from_ = rounded(from);
    // Reports a change only when moving the end clamped the value.
    return clampValue();
}

bool ScaleState::setTo(double to)
{
    to_ = rounded(to);
    return clampValue();
}

}  // namespace qv
