/*
 * Turns a sequence of clicks into a measurement pattern. `dopattern` records each click in a
 * PatternBuild according to its stage: first and second current electrode, Rx pairs, a shift
 * reference, then an end electrode. It then calls `checkpattern`, which rebuilds everything from
 * the build: it validates the clicks, colours the electrodes they name, and lists the pending
 * configurations. These are one per complete Rx pair, a copy of each shifted to the reference and,
 * once an end is set, repetitions up to it snapped onto electrodes. Borehole-pair views go to
 * `checkboreborepattern`, which orders electrodes and moves them per hole.
 */
#include "generation/custompattern.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qv {

namespace {

// Roles: blue for current electrodes, brown for a complete Rx pair, white for a half-clicked one,
// lightblue for the shift reference, darkblue for the end.
constexpr const char* blue = "blue";
constexpr const char* brown = "brown";
constexpr const char* white = "white";
constexpr const char* lightblue = "lightblue";
constexpr const char* darkblue = "darkblue";

enum class Box { C2, P2 };

// A remote position colours the chosen box instead of an electrode; a later call for the same
// position or box overwrites the earlier colour.
void colour(PatternColours& colours, double position, const char* name, Box box)
{
    if (isRemote(position))
        (box == Box::C2 ? colours.c2Box : colours.p2Box) = name;
    else
        colours.electrodes[position] = name;
}

// A remote box is an electrode of its own: the remote P2 never coincides with the remote C2.
bool isCurrentElectrode(double position, const std::vector<double>& currents)
{
    return !isRemote(position)
           && std::find(currents.begin(), currents.end(), position) != currents.end();
}

std::vector<double> finiteOf(const std::vector<double>& values)
{
    std::vector<double> finite;
    for (double value : values)
        if (!isRemote(value))
            finite.push_back(value);
    return finite;
}

struct Extent {
    // Starts inverted so the first finite position sets both bounds; a configuration of only
    // remote electrodes leaves them unchanged.
    double smallest = remote;
    double largest = -remote;

    void take(const Configuration& configuration)
    {
        for (double position : configuration) {
            if (isRemote(position))
                continue;
            smallest = std::min(smallest, position);
            largest = std::max(largest, position);
        }
    }
};

// Moved positions are sums of electrode steps; one that lands on an electrode within rounding
// takes that electrode's exact position, one that lands on none drops its configuration.
std::vector<Configuration> onElectrodes(const std::vector<Configuration>& configurations,
                                        const std::vector<double>& positions)
{
    std::vector<double> sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    const auto electrodeAt = [&](double position) -> std::optional<double> {
        // Relative tolerance: a position of 250 allows 2.5e-7, positions below 1 allow 1e-9. The
        // lower bound is the first electrode not below the window, accepted when it lies within
        // it.
        const double tolerance = 1e-9 * std::max(1.0, std::abs(position));
        const auto above = std::lower_bound(sorted.begin(), sorted.end(), position - tolerance);
        if (above != sorted.end() && std::abs(*above - position) <= tolerance)
            return *above;
        return std::nullopt;
    };
    std::vector<Configuration> kept;
    // Taken by copy so snapping edits the copy; one finite position off the electrodes drops the
    // whole configuration, while remote ones stay as they are.
    for (Configuration configuration : configurations) {
        bool onLine = true;
        for (double& position : configuration) {
            if (isRemote(position))
                continue;
            const std::optional<double> electrode = electrodeAt(position);
            onLine = onLine && electrode.has_value();
            if (!onLine)
                break;
            position = *electrode;
        }
        if (onLine)
            kept.push_back(configuration);
    }
    return kept;
}

// Repetitions of the second half of the pending list (the shifted copies), the k-th moved k
// steps further, while `short` says the pattern does not yet reach the end. Refused (nullopt)
// when the step never brings it there.
template <typename Move, typename Short>
std::optional<std::vector<Configuration>> repeatToEnd(const std::vector<Configuration>& pending,
                                                      double step,
                                                      Move move,
                                                      Short isShort)
{
    Extent extent;
    for (const Configuration& configuration : pending)
        extent.take(configuration);
    if (!isShort(extent))
        return std::vector<Configuration>{};
    // Written negated so a NaN step is refused too; a step of zero or less would never end the
    // loop below.
    if (!(step > 0.0))
        return std::nullopt;
    // An odd size rounds down: of 5 configurations, indices 2 to 4 repeat.
    const std::size_t half = pending.size() / 2;
    std::vector<Configuration> repetitions;
    // The test runs after each full round, so the last round can overshoot the end. Example:
    // positions reaching 12, step 2, end 15: round 1 reaches 14, round 2 reaches 16 and stops.
    for (int k = 1; isShort(extent); ++k) {
        for (std::size_t i = half; i < pending.size(); ++i) {
            repetitions.push_back(move(pending[i], k * step));
            extent.take(repetitions.back());
        }
    }
    return repetitions;
}

PatternCheck notApplicable()
{
    PatternCheck check;
    check.applicable = false;
    return check;
}

}  // namespace

