#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "edit/packeddoubles.h"
#include "generation/configuration.h"
#include "generation/configurationlist.h"

namespace qv {

// The change of a view's points (configurations with their earth coordinates, two lists side by
// side) between two versions whose edits remove points anywhere and append points at the end:
// the places of the points removed, the removed and the appended points, packed. Any two versions
// give a change that turns one into the other; it is smallest for such edits. Points come back
// bit for bit.
class PointListChange {
public:
    static PointListChange between(const ConfigurationList& configurationsBefore,
                                   const std::vector<EarthCoordinate>& earthBefore,
                                   const ConfigurationList& configurationsAfter,
                                   const std::vector<EarthCoordinate>& earthAfter);

    bool empty() const
    {
        return removedAt_.empty() && added_.empty() && earthRemovedAt_.empty()
               && addedEarth_.empty();
    }
    std::size_t memorySize() const;

    // The old lists become the new ones, and back.
    void apply(ConfigurationList& configurations, std::vector<EarthCoordinate>& earth) const;
    void revert(ConfigurationList& configurations, std::vector<EarthCoordinate>& earth) const;

private:
    std::vector<std::uint32_t> removedAt_;  // shared by both lists while they go side by side
    PackedRecords<4> removed_;
    PackedRecords<4> added_;
    PackedRecords<2> removedEarth_;
    PackedRecords<2> addedEarth_;
    // The earth coordinates' own removals when they do not follow the configurations' (they
    // were computed afresh, or the two lists differ in length).
    std::vector<std::uint32_t> earthRemovedAt_;
    bool earthApart_ = false;
};

}  // namespace qv
