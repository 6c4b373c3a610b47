/*
 * Generates the electrode configurations of the standard resistivity arrays on a line of electrode
 * counters. Each array has a walk that produces base configurations in counters, mostly with C1 at
 * counter 1. A Run records each base in a table with its depth and geometric factor in metres, and
 * emits every shift of it along the line whose electrodes are all usable. generate runs a walk
 * twice, first counting so the real run reserves its lists exactly; the real run reports one
 * progress step per outer stage and drops everything if stopped. All Combinations fills its list
 * directly, and generateArray picks a generator by array name.
 */
#include "generation/arraygenerators.h"

#include <algorithm>
#include <cmath>

#include "common/hugepages.h"
#include "generation/depthevaluator.h"
#include "spread/spread.h"

namespace qv {

namespace {

// Counters are 1-based: counter c stands at spacing * (c - 1) metres, so counter 1 is at 0.
constexpr double spacing = Spread::origspeardistance;

int highestCounter(const std::vector<int>& spearcounter)
{
    // An empty list gives 0, leaving no usable counter.
    return spearcounter.empty() ? 0 : *std::max_element(spearcounter.begin(), spearcounter.end());
}

CounterConfiguration mirrored(const CounterConfiguration& base, int highest)
{
    const auto flip = [highest](double counter) {
        return isRemote(counter) ? remote : highest - counter + 1;
    };
    // Reflects each counter about the line and reverses the slot order so counters stay ascending:
    // with highest 10, {1,2,3,4} becomes {7,8,9,10}; remote electrodes stay remote.
    return {flip(base[C2]), flip(base[P2]), flip(base[P1]), flip(base[C1])};
}

// The state of one generator run: the usable counters, the placements and the table.
class Run {
public:
    // A counting run emits nothing: it only counts the bases and placements a walk gives, so
    // that the real run can reserve exactly what it will fill.
    enum class Mode { Emit, Count };

    Run(const std::vector<int>& spearcounter, Progress* progress, Mode mode = Mode::Emit)
        : highest(highestCounter(spearcounter)), progress_(progress), counting_(mode == Mode::Count)
    {
        // Indexed by counter with slot 0 unused; counters below 1 are ignored and a repeated
        // counter is simply marked again.
        usable_.assign(static_cast<std::size_t>(highest) + 1, 0);
        for (int counter : spearcounter)
            if (counter >= 1)
                usable_[static_cast<std::size_t>(counter)] = 1;
    }

    const int highest;  // M

    // Records the base in the table (in metres, with depth and factor) and emits its placements.
    void recordAndEmit(const CounterConfiguration& base, bool reverse)
    {
        record(base);
        emit(base, reverse);
    }

    void record(const CounterConfiguration& base)
    {
        if (counting_) {
            ++bases_;
            return;
        }
        Configuration metres = toMetres(base);
        // Depth and factor are evaluated on the slots as given; the configuration is brought to
        // normal form only after, for the table.
        const DepthEvaluator::Result result = evaluator_.evaluate(metres);
        bringToNormalForm(metres);
        result_.linecomputations.append({metres, result.depth, result.factor});
    }

    void emit(const CounterConfiguration& base, bool reverse)
    {
        // Start at the extremes so the first non-remote counter sets both bounds.
        double smallest = remote;
        double largest = -remote;
        for (double counter : base) {
            if (isRemote(counter))
                continue;
            smallest = std::min(smallest, counter);
            largest = std::max(largest, counter);
        }
        // A base with any counter outside 1..highest yields no placement.
        if (largest > highest || smallest < 1)
            return;
        // Forward, the base moves right until its largest counter reaches highest: highest 10 and
        // largest 4 give 7 shifts, 0 to 6. Reversed, it moves left until its smallest reaches 1:
        // smallest 7 gives 7 shifts.
        const int count =
            reverse ? static_cast<int>(smallest) : highest - static_cast<int>(largest) + 1;
        const int direction = reverse ? -1 : 1;
        for (int i = 0; i < count; ++i) {
            const int shift = direction * i;
            Configuration placement{};
            bool fits = true;
            for (int slot = 0; slot < 4 && fits; ++slot) {
                if (isRemote(base[slot])) {
                    placement[slot] = remote;
                    continue;
                }
                const int counter = static_cast<int>(base[slot]) + shift;
                // The slot loop stops at the first unusable counter; such a placement is dropped,
                // not moved to another counter.
                fits = usable_[static_cast<std::size_t>(counter)] != 0;
                placement[slot] = spacing * (counter - 1);
            }
            // Counting and emitting apply the same test, so the counted size equals the filled
            // list.
            if (fits && counting_)
                ++placements_;
            else if (fits)
                result_.databuild.push_back(placement);
        }
    }

