#include "resolution/resolutionoptimizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <queue>
#include <unordered_map>
#include <unordered_set>

#include "common/progressshare.h"
#include "resolution/resolutionmatrix.h"

namespace qv {

namespace {

// Columns of V worked on between two looks at the stop request.
constexpr Eigen::Index columnBlock = 128;
// Injections whose gains are computed between two looks at the stop request.
constexpr int injectionsBetweenPolls = 16;
// Candidates grouped between two looks at the stop request.
constexpr std::size_t candidatesBetweenPolls = 1 << 16;

// The setup (the inverse for the base set, the first gains) counts 2 × 50 progress units.
constexpr int halfSetupUnits = 50;

using Key = std::uint32_t;

Key orderedPair(int a, int b)
{
    return (static_cast<Key>(a + 1) << 16) | static_cast<Key>(b + 1);
}

Key unorderedPair(int a, int b)
{
    return orderedPair(std::min(a, b), std::max(a, b));
}

std::uint64_t measurementKey(Key current, Key potential)
{
    return (static_cast<std::uint64_t>(current) << 32) | potential;
}

// The candidates of one injection (one ordered current pair). With
//   a_x = V(C1, x) - V(C2, x),   h_x = J(C1, x) - J(C2, x)
// for each potential electrode x (zero for a remote one), a candidate with potential electrodes
// P1, P2 and scale k = 1 / (4π ΔG) has u = k (a_P1 - a_P2) and g = k (h_P1 - h_P2), so the gains
// of all of them come from the two small Gram matrices AᵀWA and HᵀA.
struct Injection {
    int c1 = -1;
    int c2 = -1;
    std::vector<int> electrodes;            // the potential electrodes x of its candidates
    std::vector<std::uint32_t> candidates;  // indices into the candidate list
    std::vector<std::array<int, 2>> slots;  // per candidate: P1, P2 as places in `electrodes`
    std::vector<double> scales;             // per candidate: k
};

struct Entry {
    double gain;
    std::uint32_t injection;
};

// The greatest gain first; among equal gains the earlier injection.
struct EntryOrder {
    bool operator()(const Entry& a, const Entry& b) const
    {
        return a.gain < b.gain || (a.gain == b.gain && a.injection > b.injection);
    }
};

using Heap = std::priority_queue<Entry, std::vector<Entry>, EntryOrder>;

class Search {
public:
    Search(const LineResolution& line, Progress* progress)
        : line_(line), progress_(progress), j_(line.table().integrals()), lambda_(line.lambda())
    {
        const Eigen::VectorXd& comprehensive = line.comprehensiveResolution();
        weights_ = comprehensive.unaryExpr([](double r) { return r > 0.0 ? 1.0 / r : 0.0; });
    }

    bool stopRequested() { return progress_ && progress_->stopRequested(); }
    void advance(int units)
    {
        if (progress_)
            progress_->advance(units);
    }

    // V = (GᵀG + λI)⁻¹ J for the base set; false when stopped.
    bool start(const std::vector<Quadrupole>& base)
    {
        Eigen::MatrixXd damped = normalMatrix(line_.table(), base);
        damped.diagonal().array() += lambda_;
        const Eigen::LLT<Eigen::MatrixXd> factor(damped);
        v_.resize(j_.rows(), j_.cols());
        SpreadProgress steps(progress_, halfSetupUnits,
                             static_cast<std::size_t>((j_.cols() + columnBlock - 1) / columnBlock));
        for (Eigen::Index c = 0; c < j_.cols(); c += columnBlock) {
            if (stopRequested())
                return false;
            const Eigen::Index width = std::min(columnBlock, j_.cols() - c);
            v_.middleCols(c, width) = factor.solve(j_.middleCols(c, width));
            steps.step();
        }
        return true;
    }

