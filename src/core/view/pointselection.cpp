/*
 * Turns clicks, rubber bands and colour-bar clicks on the data points of the current view into
 * `Highlight` records: which points get back their plain look, which are highlighted or selected,
 * how the electrodes are coloured and what the status line shows. `PointSelection` keeps the
 * clicked point (`activedatapoint`), a counter (`activecycle`) that repeated clicks on the same
 * point advance through four modes (two in a pair view), and the highlighted points
 * (`dataneighbours`). Each entry point first collects the restores of the previous highlight
 * through `deactivatedatapoint`. `activatedatapoint` then builds the mode's point list: the point
 * alone, the same-Tx points, the same-factor points or their shifts. All data comes from the
 * `VisualModel` lists of `curshow`, and `applyHighlight` writes the point looks into a
 * `PointLayer`.
 */
#include "view/pointselection.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "common/numbertext.h"
#include "generation/boreholegeometry.h"
#include "generation/geometry.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

// The status line shows positions and factors this way, rounded with `roundHalfEven` before
// formatting.
std::string oneDecimal(double value)
{
    return formatReal(roundHalfEven(value, 1));
}

std::string twoDecimals(double value)
{
    return formatReal(roundHalfEven(value, 2));
}

double factorOf(Configuration configuration)
{
    return geometricfactor(configuration);
}

// Index of every position of the view's list (the first of equal positions).
class ElectrodeIndex {
public:
    // `try_emplace` keeps the first index when a position repeats. Lookups need exact equality of
    // the double, so a position computed along another rounding is not found.
    explicit ElectrodeIndex(const std::vector<double>& positions)
    {
        for (std::size_t i = 0; i < positions.size(); ++i)
            index_.try_emplace(positions[i], i);
    }
    // Returns nullopt when no listed position equals `position` exactly.
    std::optional<std::size_t> find(double position) const
    {
        const auto found = index_.find(position);
        if (found == index_.end())
            return std::nullopt;
        return found->second;
    }

private:
    std::unordered_map<double, std::size_t> index_;
};

class ElectrodePainter {
public:
    // Every fill starts black, one per position, so the fill vector always has the length of the
    // view's list.
    ElectrodePainter(const std::vector<double>& positions) : index_(positions)
    {
        colours_.fills.assign(positions.size(), "black");
    }
    // A remote electrode lights its box: a current electrode the C2 box, a potential one the P2
    // box.
    void paint(double position, const std::string& colour, bool current)
    {
        // Remote positions are checked before the index, so they only ever colour the C2 or P2
        // box.
        if (isRemote(position)) {
            (current ? colours_.c2 : colours_.p2) = colour;
            return;
        }
        // A finite position missing from the list changes nothing.
        if (const auto i = index_.find(position))
            colours_.fills[*i] = colour;
    }
    // Moves the colours out, so the painter is used up after one call.
    ElectrodeColours take() { return std::move(colours_); }

private:
    ElectrodeIndex index_;
    ElectrodeColours colours_;
};

// Gives the same result as a fresh `ElectrodePainter`, with C2 and P2 black by the struct
// defaults, but skips building the index.
ElectrodeColours blackElectrodes(const VisualModel& model)
{
    ElectrodeColours colours;
    colours.fills.assign(model.positionsOf(model.curshow).size(), "black");
    return colours;
}

// For example {"1.0", "2.5"} gives "[1.0, 2.5]", and an empty list gives "[]".
std::string listText(const std::vector<std::string>& elements)
{
    std::string text = "[";
    for (std::size_t i = 0; i < elements.size(); ++i)
        text += (i == 0 ? "" : ", ") + elements[i];
    return text + "]";
}

// The names of the two boreholes of the current pair view, from its "Showing" entry.
std::pair<std::string, std::string> pairNames(const VisualModel& model)
{
    // A `showdict` entry matches when its two holes are the current pair in either order. Pair
    // entries read "<lower index> vs. <higher index>", so the text before the separator is the
    // left name. When no entry matches, both names are empty.
    const int left = model.curshow.leftBorehole();
    const int right = model.curshow.rightBorehole();
    for (const auto& [entry, holes] : model.showdict) {
        if (holes.size() != 2 || std::min(holes[0], holes[1]) != left
            || std::max(holes[0], holes[1]) != right)
            continue;
        const std::string separator = " vs. ";
        const std::size_t at = entry.find(separator);
        if (at != std::string::npos)
            return {entry.substr(0, at), entry.substr(at + separator.size())};
    }
    return {};
}

