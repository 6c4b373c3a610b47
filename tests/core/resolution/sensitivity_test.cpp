#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resolution/gausslegendre.h"
#include "resolution/section.h"
#include "resolution/sensitivity.h"

namespace {

using qv::Cell;
using qv::Electrode;
using qv::LineQuadrupole;

constexpr double inf = std::numeric_limits<double>::infinity();

TEST(GaussLegendre, IntegratesPolynomialsUpToTwiceTheOrderExactly)
{
    for (int order : {1, 2, 4, 8, 13}) {
        const qv::GaussLegendreRule rule = qv::gaussLegendre(order);
        for (int power = 0; power < 2 * order; ++power) {
            double sum = 0.0;
            for (std::size_t i = 0; i < rule.nodes.size(); ++i)
                sum += rule.weights[i] * std::pow(rule.nodes[i], power);
            const double exact = power % 2 == 1 ? 0.0 : 2.0 / (power + 1);
            EXPECT_NEAR(sum, exact, 1e-13) << "order " << order << ", x^" << power;
        }
    }
}

// An independent integration of the 3-D kernel over a cell and the whole strike: the strike
// integral by the trapezoid rule after y = c sinh(t), the cell by composite Gauss–Legendre panels
// after x = x0 + w u², z = z0 + h v² (which takes away the 1 / r of an electrode at the corner
// (x0, z0)), the cell split in two halves so that each half has its electrode corner there.
double fieldDot(double x, double y, double z, const Electrode& a, const Electrode& b)
{
    double sum = 0.0;
    for (double za : {a.z, -a.z})
        for (double zb : {b.z, -b.z}) {
            const double ax = x - a.x, az = z - za, bx = x - b.x, bz = z - zb;
            const double ra = std::sqrt(ax * ax + y * y + az * az);
            const double rb = std::sqrt(bx * bx + y * y + bz * bz);
            sum += (ax * bx + y * y + az * bz) / (ra * ra * ra * rb * rb * rb);
        }
    return sum;
}

double referenceStrike(double x, double z, const Electrode& a, const Electrode& b)
{
    const double ra = std::hypot(x - a.x, z - a.z);
    const double rb = std::hypot(x - b.x, z - b.z);
    const double c = std::min(ra, rb);
    const double end = std::asinh(1e7 * std::max(ra, rb) / c);
    const double step = 0.04;
    double sum = 0.5 * fieldDot(x, 0.0, z, a, b) * c;
    for (double t = step; t < end; t += step)
        sum += fieldDot(x, c * std::sinh(t), z, a, b) * c * std::cosh(t);
    return 2.0 * sum * step;
}

double referenceCorner(double x0,
                       double w,
                       double z0,
                       double h,
                       const Electrode& a,
                       const Electrode& b)
{
    const qv::GaussLegendreRule rule = qv::gaussLegendre(6);
    const int panels = 8;
    double sum = 0.0;
    for (int pu = 0; pu < panels; ++pu)
        for (int pv = 0; pv < panels; ++pv)
            for (std::size_t i = 0; i < rule.nodes.size(); ++i)
                for (std::size_t k = 0; k < rule.nodes.size(); ++k) {
                    const double u = (pu + 0.5 * (1 + rule.nodes[i])) / panels;
                    const double v = (pv + 0.5 * (1 + rule.nodes[k])) / panels;
                    const double weight =
                        rule.weights[i] * rule.weights[k] / (4.0 * panels * panels);
                    sum += weight * 4.0 * u * v * std::abs(w * h)
                           * referenceStrike(x0 + w * u * u, z0 + h * v * v, a, b);
                }
    return sum;
}

// The cell in two halves, each integrated from the corner on the surface nearest to its outer
// edge, where the electrodes of the tests stand.
double referenceCell(const Cell& cell, const Electrode& a, const Electrode& b)
{
    const double xm = 0.5 * (cell.x0 + cell.x1);
    return referenceCorner(cell.x0, xm - cell.x0, cell.z0, cell.z1 - cell.z0, a, b)
           + referenceCorner(cell.x1, xm - cell.x1, cell.z0, cell.z1 - cell.z0, a, b);
}

double referenceSensitivity(const Cell& cell,
                            const std::vector<Electrode>& e,
                            const LineQuadrupole& q)
{
    const auto at = [&](int i) {
        return i < 0 ? Electrode{inf, 0.0} : e[static_cast<std::size_t>(i)];
    };
    double kernel = 0.0;
    double potential = 0.0;
    for (auto [c, sc] : {std::pair{q.c1, 1.0}, std::pair{q.c2, -1.0}})
        for (auto [p, sp] : {std::pair{q.p1, 1.0}, std::pair{q.p2, -1.0}}) {
            if (c < 0 || p < 0)
                continue;
            kernel += sc * sp * referenceCell(cell, at(c), at(p));
            potential += sc * sp * qv::halfSpacePotential(at(c), at(p));
        }
    return kernel / (4.0 * std::numbers::pi * potential);
}

// The electrodes 2 m apart from 0 to 14 m; a remote electrode is index -1.
std::vector<Electrode> line(int count)
{
    std::vector<Electrode> electrodes;
    for (int i = 0; i < count; ++i)
        electrodes.push_back({2.0 * i, 0.0});
    return electrodes;
}

TEST(Sensitivity, AgreesWithAFineIntegrationOfThePointSourceKernel)
{
    const std::vector<Electrode> electrodes = line(8);
    struct Case {
        std::string name;
        LineQuadrupole quadrupole;
        Cell cell;
    };
    const std::vector<Case> cases{
        // Pole-pole 0 m and 2 m: the cell between the electrodes touches both at its corners.
        {"pole-pole, cell between the electrodes", {0, -1, 1, -1}, {0.0, 2.0, 0.0, 1.0}},
        {"pole-pole, cell beside the spread", {0, -1, 1, -1}, {4.0, 6.0, 1.0, 2.1}},
        {"pole-pole, deep cell", {0, -1, 1, -1}, {-2.0, 2.0, 3.0, 5.5}},
        // Wenner 2, 4, 6, 8 m (C1 P1 P2 C2).
        {"Wenner, cell at a current electrode", {1, 2, 3, 4}, {2.0, 4.0, 0.0, 1.0}},
        {"Wenner, cell below the middle", {1, 2, 3, 4}, {4.0, 6.0, 1.0, 2.1}},
        {"Wenner, cell outside", {1, 2, 3, 4}, {10.0, 12.0, 0.0, 1.0}},
    };
    for (const Case& c : cases) {
        const qv::PairTable one(electrodes, {c.cell});
        const double value = one.sensitivity(c.quadrupole)(0);
        const double reference = referenceSensitivity(c.cell, electrodes, c.quadrupole);
        EXPECT_NEAR(value, reference, 2e-3 * std::abs(reference) + 1e-7) << c.name;
    }
}

TEST(Sensitivity, BuriedElectrodesAgreeWithAFineIntegrationWithTheirImages)
{
    // Borehole electrodes 4 m and 6 m deep at x = 0, a cell beside the hole at their depth.
    const std::vector<Electrode> electrodes{{0.0, 4.0}, {0.0, 6.0}, {0.0, 8.0}, {0.0, 10.0}};
    const Cell cell{1.0, 3.0, 4.0, 6.0};
    const qv::LineQuadrupole quadrupole{0, 1, 2, 3};
    const qv::PairTable one(electrodes, {cell});
    const double reference = referenceSensitivity(cell, electrodes, quadrupole);
    EXPECT_NEAR(one.sensitivity(quadrupole)(0), reference, 2e-3 * std::abs(reference));
}

TEST(Sensitivity, AddsUpToOneOverALargeSection)
{
    // Electrodes around the middle of a section 800 m wide and 400 m deep.
    std::vector<Electrode> electrodes = line(8);
    electrodes.push_back({6.0, 5.0});  // in a borehole
    electrodes.push_back({6.0, 9.0});
    const qv::SectionShape shape{2.0, 0.5, 1.12};
    const qv::PairTable table(electrodes, qv::layeredSection(-400.0, 400.0, 400.0, shape));
    struct Case {
        std::string name;
        LineQuadrupole quadrupole;
        double tolerance;  // what lies beyond the section: about a / 400 m for a pole-pole
    };
    const std::vector<Case> cases{
        {"pole-pole", {2, -1, 3, -1}, 0.01}, {"pole-dipole", {0, 2, 3, -1}, 0.01},
        {"Wenner", {1, 2, 3, 4}, 0.003},     {"dipole-dipole", {0, 3, 4, 1}, 0.003},
        {"borehole", {8, 2, 3, 9}, 0.003},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(table.sensitivity(c.quadrupole).sum(), 1.0, c.tolerance) << c.name;
}

// The table computes an arrangement of a cell and two electrodes once and finds it again for
// every cell and pair alike (on a regular line, most of them), mirror images included; on an
// irregular line nearly every cell and pair is one of its own, thousands of them.
TEST(Sensitivity, PairTableHoldsTheCellIntegralOfEveryCellAndPair)
{
    for (const bool regular : {true, false}) {
        std::vector<Electrode> electrodes = line(18);
        if (!regular)
            for (std::size_t i = 0; i < electrodes.size(); ++i)
                electrodes[i].x += 0.01 * static_cast<double>(i * i);
        electrodes.push_back({inf, 0.0});
        electrodes.push_back({20.0, 3.0});
        const std::vector<Cell> cells = qv::layeredSection(0.0, 40.0, 8.0, {2.0, 1.0, 1.3});
        const qv::PairTable table(electrodes, cells);
        ASSERT_EQ(table.cellCount(), static_cast<int>(cells.size()));
        for (int a = 0; a < table.electrodeCount(); ++a)
            for (int b = a + 1; b < table.electrodeCount(); ++b)
                for (std::size_t j = 0; j < cells.size(); ++j) {
                    const double held =
                        table.integrals()(static_cast<Eigen::Index>(j), table.pairIndex(a, b));
                    const double direct =
                        qv::cellKernel(cells[j], electrodes[static_cast<std::size_t>(a)],
                                       electrodes[static_cast<std::size_t>(b)]);
                    ASSERT_NEAR(held, direct, 1e-12 * std::abs(direct))
                        << "regular " << regular << " cell " << j << " pair " << a << ", " << b;
                }
    }
}

TEST(Sensitivity, RemoteElectrodesAndUnmeasurableConfigurationsAddNothing)
{
    const qv::PairTable table(line(4), {{0.0, 2.0, 0.0, 1.0}});
    struct Case {
        std::string name;
        LineQuadrupole quadrupole;
        int terms;
    };
    const std::vector<Case> cases{
        {"pole-pole", {0, -1, 1, -1}, 1},
        {"pole-dipole", {0, 1, 2, -1}, 2},
        {"Wenner", {0, 1, 2, 3}, 4},
        // The potential electrode midway between the current electrodes measures nothing.
        {"potential electrode midway", {0, -1, 1, 2}, 0},
        {"both potential electrodes remote", {0, -1, -1, 1}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.combination(c.quadrupole).count, c.terms) << c.name;
        if (c.terms == 0) {
            EXPECT_EQ(table.sensitivity(c.quadrupole).norm(), 0.0) << c.name;
        }
    }
}

}  // namespace