    // The gains of the injection's candidates now, into `gains` by candidate index (only those
    // for which `alive` holds).
    template <class Alive>
    void injectionGains(const Injection& injection, std::vector<double>& gains, Alive alive)
    {
        const PairTable& table = line_.table();
        const auto count = static_cast<Eigen::Index>(injection.electrodes.size());
        a_.resize(j_.rows(), count);
        h_.resize(j_.rows(), count);
        for (Eigen::Index x = 0; x < count; ++x) {
            const int electrode = injection.electrodes[static_cast<std::size_t>(x)];
            a_.col(x).setZero();
            h_.col(x).setZero();
            if (electrode < 0)
                continue;
            if (injection.c1 >= 0 && injection.c1 != electrode) {
                const int pair = table.pairIndex(injection.c1, electrode);
                a_.col(x) += v_.col(pair);
                h_.col(x) += j_.col(pair);
            }
            if (injection.c2 >= 0 && injection.c2 != electrode) {
                const int pair = table.pairIndex(injection.c2, electrode);
                a_.col(x) -= v_.col(pair);
                h_.col(x) -= j_.col(pair);
            }
        }
        // Both Gram matrices are symmetric (HᵀA = Sᵀ JᵀA⁻¹J S): their lower halves suffice.
        weighted_ = weights_.cwiseSqrt().asDiagonal() * a_;
        gram_.setZero(count, count);
        gram_.selfadjointView<Eigen::Lower>().rankUpdate(weighted_.transpose());
        cross_.resize(count, count);
        cross_.triangularView<Eigen::Lower>() = h_.transpose() * a_;
        for (std::size_t i = 0; i < injection.candidates.size(); ++i) {
            const std::uint32_t candidate = injection.candidates[i];
            if (!alive(candidate))
                continue;
            const auto [p1, p2] = injection.slots[i];
            const double k2 = injection.scales[i] * injection.scales[i];
            const auto low = std::min(p1, p2);
            const auto high = std::max(p1, p2);
            const double numerator = gram_(p1, p1) - 2.0 * gram_(high, low) + gram_(p2, p2);
            const double crossed = cross_(p1, p1) - 2.0 * cross_(high, low) + cross_(p2, p2);
            gains[candidate] = k2 == 0.0 ? 0.0 : lambda_ * k2 * numerator / (1.0 + k2 * crossed);
        }
    }

    // The gain of one candidate now, computed directly; leaves u of it for `take`.
    double gain(const Quadrupole& quadrupole)
    {
        const PairCombination c = line_.table().combination(quadrupole);
        u_.setZero(j_.rows());
        g_.setZero(j_.rows());
        for (int k = 0; k < c.count; ++k) {
            const double coefficient = c.coefficients[static_cast<std::size_t>(k)];
            const int pair = c.pairs[static_cast<std::size_t>(k)];
            u_.noalias() += coefficient * v_.col(pair);
            g_.noalias() += coefficient * j_.col(pair);
        }
        if (c.count == 0)
            return 0.0;
        denominator_ = 1.0 + g_.dot(u_);
        return lambda_ * (weights_.array() * u_.array().square()).sum() / denominator_;
    }

