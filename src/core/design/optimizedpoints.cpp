/*
 * Finds receiver pairs that can be added to one current injection of the current view without
 * breaking its channel assignment, and turns them into candidate points for preview, hover and
 * commit. optimizeSearchInput checks the highlighted points and gathers the view's counters,
 * switch addresses and measured pairs, adding the cross-hole pairs in a borehole view.
 * findOptimizedPoints runs optimizepoint on that input and builds candidates, coordinates and
 * channel records as parallel lists by candidate index. candidateItems, candidateOfItem and
 * showoptielectrodes use that index for the canvas and hover, and addpointtoearth commits the
 * chosen candidate. Positions are matched to the view's position list by exact equality, and that
 * list's index links positions, counters, switches and ids.
 */
#include "design/optimizedpoints.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "common/numbertext.h"
#include "generation/depthevaluator.h"
#include "generation/geometry.h"
#include "view/addressconversions.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

// The index of a position in a view's position list.
std::optional<std::size_t> indexOf(const std::vector<double>& positions, double position)
{
    // Exact floating-point comparison: a position that differs only by rounding is not found. The
    // first match wins if a position repeats.
    const auto at = std::find(positions.begin(), positions.end(), position);
    if (at == positions.end())
        return std::nullopt;
    return static_cast<std::size_t>(at - positions.begin());
}

// The electrode id of a position of a view; 0 for a remote electrode.
std::optional<int> idAt(const std::vector<double>& positions,
                        const std::vector<int>& ids,
                        double position)
{
    // Remote positions are never in the position list, so they are answered before the lookup.
    if (isRemote(position))
        return 0;
    const std::optional<std::size_t> index = indexOf(positions, position);
    // An ids list shorter than the position list gives none instead of reading past its end.
    if (!index || *index >= ids.size())
        return std::nullopt;
    return ids[*index];
}

bool hasRemotePotentialElectrode(const Configuration& configuration)
{
    return isRemote(configuration[P1]) || isRemote(configuration[P2]);
}

RxPair ascending(int a, int b)
{
    // Puts the pair in order whichever slot each electrode was in, e.g. ascending(7, 3) and
    // ascending(3, 7) both give {3, 7}.
    return a <= b ? RxPair{a, b} : RxPair{b, a};
}

// The potential pairs of the cross-hole points of borehole `hole` whose current electrodes are the
// ids (c1, c2), as switch addresses and as ids; none when one of them has a remote potential
// electrode.
struct MeasuredPairs {
    std::vector<RxPair> addresses;
    std::vector<std::array<int, 2>> ids;
};
std::optional<MeasuredPairs> crossHolePairs(const VisualModel& view, int hole, int c1, int c2)
{
    // Maps each electrode id to its switch address, collected over every single-borehole view.
    // try_emplace keeps the first borehole's address for an id seen twice.
    std::unordered_map<int, int> switchOfId;
    for (int i = 0; i < view.boreholeCount(); ++i) {
        const ViewAddress single = ViewAddress::borehole(i);
        const std::vector<int>& ids = view.idsOf(single);
        const std::vector<int>& switches = view.switchesOf(single);
        for (std::size_t k = 0; k < std::min(ids.size(), switches.size()); ++k)
            switchOfId.try_emplace(ids[k], switches[k]);
    }

    MeasuredPairs pairs;
    for (const ViewAddress& pair : view.views()) {
        // Only pair views that include borehole `hole`, on either side.
        if (pair.kind != ViewKind::BoreholePair
            || (pair.boreholes[0] != hole && pair.boreholes[1] != hole))
            continue;
        const std::vector<double>& positions = view.positionsOf(pair);
        const std::vector<int>& ids = view.idsOf(pair);
        for (const Configuration& configuration : view.configsOf(pair)) {
            // An unresolved id (none) never equals c1 or c2, so such points are skipped. The slots
            // must match: a point with c1 and c2 swapped is not part of this injection.
            if (idAt(positions, ids, configuration[C1]) != c1
                || idAt(positions, ids, configuration[C2]) != c2)
                continue;
            // A remote potential electrode in any matching cross-hole point voids the whole
            // search, while unresolved potential electrodes below only skip their point.
            if (hasRemotePotentialElectrode(configuration))
                return std::nullopt;
            const std::optional<int> p1 = idAt(positions, ids, configuration[P1]);
            const std::optional<int> p2 = idAt(positions, ids, configuration[P2]);
            if (!p1 || !p2 || !switchOfId.contains(*p1) || !switchOfId.contains(*p2))
                continue;
            pairs.addresses.push_back(ascending(switchOfId.at(*p1), switchOfId.at(*p2)));
            pairs.ids.push_back({*p1, *p2});
        }
    }
    return pairs;
}

}  // namespace