// Pair points are described by borehole name and depth instead of by scaled position. The factor
// is taken from the configuration exactly as stored.
std::string describePairPoint(const VisualModel& model, const Configuration& configuration)
{
    const std::size_t k = static_cast<std::size_t>(model.curshow.index);
    const std::vector<double>& positions = model.boreboresingles.at(k);
    const PairViewLayout& layout = model.boreborelayouts.at(k);
    const auto [leftName, rightName] = pairNames(model);
    const ElectrodeIndex index(positions);
    const auto electrode = [&](double position) -> std::string {
        if (isRemote(position))
            return formatReal(position);
        const auto at = index.find(position);
        // When the position is found in the list, it is on the left if its index is below
        // `leftCount`. Otherwise the side is decided by comparing it with `leftTop`.
        const bool left = at ? *at < layout.leftCount : position <= layout.leftTop;
        const double counter =
            horseshoetodepth(position, positions, layout) / model.speardistance();
        // For example, with `meterscale` 1 and a counter of 3, the depth shown is 1 + 2 x 2 = 5 m.
        const double depth = model.meterscale + (counter - 1.0) * 2.0;
        return "'" + (left ? leftName : rightName) + "{" + formatReal(depth) + "m}'";
    };
    return "Tx positions: " + listText({electrode(configuration[C1]), electrode(configuration[C2])})
           + " Rx positions: "
           + listText({electrode(configuration[P1]), electrode(configuration[P2])})
           + " Geometric Factor: " + oneDecimal(factorOf(configuration));
}

// Whether two offsets between electrodes can belong to configurations shifted as a whole: a shift
// keeps every offset to well within this (the moves agree to 5 decimals). Remote offsets are left
// to the exact test.
bool closeOffset(double a, double b)
{
    // Any two non-finite offsets pass, and a finite and a non-finite offset fail. Otherwise the
    // tolerance is 1e-4: 2.00003 matches 2.0, but 2.0002 does not.
    if (!std::isfinite(a) || !std::isfinite(b))
        return !std::isfinite(a) && !std::isfinite(b);
    return std::abs(a - b) < 1e-4;
}

// Checks only the P1 and P2 offsets from C1; the caller has already compared the C2 offset. This
// is a cheap filter run before the exact `isShift`.
bool closeShape(const Configuration& a, const Configuration& b)
{
    return closeOffset(a[P1] - a[C1], b[P1] - b[C1]) && closeOffset(a[P2] - a[C1], b[P2] - b[C1]);
}

}  // namespace

// The steps run in order and each later step overrides earlier ones: restore all, restore the
// listed points, highlight, select. Numbers outside the layer, including `selected` = -1, are
// ignored.
void applyHighlight(PointLayer& layer, const Highlight& highlight)
{
    const auto set = [&](int n, PointLook look) {
        if (n >= 0 && static_cast<std::size_t>(n) < layer.size())
            layer.look[static_cast<std::size_t>(n)] = look;
    };
    if (highlight.restoreAll)
        layer.restoreAll();
    for (int n : highlight.restore)
        set(n, PointLook::Plain);
    for (int n : highlight.highlighted)
        set(n, PointLook::Highlighted);
    set(highlight.selected, PointLook::Selected);
}

// Compares C1 and C2 exactly, so the clicked point itself is always in the result. `at` throws
// when `number` is out of range.
std::vector<int> sameTxPoints(const VisualModel& model, int number)
{
    const ConfigurationList& configs = model.configsOf(model.curshow);
    const Configuration& clicked = configs.at(static_cast<std::size_t>(number));
    std::vector<int> found;
    for (std::size_t n = 0; n < configs.size(); ++n)
        if (configs[n][C1] == clicked[C1] && configs[n][C2] == clicked[C2])
            found.push_back(static_cast<int>(n));
    return found;
}

