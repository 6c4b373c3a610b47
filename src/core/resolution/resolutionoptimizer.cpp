#include "resolution/resolutionoptimizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "common/progressshare.h"
#include "resolution/resolutionmatrix.h"

namespace qv {

namespace {

// Columns of V worked on between two looks at the stop request.
constexpr Eigen::Index columnBlock = 128;
// Injections brought up to date between two looks at the stop request.
constexpr std::uint32_t injectionsBetweenPolls = 16;
// Candidates asked of the switch matrix between two looks at the stop request.
constexpr std::size_t candidatesBetweenFits = 64;
// Candidates grouped between two looks at the stop request.
constexpr std::size_t candidatesBetweenPolls = 1 << 16;
// The most memory the record of the updates takes; a search longer than that many steps computes
// the gains of an injection left behind further anew.
constexpr std::size_t historyBytes = std::size_t{256} << 20;

// Steps behind that an injection always replays rather than computes anew.
constexpr std::size_t fewSteps = 4;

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

// The candidates of one injection (one ordered current pair). With
//   a_x = V(C1, x) - V(C2, x),   h_x = J(C1, x) - J(C2, x)
// for each potential electrode x (zero for a remote one), a candidate with potential electrodes
// P1, P2 and scale k = 1 / (4π ΔG) has u = k (a_P1 - a_P2) and g = k (h_P1 - h_P2). Its gain is
//   λ k² w(u) / (1 + k² c(u)),  w = (a_P1 - a_P2)ᵀ W (a_P1 - a_P2),  c = (h_P1 - h_P2)ᵀ (a_P1 -
//   a_P2),
// and the injection keeps w and c of every candidate as they were after `fresh` steps.
struct Injection {
    int c1 = -1;
    int c2 = -1;
    std::vector<int> electrodes;            // the potential electrodes x of its candidates
    std::vector<std::uint32_t> candidates;  // indices into the candidate list
    std::vector<std::array<int, 2>> slots;  // per candidate: P1, P2 as places in `electrodes`
    std::vector<double> scales;             // per candidate: k
    std::vector<double> weighted;           // per candidate: w
    std::vector<double> crossed;            // per candidate: c
    std::vector<char> dead;                 // per candidate: taken (in either role) or refused
    std::size_t fresh = 0;
    bool closed = false;
};

// The best candidate of a pick: the greatest gain, among equal gains the earlier injection and
// the earlier candidate in it.
struct Best {
    double gain = 0.0;
    std::uint32_t injection = 0;
    std::size_t place = 0;  // in the injection
    bool found = false;

    void offer(double g, std::uint32_t index, std::size_t at)
    {
        if (g > gain) {
            gain = g;
            injection = index;
            place = at;
            found = true;
        }
    }
};

// The search keeps V = (GᵀG + λI)⁻¹ J and, for each configuration taken, what it changes in the
// kept w and c of every candidate. Taking g with u = A⁻¹g, d = 1 + gᵀu, b = Jᵀu, s = uᵀWu and
// q = VᵀWu turns A⁻¹ into A⁻¹ - u uᵀ / d, so for a candidate of pair vector e (G = Jᵉ):
//   w ← w - 2 (eᵀb)(eᵀq') / d,  q' = q - s b / (2d),       c ← c - (eᵀb)² / d.
// An injection left behind by r steps takes these r changes in one pass, or is computed afresh
// from V when that is cheaper.
class Search {
public:
    Search(const LineResolution& line, std::size_t steps, Progress* progress)
        : line_(line), progress_(progress), j_(line.table().integrals()), lambda_(line.lambda())
    {
        const Eigen::VectorXd& comprehensive = line.comprehensiveResolution();
        weights_ = comprehensive.unaryExpr([](double r) { return r > 0.0 ? 1.0 / r : 0.0; });
        const auto pairs = static_cast<std::size_t>(j_.cols());
        const std::size_t most = std::max<std::size_t>(
            1, historyBytes / (2 * sizeof(double) * std::max<std::size_t>(pairs, 1)));
        historyRows_ = static_cast<Eigen::Index>(std::clamp<std::size_t>(steps, 1, most));
    }