// The reasons are tried in the same order optimizeSearchInput rejects, and the first that holds is
// returned. For example, with channels 12 and a pair view shown, the text is the prefix "Not
// possible to add 12-Channel optimized points: " followed by the pair-view reason.
std::string optimizeRefusalText(const VisualModel& view, const OptimizeRequest& request)
{
    const std::string prefix =
        "Not possible to add " + std::to_string(request.channels) + "-Channel optimized points: ";
    if (view.curshow.kind == ViewKind::BoreholePair)
        return prefix + "cross-hole points are added in the single borehole views";
    if (std::any_of(request.highlighted.begin(), request.highlighted.end(),
                    hasRemotePotentialElectrode))
        return prefix + "a remote potential electrode takes no receiver channel";
    // Only the first point's C1 is looked at; any case not caught above falls to the last message.
    if (!request.highlighted.empty() && isRemote(request.highlighted.front()[C1]))
        return prefix + "the injection has no current electrode on the line";
    return prefix + "the injection's electrodes are not all in this view";
}

std::optional<PointSearch> optimizeSearchInput(const VisualModel& view,
                                               const OptimizeRequest& request)
{
    const ViewAddress show = view.curshow;
    // Rejects the cheap cases first: nothing selected, or a pair view, whose cross-hole points are
    // searched from a single borehole view.
    if (request.highlighted.empty() || show.kind == ViewKind::BoreholePair)
        return std::nullopt;
    if (std::any_of(request.highlighted.begin(), request.highlighted.end(),
                    hasRemotePotentialElectrode))
        return std::nullopt;
    // The points of one injection: a selection that mixes injections has none to add to.
    const Configuration& first = request.highlighted.front();
    // The injection is recognised by exact C1 and C2 positions, not by ids.
    if (std::any_of(request.highlighted.begin(), request.highlighted.end(),
                    [&first](const Configuration& point) {
                        return point[C1] != first[C1] || point[C2] != first[C2];
                    }))
        return std::nullopt;

    const std::vector<double>& positions = view.positionsOf(show);
    const std::vector<int>& counters = view.countersOf(show);
    const std::vector<int>& switches = view.switchesOf(show);
    const double tx1 = request.highlighted.front()[C1];
    const double tx2 = request.highlighted.front()[C2];
    // Maps a position to the view's counter at the same index. A remote position gives the
    // `remote` value, so a remote C2 can still be searched.
    const auto counterOf = [&](double position) -> std::optional<double> {
        if (isRemote(position))
            return remote;
        const std::optional<std::size_t> index = indexOf(positions, position);
        if (!index || *index >= counters.size())
            return std::nullopt;
        return counters[*index];
    };
    const std::optional<double> tx1Counter = counterOf(tx1);
    const std::optional<double> tx2Counter = counterOf(tx2);
    // A remote C1 is refused even though counterOf would accept it, which is why the refusal text
    // names a missing current electrode on the line.
    if (isRemote(tx1) || !tx1Counter || !tx2Counter)
        return std::nullopt;

    PointSearch search;
    search.channels = request.channels;
    search.table = request.table;
    search.counters = counters;
    search.switches = switches;
    search.tx1Counter = *tx1Counter;
    search.tx2Counter = *tx2Counter;
    const std::vector<int>& ids = view.idsOf(show);
    for (const Configuration& point : request.highlighted) {
        // Each highlighted point contributes its potential pair both as ordered switch addresses
        // and as ids in slot order. A single unresolved electrode rejects the whole search.
        const std::optional<int> a = switchAtPosition(positions, switches, point[P1]);
        const std::optional<int> b = switchAtPosition(positions, switches, point[P2]);
        const std::optional<int> idA = idAt(positions, ids, point[P1]);
        const std::optional<int> idB = idAt(positions, ids, point[P2]);
        if (!a || !b || !idA || !idB)
            return std::nullopt;
        // existing and existingIds grow together, so index k names the same measured pair in both.
        search.existing.push_back(ascending(*a, *b));
        search.existingIds.push_back({*idA, *idB});
    }

    // In a borehole view the cross-hole pairs are appended after the highlighted ones, so the
    // channel list covers the highlighted pairs first, then the cross-hole pairs.
    if (show.kind == ViewKind::Borehole) {
        const std::optional<int> c1 = idAt(positions, ids, tx1);
        const std::optional<int> c2 = idAt(positions, ids, tx2);
        if (!c1 || !c2)
            return std::nullopt;
        // show.index is the borehole's index, which crossHolePairs matches against each pair
        // view's boreholes.
        const std::optional<MeasuredPairs> crossHole = crossHolePairs(view, show.index, *c1, *c2);
        if (!crossHole)
            return std::nullopt;
        search.existing.insert(search.existing.end(), crossHole->addresses.begin(),
                               crossHole->addresses.end());
        search.existingIds.insert(search.existingIds.end(), crossHole->ids.begin(),
                                  crossHole->ids.end());
    }
    return search;
}

