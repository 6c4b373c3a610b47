#include "resolution/sensitivity.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "common/hugepages.h"
#include "resolution/gausslegendre.h"

namespace qv {

namespace {

constexpr int largestCachedOrder = 64;

const GaussLegendreRule& ruleOf(int order)
{
    static const std::vector<GaussLegendreRule> rules = [] {
        std::vector<GaussLegendreRule> all;
        for (int n = 0; n <= largestCachedOrder; ++n)
            all.push_back(gaussLegendre(n));
        return all;
    }();
    return rules[static_cast<std::size_t>(std::clamp(order, 1, largestCachedOrder))];
}

bool isRemote(const Electrode& electrode)
{
    return !std::isfinite(electrode.x);
}

// Values at the nodes of a strike rule, on the stack (largestCachedOrder of them at most).
using NodeValues = Eigen::Array<double, Eigen::Dynamic, 1, 0, largestCachedOrder, 1>;

// ∫ (p·q + y²) / ((|p|² + y²)^(3/2) (|q|² + y²)^(3/2)) dy over the whole strike, for the in-plane
// offsets p and q of a point from two sources. The integrand changes its behaviour at y = |p| and
// y = |q|: below the smaller it is flat, between the two a power law, beyond the larger it falls
// as y^-4. Each piece gets the substitution that makes it smooth. The integrand is evaluated at
// all nodes of a piece at once, and the terms are summed node by node.
double strikePair(double px, double pz, double qx, double qz, const GaussLegendreRule& rule)
{
    const double alpha = px * px + pz * pz;
    const double beta = qx * qx + qz * qz;
    if (alpha == 0.0 || beta == 0.0)
        return 0.0;
    const double dot = px * qx + pz * qz;
    const auto integrand = [&](const NodeValues& y) -> NodeValues {
        const NodeValues y2 = y * y;
        const NodeValues u = alpha + y2;
        const NodeValues v = beta + y2;
        return (dot + y2) / (u * u.sqrt() * v * v.sqrt());
    };
    const auto count = static_cast<Eigen::Index>(rule.nodes.size());
    const NodeValues t = 0.5 * (1.0 + Eigen::Map<const Eigen::ArrayXd>(rule.nodes.data(), count));
    const NodeValues w = 0.5 * Eigen::Map<const Eigen::ArrayXd>(rule.weights.data(), count);
    const double a = std::sqrt(std::min(alpha, beta));
    const double b = std::sqrt(std::max(alpha, beta));
    const double logSpan = std::log(b / a);
    const NodeValues near = (w * a) * integrand(a * t);
    const NodeValues far = (w * b) / (t * t) * integrand(b / t);
    NodeValues between = NodeValues::Zero(count);
    if (logSpan > 0.0) {
        NodeValues y(count);
        for (Eigen::Index i = 0; i < count; ++i)
            y(i) = a * std::exp(logSpan * t(i));
        between = (w * logSpan) * y * integrand(y);
    }
    double sum = 0.0;
    for (Eigen::Index i = 0; i < count; ++i) {
        sum += near(i);
        if (logSpan > 0.0)
            sum += between(i);
        sum += far(i);
    }
    return 2.0 * sum;
}

double pointKernel(double x,
                   double z,
                   const Electrode& a,
                   const Electrode& b,
                   const GaussLegendreRule& rule)
{
    if (isRemote(a) || isRemote(b))
        return 0.0;
    const double ax = x - a.x;
    const double bx = x - b.x;
    // A source on the surface is its own image: its two terms are one term twice.
    const bool aOnSurface = a.z == 0.0;
    const bool bOnSurface = b.z == 0.0;
    double sum = strikePair(ax, z - a.z, bx, z - b.z, rule) * (aOnSurface ? 2.0 : 1.0)
                 * (bOnSurface ? 2.0 : 1.0);
    if (!aOnSurface)
        sum += strikePair(ax, z + a.z, bx, z - b.z, rule) * (bOnSurface ? 2.0 : 1.0);
    if (!bOnSurface)
        sum += strikePair(ax, z - a.z, bx, z + b.z, rule) * (aOnSurface ? 2.0 : 1.0);
    if (!aOnSurface && !bOnSurface)
        sum += strikePair(ax, z + a.z, bx, z + b.z, rule);
    return sum;
}

bool closeTo(const Electrode& electrode, double x0, double x1, double z0, double z1, double size)
{
    if (isRemote(electrode))
        return false;
    const double dx = std::max({x0 - electrode.x, 0.0, electrode.x - x1});
    const double dz = std::max({z0 - electrode.z, 0.0, electrode.z - z1});
    return dx * dx + dz * dz < size * size;
}

double leafKernel(double x0,
                  double x1,
                  double z0,
                  double z1,
                  const Electrode& a,
                  const Electrode& b,
                  const Quadrature& q,
                  int level)
{
    const double size = std::max(x1 - x0, z1 - z0);
    if (level < q.refinements
        && (closeTo(a, x0, x1, z0, z1, size) || closeTo(b, x0, x1, z0, z1, size))) {
        const double xm = 0.5 * (x0 + x1);
        const double zm = 0.5 * (z0 + z1);
        return leafKernel(x0, xm, z0, zm, a, b, q, level + 1)
               + leafKernel(xm, x1, z0, zm, a, b, q, level + 1)
               + leafKernel(x0, xm, zm, z1, a, b, q, level + 1)
               + leafKernel(xm, x1, zm, z1, a, b, q, level + 1);
    }
    const GaussLegendreRule& cellRule = ruleOf(q.cellOrder);
    const GaussLegendreRule& strikeRule = ruleOf(q.strikeOrder);
    const double hx = 0.5 * (x1 - x0);
    const double hz = 0.5 * (z1 - z0);
    double sum = 0.0;
    for (std::size_t i = 0; i < cellRule.nodes.size(); ++i) {
        const double x = x0 + hx * (1.0 + cellRule.nodes[i]);
        for (std::size_t k = 0; k < cellRule.nodes.size(); ++k) {
            const double z = z0 + hz * (1.0 + cellRule.nodes[k]);
            sum += cellRule.weights[i] * cellRule.weights[k] * pointKernel(x, z, a, b, strikeRule);
        }
    }
    return sum * hx * hz;
}

// A cell integral depends only on the cell's size and the electrodes' places relative to it, and
// it is the same for the cell's mirror image; on a regular line many pairs of electrodes stand
// alike to many cells, so the table computes each such arrangement once. The cells of one size
// (mostly those of one layer of the section) share a table of the places of the two electrodes,
// small enough to stay at hand while the layer's cells are filled.
struct CellSize {
    double width = 0.0;
    double z0 = 0.0;
    double z1 = 0.0;
    bool operator==(const CellSize&) const = default;
};

struct Placement {
    std::array<double, 4> values{};
    bool operator==(const Placement&) const = default;
};

std::size_t hashOf(const Placement& placement)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (double value : placement.values) {
        hash ^= std::bit_cast<std::uint64_t>(value + 0.0);
        hash *= 1099511628211ull;
        hash ^= hash >> 29;
    }
    return static_cast<std::size_t>(hash);
}

// The places of two electrodes, along the line and in depth, from the left edge of the cell or,
// when that comes first in order, from its right edge (the mirror image).
Placement placementOf(const Cell& cell, const Electrode& a, const Electrode& b)
{
    const auto ordered = [&](double ua, double ub) {
        Placement e{{ua, a.z, ub, b.z}};
        if (std::tie(e.values[2], e.values[3]) < std::tie(e.values[0], e.values[1]))
            e.values = {e.values[2], e.values[3], e.values[0], e.values[1]};
        return e;
    };
    const Placement direct = ordered(a.x - cell.x0 + 0.0, b.x - cell.x0 + 0.0);
    const Placement mirrored = ordered(cell.x1 - a.x + 0.0, cell.x1 - b.x + 0.0);
    return mirrored.values < direct.values ? mirrored : direct;
}

// The cell integrals computed so far for cells of one size, by placement: an open table, probed
// slot by slot from the placement's hash and doubled when half full. A table of a node per
// placement spends more on its allocations than on the lookups.
class KnownIntegrals {
public:
    KnownIntegrals() { resize(1 << 10); }

