/*
 * Builds the display items of the metre and depth axes. The tick functions first try whole-metre
 * steps and fall back to fractional steps from frange when too few ticks fit; they then add the
 * exact ends. The draw functions map each tick value to a canvas coordinate and draw a short tick
 * line and a text label, and the surface and depth axes drop labels that would crowd each other.
 * Label widths are estimated from the character count, not measured.
 */
#include "view/axes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/numbertext.h"
#include "generation/geometry.h"
#include "view/canvasmapping.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

CanvasItem line(CanvasPoint from, CanvasPoint to)
{
    CanvasItem item;
    item.shape = ItemShape::Line;
    item.points = {from, to};
    item.outline = "black";
    return item;
}

// The text colour is stored in the item's outline.
CanvasItem label(CanvasPoint centre, std::string text, std::string colour = "black")
{
    CanvasItem item;
    item.shape = ItemShape::Text;
    item.points = {centre};
    item.text = std::move(text);
    item.outline = std::move(colour);
    return item;
}

// Both ends are truncated toward zero, and the upper end is excluded. From 2.7 to 10.2 in steps of
// 3 this gives 2, 5 and 8, so the first tick can lie below `from`.
std::vector<AxisTick> wholeTicks(double from, double to, long long step)
{
    std::vector<AxisTick> ticks;
    for (long long i = static_cast<long long>(from); i < static_cast<long long>(to); i += step)
        ticks.push_back({static_cast<double>(i), true});
    return ticks;
}

std::vector<AxisTick> fractionalTicks(double from, double to, double step)
{
    std::vector<AxisTick> ticks;
    for (double value : frange(from, to, step))
        ticks.push_back({value, false});
    return ticks;
}

// Room kept between two labels of an axis, pixels.
constexpr double labelGap = 3.0;
// The height of a label's line of text, pixels.
constexpr double labelLineHeight = 12.0;

}  // namespace

// Counts bytes of the string, so a character that takes more than one byte widens the estimate.
double labelHalfWidth(const std::string& text)
{
    // The axes' font takes at most about 7.5 pixels a character.
    return 3.75 * static_cast<double>(text.size());
}

std::string tickValueText(const AxisTick& tick)
{
    // Whole ticks are truncated to integer text; the others are rounded half-even to one decimal.
    if (tick.whole)
        return formatInteger(static_cast<long long>(tick.value));
    return formatReal(roundHalfEven(tick.value, 1));
}

std::string tickLabel(const AxisTick& tick)
{
    return tickValueText(tick) + "m";
}

std::vector<AxisTick> depthaxisticks(double zmin, double zmax)
{
    // The step is the whole part of the span divided by 12, at least 1. For depths 0.5 to 30.2: 29
    // / 12 = 2, and i runs from 0 to 30 in steps of 2; 0 is not above zmin, so the ticks are 2, 4,
    // ..., 30.
    const long long step = std::max(static_cast<long long>(zmax - zmin) / 12, 1LL);
    std::vector<AxisTick> ticks;
    for (long long i = static_cast<long long>(std::floor(zmin));
         i < static_cast<long long>(std::ceil(zmax)); i += step)
        if (static_cast<double>(i) > zmin)
            ticks.push_back({static_cast<double>(i), true});
    // Each retry throws the earlier ticks away and uses a finer step, span / (12 j). For depths 0
    // to 3 the whole ticks are only 1 and 2, so fractional steps of 0.25 are tried next.
    for (int j = 1; ticks.size() < 6 && zmax > zmin; ++j)
        ticks = fractionalTicks(zmin, zmax, (zmax - zmin) / (12.0 * j));
    // This happens only when no whole tick fits and zmax does not exceed zmin. A non-empty list
    // gets both ends, so it has at least three ticks.
    if (ticks.empty())
        return ticks;
    ticks.insert(ticks.begin(), {roundHalfEven(zmin, 1), false});
    ticks.push_back({roundHalfEven(zmax, 1), false});
    return ticks;
}

DisplayList drawdepthaxis(const VisualModel& model, const ViewArea& area)
{
    const ViewCanvases canvases = viewCanvases(ViewKind::Surface, area);
    // Depths are mapped on the main canvas and then shifted down by `push` into the coordinates of
    // the depth-axis canvas.
    const double push = canvases.push;
    const double total = canvases.depthAxis.height;
    DisplayList axis;
    axis.push_back(line({1.0, push}, {1.0, total}));

    const bool empty = model.spearconfigs.empty() && model.tempcoord.empty();
    const std::string colour = empty ? "#dadada" : "black";
    // Model depths times s give displayed metres; tick.value / s turns a tick back into model
    // units for coordtocanvas.
    const double s = model.meterscale / 2.0;
    const auto [xmax, zmax, xmin, zmin] = model.bounds;
    const std::vector<AxisTick> ticks = depthaxisticks(zmin * s, zmax * s);

    if (ticks.empty())
        return axis;
    std::vector<double> ys;
    for (const AxisTick& tick : ticks) {
        const double y = coordtocanvas({0.0, tick.value / s}, canvases.main.height,
                                       canvases.main.width, xmax, zmax, xmin, zmin)
                             .y
                         + push;
        // Keeps every tick within the axis, at least 6 pixels above its bottom.
        ys.push_back(std::clamp(y, push, total - 6.0));
    }
    const std::size_t last = ticks.size() - 1;
    // A label closer than a line of text to the one above it, or to the deepest one, is left
    // out (a small picture has little room).
    double lastShown = -std::numeric_limits<double>::infinity();
    // A skipped tick loses both its line and its label. Since the list has at least three ticks,
    // the first and the last are always drawn.
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        if (i == 1 && std::abs(ys[1] - ys[0]) < 8.0)
            continue;
        if (i + 1 == last && std::abs(ys[last] - ys[i]) < 8.0)
            continue;
        if (i != 0 && i != last
            && (ys[i] - lastShown < labelLineHeight || ys[last] - ys[i] < labelLineHeight))
            continue;
        axis.push_back(line({1.0, ys[i]}, {8.0, ys[i]}));
        const double raise = ticks[i].value == zmax ? 3.0 : 0.0;
        axis.push_back(label({40.0, ys[i] - raise}, tickLabel(ticks[i]), colour));
        lastShown = ys[i];
    }
    return axis;
}