    // The rank-one update of V = A⁻¹J for the candidate of the last `gain`:
    // A⁻¹ becomes A⁻¹ - u uᵀ / (1 + gᵀu).
    void take()
    {
        const Eigen::VectorXd b = j_.transpose() * u_;
        v_.noalias() -= (u_ / denominator_) * b.transpose();
    }

private:
    const LineResolution& line_;
    Progress* progress_;
    const Eigen::MatrixXd& j_;
    double lambda_;
    Eigen::VectorXd weights_;
    Eigen::MatrixXd v_;
    Eigen::MatrixXd a_, h_, weighted_, gram_, cross_;
    Eigen::VectorXd u_;
    Eigen::VectorXd g_;
    double denominator_ = 1.0;
};

double scaleOf(const PairTable& table, const Quadrupole& q)
{
    double potential = 0.0;
    const std::vector<Electrode>& electrodes = table.electrodes();
    for (auto [c, sc] : {std::pair{q.c1, 1.0}, std::pair{q.c2, -1.0}})
        for (auto [p, sp] : {std::pair{q.p1, 1.0}, std::pair{q.p2, -1.0}})
            if (c >= 0 && p >= 0 && c != p)
                potential += sc * sp
                             * halfSpacePotential(electrodes[static_cast<std::size_t>(c)],
                                                  electrodes[static_cast<std::size_t>(p)]);
    if (potential == 0.0 || !std::isfinite(potential))
        return 0.0;
    return 1.0 / (4.0 * std::numbers::pi * potential);
}

// The candidates by injection; none when stopped.
std::optional<std::vector<Injection>> injectionsOf(const PairTable& table,
                                                   const std::vector<Quadrupole>& candidates,
                                                   Progress* progress)
{
    std::vector<Injection> injections;
    std::unordered_map<Key, std::uint32_t> place;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (i % candidatesBetweenPolls == 0 && progress) {
            progress->advance(0);
            if (progress->stopRequested())
                return std::nullopt;
        }
        const Quadrupole& q = candidates[i];
        const auto [found, added] = place.try_emplace(
            orderedPair(q.c1, q.c2), static_cast<std::uint32_t>(injections.size()));
        if (added)
            injections.push_back({q.c1, q.c2, {}, {}, {}, {}});
        Injection& injection = injections[found->second];
        const auto slotOf = [&](int electrode) {
            const auto at =
                std::find(injection.electrodes.begin(), injection.electrodes.end(), electrode);
            if (at != injection.electrodes.end())
                return static_cast<int>(at - injection.electrodes.begin());
            injection.electrodes.push_back(electrode);
            return static_cast<int>(injection.electrodes.size()) - 1;
        };
        injection.candidates.push_back(static_cast<std::uint32_t>(i));
        injection.slots.push_back({slotOf(q.p1), slotOf(q.p2)});
        injection.scales.push_back(scaleOf(table, q));
    }
    return injections;
}

}  // namespace

int resolutionSearchUnits(std::size_t count)
{
    return 2 * halfSetupUnits + static_cast<int>(count);
}