    bool stopRequested() { return progress_ && progress_->stopRequested(); }
    void advance(int units)
    {
        if (progress_)
            progress_->advance(units);
    }

    // V = (GᵀG + λI)⁻¹ J for the base set; false when stopped.
    bool start(const std::vector<LineQuadrupole>& base)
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
        qHistory_.resize(historyRows_, j_.cols());
        bHistory_.resize(historyRows_, j_.cols());
        inverseD_.resize(historyRows_);
        return true;
    }

    // w and c of the injection's live candidates computed from V.
    void renew(Injection& injection)
    {
        compute(injection);
        injection.fresh = steps_;
    }

    // Brings w and c of the injection's live candidates up to the present step.
    void update(Injection& injection)
    {
        const std::size_t behind = steps_ - injection.fresh;
        if (behind == 0)
            return;
        // The work of each way: per step behind, a gather per potential electrode and a few
        // products per live candidate; anew, the two Gram matrices over the cells.
        // A few steps are always replayed.
        const std::size_t m = injection.electrodes.size();
        const bool few = behind <= fewSteps;
        const auto alive = few ? std::size_t{0}
                               : static_cast<std::size_t>(
                                   std::count(injection.dead.begin(), injection.dead.end(), 0));
        const double replay = static_cast<double>(behind) * static_cast<double>(4 * m + 10 * alive);
        const double anew = static_cast<double>(j_.rows()) * static_cast<double>(m * m) / 2.0;
        if (behind > static_cast<std::size_t>(historyRows_) || (!few && replay > anew))
            compute(injection);
        else
            replayOn(injection, behind);
        injection.fresh = steps_;
    }

    // The gain of one candidate now, computed directly; leaves u of it for `take`.
    double gain(const LineQuadrupole& quadrupole)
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

    // The rank-one update of V = A⁻¹J for the candidate of the last `gain`, A⁻¹ becoming
    // A⁻¹ - u uᵀ / (1 + gᵀu), and its record for the injections behind.
    void take()
    {
        const Eigen::VectorXd b = j_.transpose() * u_;
        const Eigen::VectorXd weighted = weights_.cwiseProduct(u_);
        const double s = u_.dot(weighted);
        const Eigen::Index row =
            static_cast<Eigen::Index>(steps_ % static_cast<std::size_t>(historyRows_));
        qHistory_.row(row).noalias() = (v_.transpose() * weighted).transpose();
        qHistory_.row(row) -= (s / (2.0 * denominator_)) * b.transpose();
        bHistory_.row(row) = b.transpose();
        inverseD_(row) = 1.0 / denominator_;
        v_.noalias() -= (u_ / denominator_) * b.transpose();
        ++steps_;
    }

    double gainOf(const Injection& injection, std::size_t place) const
    {
        const double k2 = injection.scales[place] * injection.scales[place];
        if (k2 == 0.0)
            return 0.0;
        return lambda_ * k2 * injection.weighted[place] / (1.0 + k2 * injection.crossed[place]);
    }

private:
    // The pair columns of a potential electrode against the two current electrodes: -1 for none.
    std::array<int, 2> pairsOf(const Injection& injection, int electrode) const
    {
        const PairTable& table = line_.table();
        std::array<int, 2> pairs{-1, -1};
        if (electrode < 0)
            return pairs;
        if (injection.c1 >= 0 && injection.c1 != electrode)
            pairs[0] = table.pairIndex(injection.c1, electrode);
        if (injection.c2 >= 0 && injection.c2 != electrode)
            pairs[1] = table.pairIndex(injection.c2, electrode);
        return pairs;
    }

