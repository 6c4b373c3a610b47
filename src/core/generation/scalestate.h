#pragma once

namespace qv {

// The value and range of one slider of the generation dialog. Like the slider it stands for, it
// rounds its value and both ends to the resolution and keeps the value between the ends (the
// ends may be given in either order).
class ScaleState {
public:
    ScaleState() = default;
    ScaleState(double from, double to, double resolution, double value);

    double from() const { return from_; }
    double to() const { return to_; }
    double resolution() const { return resolution_; }
    double value() const { return value_; }

    // Each returns whether the value changed.
    bool set(double value);
    bool setFrom(double from);
    bool setTo(double to);

    // A value as the slider would hold it: the nearest multiple of the resolution, written with
    // no more decimals than the resolution has.
    double rounded(double value) const;

private:
    bool clampValue();

    double from_ = 0.0;
    double to_ = 1.0;
    double resolution_ = 0.01;
    double value_ = 0.0;
};

}  // namespace qv