// The stage follows from what is set. The second current click also opens an empty pair, so a
// build goes from 1 straight to 3, and 2 is not reached through `dopattern`.
std::size_t PatternBuild::size() const
{
    if (end)
        return 5;
    if (shift)
        return 4;
    if (!pairs.empty())
        return 3;
    return currents.size();
}

std::string patternMorePairsText(bool borehole)
{
    return std::string(
               "Select additional Rx pairs, or start shift pattern by right-clicking on "
               "an electrode ")
           + (borehole ? "below" : "to the right of") + " 2nd current electrode";
}

PatternCheck checkpattern(PatternBuild& pattern, const PatternGeometry& geometry)
{
    if (geometry.pair)
        return checkboreborepattern(pattern, geometry);

    PatternCheck check;
    const std::vector<double>& currents = pattern.currents;
    if (!currents.empty())
        colour(check.colours, currents[0], blue, Box::C2);
    if (currents.size() > 1) {
        colour(check.colours, currents[1], blue, Box::C2);
        const double first = currents[0];
        const double second = currents[1];
        // Refused: two remote currents, or finite currents not in ascending order; one remote
        // current is allowed in either slot.
        if (isRemote(first) && isRemote(second))
            return notApplicable();
        if (!isRemote(first) && !isRemote(second) && second <= first)
            return notApplicable();
    }

    const std::vector<double> finiteCurrents = finiteOf(currents);
    // True when a finite current lies within [lo, hi], ends included. Example: currents 10 and 20
    // refuse the pair 15, 25 but accept 22, 25.
    const auto encloses = [&](double lo, double hi) {
        return std::any_of(finiteCurrents.begin(), finiteCurrents.end(),
                           [&](double c) { return lo <= c && c <= hi; });
    };
    for (const std::vector<double>& pair : pattern.pairs) {
        if (pair.size() == 2) {
            const double p = pair[0];
            const double q = pair[1];
            if (isRemote(p) && isRemote(q))
                return notApplicable();
            // An Rx electrode on a current electrode, or one electrode named twice, is refused.
            if (p == q || isCurrentElectrode(p, currents) || isCurrentElectrode(q, currents))
                return notApplicable();
            if (!isRemote(p) && !isRemote(q) && encloses(std::min(p, q), std::max(p, q)))
                return notApplicable();
            colour(check.colours, p, brown, Box::P2);
            colour(check.colours, q, brown, Box::P2);
            // The slots keep click order: currents[0] as C1, currents[1] as C2, and the pair as
            // P1, P2.
            check.pending.push_back({currents[0], p, q, currents[1]});
        } else if (pair.size() == 1) {
            if (isCurrentElectrode(pair[0], currents))
                return notApplicable();
            colour(check.colours, pair[0], white, Box::P2);
        }
    }

    if (!pattern.shift)
        return check;
    const double reference = *pattern.shift;
    colour(check.colours, reference, lightblue, Box::C2);
    // Example: currents 0 and 10, reference 14: the step is 4, so every finite position moves 4
    // and remote ones stay. With a remote second current, the first current is the base.
    const double step = reference - (isRemote(currents[1]) ? currents[0] : currents[1]);
    const auto move = [](Configuration configuration, double by) {
        for (double& position : configuration)
            if (!isRemote(position))
                position += by;
        return configuration;
    };
    // A reference on the current electrode itself shifts by nothing: its copies would measure
    // the pattern a second time.
    if (step != 0.0) {
        // The size is taken first so only the originals are copied, each once; the copies form the
        // second half that `repeatToEnd` repeats.
        const std::size_t patternSize = check.pending.size();
        for (std::size_t i = 0; i < patternSize; ++i)
            check.pending.push_back(move(check.pending[i], step));
    }

    if (!pattern.end)
        return check;
    const double end = *pattern.end;
    // The last pending configuration is the last shifted copy, or the last original when the step
    // was zero; `dopattern` sets a shift only after a complete pair, so one exists.
    const Configuration& last = check.pending.back();
    const double lastCurrent = isRemote(last[C2]) ? last[C1] : last[C2];
    if (lastCurrent > end)
        return notApplicable();
    colour(check.colours, end, darkblue, Box::C2);
    // Repeats at the shift's stride until some finite position reaches the end.
    const std::optional<std::vector<Configuration>> repetitions = repeatToEnd(
        check.pending, step, move, [&](const Extent& extent) { return extent.largest < end; });
    if (!repetitions)
        return notApplicable();
    check.pending.insert(check.pending.end(), repetitions->begin(), repetitions->end());
    // Positions built by repeated addition drift; snapping restores exact electrode values and
    // drops the configurations that fall off the line.
    check.pending = onElectrodes(check.pending, geometry.positions);
    check.finished = true;
    return check;
}