    // w and c of every live candidate from V, through the two small Gram matrices AᵀWA and HᵀA.
    void compute(Injection& injection)
    {
        const auto count = static_cast<Eigen::Index>(injection.electrodes.size());
        a_.resize(j_.rows(), count);
        h_.resize(j_.rows(), count);
        for (Eigen::Index x = 0; x < count; ++x) {
            const auto [first, second] =
                pairsOf(injection, injection.electrodes[static_cast<std::size_t>(x)]);
            a_.col(x).setZero();
            h_.col(x).setZero();
            if (first >= 0) {
                a_.col(x) += v_.col(first);
                h_.col(x) += j_.col(first);
            }
            if (second >= 0) {
                a_.col(x) -= v_.col(second);
                h_.col(x) -= j_.col(second);
            }
        }
        // Both Gram matrices are symmetric (HᵀA = Sᵀ JᵀA⁻¹J S): their lower halves suffice.
        weightedA_ = weights_.cwiseSqrt().asDiagonal() * a_;
        gram_.setZero(count, count);
        gram_.selfadjointView<Eigen::Lower>().rankUpdate(weightedA_.transpose());
        cross_.resize(count, count);
        cross_.triangularView<Eigen::Lower>() = h_.transpose() * a_;
        for (std::size_t i = 0; i < injection.candidates.size(); ++i) {
            if (injection.dead[i])
                continue;
            const auto [p1, p2] = injection.slots[i];
            const auto low = std::min(p1, p2);
            const auto high = std::max(p1, p2);
            injection.weighted[i] = gram_(p1, p1) - 2.0 * gram_(high, low) + gram_(p2, p2);
            injection.crossed[i] = cross_(p1, p1) - 2.0 * cross_(high, low) + cross_(p2, p2);
        }
    }

    // The last `behind` steps on w and c of every live candidate.
    void replayOn(Injection& injection, std::size_t behind)
    {
        const std::size_t m = injection.electrodes.size();
        const std::size_t r = behind;
        // Per potential electrode x and step: eᵀq' and eᵀb for its column pair, and eᵀb / d.
        stepQ_.resize(m * r);
        stepB_.resize(m * r);
        stepE_.resize(m * r);
        const std::size_t rows = static_cast<std::size_t>(historyRows_);
        for (std::size_t x = 0; x < m; ++x) {
            const auto [first, second] = pairsOf(injection, injection.electrodes[x]);
            for (std::size_t l = 0; l < r; ++l) {
                const auto row = static_cast<Eigen::Index>((injection.fresh + l) % rows);
                const double* q = qHistory_.data() + row * qHistory_.cols();
                const double* b = bHistory_.data() + row * bHistory_.cols();
                const double qx = (first >= 0 ? q[first] : 0.0) - (second >= 0 ? q[second] : 0.0);
                const double bx = (first >= 0 ? b[first] : 0.0) - (second >= 0 ? b[second] : 0.0);
                stepQ_[x * r + l] = qx;
                stepB_[x * r + l] = bx;
                stepE_[x * r + l] = bx * inverseD_(row);
            }
        }
        // One step behind, the most common case while every step looks at all injections,
        // takes a loop of fixed length.
        if (r == 1)
            replayCandidates<1>(injection, r);
        else
            replayCandidates<0>(injection, r);
    }

    // The steps gathered by `replayOn` on the live candidates; `Steps` is their number when
    // fixed, 0 for `r`.
    template <std::size_t Steps>
    void replayCandidates(Injection& injection, std::size_t r)
    {
        if constexpr (Steps != 0)
            r = Steps;
        for (std::size_t i = 0; i < injection.candidates.size(); ++i) {
            if (injection.dead[i])
                continue;
            const auto [p1, p2] = injection.slots[i];
            const double* q1 = stepQ_.data() + static_cast<std::size_t>(p1) * r;
            const double* q2 = stepQ_.data() + static_cast<std::size_t>(p2) * r;
            const double* b1 = stepB_.data() + static_cast<std::size_t>(p1) * r;
            const double* b2 = stepB_.data() + static_cast<std::size_t>(p2) * r;
            const double* e1 = stepE_.data() + static_cast<std::size_t>(p1) * r;
            const double* e2 = stepE_.data() + static_cast<std::size_t>(p2) * r;
            double w = 0.0;
            double c = 0.0;
            for (std::size_t l = 0; l < r; ++l) {
                const double e = e1[l] - e2[l];
                w += (q1[l] - q2[l]) * e;
                c += (b1[l] - b2[l]) * e;
            }
            injection.weighted[i] -= 2.0 * w;
            injection.crossed[i] -= c;
        }
    }