    // The place of the placement's integral, and whether it is new (its value still to come).
    std::pair<double*, bool> find(const Placement& placement)
    {
        std::size_t at = hashOf(placement) & mask_;
        while (used_[at]) {
            if (slots_[at].placement == placement)
                return {&slots_[at].value, false};
            at = (at + 1) & mask_;
        }
        if (2 * (count_ + 1) > slots_.size()) {
            resize(2 * slots_.size());
            return find(placement);
        }
        used_[at] = 1;
        slots_[at].placement = placement;
        ++count_;
        return {&slots_[at].value, true};
    }

private:
    struct Slot {
        Placement placement;
        double value = 0.0;
    };

    void resize(std::size_t size)
    {
        std::vector<Slot> slots(size);
        std::vector<unsigned char> used(size, 0);
        slots_.swap(slots);
        used_.swap(used);
        mask_ = size - 1;
        for (std::size_t i = 0; i < used.size(); ++i) {
            if (!used[i])
                continue;
            std::size_t at = hashOf(slots[i].placement) & mask_;
            while (used_[at])
                at = (at + 1) & mask_;
            used_[at] = 1;
            slots_[at] = slots[i];
        }
    }

    std::vector<Slot> slots_;
    std::vector<unsigned char> used_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

// The tables of the cell sizes met so far.
class KnownSizes {
public:
    KnownIntegrals& of(const Cell& cell)
    {
        const CellSize size{cell.x1 - cell.x0, cell.z0, cell.z1};
        if (last_ >= tables_.size() || tables_[last_].first != size) {
            last_ = 0;
            while (last_ < tables_.size() && tables_[last_].first != size)
                ++last_;
            if (last_ == tables_.size())
                tables_.emplace_back(size, KnownIntegrals());
        }
        return tables_[last_].second;
    }

private:
    std::vector<std::pair<CellSize, KnownIntegrals>> tables_;
    std::size_t last_ = 0;
};

}  // namespace

double strikeKernel(double x, double z, const Electrode& a, const Electrode& b, int strikeOrder)
{
    return pointKernel(x, z, a, b, ruleOf(strikeOrder));
}

double cellKernel(const Cell& cell, const Electrode& a, const Electrode& b, const Quadrature& q)
{
    return leafKernel(cell.x0, cell.x1, cell.z0, cell.z1, a, b, q, 0);
}

double halfSpacePotential(const Electrode& a, const Electrode& b)
{
    if (isRemote(a) || isRemote(b))
        return 0.0;
    const double dx = b.x - a.x;
    return 1.0 / std::hypot(dx, b.z - a.z) + 1.0 / std::hypot(dx, b.z + a.z);
}

PairTable::PairTable(std::vector<Electrode> electrodes,
                     std::vector<Cell> cells,
                     const Quadrature& quadrature,
                     Progress* progress)
    : electrodes_(std::move(electrodes)), cells_(std::move(cells))
{
    const int n = electrodeCount();
    const int pairs = n * (n - 1) / 2;
    potentials_.reserve(static_cast<std::size_t>(pairs));
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            potentials_.push_back(halfSpacePotential(electrodes_[static_cast<std::size_t>(a)],
                                                     electrodes_[static_cast<std::size_t>(b)]));
    integrals_.resize(static_cast<Eigen::Index>(cells_.size()), pairs);
    adviseHugePages(integrals_.data(),
                    static_cast<std::size_t>(integrals_.size()) * sizeof(double));
    integrals_.setZero();
    KnownSizes known;
    for (std::size_t j = 0; j < cells_.size(); ++j) {
        if (progress) {
            if (progress->stopRequested()) {
                stopped_ = true;
                return;
            }
            progress->advance(1);
        }
        const Cell& cell = cells_[j];
        KnownIntegrals& alike = known.of(cell);
        for (int a = 0; a < n; ++a) {
            const Electrode& ea = electrodes_[static_cast<std::size_t>(a)];
            if (isRemote(ea))
                continue;
            for (int b = a + 1; b < n; ++b) {
                const Electrode& eb = electrodes_[static_cast<std::size_t>(b)];
                if (isRemote(eb))
                    continue;
                const auto [value, added] = alike.find(placementOf(cell, ea, eb));
                if (added)
                    *value = cellKernel(cell, ea, eb, quadrature);
                integrals_(static_cast<Eigen::Index>(j), pairIndex(a, b)) = *value;
            }
        }
    }
}

int PairTable::pairIndex(int a, int b) const
{
    if (a > b)
        std::swap(a, b);
    const int n = electrodeCount();
    return a * n - a * (a + 1) / 2 + (b - a - 1);
}

double PairTable::scale(const LineQuadrupole& quadrupole) const
{
    double potential = 0.0;
    for (const auto& [c, sc] : {std::pair{quadrupole.c1, 1.0}, std::pair{quadrupole.c2, -1.0}})
        for (const auto& [p, sp] : {std::pair{quadrupole.p1, 1.0}, std::pair{quadrupole.p2, -1.0}})
            if (c >= 0 && p >= 0 && c != p)
                potential += sc * sp * potentials_[static_cast<std::size_t>(pairIndex(c, p))];
    return scaleOf(potential);
}

double PairTable::scaleOf(double potential)
{
    if (potential == 0.0 || !std::isfinite(potential))
        return 0.0;
    return 1.0 / (4.0 * std::numbers::pi * potential);
}

PairCombination PairTable::combination(const LineQuadrupole& quadrupole) const
{
    PairCombination combination;
    const double scale = this->scale(quadrupole);
    if (scale == 0.0)
        return combination;
    for (const auto& [c, sc] : {std::pair{quadrupole.c1, 1.0}, std::pair{quadrupole.c2, -1.0}})
        for (const auto& [p, sp] : {std::pair{quadrupole.p1, 1.0}, std::pair{quadrupole.p2, -1.0}})
            if (c >= 0 && p >= 0 && c != p) {
                combination.pairs[static_cast<std::size_t>(combination.count)] = pairIndex(c, p);
                combination.coefficients[static_cast<std::size_t>(combination.count)] =
                    sc * sp * scale;
                ++combination.count;
            }
    return combination;
}

Eigen::VectorXd PairTable::sensitivity(const LineQuadrupole& quadrupole) const
{
    Eigen::VectorXd row = Eigen::VectorXd::Zero(integrals_.rows());
    const PairCombination c = combination(quadrupole);
    for (int k = 0; k < c.count; ++k)
        row += c.coefficients[static_cast<std::size_t>(k)]
               * integrals_.col(c.pairs[static_cast<std::size_t>(k)]);
    return row;
}

}  // namespace qv