// The factor list can be shorter than the view's configurations. In that case only the covered
// points are searched, and a point beyond it finds nothing.
std::vector<int> sameFactorPoints(const VisualModel& model, int number)
{
    const std::size_t count = model.configsOf(model.curshow).size();
    const std::vector<double>& factors = model.geomfactors;
    std::vector<int> found;
    if (static_cast<std::size_t>(number) >= factors.size())
        return found;
    // Mirrored configurations have the same factor, computed along different roundings: equal
    // within a relative 1e-9.
    const double factor = factors[static_cast<std::size_t>(number)];
    // For example, factor 1000 matches 1000.0000005, since the difference 5e-7 is within 1e-9 x
    // 1000 = 1e-6. A factor of 0 matches only an exact 0.
    const auto same = [factor](double other) {
        if (other == factor)
            return true;
        return std::abs(other - factor) <= 1e-9 * std::max(std::abs(other), std::abs(factor));
    };
    for (std::size_t n = 0; n < std::min(count, factors.size()); ++n)
        if (same(factors[n]))
            found.push_back(static_cast<int>(n));
    return found;
}

// Slots that are remote in both configurations are skipped, and a slot remote in only one fails
// the test. For example, {0, 1, 2, 3} and {2, 3, 4, 5} differ by 2 in every slot and pass. A
// configuration is a shift of itself with difference 0, and two all-remote configurations also
// pass.
bool isShift(const Configuration& a, const Configuration& b)
{
    bool any = false;
    double common = 0.0;
    for (int slot = 0; slot < 4; ++slot) {
        if (isRemote(a[slot]) || isRemote(b[slot])) {
            if (isRemote(a[slot]) != isRemote(b[slot]))
                return false;
            continue;
        }
        // Rounding to 5 decimals lets moves computed along different roundings still compare
        // equal.
        const double difference = roundHalfEven(b[slot] - a[slot], 5);
        if (any && difference != common)
            return false;
        common = difference;
        any = true;
    }
    return true;
}

// Every same-Tx point is a shift of itself, so the result contains all of `sameTx` and any other
// matches. The work is the number of configurations times the number of same-Tx points, reduced by
// the current-offset filter.
std::vector<int> shiftedPoints(const VisualModel& model, const std::vector<int>& sameTx)
{
    const ConfigurationList& configs = model.configsOf(model.curshow);
    std::vector<int> found;
    if (sameTx.empty())
        return found;
    // The same-Tx points share their current electrodes, so a shift of any of them has the same
    // distance between its current electrodes: one comparison rules out most points.
    const Configuration& first = configs[static_cast<std::size_t>(sameTx.front())];
    const double currentOffset = first[C2] - first[C1];
    std::vector<std::vector<int>> shiftsOf(sameTx.size());
    for (std::size_t n = 0; n < configs.size(); ++n) {
        const Configuration& c = configs[n];
        if (!closeOffset(c[C2] - c[C1], currentOffset))
            continue;
        for (std::size_t i = 0; i < sameTx.size(); ++i) {
            const Configuration& base = configs[static_cast<std::size_t>(sameTx[i])];
            if (closeShape(base, c) && isShift(base, c))
                shiftsOf[i].push_back(static_cast<int>(n));
        }
    }
    // In the order found: the shifts of the first same-Tx point, then the new ones of the next.
    std::vector<char> taken(configs.size(), 0);
    for (const std::vector<int>& shifts : shiftsOf) {
        for (int n : shifts) {
            if (taken[static_cast<std::size_t>(n)])
                continue;
            taken[static_cast<std::size_t>(n)] = 1;
            found.push_back(n);
        }
    }
    return found;
}

std::string describePoint(const VisualModel& model, int number)
{
    // Pair points go to `describePairPoint`. Other views scale positions by half of `meterscale`:
    // with `meterscale` 2, a position of 3 shows as "3.0".
    const Configuration& c = model.configsOf(model.curshow).at(static_cast<std::size_t>(number));
    if (model.curshow.kind == ViewKind::BoreholePair)
        return describePairPoint(model, c);
    const double s = model.meterscale / 2.0;
    const EarthCoordinate& earth =
        model.earthOf(model.curshow).at(static_cast<std::size_t>(number));
    std::string text =
        "Tx positions: " + listText({oneDecimal(c[C1] * s), oneDecimal(c[C2] * s)})
        + " Rx positions: " + listText({oneDecimal(c[P1] * s), oneDecimal(c[P2] * s)});
    // The surface view shows both earth coordinates. The single-borehole view shows only the first
    // one, as its depth.
    if (model.curshow.kind == ViewKind::Surface)
        text += " (x,z) pseudo-position: (" + twoDecimals(earth[0] * s) + ", "
                + twoDecimals(earth[1] * s) + ")";
    else
        text += " depth pseudo-position: " + twoDecimals(earth[0] * s);
    return text + " Geometric Factor: " + oneDecimal(factorOf(c));
}