    // One step of the outer walk; false once the user asked to stop.
    bool step()
    {
        // Without progress the walk can never be stopped; the counting run uses this.
        if (!progress_)
            return true;
        progress_->advance(1);
        if (progress_->stopRequested()) {
            stopped_ = true;
            return false;
        }
        return true;
    }

    GeneratedArray finish()
    {
        // A stopped run returns no placements and no table at all.
        if (stopped_)
            return {.stopped = true};
        return std::move(result_);
    }

    std::vector<Configuration>& placements() { return result_.databuild; }
    void reserveAsCounted(const Run& counted)
    {
        result_.databuild.reserve(counted.placements_);
        // Advises huge pages over the storage just reserved, sized to the counted placements.
        adviseHugePages(result_.databuild.data(), counted.placements_ * sizeof(Configuration));
        result_.linecomputations.reserve(counted.bases_);
    }
    bool isUsable(int counter) const
    {
        // Checks bounds first, so any counter is a valid question.
        return counter >= 1 && counter <= highest
               && usable_[static_cast<std::size_t>(counter)] != 0;
    }

private:
    static Configuration toMetres(const CounterConfiguration& base)
    {
        Configuration metres{};
        for (int slot = 0; slot < 4; ++slot)
            metres[slot] = isRemote(base[slot]) ? remote : spacing * (base[slot] - 1);
        return metres;
    }