    const LineResolution& line_;
    Progress* progress_;
    const Eigen::MatrixXd& j_;
    double lambda_;
    Eigen::VectorXd weights_;
    Eigen::MatrixXd v_;
    Eigen::MatrixXd a_, h_, weightedA_, gram_, cross_;
    Eigen::VectorXd u_;
    Eigen::VectorXd g_;
    double denominator_ = 1.0;
    std::size_t steps_ = 0;
    // q' and b of the last steps, one row each (step k in row k mod the rows), and 1 / d.
    Eigen::Index historyRows_ = 1;
    // Row by row, so that the rows of the last few steps lie together.
    using History = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
    History qHistory_;
    History bHistory_;
    Eigen::VectorXd inverseD_;
    std::vector<double> stepQ_, stepB_, stepE_;
};

// The candidates by injection; none when stopped.
std::optional<std::vector<Injection>> injectionsOf(const PairTable& table,
                                                   const std::vector<LineQuadrupole>& candidates,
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
        const LineQuadrupole& q = candidates[i];
        const auto [found, added] = place.try_emplace(
            orderedPair(q.c1, q.c2), static_cast<std::uint32_t>(injections.size()));
        if (added)
            injections.push_back({.c1 = q.c1, .c2 = q.c2});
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
        injection.scales.push_back(table.scale(q));
    }
    for (Injection& injection : injections) {
        const std::size_t count = injection.candidates.size();
        injection.weighted.assign(count, 0.0);
        injection.crossed.assign(count, 0.0);
        injection.dead.assign(count, 0);
    }
    return injections;
}

}  // namespace

int resolutionSearchUnits(std::size_t count)
{
    return 2 * halfSetupUnits + static_cast<int>(count);
}