OptimizedSet optimizeResolution(const LineResolution& line,
                                const std::vector<Quadrupole>& base,
                                const std::vector<Quadrupole>& candidates,
                                const ResolutionOptimizerRequest& request,
                                const InjectionFit& fit,
                                Progress* progress)
{
    OptimizedSet result;
    if (line.empty() || candidates.empty() || request.count == 0)
        return result;
    Search search(line, progress);
    if (!search.start(base)) {
        result.stopped = true;
        return result;
    }
    const std::optional<std::vector<Injection>> grouped =
        injectionsOf(line.table(), candidates, progress);
    if (!grouped) {
        result.stopped = true;
        return result;
    }
    const std::vector<Injection>& injections = *grouped;

    // Measurements already there, in either role of their pairs.
    std::unordered_set<std::uint64_t> taken;
    const auto markTaken = [&](const Quadrupole& q) {
        const Key current = unorderedPair(q.c1, q.c2);
        const Key potential = unorderedPair(q.p1, q.p2);
        taken.insert(measurementKey(current, potential));
        taken.insert(measurementKey(potential, current));
    };
    for (const Quadrupole& q : base)
        markTaken(q);
    std::vector<bool> refused(candidates.size(), false);
    const auto alive = [&](std::uint32_t candidate) {
        const Quadrupole& q = candidates[candidate];
        return !refused[candidate]
               && !taken.contains(
                   measurementKey(unorderedPair(q.c1, q.c2), unorderedPair(q.p1, q.p2)));
    };

    std::vector<double> gains(candidates.size(), 0.0);
    // The best alive candidate of an injection by the gains known; none when it has none left.
    const auto bestOf = [&](std::uint32_t index) -> std::optional<std::uint32_t> {
        std::optional<std::uint32_t> best;
        for (std::uint32_t candidate : injections[index].candidates)
            if (alive(candidate) && gains[candidate] > 0.0
                && (!best || gains[candidate] > gains[*best]))
                best = candidate;
        return best;
    };
    const auto refresh = [&](std::uint32_t index) {
        search.injectionGains(injections[index], gains, alive);
        const std::optional<std::uint32_t> best = bestOf(index);
        return best ? gains[*best] : 0.0;
    };

    // The first gains of every injection; each injection's best is its bound from now on.
    std::vector<Entry> entries;
    entries.reserve(injections.size());
    SpreadProgress steps(progress, halfSetupUnits, injections.size());
    for (std::uint32_t index = 0; index < injections.size(); ++index) {
        search.advance(0);
        if (search.stopRequested()) {
            result.stopped = true;
            return result;
        }
        entries.push_back({refresh(index), index});
        steps.step();
    }
    Heap global(EntryOrder{}, std::move(entries));

    const bool limited = request.capacity > 0;
    std::unordered_map<Key, std::uint32_t> injectionOf;
    for (std::uint32_t index = 0; index < injections.size(); ++index)
        injectionOf.emplace(orderedPair(injections[index].c1, injections[index].c2), index);
    std::unordered_map<Key, int> pairsOf;  // Rx pairs of each injection
    std::unordered_set<std::uint32_t> closed;
    std::unordered_set<std::uint32_t> open;
    Heap filling;
    const auto openInjection = [&](std::uint32_t index) {
        open.insert(index);
        filling.push({refresh(index), index});
    };
    if (limited) {
        for (const Quadrupole& q : base)
            ++pairsOf[orderedPair(q.c1, q.c2)];
        std::vector<std::uint32_t> started;
        for (const auto& [key, count] : pairsOf) {
            const auto found = injectionOf.find(key);
            if (found == injectionOf.end())
                continue;
            if (count >= request.capacity)
                closed.insert(found->second);
            else
                started.push_back(found->second);
        }
        std::sort(started.begin(), started.end());
        for (std::uint32_t index : started)
            openInjection(index);
    }

    bool stopped = false;
    int refreshed = 0;
    // The lazy pick: an injection whose fresh best gain is still (within the slack) at least the
    // bound of every other injection holds the candidate to take.
    const auto pick = [&](Heap& heap, bool fromOpen) -> std::optional<std::uint32_t> {
        while (!heap.empty()) {
            const Entry top = heap.top();
            heap.pop();
            if (fromOpen ? !open.contains(top.injection)
                         : (closed.contains(top.injection) || open.contains(top.injection)))
                continue;
            // A long lazy walk still lets the window serve its events and see "Stop".
            if (++refreshed % injectionsBetweenPolls == 0) {
                search.advance(0);
                if (search.stopRequested()) {
                    stopped = true;
                    return std::nullopt;
                }
            }
            const double now = refresh(top.injection);
            if (!(now > 0.0))
                continue;
            if (heap.empty() || now >= (1.0 - request.slack) * heap.top().gain) {
                heap.push({now, top.injection});
                return top.injection;
            }
            heap.push({now, top.injection});
        }
        return std::nullopt;
    };

    while (result.chosen.size() < request.count) {
        if (search.stopRequested()) {
            stopped = true;
            break;
        }
        const bool fromOpen = limited && !open.empty();
        const std::optional<std::uint32_t> injection = pick(fromOpen ? filling : global, fromOpen);
        if (stopped)
            break;
        if (!injection) {
            if (!fromOpen)
                break;
            // Nothing more fits the open injections: they are done.
            closed.insert(open.begin(), open.end());
            open.clear();
            continue;
        }
        const std::optional<std::uint32_t> best = bestOf(*injection);
        if (!best)
            continue;
        const std::uint32_t candidate = *best;
        if (fit && !fit(candidate)) {
            refused[candidate] = true;
            continue;
        }
        const Quadrupole& q = candidates[candidate];
        const double gain = search.gain(q);
        search.take();
        markTaken(q);
        result.chosen.push_back(candidate);
        result.gains.push_back(gain);
        search.advance(1);
        if (limited) {
            const int count = ++pairsOf[orderedPair(q.c1, q.c2)];
            if (count >= request.capacity) {
                open.erase(*injection);
                closed.insert(*injection);
            } else if (!open.contains(*injection)) {
                openInjection(*injection);
            }
        }
    }
    result.stopped = stopped;
    if (stopped) {
        result.chosen.clear();
        result.gains.clear();
    } else {
        // Fewer than asked for: the rest of the units, so that the bar ends at its end.
        search.advance(static_cast<int>(request.count - result.chosen.size()));
    }
    return result;
}

}  // namespace qv
