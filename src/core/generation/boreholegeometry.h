#pragma once

#include <cstddef>
#include <vector>

#include "generation/configuration.h"

namespace qv {

class cableclass;

// Where the running coordinate of a borehole-pair view turns from the left hole to the right
// hole, and what the view's extent is taken from.
struct PairViewLayout {
    std::size_t leftCount = 0;  // positions collected from the left hole
    double leftBottom = 0.0;    // Z of the left cable's last slot, times d
    double leftTop = 0.0;       // position of the topmost active slot of the left hole
    double holeDistance = 0.0;  // horizontal distance of the two holes, times d
    std::vector<double> slotZ;  // Z of every slot of both cables
};

// The electrode lists of a pair view: the left hole's active slots from the deepest up
// (position (Z_last - Z) d), then the right hole's active slots from the top down (position
// leftTop + H d + Z d), with the ids of the same slots.
struct PairViewElectrodes {
    std::vector<double> positions;
    std::vector<int> ids;
    PairViewLayout layout;
};

PairViewElectrodes pairViewElectrodes(const cableclass& left, const cableclass& right, double d);

// Whether a finite pair-view position lies in the left hole: one of the positions collected from
// it, or, for a position that is no electrode of the view, not above the left hole's top.
bool inLeftHole(double position,
                const std::vector<double>& positions,
                const PairViewLayout& layout);

// The depth below the surface (Z d) of the slot at a pair-view position. A position belongs to
// the left hole when it is one of the positions collected from it; a position that is no
// electrode of the view counts as left up to the left hole's top.
double horseshoetodepth(double position,
                        const std::vector<double>& positions,
                        const PairViewLayout& layout);

// [mean depth of the finite left-hole positions, mean depth of the finite right-hole positions].
// A hole without a finite electrode takes the other hole's depth (the line lies level); without
// any finite electrode both are 0.
EarthCoordinate boreboreaverage(const Configuration& configuration,
                                const std::vector<double>& positions,
                                const PairViewLayout& layout);

}  // namespace qv
