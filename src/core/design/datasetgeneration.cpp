/*
 * Produces the candidate configurations and factor range the generation dialog starts from, and
 * the slider bounds that depend on the array and on the number of electrodes. getdataset runs the
 * view's generator with either the dialog's limits or minimal ones, then has the view compute its
 * geometric factors. For the arrays named by generatesOnlyWithLimits, it first fills the view's
 * pending coordinates from two reference spreads, so the factor range covers them. computeamax and
 * computenmax are integer formulas built on ceilDivide.
 */
#include "design/datasetgeneration.h"

#include <algorithm>

#include "generation/depthevaluator.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

// ceil(numerator / denominator) for a positive denominator.
int ceilDivide(int numerator, int denominator)
{
    // Integer division truncates toward zero, so for a negative numerator the quotient already is
    // the ceiling: ceilDivide(7, 3) gives 2 + 1 = 3, and ceilDivide(-1, 2) gives 0.
    const int quotient = numerator / denominator;
    const bool inexact = quotient * denominator != numerator;
    return quotient + (inexact && numerator > 0 ? 1 : 0);
}

// The pending earth coordinates of the two reference configurations of the large arrays, so that
// the view reaches down to the deepest of them before anything is generated.
void setReferenceCoordinates(VisualModel& view)
{
    // On empty counters tempcoord stays cleared and no reference is added.
    const std::vector<int>& counters = view.countersOf(view.curshow);
    view.tempcoord.clear();
    if (counters.empty())
        return;
    const double d = view.speardistance();
    const auto [smallest, largest] = std::minmax_element(counters.begin(), counters.end());
    // Counter k sits at (k - 1) * d. With counters 1 to 21 and d = 5, the first reference is {0,
    // 47.5, 52.5, 100} and the second is {5, 10, 15, 20}.
    const double left = (*smallest - 1) * d;
    const double right = (*largest - 1) * d;
    std::array<Configuration, 2> references{
        Configuration{left, (right - d) / 2 + left, (right + d) / 2 + left, right},
        Configuration{d, 2 * d, 3 * d, 4 * d},
    };
    DepthEvaluator evaluator;
    // One (lateral, depth) entry per reference, in the order of the array.
    for (Configuration& reference : references) {
        const double lateral = view.getlateral(reference);
        view.tempcoord.push_back({lateral, evaluator.depth(reference)});
    }
}

}  // namespace

int computeamax(std::string_view arrayName, int highestCounter)
{
    // With M = 24: "Pole Pole" gives 23, "Pole Dipole" gives ceil(22 / 2) = 11, and any other name
    // gives ceil(21 / 3) = 7.
    if (arrayName == "Pole Pole")
        return highestCounter - 1;
    if (arrayName == "Pole Dipole")
        return ceilDivide(highestCounter - 2, 2);
    return ceilDivide(highestCounter - 3, 3);
}

std::optional<int> computenmax(std::string_view arrayName, int highestCounter, int mina)
{
    // A minimal a of zero or less would divide by zero in the formulas below, so there is no bound
    // then.
    if (mina <= 0)
        return std::nullopt;
    const int m = highestCounter;
    if (arrayName == "Schlumberger" || arrayName == "Restricted Gradient")
        return ceilDivide(m - 1 - mina, 2 * mina);
    if (arrayName == "Dipole Dipole")
        return ceilDivide(m - 1 - 2 * mina, mina);
    if (arrayName == "Pole Dipole")
        return ceilDivide(m - 1 - mina, mina);
    return std::nullopt;
}

bool generatesOnlyWithLimits(std::string_view arrayName)
{
    return arrayName == "Multiple Gradient" || arrayName == "All Combinations"
           || arrayName == optimisedArrayName;
}

bool getdataset(VisualModel& view,
                std::string_view arrayName,
                const ArrayLimits& limits,
                bool withLimits,
                Progress* progress)
{
    if (!generatesOnlyWithLimits(arrayName)) {
        ArrayLimits used;
        if (withLimits) {
            used = limits;
        } else {
            // Without limits the other fields keep the ArrayLimits defaults; only the minimal a
            // and n are set to 1.
            used.mina = 1;
            used.minn = 1;
        }
        if (!view.generate(arrayName, used, progress))
            return false;
        view.computegeomfactors();
        return true;
    }
    if (withLimits) {
        // "All Combinations" ignores the dialog's limits even when they are given.
        const ArrayLimits used = arrayName == "All Combinations" ? ArrayLimits{} : limits;
        if (!view.generate(arrayName, used, progress))
            return false;
    }
    // Reached at opening too, where nothing was generated for these arrays.
    setReferenceCoordinates(view);
    FactorRangeRequest request;
    request.onlymaxmin = true;
    request.gradient = true;
    view.computegeomfactors(request);
    return true;
}

}  // namespace qv