// Returns -1 when nothing is cycling. For example, `activecycle` 6 gives mode 2 in a surface view
// and mode 0 in a pair view.
int PointSelection::mode(ViewKind kind) const
{
    if (activecycle < 0)
        return -1;
    return activecycle % (kind == ViewKind::BoreholePair ? 2 : 4);
}

// The electrodes always go back to black. The points are touched only when a point or a band is
// active, or when `force` is set: `deactivateall` restores every point and forgets the neighbours,
// and otherwise only the neighbours and the active point (not the band value -2) are listed.
// `activedatapoint` is left unchanged.
Highlight PointSelection::deactivatedatapoint(const VisualModel& model,
                                              bool force,
                                              bool deactivateall)
{
    Highlight highlight;
    highlight.electrodes = blackElectrodes(model);
    const bool pairView = model.curshow.kind == ViewKind::BoreholePair;
    if (activedatapoint != -1 || force) {
        if (deactivateall) {
            highlight.restoreAll = true;
            dataneighbours.clear();
        } else {
            for (const SelectedPoint& point : dataneighbours)
                highlight.restore.push_back(point.number);
            if (activedatapoint >= 0)
                highlight.restore.push_back(activedatapoint);
        }
    }
    // In a pair view the neighbours are dropped even when nothing was active.
    if (pairView)
        dataneighbours.clear();
    return highlight;
}

Highlight PointSelection::activatedatapoint(const VisualModel& model,
                                            int number,
                                            bool nospecialselect)
{
    // A new point restarts the cycle at mode 0, and a click on the same point moves to the next
    // mode.
    if (number != activedatapoint) {
        activedatapoint = number;
        activecycle = 0;
    } else {
        ++activecycle;
    }
    // Restores every point before the new mode's list is highlighted.
    Highlight highlight = deactivatedatapoint(model, false, true);

    const ViewKind kind = model.curshow.kind;
    const ConfigurationList& configs = model.configsOf(model.curshow);
    const Configuration& clicked = configs.at(static_cast<std::size_t>(number));
    const std::vector<int> sameTx = sameTxPoints(model, number);
    // This default status is replaced in modes 2 and 3, and by the description in mode 0 and in
    // any pair view.
    highlight.status = sameTxText;
    std::vector<int> shown;
    switch (mode(kind)) {
        case 1:
            shown = sameTx;
            break;
        case 2:
            shown = sameFactorPoints(model, number);
            highlight.status = sameFactorText;
            break;
        case 3:
            shown = shiftedPoints(model, sameTx);
            highlight.status = shiftsText;
            break;
        // Mode 0: only the clicked point. `activecycle` is never below 0 here, so -1 does not
        // reach this switch.
        default:
            shown = {number};
            break;
    }
    dataneighbours.clear();
    dataneighbours.reserve(shown.size());
    for (int n : shown)
        dataneighbours.push_back({configs[static_cast<std::size_t>(n)], n});
    highlight.highlighted = shown;

    ElectrodePainter painter(model.positionsOf(model.curshow));
    // The potential electrodes of every same-Tx point turn brown in every mode. The blue and green
    // paints below override them because they come later.
    for (int n : sameTx) {
        const Configuration& c = configs[static_cast<std::size_t>(n)];
        painter.paint(c[P1], "brown", false);
        painter.paint(c[P2], "brown", false);
    }
    const bool pairView = kind == ViewKind::BoreholePair;
    // The current electrodes show in any case: the movie names its injection by them.
    painter.paint(clicked[C1], "blue", true);
    painter.paint(clicked[C2], "blue", true);
    // With `nospecialselect` outside a pair view, the clicked point's potential electrodes stay
    // brown and the point gets no selected look.
    if (pairView || !nospecialselect) {
        painter.paint(clicked[P1], "green", false);
        painter.paint(clicked[P2], "green", false);
    }
    highlight.electrodes = painter.take();
    if (!pairView && !nospecialselect)
        highlight.selected = number;
    if (pairView || mode(kind) == 0)
        highlight.status = describePoint(model, number);
    return highlight;
}

