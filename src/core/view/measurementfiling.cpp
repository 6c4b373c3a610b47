/*
 * Decides which view of the design view a dataset measurement belongs to, and what its positions
 * are there. The constructor indexes every surface and borehole electrode id to its borehole (-1
 * for the surface) and its list index. It also indexes the ids of each pair view to their index in
 * that pair's list. file then orders the ids, classifies the measurement and reads its positions
 * from the model it keeps a reference to.
 */
#include "view/measurementfiling.h"

#include <algorithm>
#include <utility>

#include "view/visualmodel.h"

namespace qv {

MeasurementFiling::MeasurementFiling(const VisualModel& model) : model_(model)
{
    for (std::size_t index = 0; index < model.spearids.size(); ++index)
        places_.try_emplace(model.spearids[index], Place{-1, index});
    for (int i = 0; i < model.boreholeCount(); ++i) {
        const std::vector<int>& ids = model.borelogspearids[static_cast<std::size_t>(i)];
        for (std::size_t index = 0; index < ids.size(); ++index)
            places_.try_emplace(ids[index], Place{i, index});
    }
    pairIndex_.resize(model.boreborespearids.size());
    for (std::size_t k = 0; k < model.boreborespearids.size(); ++k)
        for (std::size_t index = 0; index < model.boreborespearids[k].size(); ++index)
            pairIndex_[k].try_emplace(model.boreborespearids[k][index], index);
}

std::optional<FiledMeasurement> MeasurementFiling::file(const IdPair& tx, const IdPair& rx) const
{
    // After the swaps below, a remote current electrode sits in the C2 slot and a remote potential
    // electrode in the P1 slot.
    std::array<int, 4> ids{tx[0], rx[0], rx[1], tx[1]};
    // Normal form, decided on the ids: id 0 is the remote electrode.
    if (ids[C1] == 0)
        std::swap(ids[C1], ids[C2]);
    if (ids[P2] == 0)
        std::swap(ids[P1], ids[P2]);

    std::array<Place, 4> placed{};
    bool onSurface = false;
    int lowest = -1;
    int highest = -1;
    for (int slot = 0; slot < 4; ++slot) {
        if (ids[slot] == 0)
            continue;
        const auto found = places_.find(ids[slot]);
        if (found == places_.end())
            return std::nullopt;
        placed[slot] = found->second;
        const int hole = found->second.borehole;
        if (hole < 0) {
            onSurface = true;
            continue;
        }
        lowest = lowest < 0 ? hole : std::min(lowest, hole);
        highest = std::max(highest, hole);
    }
    const bool inBoreholes = lowest >= 0;
    // This rejects a mix of surface and borehole electrodes, and also a measurement where every id
    // is 0.
    if ((onSurface && inBoreholes) || (!onSurface && !inBoreholes))
        return std::nullopt;

    FiledMeasurement filed;
    if (onSurface || lowest == highest) {
        const std::vector<double>& positions =
            onSurface ? model_.singlespears
                      : model_.borelogsingles[static_cast<std::size_t>(lowest)];
        for (int slot = 0; slot < 4; ++slot)
            filed.configuration[slot] = ids[slot] == 0 ? remote : positions[placed[slot].index];
        filed.view = onSurface ? ViewAddress::surface() : ViewAddress::borehole(lowest);
        return filed;
    }
    // Positions in a pair view come from that pair's own list, so the ids are looked up again in
    // the pair's index.
    const std::size_t k = static_cast<std::size_t>(pairViewNumber(highest, lowest));
    for (int slot = 0; slot < 4; ++slot) {
        if (ids[slot] == 0) {
            filed.configuration[slot] = remote;
            continue;
        }
        const auto found = pairIndex_[k].find(ids[slot]);
        // An electrode that is missing from the pair's id list sends the measurement to no view.
        if (found == pairIndex_[k].end())
            return std::nullopt;
        filed.configuration[slot] = model_.boreboresingles[k][found->second];
    }
    filed.view = ViewAddress::pair(highest, lowest);
    return filed;
}

}  // namespace qv
