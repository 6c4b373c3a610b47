/*
 * Turns geometric factors into colours running from green for the smallest factor to red for the
 * largest, and writes them as "#rrggbb" text. FactorColours reads the model's stored extremes, may
 * write new ones back, and then gives the colour of each point. drawcolourscale renders any
 * fraction-to-colour function as a 256-line bar.
 */
#include "view/factorcolour.h"

#include <algorithm>
#include <cmath>

#include "view/colourscale.h"
#include "view/visualmodel.h"

namespace qv {

Rgb factorcolour(double fraction)
{
    const auto channel = [](double value) {
        // Fractions outside 0 to 1 are clamped. Example: 0.25 gives red round(63.75) = 64 and
        // green round(191.25) = 191, which is 0x40bf00.
        return static_cast<Rgb>(std::clamp(std::nearbyint(255.0 * value), 0.0, 255.0));
    };
    return (channel(fraction) << 16) | (channel(1.0 - fraction) << 8);
}

std::string colourText(Rgb colour)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    // Six hexadecimal digits, from bit 20 downwards; any bits above 23 are ignored.
    for (int shift = 20; shift >= 0; shift -= 4)
        text += digits[(colour >> shift) & 0xfu];
    return text;
}

FactorColours::FactorColours(VisualModel& model) : factors_(model.geomfactors)
{
    // When the list is empty but the extremes differ, the stored extremes are kept, and colourOf
    // then returns the largest colour for every point.
    if (model.maxfactor == model.minfactor || factors_.empty()) {
        allRed_ = model.maxfactor == model.minfactor;
        min_ = model.minfactor;
        max_ = model.maxfactor;
        return;
    }
    const auto [smallest, largest] = std::minmax_element(factors_.begin(), factors_.end());
    // The extremes are written back to the model. If all factors are equal, the next FactorColours
    // sees equal extremes and colours every point red.
    model.minfactor = min_ = *smallest;
    model.maxfactor = max_ = *largest;
}

Rgb FactorColours::colourOf(std::size_t number) const
{
    if (allRed_)
        return 0xff0000u;
    // An index past the end of the factor list gets the largest colour.
    if (max_ == min_ || number >= factors_.size())
        return factorcolour(1.0);
    return factorcolour((factors_[number] - min_) / (max_ - min_));
}

std::string getcolorfill(VisualModel& model, std::size_t number)
{
    // Each call scans every factor again and may update the model's extremes.
    return colourText(FactorColours(model).colourOf(number));
}

DisplayList drawcolourscale(Rgb (*colourOf)(double fraction))
{
    DisplayList bar;
    bar.reserve(256);
    for (int x = 0; x <= 255; ++x) {
        CanvasItem line;
        line.shape = ItemShape::Line;
        // Each line runs from y 0 to 11, which covers the full height of the bar's canvas.
        line.points = {{static_cast<double>(x), 0.0}, {static_cast<double>(x), 11.0}};
        line.outline = colourText(colourOf(x / 255.0));
        bar.push_back(std::move(line));
    }
    return bar;
}

DisplayList drawgeometricscale()
{
    return drawcolourscale(factorcolour);
}

}  // namespace qv
