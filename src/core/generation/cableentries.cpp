/*
 * Assigns each candidate's four electrodes to the surface cable they lie on, and tests those
 * cables against the enabled Use Cable boxes. `usableElectrodesPerCable` reads the per-cable
 * counts from a Spread. `cableentries` turns the running sums of those counts into the end
 * position of each cable and looks every electrode up against them. `buildoncables` then checks
 * the resulting cable numbers against the boxes.
 */
#include "generation/cableentries.h"

#include <algorithm>
#include <cstddef>

#include "spread/spread.h"

namespace qv {

std::vector<CableNumbers> cableentries(const std::vector<Configuration>& candidates,
                                       const std::vector<double>& positions,
                                       const std::vector<int>& usableElectrodesPerCable)
{
    // The last usable electrode of each cable, in cable order; a cable without usable electrodes
    // ends where the one before it ends and so never takes a position.
    std::vector<double> lastOfCable;
    // Example: counts {3, 0, 4} give sums 3, 3, 7 and last indices 2, 2, 6; a sum past the
    // position list gives +remote, so that cable takes every later finite position.
    long long runningSum = 0;
    for (int usable : usableElectrodesPerCable) {
        runningSum += usable;
        const long long last = runningSum - 1;
        if (last >= 0 && static_cast<std::size_t>(last) < positions.size())
            lastOfCable.push_back(positions[static_cast<std::size_t>(last)]);
        else
            lastOfCable.push_back(last < 0 ? -remote : remote);
    }
    // A finite position beyond every cable's end gets 0, as a remote one does.
    const auto cableOf = [&lastOfCable](double position) {
        if (isRemote(position))
            return 0;
        for (std::size_t i = 0; i < lastOfCable.size(); ++i)
            if (lastOfCable[i] >= position)
                return static_cast<int>(i) + 1;
        return 0;
    };

    std::vector<CableNumbers> cables;
    cables.reserve(candidates.size());
    for (const Configuration& candidate : candidates)
        cables.push_back({cableOf(candidate[0]), cableOf(candidate[1]), cableOf(candidate[2]),
                          cableOf(candidate[3])});
    return cables;
}

std::vector<int> usableElectrodesPerCable(const Spread& spread)
{
    std::vector<int> counts;
    for (const auto& cable : spread.cabletabs)
        counts.push_back(cable->activeelectrodes());
    return counts;
}

bool buildoncables(const CableNumbers& cables, const std::vector<bool>& useCable, bool surfaceView)
{
    if (!surfaceView || std::all_of(useCable.begin(), useCable.end(), [](bool use) { return use; }))
        return true;
    return std::all_of(cables.begin(), cables.end(), [&useCable](int cable) {
        // Remote electrodes always pass; a cable number with no box in `useCable` fails the
        // candidate.
        if (cable <= 0)
            return true;
        const auto index = static_cast<std::size_t>(cable - 1);
        return index < useCable.size() && useCable[index];
    });
}

}  // namespace qv
