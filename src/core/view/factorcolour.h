#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/displaylist.h"

namespace qv {

class VisualModel;

// A colour as 0xrrggbb.
using Rgb = std::uint32_t;

// The colour of a fraction f of the factor range: red = round(255 f), green = round(255 (1 - f)),
// blue 0, ties to even. Green is the smallest factor, red the largest.
Rgb factorcolour(double fraction);
// "#rrggbb" in lowercase hexadecimal.
std::string colourText(Rgb colour);

// The colours of the factors of the view being drawn (`getcolorfill` for many points at once):
// equal stored extremes on entry give "#ff0000" for every point and change nothing; otherwise the
// model's `maxfactor` and `minfactor` become the extremes of `geomfactors` and each point's colour
// is its place between them (the largest colour when they are equal).
class FactorColours {
public:
    explicit FactorColours(VisualModel& model);
    Rgb colourOf(std::size_t number) const;

private:
    const std::vector<double>& factors_;
    bool allRed_ = false;
    double min_ = 0.0;
    double max_ = 0.0;
};

// `getcolorfill(n)`: the colour text of data point n of the factor list.
std::string getcolorfill(VisualModel& model, std::size_t number);

// The colour bar (`drawgeometricscale`) on its 255 x 10 canvas: 256 vertical lines from green to
// red.
DisplayList drawgeometricscale();

}  // namespace qv