std::optional<OptimizedPoints> findOptimizedPoints(const VisualModel& view,
                                                   const OptimizeRequest& request,
                                                   Progress* progress)
{
    // The same validation as for the refusal text. When it fails, nothing below runs, so
    // highlighted is known to be non-empty past this point.
    const std::optional<PointSearch> search = optimizeSearchInput(view, request);
    if (!search)
        return std::nullopt;
    const std::vector<PointCandidate> found = optimizepoint(*search, progress);

    const std::vector<double>& positions = view.positionsOf(view.curshow);
    const double tx1 = request.highlighted.front()[C1];
    const double tx2 = request.highlighted.front()[C2];
    // The ids the dataset takes the injection by.
    const std::vector<int>& ids = view.idsOf(view.curshow);
    // An id that cannot be resolved becomes 0, the same as a remote electrode.
    const IdPair tx{idAt(positions, ids, tx1).value_or(0), idAt(positions, ids, tx2).value_or(0)};

    OptimizedPoints points;
    points.channels = request.channels;
    points.tx = tx;
    DepthEvaluator evaluator;
    for (const PointCandidate& candidate : found) {
        // candidate.first and candidate.second are indices into the view's position list and fill
        // P1 and P2 between the injection's current electrodes.
        Configuration configuration{tx1, positions[candidate.first], positions[candidate.second],
                                    tx2};
        const double lateral = findlateral(configuration);
        points.coordinates.push_back({lateral, evaluator.depth(configuration)});
        points.candidates.push_back(configuration);
        // Each channel goes to its own pair: the measured pairs in their order, then the
        // candidate's.
        std::vector<ChannelAssignment::PairChannel> record;
        // A channel list holds one channel per measured pair plus one for the candidate. For
        // example, 3 measured pairs and 4 channels give records for the three pairs in search
        // order and the fourth for the candidate. Any other length leaves the record empty.
        if (candidate.channels.size() == search->existingIds.size() + 1) {
            for (std::size_t k = 0; k < search->existingIds.size(); ++k)
                record.push_back({search->existingIds[k], candidate.channels[k]});
            // An index past the ids list gives id 0 rather than reading out of range.
            const IdPair own{candidate.first < ids.size() ? ids[candidate.first] : 0,
                             candidate.second < ids.size() ? ids[candidate.second] : 0};
            record.push_back({own, candidate.channels.back()});
        }
        // An empty record is still pushed, so channelrecords stays parallel to candidates.
        points.channelrecords.push_back(std::move(record));
    }
    return points;
}

bool previewOptimizedPoints(VisualModel& view, const OptimizedPoints& points)
{
    // Bounds are taken before and after the recompute so the caller knows whether to redraw at a
    // new scale.
    const Bounds before = view.boundsOf(view.curshow);
    // The candidates replace any earlier temporary coordinates instead of adding to them.
    view.tempcoord = points.coordinates;
    view.computebounds();
    return view.boundsOf(view.curshow) != before;
}