    Progress* progress_;
    std::vector<char> usable_;
    DepthEvaluator evaluator_;
    GeneratedArray result_;
    bool stopped_ = false;
    bool counting_ = false;
    std::size_t bases_ = 0;
    std::size_t placements_ = 0;
};

// Runs a generator's walk twice: once counting, then emitting into lists reserved to the counted
// sizes, so that even the first run in a process fills its memory in one go.
template <class Walk>
GeneratedArray generate(const std::vector<int>& spearcounter, Progress* progress, const Walk& walk)
{
    // The counting run has no progress, so it always walks to the end; both runs get the same
    // counters and limits, so the reserved sizes fit.
    Run counting(spearcounter, nullptr, Run::Mode::Count);
    walk(counting);
    Run run(spearcounter, progress);
    run.reserveAsCounted(counting);
    walk(run);
    return run.finish();
}

int limitOr(const std::optional<int>& limit, int fallback)
{
    return limit ? *limit : fallback;
}

}  // namespace

GeneratedArray getallWenner(const std::vector<int>& spearcounter,
                            const ArrayLimits& limits,
                            Progress* progress)
{
    return generate(spearcounter, progress, [&](Run& run) {
        // Wenner bases grow in a until C2 passes the last counter: with highest 10 the bases for a
        // = 1, 2, 3 end at counters 4, 7 and 10.
        const int maxa = limitOr(limits.maxa, run.highest);
        int a = limitOr(limits.mina, 1);
        const auto wenner = [](int a) -> CounterConfiguration {
            return {1.0, 1.0 + a, 1.0 + 2 * a, 1.0 + 3 * a};
        };
        CounterConfiguration base = wenner(a);
        while (base[C2] <= run.highest) {
            // One progress step per separation a.
            if (!run.step())
                break;
            run.recordAndEmit(base, false);
            ++a;
            base = wenner(a);
            if (a > maxa)
                break;
        }
    });
}

GeneratedArray getallSchlumberger(const std::vector<int>& spearcounter,
                                  const ArrayLimits& limits,
                                  Progress* progress)
{
    return generate(spearcounter, progress, [&](Run& run) {
        const int maxa = limitOr(limits.maxa, run.highest);
        const int minn = limitOr(limits.minn, 1);
        const int maxn = limitOr(limits.maxn, run.highest);
        const auto schlumberger = [](int a, int n) -> CounterConfiguration {
            // Here n counts the inner steps while the base is moved in place; with a = 2 the bases
            // run {1,3,5,7}, {1,4,6,9}, {1,5,7,11}.
            return {1.0, 1.0 + a * n, 1.0 + (n + 1) * a, 1.0 + (2 * n + 1) * a};
        };
        int a = limitOr(limits.mina, 1);
        int n = minn;
        CounterConfiguration base = schlumberger(a, n);
        bool newSeparation = true;
        while (base[C2] <= run.highest && a <= maxa) {
            if (newSeparation && !run.step())
                break;
            run.recordAndEmit(base, false);
            // The current electrodes move one step outwards on each side, the potential dipole with
            // them, so the dipole keeps its length a.
            base[P1] += 1;
            base[P2] += 1;
            base[C2] += 2;
            // A new separation starts once C2 passes the last counter or n reaches maxn; only then
            // is a progress step taken.
            newSeparation = base[C2] > run.highest || n >= maxn;
            if (newSeparation) {
                n = minn;
                ++a;
                base = schlumberger(a, n);
            } else {
                ++n;
            }
        }
    });
}

GeneratedArray getallDipoleDipole(const std::vector<int>& spearcounter,
                                  const ArrayLimits& limits,
                                  Progress* progress)
{
    return generate(spearcounter, progress, [&](Run& run) {
        const int highest = run.highest;
        const int maxa = limitOr(limits.maxa, highest);
        const int minn = limitOr(limits.minn, 1);
        const int maxn = limitOr(limits.maxn, highest);
        // By default no sideways shift of the receiver and a shortening of at most one counter.
        const int maxs = limitOr(limits.maxs, 0);
        const int maxt = limitOr(limits.maxt, 1);

        // Shortened receiver and shortened transmitter, each as [C1, P1, P2, C2].
        const auto receiver = [](int a, int n, int s, int t) -> CounterConfiguration {
            // The receiver is shortened by t and moved s counters left: a = 3, n = 1, t = 1, s = 0
            // gives {1,6,8,4}, current dipole 1 to 4, receiver 6 to 8.
            return {1.0, 1.0 + a + n * (a - t) - s, 1.0 + a + (n + 1) * (a - t) - s, 1.0 + a};
        };
        const auto transmitter = [](int a, int n, int s, int t) -> CounterConfiguration {
            // Here the current dipole is the shortened one: a = 3, n = 1, t = 1, s = 0 gives
            // {1,6,9,3}, current dipole 1 to 3, receiver 6 to 9.
            return {1.0, 1.0 + (a - t) + n * a - s, 1.0 + (a - t) + (n + 1) * a - s, 1.0 + a - t};
        };

        int a = limitOr(limits.mina, 1);
        int n = minn;
        int s = 0;
        int t = 0;
        CounterConfiguration base = receiver(a, n, 0, 0);
        bool dorxtxflip = true;
        bool dotfordipole = true;
        // One below a, so the very first pass takes a progress step.
        int steppedSeparation = a - 1;
        // The walk goes on past the bounds while a sideways shift or a shortened-transmitter base
        // is still pending.
        while ((base[P2] <= highest && a <= maxa) || s != 0 || !dotfordipole) {
            if (a != steppedSeparation) {
                steppedSeparation = a;
                if (!run.step())
                    break;
            }
            // Each base is emitted rightwards, then its mirror is emitted leftwards from the right
            // end.
            run.recordAndEmit(base, !dorxtxflip);
            if (dorxtxflip) {
                dorxtxflip = false;
                base = mirrored(base, highest);
                continue;
            }
            dorxtxflip = true;
            // Only a shortened receiver (t not 0) has a shortened-transmitter counterpart.
            if (dotfordipole && t != 0) {
                dotfordipole = false;
                base = transmitter(a, n, s, t);
                continue;
            }
            dotfordipole = true;

            // After a plain base, s and t start at their largest; t counts down first, then s
            // drops and t restarts: with maxs = maxt = 1 and a = 3 the pairs run (1,1), (1,0),
            // (0,1), (0,0).
            if (s == 0 && t == 0) {
                s = std::min(a, maxs);
                t = std::min(a - 1, maxt);
            } else if (t != 0) {
                --t;
            } else {
                t = std::min(a - 1, maxt);
                --s;
            }
            base = receiver(a, n, s, t);
            // On overlap the sideways shift is dropped and the receiver only shortened.
            if (base[C2] >= base[P1]) {  // the dipoles would touch or overlap
                s = 0;
                base = receiver(a, n, 0, t);
            }
            if (s != 0 || t != 0)
                continue;
            // With the variants done, a new separation starts once the receiver passes the last
            // counter or n passes maxn.
            if (base[P2] > highest || n > maxn) {
                n = minn;
                ++a;
                base = receiver(a, n, 0, 0);
            } else {
                ++n;  // the plain base of this n opens the next pass
            }
        }
    });
}

GeneratedArray getallRestrictedGradient(const std::vector<int>& spearcounter,
                                        const ArrayLimits& limits,
                                        Progress* progress)
{
    return generate(spearcounter, progress, [&](Run& run) {
        const int highest = run.highest;
        const int maxa = limitOr(limits.maxa, highest);
        const int minn = limitOr(limits.minn, 1);
        const int maxn = limitOr(limits.maxn, highest);
        const int minm = limitOr(limits.minm, -maxn);
        const int maxm = limitOr(limits.maxm, maxn);
        const auto gradient = [](int a, int n, int m) -> CounterConfiguration {
            // h offsets the potential dipole from its Schlumberger place (P1 at 1 + a n); the
            // clamp keeps P1 at counter 2 or right of it.
            const int h = std::max(m, 1 - a * n);  // never left of counter 2
            return {1.0, 1.0 + a * n + h, 1.0 + (n + 1) * a + h, 1.0 + (2 * n + 1) * a};
        };
        int a = limitOr(limits.mina, 1);
        int n = minn;
        int m = minm;
        CounterConfiguration base = gradient(a, n, m);
        // One progress step per separation, the first taken before the walk.
        if (!run.step())
            return;
        while (true) {
            if (base[C2] <= highest)
                run.recordAndEmit(base, false);
            if (base[C2] > highest) {
                ++a;
                n = minn;
                m = minm;
                base = gradient(a, n, m);
                // The walk ends at the first separation whose base does not fit or that passes
                // maxa.
                if (!(base[C2] <= highest && a <= maxa))
                    break;
                if (!run.step())
                    break;
            } else if (m >= maxm || base[P2] >= base[C2] - 1) {
                ++n;
                m = minm;
                base = gradient(a, n, m);
            } else {
                // The base is shifted directly, so while h is clamped the dipole still moves one
                // counter each step as m counts up.
                base[P1] += 1;
                base[P2] += 1;
                ++m;
            }
        }
    });
}

GeneratedArray getallGradient(const std::vector<int>& spearcounter,
                              const ArrayLimits& limits,
                              Progress* progress)
{
    return generate(spearcounter, progress, [&](Run& run) {
        const int highest = run.highest;
        const int maxa = limitOr(limits.maxa, highest);
        const double minsimilarity = limits.minmindistsim ? *limits.minmindistsim : 0.0;
        const double maxsimilarity = limits.maxmindistsim ? *limits.maxmindistsim : highest;
        const int a = limitOr(limits.mina, 1);
        // C1 stays at 1; the walk visits every P1 < P2 < C2 from the Wenner base of `mina` on.
        int p1 = 1 + a;
        int p2 = 1 + 2 * a;
        int c2 = 1 + 3 * a;
        int steppedC2 = c2 - 1;
        while (c2 <= highest) {
            // One progress step per new C2.
            if (c2 != steppedC2) {
                steppedC2 = c2;
                if (!run.step())
                    break;
            }
            const int g1 = p1 - 1;
            const int g2 = p2 - p1;
            const int g3 = c2 - p2;
            // The mean absolute difference of the three gaps: gaps 1, 2, 3 give (1 + 2 + 1) / 3 =
            // 4/3; equal gaps, as in Wenner, give 0.
            const double similarity = (std::abs(g1 - g2) + std::abs(g1 - g3) + std::abs(g2 - g3)) / 3.0;
            // The smallest of the three gaps must not exceed maxa.
            if (std::min({g1, g2, g3}) <= maxa && minsimilarity <= similarity
                && similarity <= maxsimilarity)
                run.recordAndEmit({1.0, double(p1), double(p2), double(c2)}, false);
            // P1 moves fastest, then P2, then C2; the first C2 starts at the Wenner base, every
            // later one at P1 = 2, P2 = 3, so each combination comes once.
            if (p1 + 1 < p2) {
                ++p1;
            } else if (p2 + 1 < c2) {
                ++p2;
                p1 = 2;
            } else {
                ++c2;
                p1 = 2;
                p2 = 3;
            }
        }
    });
}

GeneratedArray getallCombinations(const std::vector<int>& spearcounter, Progress* progress)
{
    // Not run through generate: no counting pass and no table, so the line computations stay
    // empty.
    Run run(spearcounter, progress);
    std::vector<double> positions;  // usable electrodes in line order, in metres
    for (int counter = 1; counter <= run.highest; ++counter)
        if (run.isUsable(counter))
            positions.push_back(spacing * (counter - 1));
    const std::size_t count = positions.size();

    // Three configurations per set of four electrodes; reserving exactly keeps the list compact.
    if (count >= 4) {
        // Three per choice of four: 6 usable electrodes give 15 sets and 45 configurations.
        const std::size_t sets = count * (count - 1) * (count - 2) * (count - 3) / 24;
        run.placements().reserve(3 * sets);
        adviseHugePages(run.placements().data(), 3 * sets * sizeof(Configuration));
    }
    // Taken after the reservation, so every push fills the reserved storage.
    std::vector<Configuration>& out = run.placements();
    const auto appendPairs = [&out](const double* first, std::size_t size, double c1, double c2) {
        for (std::size_t p = 0; p + 1 < size; ++p)
            for (std::size_t q = p + 1; q < size; ++q)
                out.push_back({c1, first[p], first[q], c2});
    };
    const double* u = positions.data();
    // With C1 at u[i] and C2 at u[j], potential pairs are taken within one region only; for four
    // electrodes w < x < y < z that gives C (w,x) with P (y,z), C (y,z) with P (w,x) and C (w,z)
    // with P (x,y).
    for (std::size_t i = 0; i < count; ++i) {
        // One progress step per C1.
        if (!run.step())
            break;
        for (std::size_t j = i + 1; j < count; ++j) {
            appendPairs(u, i, u[i], u[j]);                      // left of C1
            appendPairs(u + i + 1, j - i - 1, u[i], u[j]);      // between C1 and C2
            appendPairs(u + j + 1, count - j - 1, u[i], u[j]);  // right of C2
        }
    }
    return run.finish();
}

GeneratedArray getallPoledipole(const std::vector<int>& spearcounter,
                                const ArrayLimits& limits,
                                Progress* progress)
{
    return generate(spearcounter, progress, [&](Run& run) {
        const int highest = run.highest;
        const int maxa = limitOr(limits.maxa, highest);
        const int minn = limitOr(limits.minn, 1);
        const int maxn = limitOr(limits.maxn, highest);
        const auto poledipole = [](int a, int n) -> CounterConfiguration {
            // C2 is remote; the dipole of length a starts n a counters right of C1.
            return {1.0, 1.0 + n * a, 1.0 + a + n * a, remote};
        };
        int a = limitOr(limits.mina, 1);
        int n = minn;
        CounterConfiguration base = poledipole(a, n);
        bool newSeparation = true;
        // One progress step per separation a.
        while (base[P2] <= highest && a < maxa) {
            if (newSeparation && !run.step())
                break;
            run.recordAndEmit(base, false);
            // The mirror puts C1 at the last counter with the dipole to its left, and is emitted
            // leftwards.
            run.recordAndEmit(mirrored(base, highest), true);
            base = poledipole(a, n);
            base[P1] += 1;
            base[P2] += 1;
            newSeparation = base[P2] > highest || n > maxn;
            if (newSeparation) {
                n = minn;
                ++a;
                base = poledipole(a, n);
            } else {
                ++n;
            }
        }
    });
}

GeneratedArray getallPolepole(const std::vector<int>& spearcounter,
                              const ArrayLimits& limits,
                              Progress* progress)
{
    return generate(spearcounter, progress, [&](Run& run) {
        const int maxa = limitOr(limits.maxa, run.highest);
        int a = limitOr(limits.mina, 1);
        // C1 at counter 1, P2 at 1 + a, the other two remote.
        CounterConfiguration base{1.0, remote, 1.0 + a, remote};
        while (base[P2] <= run.highest && a < maxa) {
            if (!run.step())
                break;
            run.recordAndEmit(base, false);
            // The swapped base lies at the left end, so leftwards it yields itself only.
            run.recordAndEmit({base[P2], remote, base[C1], remote}, true);
            ++a;
            base[P2] += 1;
        }
    });
}

GeneratedArray generateArray(std::string_view arrayName,
                             const std::vector<int>& spearcounter,
                             const ArrayLimits& limits,
                             Progress* progress)
{
    // Names match exactly and with case; an unknown name gives an empty default result.
    if (arrayName == "Wenner")
        return getallWenner(spearcounter, limits, progress);
    if (arrayName == "Schlumberger")
        return getallSchlumberger(spearcounter, limits, progress);
    if (arrayName == "Dipole Dipole")
        return getallDipoleDipole(spearcounter, limits, progress);
    if (arrayName == "Restricted Gradient")
        return getallRestrictedGradient(spearcounter, limits, progress);
    if (arrayName == "Multiple Gradient")
        return getallGradient(spearcounter, limits, progress);
    if (arrayName == "All Combinations")
        return getallCombinations(spearcounter, progress);
    if (arrayName == "Pole Dipole")
        return getallPoledipole(spearcounter, limits, progress);
    if (arrayName == "Pole Pole")
        return getallPolepole(spearcounter, limits, progress);
    return {};
}

std::vector<CounterConfiguration> shiftcoords(const CounterConfiguration& base,
                                              bool reverse,
                                              const std::vector<int>& spearcounter)
{
    // A run without progress emits in metres; dividing by the spacing and adding 1 turns each
    // value back into a counter, e.g. 3 steps of spacing into counter 4.
    Run run(spearcounter, nullptr);
    run.emit(base, reverse);
    const double scale = 1.0 / spacing;
    std::vector<CounterConfiguration> placements = std::move(run.placements());
    for (CounterConfiguration& placement : placements)
        for (double& value : placement)
            if (!isRemote(value))
                value = value * scale + 1.0;
    return placements;
}

CounterConfiguration rxtxflip(const CounterConfiguration& base,
                              const std::vector<int>& spearcounter)
{
    // Mirrored about the highest counter in the list, as in the generators.
    return mirrored(base, highestCounter(spearcounter));
}

std::vector<Configuration> finalizebuild(const std::vector<CounterConfiguration>& configurations,
                                         const std::vector<int>& /*spearcounter*/)
{
    // Converts counters to metres only; no usability or range check is made.
    std::vector<Configuration> metres;
    metres.reserve(configurations.size());
    for (const CounterConfiguration& configuration : configurations) {
        Configuration placement{};
        for (int slot = 0; slot < 4; ++slot)
            placement[slot] =
                isRemote(configuration[slot]) ? remote : spacing * (configuration[slot] - 1);
        metres.push_back(placement);
    }
    return metres;
}

int arraycode(std::string_view arrayName)
{
    // The first entry with the name wins; an unknown name gets the general array code.
    for (const auto& [name, code] : arraydict)
        if (name == arrayName)
            return code;
    return generalArrayCode;
}

}  // namespace qv
