/*
 * Replays a dataset step by step on the design view. For each step it finds the data points hit by
 * the measurements so far, the view holding the latest one and a status line. The constructor
 * builds several maps: id to position and view (the surface is view 0, borehole i is view i + 1),
 * id to position for each pair, and configuration to point indices for each view. updatemovieview
 * remembers the last step in curmoviestep, so a call for the next step reworks only the last two
 * injections.
 */
#include "view/movieview.h"

#include <algorithm>

#include "common/numbertext.h"
#include "view/visualmodel.h"

namespace qv {

MovieView::MovieView(const VisualModel& view)
    : views_(view.views()), boreholes_(view.boreholeCount())
{
    // The surface list answers first, then the boreholes in order.
    for (std::size_t k = 0; k < std::min(view.spearids.size(), view.singlespears.size()); ++k)
        places_.try_emplace(view.spearids[k], MeterPlace{view.singlespears[k], 0});
    for (int i = 0; i < boreholes_; ++i) {
        const ViewAddress hole = ViewAddress::borehole(i);
        const std::vector<int>& ids = view.idsOf(hole);
        const std::vector<double>& positions = view.positionsOf(hole);
        for (std::size_t k = 0; k < std::min(ids.size(), positions.size()); ++k)
            places_.try_emplace(ids[k], MeterPlace{positions[k], i + 1});
    }

    pairPositions_.resize(static_cast<std::size_t>(view.pairCount()));
    pointsOf_.resize(views_.size());
    for (std::size_t v = 0; v < views_.size(); ++v) {
        const ViewAddress& address = views_[v];
        if (address.kind == ViewKind::BoreholePair) {
            const std::vector<int>& ids = view.idsOf(address);
            const std::vector<double>& positions = view.positionsOf(address);
            auto& pairPlaces = pairPositions_[static_cast<std::size_t>(address.index)];
            for (std::size_t k = 0; k < std::min(ids.size(), positions.size()); ++k)
                pairPlaces.try_emplace(ids[k], positions[k]);
        }
        const ConfigurationList& configurations = view.configsOf(address);
        for (std::size_t n = 0; n < configurations.size(); ++n)
            pointsOf_[v][configurations[n]].push_back(n);
    }
}

std::optional<MeterPlace> MovieView::countertometer(int id) const
{
    if (id == 0)
        return MeterPlace{remote, -1};
    const auto found = places_.find(id);
    if (found == places_.end())
        return std::nullopt;
    return found->second;
}

std::optional<MovieView::Placed> MovieView::place(const std::array<int, 4>& ids) const
{
    std::array<MeterPlace, 4> places{};
    int lowest = -1;
    int highest = -1;
    for (std::size_t slot = 0; slot < 4; ++slot) {
        const std::optional<MeterPlace> found = countertometer(ids[slot]);
        if (!found)
            return std::nullopt;
        places[slot] = *found;
        if (found->view < 0)
            continue;
        lowest = lowest < 0 ? found->view : std::min(lowest, found->view);
        highest = std::max(highest, found->view);
    }
    // A measurement whose ids are all 0 has no view.
    if (highest < 0)
        return std::nullopt;

    Placed placed;
    if (lowest == highest) {
        // The surface view is view 0, the view of borehole i follows at i + 1.
        placed.view = static_cast<std::size_t>(highest);
        for (std::size_t slot = 0; slot < 4; ++slot)
            placed.configuration[slot] = places[slot].position;
    } else {
        // Electrodes in two boreholes: positions along the line of their pair view. A surface
        // electrode among them belongs to no pair view.
        if (lowest == 0)
            return std::nullopt;
        // Example: electrodes in boreholes 2 and 4 have views 3 and 5, giving pairViewNumber(4,
        // 2).
        const int k = pairViewNumber(highest - 1, lowest - 1);
        const auto& pairPlaces = pairPositions_.at(static_cast<std::size_t>(k));
        for (std::size_t slot = 0; slot < 4; ++slot) {
            if (ids[slot] == 0) {
                placed.configuration[slot] = remote;
                continue;
            }
            const auto found = pairPlaces.find(ids[slot]);
            if (found == pairPlaces.end())
                return std::nullopt;
            placed.configuration[slot] = found->second;
        }
        placed.view = static_cast<std::size_t>(1 + boreholes_ + k);
    }
    // The normal form makes the configuration match the keys stored in pointsOf_.
    bringToNormalForm(placed.configuration);
    return placed;
}

MovieStep MovieView::updatemovieview(int n, const Dataset& dataset, int middlesep)
{
    // n is clamped to the range 0 to the dataset's size.
    n = std::clamp(n, 0, static_cast<int>(dataset.size()));
    MovieStep step;
    // A step counts as incremental only when it is exactly one past the previous call; the first
    // call never is.
    step.incremental = curmoviestep && n == *curmoviestep + 1;
    curmoviestep = n;
    step.points.resize(views_.size());

    // Targets of the step, in dataset order: every injection up to n, or only the last two when
    // the step adds to what is shown; the one before is drawn again so that its highlight goes.
    const int firstInjection = step.incremental ? std::max(0, n - 2) : 0;
    std::size_t targetCount = 0;
    std::vector<std::optional<std::size_t>> lastTargetOf(views_.size());
    std::vector<Configuration> lastConfigurationOf(views_.size());
    for (int i = firstInjection; i < n; ++i) {
        const DatasetEntry& injection = dataset[static_cast<std::size_t>(i)];
        for (const IdPair& rx : injection.rxpairs) {
            // Every receiver pair takes a target number, including pairs that cannot be placed, so
            // the numbers follow dataset order.
            const std::size_t target = targetCount++;
            const std::optional<Placed> placed =
                place({injection.tx[0], rx[0], rx[1], injection.tx[1]});
            if (!placed)
                continue;
            lastTargetOf[placed->view] = target;
            lastConfigurationOf[placed->view] = placed->configuration;
            const auto found = pointsOf_[placed->view].find(placed->configuration);
            if (found != pointsOf_[placed->view].end()) {
                std::vector<std::size_t>& points = step.points[placed->view];
                points.insert(points.end(), found->second.begin(), found->second.end());
            }
        }
    }
    // Each view's indices are sorted and duplicates are removed.
    for (std::vector<std::size_t>& points : step.points) {
        std::sort(points.begin(), points.end());
        points.erase(std::unique(points.begin(), points.end()), points.end());
    }

    // The view whose targets end with the latest target; the surface view when none has any.
    for (std::size_t v = 0; v < views_.size(); ++v) {
        // The view with the highest last target wins. A view with no targets never replaces the
        // default.
        if (lastTargetOf[v]
            && (!lastTargetOf[step.view] || *lastTargetOf[v] > *lastTargetOf[step.view]))
            step.view = v;
    }

    // For n = 0 there is no latest point and no status text.
    if (n == 0)
        return step;
    if (lastTargetOf[step.view]) {
        const auto found = pointsOf_[step.view].find(lastConfigurationOf[step.view]);
        if (found != pointsOf_[step.view].end())
            step.latest = found->second.front();
    }
    step.status = movieStatus(dataset[static_cast<std::size_t>(n - 1)], middlesep);
    return step;
}

std::string movieStatus(const DatasetEntry& injection, int middlesep)
{
    const std::size_t k = injection.rxpairs.size();
    std::string text = "Executing Tx Cluster at electrode Ids (" + formatInteger(injection.tx[0])
                       + ", " + formatInteger(injection.tx[1]) + ") containing "
                       + formatInteger(static_cast<long long>(k))
                       + (k > 1 ? " Rx electrode pairs." : " Rx electrode pair.");
    // True only when every id of the injection is above middlesep. Example: middlesep 24, tx (25,
    // 30), rx (26, 27) gives true.
    bool offCableOne = injection.tx[0] > middlesep && injection.tx[1] > middlesep;
    for (const IdPair& rx : injection.rxpairs)
        offCableOne = offCableOne && rx[0] > middlesep && rx[1] > middlesep;
    // Otherwise only a single space is appended.
    return text + (offCableOne ? " No electrodes on Cable 1" : " ");
}

}  // namespace qv