std::optional<Highlight> PointSelection::dataclick(const VisualModel& model, int number)
{
    if (model.finalizing || number < 0
        || static_cast<std::size_t>(number) >= model.configsOf(model.curshow).size())
        return std::nullopt;
    // Runs first to collect the previous neighbours for restoring, before `activatedatapoint`
    // clears them. Its list is placed ahead of the new one.
    const Highlight cleared = deactivatedatapoint(model);
    Highlight highlight = activatedatapoint(model, number);
    highlight.restore.insert(highlight.restore.begin(), cleared.restore.begin(),
                             cleared.restore.end());
    return highlight;
}

std::optional<Highlight> PointSelection::selectdatainrect(const VisualModel& model,
                                                          const PointLayer& layer,
                                                          CanvasPoint a,
                                                          CanvasPoint b)
{
    if (model.finalizing || model.curshow.kind == ViewKind::BoreholePair)
        return std::nullopt;
    // A band no larger than 5 x 5 pixels counts as a plain click and selects nothing here.
    const bool plainClick = std::abs(b.x - a.x) <= 5.0 && std::abs(b.y - a.y) <= 5.0;
    if (plainClick || model.configsOf(model.curshow).empty())
        return std::nullopt;
    Highlight highlight = deactivatedatapoint(model, true);
    // No point number equals -2, so the next click on any point starts again at mode 0.
    activedatapoint = -2;
    activecycle = -1;  // a band selects no mode: no channel search for what it holds
    dataneighbours.clear();
    const ConfigurationList& configs = model.configsOf(model.curshow);
    for (std::size_t n : layer.pointsInRect(a, b)) {
        // Layer points beyond the configuration list are skipped.
        if (n >= configs.size())
            continue;
        dataneighbours.push_back({configs[n], static_cast<int>(n)});
        highlight.highlighted.push_back(static_cast<int>(n));
    }
    highlight.openMenu = true;
    return highlight;
}

std::optional<Highlight> PointSelection::highestfactorselect(const VisualModel& model)
{
    const std::size_t count = model.configsOf(model.curshow).size();
    const std::size_t known = std::min(count, model.geomfactors.size());
    if (known == 0)
        return std::nullopt;
    // Only factors of existing configurations are compared. `max_element` returns the first of
    // equal maxima: factors {3, 7, 7} pick point 1. If that point is already active, the click
    // cycles its mode.
    const auto largest = std::max_element(model.geomfactors.begin(),
                                          model.geomfactors.begin() + static_cast<long>(known));
    const Highlight cleared = deactivatedatapoint(model);
    Highlight highlight =
        activatedatapoint(model, static_cast<int>(largest - model.geomfactors.begin()));
    highlight.restore.insert(highlight.restore.begin(), cleared.restore.begin(),
                             cleared.restore.end());
    return highlight;
}

Highlight PointSelection::clear(const VisualModel& model)
{
    Highlight highlight = deactivatedatapoint(model, false, true);
    activecycle = -1;
    activedatapoint = -1;
    dataneighbours.clear();
    // Sets the status to a single space.
    highlight.status.emplace(1, ' ');  // the empty status line
    return highlight;
}

bool PointSelection::offersChannelPoints() const
{
    // Tests the cycle modulo 4 whatever the view, so in a pair view it is true only for cycles 1,
    // 5, 9 and so on.
    return activecycle != -1 && activecycle % 4 == 1;
}

std::vector<std::string> channelPointEntries()
{
    return {"Select 4-Channel optimized point to add to Tx-pair",
            "Select 8-Channel optimized point to add to Tx-pair",
            "Select 12-Channel optimized point to add to Tx-pair"};
}

std::vector<std::string> PointSelection::selectionMenu() const
{
    // With the channel entries the menu has seven items; without them it has three: "Remove
    // selection", the separator and "Cancel".
    std::vector<std::string> entries{removeSelectionEntry, ""};
    if (offersChannelPoints()) {
        for (std::string& entry : channelPointEntries())
            entries.push_back(std::move(entry));
        entries.emplace_back();
    }
    entries.emplace_back(cancelEntry);
    return entries;
}

}  // namespace qv
