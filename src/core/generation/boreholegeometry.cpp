/*
 * Lays out the active slots of two borehole cables on one running coordinate: the left hole from
 * its deepest slot upwards, then the gap between the holes, then the right hole downwards. The
 * same layout turns a position back into a depth, and `boreboreaverage` uses it to give a
 * configuration one mean depth per hole. The positions and the layout passed to the lookup
 * functions must come from the same `pairViewElectrodes` call, since a position's hole is decided
 * by where it stands in that list.
 */
#include "generation/boreholegeometry.h"

#include <algorithm>
#include <cmath>

#include "spread/cableclass.h"

namespace qv {

bool inLeftHole(double position, const std::vector<double>& positions, const PairViewLayout& layout)
{
    const auto found = std::find(positions.begin(), positions.end(), position);
    // A position of the view belongs to the left hole exactly when it is among the first
    // `leftCount` collected.
    if (found != positions.end())
        return static_cast<std::size_t>(found - positions.begin()) < layout.leftCount;
    return position <= layout.leftTop;
}

PairViewElectrodes pairViewElectrodes(const cableclass& left, const cableclass& right, double d)
{
    PairViewElectrodes view;
    PairViewLayout& layout = view.layout;

    for (int k = left.slotCount() - 1; k >= 0; --k)
        if (left.electrodebool(k))
            if (const std::optional<int> id = left.electrodeId(k))
                view.ids.push_back(*id);
    for (int k = 0; k < right.slotCount(); ++k)
        if (right.electrodebool(k))
            if (const std::optional<int> id = right.electrodeId(k))
                view.ids.push_back(*id);

    double p = 0.0;
    // Starting from the last slot's Z, each active slot's position becomes (Z_last - Z) d: with
    // slot Z 0, 1, 2 and d = 1, the slots get 0, 1, 2 from the deepest up, so leftTop is 2.
    double previous = left.slotCount() > 0 ? left.xyz(left.slotCount() - 1).z : 0.0;
    layout.leftBottom = previous * d;
    for (int k = left.slotCount() - 1; k >= 0; --k) {
        if (!left.electrodebool(k))
            continue;
        const double z = left.xyz(k).z;
        p = p + (previous - z) * d;
        view.positions.push_back(p);
        previous = z;
    }
    layout.leftCount = view.positions.size();
    layout.leftTop = p;

    // The distance between holes is taken from each cable's first slot, or from its borehole x and
    // y when it has no slots.
    const auto firstSlot = [](const cableclass& cable) {
        return cable.slotCount() > 0 ? cable.xyz(0)
                                     : Coordinates{cable.boreholex, cable.boreholey, 0.0};
    };
    const Coordinates leftFirst = firstSlot(left);
    const Coordinates rightFirst = firstSlot(right);
    const double dx = rightFirst.x - leftFirst.x;
    const double dy = rightFirst.y - leftFirst.y;
    layout.holeDistance = std::sqrt(dx * dx + dy * dy) * d;

    p = p + layout.holeDistance;
    previous = 0.0;
    for (int k = 0; k < right.slotCount(); ++k) {
        if (!right.electrodebool(k))
            continue;
        const double z = right.xyz(k).z;
        // Adding the step Z d - previous keeps p at leftTop + H d + Z d: with leftTop 2, a
        // distance of 3 and right Z 0 and 1, the positions are 5 and 6.
        p = p + z * d - previous;
        view.positions.push_back(p);
        previous = z * d;
    }

    // Every slot is listed, active or not, the left cable first.
    for (int k = 0; k < left.slotCount(); ++k)
        layout.slotZ.push_back(left.xyz(k).z);
    for (int k = 0; k < right.slotCount(); ++k)
        layout.slotZ.push_back(right.xyz(k).z);
    return view;
}

double horseshoetodepth(double position,
                        const std::vector<double>& positions,
                        const PairViewLayout& layout)
{
    if (inLeftHole(position, positions, layout))
        return layout.leftBottom - position;
    // Right-hole depth measured back from where the right hole starts: position 6 above gives 6 -
    // 2 - 3 = 1.
    return position - layout.leftTop - layout.holeDistance;
}

EarthCoordinate boreboreaverage(const Configuration& configuration,
                                const std::vector<double>& positions,
                                const PairViewLayout& layout)
{
    double leftSum = 0.0;
    double rightSum = 0.0;
    int leftCount = 0;
    int rightCount = 0;
    for (double position : configuration) {
        // Remote entries have no depth and count for neither hole.
        if (isRemote(position))
            continue;
        const double depth = horseshoetodepth(position, positions, layout);
        if (inLeftHole(position, positions, layout)) {
            leftSum += depth;
            ++leftCount;
        } else {
            rightSum += depth;
            ++rightCount;
        }
    }
    if (leftCount == 0 && rightCount == 0)
        return {0.0, 0.0};
    // Only one hole may lack finite electrodes here, so the missing side borrows the other side's
    // mean.
    const double left = leftCount > 0 ? leftSum / leftCount : rightSum / rightCount;
    const double right = rightCount > 0 ? rightSum / rightCount : left;
    return {left, right};
}

}  // namespace qv