PatternCheck checkboreborepattern(PatternBuild& pattern, const PatternGeometry& geometry)
{
    const PairViewLayout& layout = *geometry.pair;
    const std::vector<double>& positions = geometry.positions;
    const auto inLeft = [&](double position) { return inLeftHole(position, positions, layout); };

    PatternCheck check;
    std::vector<double>& currents = pattern.currents;
    if (!currents.empty())
        colour(check.colours, currents[0], blue, Box::C2);
    if (currents.size() > 1) {
        colour(check.colours, currents[1], blue, Box::C2);
        // Two remote currents also compare equal and are refused here. The sort writes back into
        // the build, so later calls see ascending currents.
        if (currents[0] == currents[1])
            return notApplicable();
        // Ascending, a remote electrode last.
        if (currents[1] < currents[0])
            std::swap(currents[0], currents[1]);
    }

    for (std::vector<double>& pair : pattern.pairs) {
        if (pair.size() == 2) {
            const double p = pair[0];
            const double q = pair[1];
            if (isRemote(p) && isRemote(q))
                return notApplicable();
            if (p == q || isCurrentElectrode(p, currents) || isCurrentElectrode(q, currents))
                return notApplicable();
            // The configuration must reach into the hole that C1 is not in.
            const bool firstLeft = inLeft(currents[0]);
            bool spans = false;
            for (double position : {currents[0], currents[1], p, q})
                spans = spans || (!isRemote(position) && inLeft(position) != firstLeft);
            if (!spans)
                return notApplicable();
            // The pair is stored in ascending order in the build as well.
            if (q < p)
                std::swap(pair[0], pair[1]);
            colour(check.colours, pair[0], brown, Box::P2);
            colour(check.colours, pair[1], brown, Box::P2);
            check.pending.push_back({currents[0], pair[0], pair[1], currents[1]});
        } else if (pair.size() == 1) {
            if (isCurrentElectrode(pair[0], currents))
                return notApplicable();
            colour(check.colours, pair[0], white, Box::P2);
        }
    }

    if (!pattern.shift)
        return check;
    const double reference = *pattern.shift;
    colour(check.colours, reference, lightblue, Box::C2);
    const std::vector<double> finiteCurrents = finiteOf(currents);
    const auto [lowest, highest] =
        std::minmax_element(finiteCurrents.begin(), finiteCurrents.end());
    // Example: currents 30 and 70 with reference 26 in the left hole give base 30 and shift 4, so
    // left positions drop by 4 and right ones rise by 4.
    const double base = inLeft(reference) ? *lowest : *highest;
    // Both holes move deeper: the left one down its running coordinate, the right one up it.
    const auto move = [&](Configuration configuration, double by) {
        for (double& position : configuration)
            if (!isRemote(position))
                position += inLeft(position) ? -by : by;
        return configuration;
    };
    const double shift = std::abs(reference - base);
    // A reference at the base makes no copies.
    if (shift != 0.0) {
        const std::size_t patternSize = check.pending.size();
        for (std::size_t i = 0; i < patternSize; ++i)
            check.pending.push_back(move(check.pending[i], shift));
    }

    if (!pattern.end)
        return check;
    const double end = *pattern.end;
    colour(check.colours, end, darkblue, Box::C2);
    double step = remote;
    // The stride is the smallest distance from the reference to a finite current: 26 against 30
    // and 70 gives 4. A reference on a current gives 0, which `repeatToEnd` refuses while the end
    // is not reached.
    for (double current : finiteCurrents)
        step = std::min(step, std::abs(reference - current));
    const bool endLeft = inLeft(end);
    const std::optional<std::vector<Configuration>> repetitions =
        repeatToEnd(check.pending, step, move, [&](const Extent& extent) {
            // The left hole deepens towards smaller coordinates, so an end there is reached once
            // the smallest position is at or below it; in the right hole, once the largest is at
            // or above it.
            return endLeft ? extent.smallest > end : extent.largest < end;
        });
    if (!repetitions)
        return notApplicable();
    check.pending.insert(check.pending.end(), repetitions->begin(), repetitions->end());
    check.pending = onElectrodes(check.pending, positions);
    check.finished = true;
    return check;
}