std::string optimizedPointsStatus(const OptimizedPoints& points)
{
    if (!points.candidates.empty())
        return optimizeClickText;
    return "Not possible to add additional points to selected current injection on "
           + formatInteger(points.channels) + " Channel Instrument";
}

bool isGradientPoint(const Configuration& configuration)
{
    // Strict comparisons, e.g. C1 = 0, P1 = 2, C2 = 10 is gradient-type, but P1 = 0 is not. P2 is
    // not tested.
    return configuration[C1] < configuration[P1] && configuration[P1] < configuration[C2];
}

const char* addedPointArrayName(const Configuration& configuration)
{
    return isGradientPoint(configuration) ? "Multiple Gradient" : "Dipole Dipole";
}

DisplayList candidateItems(const OptimizedPoints& points, const std::vector<CanvasPoint>& centres)
{
    DisplayList items;
    // Candidates without a canvas centre get no oval.
    const std::size_t count = std::min(points.candidates.size(), centres.size());
    items.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const CanvasPoint centre = centres[k];
        CanvasItem oval;
        oval.shape = ItemShape::Oval;
        // A 4 × 4 bounding box, i.e. radius 2 around the centre.
        oval.points = {{centre.x - 2.0, centre.y - 2.0}, {centre.x + 2.0, centre.y + 2.0}};
        oval.fill = "#dadada";
        oval.outline = isGradientPoint(points.candidates[k]) ? "white" : "black";
        // The second tag carries index k, which candidateOfItem parses back.
        oval.tags = {optimizePointsTag, formatInteger(static_cast<long long>(k))};
        items.push_back(std::move(oval));
    }
    return items;
}

std::optional<std::size_t> candidateOfItem(const CanvasItem& item, const OptimizedPoints& points)
{
    if (item.tags.size() < 2)
        return std::nullopt;
    long long index = 0;
    // Non-numeric, negative or out-of-range tags all mean the item is no candidate.
    if (!parseInteger(item.tags[1], index) || index < 0
        || static_cast<unsigned long long>(index) >= points.candidates.size())
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

CandidateHover showoptielectrodes(const VisualModel& view,
                                  const OptimizedPoints& points,
                                  std::optional<std::size_t> candidate)
{
    const std::vector<double>& positions = view.positionsOf(view.curshow);
    // The default is the state after the pointer left: every electrode black with the click
    // instruction. Its size follows the position list.
    CandidateHover hover{optimizeClickText, std::vector<std::string>(positions.size(), "black")};
    if (!candidate || *candidate >= points.candidates.size())
        return hover;
    Configuration configuration = points.candidates[*candidate];
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const double p = positions[k];
        // Exact position equality. An electrode that is both a current and a potential electrode
        // is coloured as a current electrode.
        if (p == configuration[C1] || p == configuration[C2])
            hover.electrodeColours[k] = "lightblue";
        else if (p == configuration[P1] || p == configuration[P2])
            hover.electrodeColours[k] = "lightgreen";
    }
    // The geometric factor is rounded half-even to one decimal, e.g. 12.25 becomes 12.2.
    hover.status =
        "Geometric Factor: " + formatReal(roundHalfEven(geometricfactor(configuration), 1));
    return hover;
}

bool addpointtoearth(VisualModel& view,
                     const InjectionChannels& channels,
                     const OptimizedPoints& points,
                     std::size_t candidate)
{
    if (candidate >= points.candidates.size())
        return false;
    const Configuration configuration = points.candidates[candidate];
    // The pending list becomes just this candidate, and clearing tempcoord drops the preview of
    // the other candidates.
    view.databuild = {configuration};
    view.tempcoord.clear();
    // When the view refuses the point, channels are left untouched.
    if (!view.adddatabuildtoearth(addedPointArrayName(configuration)))
        return false;
    // Indexed like candidates, which the check above keeps in range.
    const std::vector<ChannelAssignment::PairChannel>& record = points.channelrecords[candidate];
    // Search channels are stored only for an 8- or 12-channel instrument with a full record.
    // Otherwise the injection is assigned afresh with instrument 0, keeping the instrument it
    // already has channels for.
    if ((points.channels == 8 || points.channels == 12) && !record.empty())
        channels.assignment.assign(points.tx, points.channels, record);
    else
        channels.reassign(view, {points.tx}, 0);  // the pair set changed
    return true;
}

}  // namespace qv