std::vector<AxisTick> singleaxisticks(double length,
                                      double start,
                                      double spacing,
                                      int maxticks,
                                      int minticks,
                                      bool surface)
{
    // Displayed metre of the strip's first electrode; the whole ticks start at its truncated
    // value.
    const double first = start * spacing;
    const long long step =
        std::max(static_cast<long long>(length) / static_cast<long long>(maxticks), 1LL);
    std::vector<AxisTick> ticks = wholeTicks(first, length + first, step);
    int j = 1;
    // j records the divisor that was last used; the room for the end tick on the surface depends
    // on it.
    for (int tried = 1; static_cast<int>(ticks.size()) < minticks && length > 0.0; ++tried) {
        ticks = fractionalTicks(first, length + first, length / (tried * maxticks));
        j = tried;
    }
    if (surface && !ticks.empty()) {
        // For length 20 and maxticks 10 with fractional ticks (j = 1), room is 20 / 40 = 0.5, so a
        // last tick at 19.7 is dropped before the end 20 is appended.
        const double room = std::trunc(length) / (4.0 * j * maxticks);
        if (length - ticks.back().value < room)
            ticks.pop_back();
    }
    // Replaces the truncated first whole tick with the exact start, labelled with one decimal.
    if (start != 0.0 && !ticks.empty())
        ticks.front() = {first, false};
    // The end is appended in every case, after any dropped tick.
    ticks.push_back({length + first, false});
    return ticks;
}

DisplayList drawsurfaceaxis(const std::vector<AxisTick>& ticks,
                            double spacing,
                            const CanvasSize& canvas,
                            const StripMapping& stripX)
{
    DisplayList axis;
    axis.push_back(line({0.0, 1.0}, {canvas.width, 1.0}));
    std::vector<double> xs;
    std::vector<double> labelXs;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        // The tick value, in displayed metres, is turned into model metres (times 2 / spacing)
        // before stripX maps it.
        const double x = stripX(ticks[i].value * 2.0 / spacing);
        xs.push_back(x);
        double labelX = x;
        // The first label is nudged 2 pixels right, and the last is pulled 4 pixels left per
        // character after its first, so both ends stay on the canvas.
        if (i == 0)
            labelX += 2.0;
        if (i + 1 == ticks.size())
            labelX -= 4.0 * static_cast<double>(tickValueText(ticks[i]).size() - 1);
        labelXs.push_back(labelX);
    }
    // Every tick keeps its line; a label that would run into its neighbour's is left out, the
    // end's label always shown.
    const auto halfWidth = [&](std::size_t i) { return labelHalfWidth(tickLabel(ticks[i])); };
    std::vector<bool> shown(ticks.size(), false);
    double nextLeft = std::numeric_limits<double>::infinity();
    // Walks from right to left. The end label is always shown; an earlier label is shown only when
    // its right edge plus labelGap stays left of the left edge of the nearest shown label to its
    // right.
    for (std::size_t k = ticks.size(); k-- > 0;) {
        if (k + 1 == ticks.size() || labelXs[k] + halfWidth(k) + labelGap <= nextLeft) {
            shown[k] = true;
            nextLeft = labelXs[k] - halfWidth(k);
        }
    }
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        axis.push_back(line({xs[i], 1.0}, {xs[i], 8.0}));
        if (shown[i])
            axis.push_back(label({labelXs[i], canvas.height - 8.0}, tickLabel(ticks[i])));
    }
    return axis;
}

DisplayList drawboreholeaxis(const std::vector<AxisTick>& ticks,
                             double spacing,
                             const CanvasSize& canvas,
                             const StripMapping& stripY,
                             bool leftSide)
{
    DisplayList axis;
    // The line lies at the left edge, or 2 pixels in from the right edge, and every tick line
    // points 7 pixels into the canvas.
    const double lineX = leftSide ? 1.0 : canvas.width - 2.0;
    const double inwards = leftSide ? 7.0 : -7.0;
    axis.push_back(line({lineX, 0.0}, {lineX, canvas.height}));
    double largest = 0.0;
    std::size_t characters = 0;
    // The character count comes from the text of the largest tick value, seeded by the first tick.
    // It sets the label column at 7 pixels per character from the side of the line.
    for (const AxisTick& tick : ticks) {
        if (characters == 0 || tick.value > largest) {
            largest = tick.value;
            characters = tickValueText(tick).size();
        }
    }
    const double labelX = leftSide ? 7.0 * static_cast<double>(characters)
                                   : canvas.width - 7.0 * static_cast<double>(characters);
    // No thinning here: every tick gets both its line and its label.
    for (const AxisTick& tick : ticks) {
        const double y = stripY(tick.value * 2.0 / spacing);
        axis.push_back(line({lineX, y}, {lineX + inwards, y}));
        axis.push_back(label({labelX, y}, tickLabel(tick)));
    }
    return axis;
}

}  // namespace qv