PatternStep dopattern(PatternBuild& pattern,
                      const PatternClick& click,
                      const PatternGeometry& geometry)
{
    PatternStep step;
    // An ignored click changes nothing in the build, but the check is still recomputed so the step
    // carries the current colours and pending list.
    const auto ignored = [&] {
        step.outcome = PatternOutcome::Ignored;
        step.check = checkpattern(pattern, geometry);
        return step;
    };
    const double position = click.position;

    switch (pattern.size()) {
        case 0:
            // A click on the P2 box cannot be a current electrode.
            if (click.p2)
                return ignored();
            step.status = patternSecondCurrentText;
            pattern.currents.push_back(position);
            break;
        case 1:
            if (click.p2)
                return ignored();
            step.status = patternFirstPairText;
            pattern.currents.push_back(position);
            pattern.pairs.emplace_back();
            break;
        case 3: {
            const std::vector<double> finiteCurrents = finiteOf(pattern.currents);
            const bool pairComplete =
                std::any_of(pattern.pairs.begin(), pattern.pairs.end(),
                            [](const std::vector<double>& pair) { return pair.size() == 2; });
            // Outside means at or beyond the span of the finite currents: with currents 10 and 20,
            // clicks at 20 and 25 qualify but 15 does not. A right-click that fails these tests
            // falls through to the pair handling below.
            const bool outside =
                !finiteCurrents.empty() && !isRemote(position)
                && (position >= *std::max_element(finiteCurrents.begin(), finiteCurrents.end())
                    || position <= *std::min_element(finiteCurrents.begin(), finiteCurrents.end()));
            if (click.right && pairComplete && outside) {
                step.status = patternEndText;
                pattern.shift = position;
                // The open pair goes; a half-clicked one with it.
                pattern.pairs.pop_back();
                break;
            }
            // The C2 box cannot be an Rx electrode; completing the open pair opens the next one.
            if (click.c2)
                return ignored();
            std::vector<double>& open = pattern.pairs.back();
            open.push_back(position);
            if (open.size() == 2) {
                pattern.pairs.emplace_back();
                step.status = patternMorePairsText(geometry.borehole);
            }
            break;
        }
        case 4:
            // The end must be a finite electrode, not a remote box.
            if (click.c2 || click.p2 || isRemote(position))
                return ignored();
            step.status = patternCompletedText;
            pattern.end = position;
            break;
        default:
            // A finished pattern is never kept; start over.
            pattern.clear();
            return dopattern(pattern, click, geometry);
    }

    // Each accepted click rechecks the whole build from scratch.
    step.check = checkpattern(pattern, geometry);
    // Both a refusal and a finished pattern clear the build; a finished step still carries the
    // full pending list in its check.
    if (!step.check.applicable) {
        step.outcome = PatternOutcome::NotApplicable;
        step.status = patternNotApplicableText;
        pattern.clear();
    } else if (step.check.finished) {
        step.outcome = PatternOutcome::Finished;
        pattern.clear();
    } else {
        step.outcome = PatternOutcome::Extended;
    }
    return step;
}

}  // namespace qv