OptimizedSet optimizeResolution(const LineResolution& line,
                                const std::vector<LineQuadrupole>& base,
                                const std::vector<LineQuadrupole>& candidates,
                                const ResolutionOptimizerRequest& request,
                                const InjectionFit& fit,
                                Progress* progress)
{
    OptimizedSet result;
    if (line.empty() || candidates.empty() || request.count == 0)
        return result;
    Search search(line, request.count, progress);
    if (!search.start(base)) {
        result.stopped = true;
        return result;
    }
    std::optional<std::vector<Injection>> grouped =
        injectionsOf(line.table(), candidates, progress);
    if (!grouped) {
        result.stopped = true;
        return result;
    }
    std::vector<Injection>& injections = *grouped;
    std::unordered_map<Key, std::uint32_t> injectionOf;
    for (std::uint32_t index = 0; index < injections.size(); ++index)
        injectionOf.emplace(orderedPair(injections[index].c1, injections[index].c2), index);

    // A measurement there already, in either role of its pairs, leaves its candidates out.
    const auto markTaken = [&](const LineQuadrupole& q) {
        const auto drop = [&](int a, int b, Key potential) {
            for (const Key key : {orderedPair(a, b), orderedPair(b, a)}) {
                const auto found = injectionOf.find(key);
                if (found == injectionOf.end())
                    continue;
                Injection& injection = injections[found->second];
                for (std::size_t i = 0; i < injection.candidates.size(); ++i) {
                    const LineQuadrupole& other = candidates[injection.candidates[i]];
                    if (unorderedPair(other.p1, other.p2) == potential)
                        injection.dead[i] = 1;
                }
                if (a == b)
                    break;
            }
        };
        drop(q.c1, q.c2, unorderedPair(q.p1, q.p2));
        drop(q.p1, q.p2, unorderedPair(q.c1, q.c2));
    };
    for (const LineQuadrupole& q : base)
        markTaken(q);

    // The first gains of every injection.
    {
        SpreadProgress steps(progress, halfSetupUnits, injections.size());
        for (Injection& injection : injections) {
            search.advance(0);
            if (search.stopRequested()) {
                result.stopped = true;
                return result;
            }
            search.renew(injection);
            steps.step();
        }
    }

    const bool limited = request.capacity > 0;
    std::unordered_map<Key, int> pairsOf;  // Rx pairs of each injection
    std::vector<std::uint32_t> open;       // rising
    if (limited) {
        for (const LineQuadrupole& q : base)
            ++pairsOf[orderedPair(q.c1, q.c2)];
        for (const auto& [key, count] : pairsOf) {
            const auto found = injectionOf.find(key);
            if (found == injectionOf.end())
                continue;
            if (count >= request.capacity)
                injections[found->second].closed = true;
            else
                open.push_back(found->second);
        }
        std::sort(open.begin(), open.end());
    }

    bool stopped = false;
    // The best live candidate of the injections given, every gain brought up to date.
    const auto pick = [&](const std::vector<std::uint32_t>& indices) -> Best {
        Best best;
        std::uint32_t done = 0;
        for (const std::uint32_t index : indices) {
            Injection& injection = injections[index];
            if (injection.closed)
                continue;
            if (++done % injectionsBetweenPolls == 0) {
                search.advance(0);
                if (search.stopRequested()) {
                    stopped = true;
                    return {};
                }
            }
            search.update(injection);
            for (std::size_t i = 0; i < injection.candidates.size(); ++i)
                if (!injection.dead[i])
                    best.offer(search.gainOf(injection, i), index, i);
        }
        return best;
    };
    std::vector<std::uint32_t> everyInjection(injections.size());
    std::iota(everyInjection.begin(), everyInjection.end(), 0u);
    // The live candidates of the open injections with a gain, best first (ties as `Best`): while
    // the switch matrix refuses them one by one the gains stay as they are.
    std::vector<Best> ranked;
    const auto rankOpen = [&] {
        ranked.clear();
        for (const std::uint32_t index : open) {
            Injection& injection = injections[index];
            search.update(injection);
            for (std::size_t i = 0; i < injection.candidates.size(); ++i) {
                const double gain = injection.dead[i] ? 0.0 : search.gainOf(injection, i);
                if (gain > 0.0)
                    ranked.push_back({gain, index, i, true});
            }
        }
        std::sort(ranked.begin(), ranked.end(), [](const Best& a, const Best& b) {
            return a.gain > b.gain
                   || (a.gain == b.gain
                       && (a.injection < b.injection
                           || (a.injection == b.injection && a.place < b.place)));
        });
    };

    while (result.chosen.size() < request.count) {
        if (search.stopRequested()) {
            stopped = true;
            break;
        }
        Best best;
        if (limited && !open.empty()) {
            rankOpen();
            for (std::size_t k = 0; k < ranked.size() && !best.found; ++k) {
                if (k % candidatesBetweenFits == candidatesBetweenFits - 1) {
                    search.advance(0);
                    if (search.stopRequested()) {
                        stopped = true;
                        break;
                    }
                }
                Injection& injection = injections[ranked[k].injection];
                if (!fit || fit(injection.candidates[ranked[k].place]))
                    best = ranked[k];
                else
                    injection.dead[ranked[k].place] = 1;
            }
            if (stopped)
                break;
            if (!best.found) {
                // Nothing more fits the open injections: they are done.
                for (const std::uint32_t index : open)
                    injections[index].closed = true;
                open.clear();
                continue;
            }
        } else {
            best = pick(everyInjection);
            if (stopped || !best.found)
                break;
            Injection& injection = injections[best.injection];
            if (fit && !fit(injection.candidates[best.place])) {
                injection.dead[best.place] = 1;
                continue;
            }
        }
        Injection& injection = injections[best.injection];
        const std::uint32_t candidate = injection.candidates[best.place];
        const LineQuadrupole& q = candidates[candidate];
        const double gain = search.gain(q);
        search.take();
        markTaken(q);
        result.chosen.push_back(candidate);
        result.gains.push_back(gain);
        search.advance(1);
        if (limited) {
            const int count = ++pairsOf[orderedPair(q.c1, q.c2)];
            const auto at = std::lower_bound(open.begin(), open.end(), best.injection);
            const bool isOpen = at != open.end() && *at == best.injection;
            if (count >= request.capacity) {
                injection.closed = true;
                if (isOpen)
                    open.erase(at);
            } else if (!isOpen) {
                open.insert(at, best.injection);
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
