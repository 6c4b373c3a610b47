#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "common/progress.h"
#include "switchmatrix2/switchmatrix.h"

namespace qv {

// The search for potential pairs that can be added to one current injection without breaking
// its channel assignment.
//
// The electrodes are those of one view (surface or single borehole), given as parallel lists in
// the order along the line (ascending counters). A potential pair always lies on one side of the
// current electrodes: both electrodes below the lower current electrode, both between the two,
// or both above the upper one, so that no candidate uses or straddles a current electrode.
struct PointSearch {
    int channels = 12;                       // 4, 8 or 12
    const ChannelTestList* table = nullptr;  // the channel order table; none for 4 channels
    std::vector<int> counters;               // electrode counters of the view, ascending
    std::vector<int> switches;               // their switch addresses
    double tx1Counter = 0.0;                 // counter of C1
    double tx2Counter = 0.0;                 // counter of C2; infinity for a remote C2
    // The pairs the injection measures already, as switch addresses, each ascending. They are
    // passed to the channel assignment with every candidate and are never offered again.
    std::vector<RxPair> existing;
    // The same pairs as electrode ids, for the caller that records the channels; the search does
    // not read them.
    std::vector<std::array<int, 2>> existingIds;
};

// One pair that fits: the indices of its two electrodes in the lists (first < second along the
// line) and, for 8 and 12 channels, the channel of each existing pair in their order and then of
// this one.
struct PointCandidate {
    std::size_t first = 0;
    std::size_t second = 0;
    std::vector<int> channels;
    bool operator==(const PointCandidate&) const = default;
};

// Every fitting pair in the order found: the first electrode ascending, then the second. The
// progress advances by one after each first electrode; the search is not stopped.
std::vector<PointCandidate> optimizepoint(const PointSearch& search, Progress* progress = nullptr);

// The number of first electrodes the search walks (the progress total).
std::size_t firstElectrodeCount(const PointSearch& search);

// The status line while the search runs, after `done` of `total` first electrodes: "progress: 0%"
// before the first, then the share done with one decimal.
std::string optimizeProgressText(std::size_t done, std::size_t total);

}  // namespace qv
