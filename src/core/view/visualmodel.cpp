/*
 * Holds the data of every view of a spread (the surface, each borehole and each borehole pair):
 * electrode lists, filed configurations, their earth coordinates and the plotting bounds. Most
 * methods act on the current view `curshow`, so passes over all views set `curshow` to each view
 * in turn and restore it afterwards. Data flows from the spread's cables into electrode lists, and
 * from a dataset or a generator into configurations. Each configuration then gets an earth
 * coordinate (lateral position and depth), followed by geometric factors and bounds. Generated
 * configurations wait in `databuild`, with their coordinates in `tempcoord`, until
 * `adddatabuildtoearth` merges them into the stored list.
 */
#include "view/visualmodel.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "common/flatset.h"
#include "common/hugepages.h"
#include "common/numbertext.h"
#include "generation/depthevaluator.h"
#include "generation/geometry.h"
#include "spread/spread.h"
#include "view/measurementfiling.h"
#include "view/progressthrottle.h"

namespace qv {

// The shared empty list returned for pair views, which have no counters or switches.
const std::vector<int> VisualModel::noValues;

namespace {

// Four parallel lists: the same index describes the same electrode in each.
struct ElectrodeLists {
    std::vector<double> positions;
    std::vector<int> counters;
    std::vector<int> switches;
    std::vector<int> ids;
};

enum class Coordinate { X, Z };

// The usable electrodes of cables walked in order: position = coordinate x d, the running counter
// of every slot but the overlap slot, the switch address and the id.
ElectrodeLists electrodeLists(const std::vector<const cableclass*>& cables,
                              Coordinate coordinate,
                              double d)
{
    // The counter advances for every slot except overlap slots, even when the slot is unusable. So
    // if the second of three slots is unusable, the counters read 1, 3. The count runs on across
    // cables. A slot is unusable when `electrodebool` is false or its switch address is 0, and a
    // missing id becomes -1.
    ElectrodeLists lists;
    int counter = 0;
    for (const cableclass* cable : cables) {
        for (int k = 0; k < cable->slotCount(); ++k) {
            if (cable->isOverlapSlot(k))
                continue;
            ++counter;
            if (!cable->electrodebool(k) || cable->switchaddress(k) == 0)
                continue;
            const Coordinates& xyz = cable->xyz(k);
            lists.positions.push_back((coordinate == Coordinate::X ? xyz.x : xyz.z) * d);
            lists.counters.push_back(counter);
            lists.switches.push_back(cable->switchaddress(k));
            lists.ids.push_back(cable->electrodeId(k).value_or(-1));
        }
    }
    return lists;
}

// The pointers are borrowed from the spread and stay valid only while it lives.
std::vector<const cableclass*> surfaceCables(const Spread& spread)
{
    std::vector<const cableclass*> cables;
    for (const auto& cable : spread.cabletabs)
        cables.push_back(cable.get());
    return cables;
}

std::vector<const cableclass*> boreholeCable(const Spread& spread, int i)
{
    return {spread.boreholetabs.at(static_cast<std::size_t>(i)).cable.get()};
}

std::string factorText(double factor)
{
    return formatReal(roundHalfEven(factor, 1));
}

}  // namespace

// The per-borehole lists are sized by the borehole count and the per-pair lists by the pair count,
// so `at(index)` finds a slot for every view before anything is computed.
VisualModel::VisualModel(const Spread& spread)
    : showlist(buildShowlist(spread)),
      showdict(buildShowdict(spread)),
      foundspeardistance(Spread::origspeardistance),
      meterscale(spread.speardistance)
{
    const std::size_t holes = spread.boreholetabs.size();
    const std::size_t pairs = static_cast<std::size_t>(pairViewCount(static_cast<int>(holes)));
    borelogsingles.resize(holes);
    borelogcounters.resize(holes);
    borelogswitches.resize(holes);
    borelogspearids.resize(holes);
    borelogconfigs.resize(holes);
    borelogearthcoords.resize(holes);
    borelogbounds.resize(holes);
    boreboresingles.resize(pairs);
    boreborespearids.resize(pairs);
    boreborelayouts.resize(pairs);
    boreboreconfigs.resize(pairs);
    boreboreearthcoords.resize(pairs);
    boreborebounds.resize(pairs);
}

// --- Views --------------------------------------------------------------------------------------

ViewAddress VisualModel::viewOfEntry(const std::string& entry) const
{
    // An unknown entry, or one without boreholes, gives the surface view.
    const auto found = showdict.find(entry);
    if (found == showdict.end() || found->second.empty())
        return ViewAddress::surface();
    if (found->second.size() == 1)
        return ViewAddress::borehole(found->second[0]);
    return ViewAddress::pair(found->second[0], found->second[1]);
}

std::vector<int> VisualModel::curbores(const std::string& entry) const
{
    const auto found = showdict.find(entry);
    return found == showdict.end() ? std::vector<int>{} : found->second;
}

void VisualModel::showView(const std::string& entry, Progress* progress)
{
    // Pending configurations belong to the old view, so they are dropped before the switch. The
    // factors are then computed for the new view.
    databuild.clear();
    tempcoord.clear();
    patternbuild.clear();
    curshow = viewOfEntry(entry);
    computegeomfactors({.progress = progress});
}

// --- Lists of a view ----------------------------------------------------------------------------

std::vector<double>& VisualModel::positionsOf(const ViewAddress& view)
{
    // `*this` is non-const here, so casting the result of the const overload back to non-const is
    // allowed.
    return const_cast<std::vector<double>&>(std::as_const(*this).positionsOf(view));
}

const std::vector<double>& VisualModel::positionsOf(const ViewAddress& view) const
{
    // `at` throws for an index beyond the view lists. The surface view falls through to
    // `singlespears`.
    switch (view.kind) {
        case ViewKind::Borehole:
            return borelogsingles.at(static_cast<std::size_t>(view.index));
        case ViewKind::BoreholePair:
            return boreboresingles.at(static_cast<std::size_t>(view.index));
        case ViewKind::Surface:
            break;
    }
    return singlespears;
}

const std::vector<int>& VisualModel::countersOf(const ViewAddress& view) const
{
    switch (view.kind) {
        case ViewKind::Borehole:
            return borelogcounters.at(static_cast<std::size_t>(view.index));
        case ViewKind::BoreholePair:
            return noValues;
        case ViewKind::Surface:
            break;
    }
    return spearcounter;
}

const std::vector<int>& VisualModel::switchesOf(const ViewAddress& view) const
{
    switch (view.kind) {
        case ViewKind::Borehole:
            return borelogswitches.at(static_cast<std::size_t>(view.index));
        case ViewKind::BoreholePair:
            return noValues;
        case ViewKind::Surface:
            break;
    }
    return spearswad;
}

const std::vector<int>& VisualModel::idsOf(const ViewAddress& view) const
{
    switch (view.kind) {
        case ViewKind::Borehole:
            return borelogspearids.at(static_cast<std::size_t>(view.index));
        case ViewKind::BoreholePair:
            return boreborespearids.at(static_cast<std::size_t>(view.index));
        case ViewKind::Surface:
            break;
    }
    return spearids;
}

ConfigurationList& VisualModel::configsOf(const ViewAddress& view)
{
    return const_cast<ConfigurationList&>(std::as_const(*this).configsOf(view));
}

const ConfigurationList& VisualModel::configsOf(const ViewAddress& view) const
{
    switch (view.kind) {
        case ViewKind::Borehole:
            return borelogconfigs.at(static_cast<std::size_t>(view.index));
        case ViewKind::BoreholePair:
            return boreboreconfigs.at(static_cast<std::size_t>(view.index));
        case ViewKind::Surface:
            break;
    }
    return spearconfigs;
}

std::vector<EarthCoordinate>& VisualModel::earthOf(const ViewAddress& view)
{
    return const_cast<std::vector<EarthCoordinate>&>(std::as_const(*this).earthOf(view));
}

const std::vector<EarthCoordinate>& VisualModel::earthOf(const ViewAddress& view) const
{
    switch (view.kind) {
        case ViewKind::Borehole:
            return borelogearthcoords.at(static_cast<std::size_t>(view.index));
        case ViewKind::BoreholePair:
            return boreboreearthcoords.at(static_cast<std::size_t>(view.index));
        case ViewKind::Surface:
            break;
    }
    return earthcoord;
}

Bounds& VisualModel::boundsOf(const ViewAddress& view)
{
    return const_cast<Bounds&>(std::as_const(*this).boundsOf(view));
}

const Bounds& VisualModel::boundsOf(const ViewAddress& view) const
{
    switch (view.kind) {
        case ViewKind::Borehole:
            return borelogbounds.at(static_cast<std::size_t>(view.index));
        case ViewKind::BoreholePair:
            return boreborebounds.at(static_cast<std::size_t>(view.index));
        case ViewKind::Surface:
            break;
    }
    return bounds;
}

// --- Electrode lists ----------------------------------------------------------------------------

void VisualModel::computesinglespears(const Spread& spread)
{
    // Pair views return early, so the id refresh at the end runs only for surface and borehole
    // views.
    const double d = speardistance();
    switch (curshow.kind) {
        case ViewKind::BoreholePair:
            computeboreborespears(spread);
            return;
        case ViewKind::Surface: {
            // Surface electrodes are placed by their x coordinate, and borehole electrodes (below)
            // by their z coordinate.
            ElectrodeLists lists = electrodeLists(surfaceCables(spread), Coordinate::X, d);
            singlespears = std::move(lists.positions);
            spearcounter = std::move(lists.counters);
            spearswad = std::move(lists.switches);
            spearids = std::move(lists.ids);
            break;
        }
        case ViewKind::Borehole: {
            const std::size_t i = static_cast<std::size_t>(curshow.index);
            ElectrodeLists lists =
                electrodeLists(boreholeCable(spread, curshow.index), Coordinate::Z, d);
            borelogsingles.at(i) = std::move(lists.positions);
            borelogcounters.at(i) = std::move(lists.counters);
            borelogswitches.at(i) = std::move(lists.switches);
            borelogspearids.at(i) = std::move(lists.ids);
            break;
        }
    }
    // Ids of every view are looked up at any time, whichever view is current.
    spearids = electrodeLists(surfaceCables(spread), Coordinate::X, d).ids;
    for (int i = 0; i < boreholeCount(); ++i)
        borelogspearids[static_cast<std::size_t>(i)] =
            electrodeLists(boreholeCable(spread, i), Coordinate::Z, d).ids;
}

void VisualModel::computeboreborespears(const Spread& spread)
{
    // Does nothing unless the current view is a pair view. The left cable is the borehole with the
    // lower index.
    if (curshow.kind != ViewKind::BoreholePair)
        return;
    const std::size_t k = static_cast<std::size_t>(curshow.index);
    const cableclass& left = *boreholeCable(spread, curshow.leftBorehole()).front();
    const cableclass& right = *boreholeCable(spread, curshow.rightBorehole()).front();
    PairViewElectrodes lists = pairViewElectrodes(left, right, speardistance());
    boreboresingles.at(k) = std::move(lists.positions);
    boreborespearids.at(k) = std::move(lists.ids);
    boreborelayouts.at(k) = std::move(lists.layout);
}

void VisualModel::rebuildElectrodeLists(const Spread& spread)
{
    // `computesinglespears` works only on `curshow`, so each view is made current in turn and the
    // original is restored afterwards.
    const ViewAddress current = curshow;
    for (const ViewAddress& view : views()) {
        curshow = view;
        computesinglespears(spread);
    }
    curshow = current;
}

// --- Configurations from the dataset ------------------------------------------------------------

bool VisualModel::computespearconfigs(const Dataset& dataset, WorkPoll* poll)
{
    // When the poll stops, the lists keep what was filed so far and the factors are not
    // recomputed.
    if (!fileDataset(dataset, poll))
        return false;
    computegeomfactors();
    return true;
}

bool VisualModel::fileDataset(const Dataset& dataset, WorkPoll* poll)
{
    // Every view's list is emptied first, so filing replaces the earlier contents.
    spearconfigs.clear();
    for (auto& configs : borelogconfigs)
        configs.clear();
    for (auto& configs : boreboreconfigs)
        configs.clear();

    // A protocol on the surface alone fills one list: reserved at once, it is never copied.
    std::size_t pairs = 0;
    for (const DatasetEntry& entry : dataset)
        pairs += entry.rxpairs.size();
    if (boreholeCount() == 0)
        spearconfigs.reserve(pairs);

    const MeasurementFiling filing(*this);
    std::size_t done = 0;
    for (const DatasetEntry& entry : dataset) {
        // Filing counts as the first half of the work, out of twice the number of receiver pairs:
        // 1000 pairs are reported from 0 up to 1000 out of 2000.
        if (poll && poll->poll(done, 2 * pairs))
            return false;
        done += entry.rxpairs.size();
        // A measurement that `file` cannot place gives nullopt and is left out. Each placed one
        // goes to the list of the view it names.
        for (const IdPair& rx : entry.rxpairs)
            if (std::optional<FiledMeasurement> filed = filing.file(entry.tx, rx))
                configsOf(filed->view).push_back(filed->configuration);
    }
    return true;
}

bool VisualModel::buildFromDataset(const Spread& spread, const Dataset& dataset, WorkPoll* poll)
{
    const ViewAddress current = curshow;
    rebuildElectrodeLists(spread);
    if (!fileDataset(dataset, poll))
        return false;
    // The second half of the work: the earth coordinates of every view, shared by their sizes.
    std::size_t configurations = 0;
    for (const ViewAddress& view : views())
        configurations += configsOf(view).size();
    const std::size_t total = 2 * configurations;
    // Reporting starts where filing ended. With 300 configurations in all, the total is 600 and
    // this pass counts from 300.
    std::size_t done = configurations;
    for (const ViewAddress& view : views()) {
        curshow = view;
        // On a stop, `curshow` is restored, but the views already visited keep their new
        // coordinates.
        if (!computeStoredEarthCoords(poll, done, total)) {
            curshow = current;
            return false;
        }
        done += configsOf(view).size();
        // Coordinates of pending configurations go into `tempcoord` only for the bounds of this
        // view, and are cleared before the next view.
        computeearthcoords(true);
        computebounds();
        tempcoord.clear();
    }
    curshow = current;
    databuild.clear();
    // The factors take a moment on a large protocol: the poll is asked between their slices.
    class PollSteps final : public Progress {
    public:
        explicit PollSteps(WorkPoll* poll, std::size_t total) : poll_(poll), total_(total) {}
        // Reports the work as complete and ignores the poll's answer, so the factor pass always
        // runs to its end.
        void advance(int) override
        {
            if (poll_)
                poll_->poll(total_, total_);
        }
        bool stopRequested() override { return false; }

    private:
        WorkPoll* poll_;
        std::size_t total_;
    } steps(poll, total);
    computegeomfactors({.progress = &steps});
    return true;
}

// Moves the per-view data from a model built elsewhere. `curshow`, the show list and the factor
// range are not taken.
void VisualModel::takeViewsOf(VisualModel&& built)
{
    singlespears = std::move(built.singlespears);
    spearcounter = std::move(built.spearcounter);
    spearswad = std::move(built.spearswad);
    spearids = std::move(built.spearids);
    spearconfigs = std::move(built.spearconfigs);
    earthcoord = std::move(built.earthcoord);
    bounds = built.bounds;
    borelogsingles = std::move(built.borelogsingles);
    borelogcounters = std::move(built.borelogcounters);
    borelogswitches = std::move(built.borelogswitches);
    borelogspearids = std::move(built.borelogspearids);
    borelogconfigs = std::move(built.borelogconfigs);
    borelogearthcoords = std::move(built.borelogearthcoords);
    borelogbounds = std::move(built.borelogbounds);
    boreboresingles = std::move(built.boreboresingles);
    boreborespearids = std::move(built.boreborespearids);
    boreborelayouts = std::move(built.boreborelayouts);
    boreboreconfigs = std::move(built.boreboreconfigs);
    boreboreearthcoords = std::move(built.boreboreearthcoords);
    boreborebounds = std::move(built.boreborebounds);
    depths_ = std::move(built.depths_);
    // Only the room of the factors: they are computed again for the view shown.
    geomfactors = std::move(built.geomfactors);
    // Clearing keeps the capacity moved over, ready for the next factor pass.
    geomfactors.clear();
}

// --- Earth coordinates, factors, bounds ---------------------------------------------------------

double VisualModel::getlateral(Configuration& configuration) const
{
    return findlateral(configuration);
}

double VisualModel::horseshoetodepth(double position, std::optional<ViewAddress> show) const
{
    const ViewAddress view = show.value_or(curshow);
    const std::size_t k = static_cast<std::size_t>(view.index);
    // Uses the pair lists of the given view, or of `curshow` when none is given. `at` throws when
    // the index has no pair slot.
    return qv::horseshoetodepth(position, boreboresingles.at(k), boreborelayouts.at(k));
}

EarthCoordinate VisualModel::boreboreaverage(const Configuration& configuration) const
{
    const std::size_t k = static_cast<std::size_t>(curshow.index);
    return qv::boreboreaverage(configuration, boreboresingles.at(k), boreborelayouts.at(k));
}

void VisualModel::computeearthcoords(bool onlytemp)
{
    computeearthcoords(onlytemp, databuild);
}

// Rebuilds the earth coordinates of the current view from scratch, one per stored configuration at
// the same index. It returns false on a stop, leaving the list partly filled.
bool VisualModel::computeStoredEarthCoords(WorkPoll* poll,
                                           std::size_t pollDone,
                                           std::size_t pollTotal)
{
    // Depths of shapes not met before take a while: the poll is asked often enough for them.
    constexpr std::size_t slice = 512;
    const bool pairView = curshow.kind == ViewKind::BoreholePair;
    ConfigurationList& configs = configsOf(curshow);
    std::vector<EarthCoordinate>& earth = earthOf(curshow);
    earth.clear();
    reserveHuge(earth, configs.size());
    for (std::size_t n = 0; n < configs.size(); ++n) {
        // `n % slice == 0` includes n = 0, so the poll is asked before the first item.
        if (poll && n % slice == 0 && poll->poll(pollDone + n, pollTotal))
            return false;
        if (pairView) {
            earth.push_back(boreboreaverage(configs[n]));
        } else {
            // Other views use a copy in normal form, so the stored configuration is not changed.
            Configuration configuration = configs.inNormalForm(n);
            const double lateral = getlateral(configuration);
            earth.push_back({lateral, depths_.depth(configuration)});
        }
    }
    return true;
}

void VisualModel::computeearthcoords(bool onlytemp,
                                     std::vector<Configuration>& pending,
                                     Progress* progress)
{
    // Stored coordinates are recomputed first only when asked, and without a poll.
    if (!onlytemp)
        computeStoredEarthCoords(nullptr, 0, 0);
    const bool pairView = curshow.kind == ViewKind::BoreholePair;
    ProgressThrottle steps(progress);
    tempcoord.clear();
    tempcoord.reserve(pending.size());
    // `tempcoord` is replaced by one coordinate per pending configuration, in the same order.
    for (Configuration& configuration : pending) {
        if (pairView) {
            tempcoord.push_back(boreboreaverage(configuration));
        } else {
            const double lateral = getlateral(configuration);
            tempcoord.push_back({lateral, depths_.depth(configuration, &linecomputations)});
        }
        steps.step();
    }
}

double VisualModel::referenceFactor(const ViewAddress& view) const
{
    // A pair view always gets reference factor 1.
    if (view.kind == ViewKind::BoreholePair)
        return 1.0;
    const std::vector<double>& p = positionsOf(view);
    const std::size_t n = p.size();
    // With fewer than five electrodes the outermost and middle electrodes coincide (or do not
    // exist), which gives factor 0.
    if (n < 5)
        return 0.0;
    // For 8 electrodes this picks p[0], p[4], p[5] and p[7]; for 5 electrodes, p[0], p[2], p[3]
    // and p[4]. The 0.1 makes `upperMiddle` one past `n / 2` for an even count, where `ceil` alone
    // would return `n / 2` itself.
    const auto upperMiddle =
        static_cast<std::size_t>(std::ceil(static_cast<double>(n) / 2.0 + 0.1));
    Configuration reference{p[0], p[n / 2], p[upperMiddle], p[n - 1]};
    return geometricfactor(reference);
}

void VisualModel::computegeomfactors(const FactorRangeRequest& request)
{
    // A request naming a view is ignored while finalising.
    if (finalizing && request.show)
        return;
    const ViewAddress view = request.show.value_or(curshow);
    std::vector<Configuration>& pending = request.databuild ? *request.databuild : databuild;
    ConfigurationList& stored = configsOf(view);

    const bool noConfigurations = stored.empty() && pending.empty();
    if (noConfigurations) {
        geometricmax.clear();
        geometricmin = "Geometric Factors: ";
    }
    // An empty view whose reference configurations are pending (the arrays generated only with
    // limits) goes on naming their range.
    const bool referencesPending = noConfigurations && view == curshow && !tempcoord.empty();
    // Without configurations, or with `onlymaxmin`, the range comes from the reference
    // configuration and `geomfactors` is left as it is.
    if (noConfigurations || request.onlymaxmin) {
        maxfactor = referenceFactor(view);
        minfactor = 0.0;
        if (!request.gradient && !referencesPending)
            return;
    } else {
        // Stored factors come first, in stored order, and pending ones after, so the factor of
        // stored point n sits at index n.
        geomfactors.clear();
        reserveHuge(geomfactors, stored.size() + pending.size());
        ProgressThrottle steps(request.progress);
        for (std::size_t n = 0; n < stored.size(); ++n) {
            Configuration configuration = stored.inNormalForm(n);
            geomfactors.push_back(geometricfactor(configuration));
            steps.step();
        }
        for (Configuration& configuration : pending) {
            geomfactors.push_back(geometricfactor(configuration));
            steps.step();
        }
        const auto [smallest, largest] =
            std::minmax_element(geomfactors.begin(), geomfactors.end());
        minfactor = *smallest;
        maxfactor = *largest;
    }
    // Keeps the text up to the last colon: "Geometric Factors: 12.3" becomes "Geometric Factors: "
    // followed by the new minimum.
    const std::size_t colon = geometricmin.rfind(':');
    geometricmin = geometricmin.substr(0, colon) + ": " + factorText(minfactor);
    geometricmax = factorText(maxfactor);
}

void VisualModel::computebounds(std::optional<ViewAddress> show)
{
    const ViewAddress view = show.value_or(curshow);
    // Pair views take their extent from the layout's slot depths scaled by `meterscale`, not from
    // the electrode list.
    std::vector<double> pairPositions;
    if (view.kind == ViewKind::BoreholePair) {
        // The extent of a pair view follows the electrode distance of the slider.
        for (double z : boreborelayouts.at(static_cast<std::size_t>(view.index)).slotZ)
            pairPositions.push_back(z * meterscale);
    }
    const std::vector<double>& positions =
        view.kind == ViewKind::BoreholePair ? pairPositions : positionsOf(view);

    // A view without electrodes has the extent 0 to 0.
    double largestPosition = 0.0;
    double smallestPosition = 0.0;
    bool anyPosition = false;
    for (double p : positions) {
        if (isRemote(p))
            continue;
        // The first finite position sets both ends, so negative positions are handled.
        largestPosition = anyPosition ? std::max(largestPosition, p) : p;
        smallestPosition = anyPosition ? std::min(smallestPosition, p) : p;
        anyPosition = true;
    }

    bool anyDepth = false;
    double largestDepth = 0.0;
    double smallestDepth = 0.0;
    const auto take = [&](const std::vector<EarthCoordinate>& coordinates) {
        for (const EarthCoordinate& coordinate : coordinates) {
            if (!anyDepth) {
                largestDepth = smallestDepth = coordinate[1];
                anyDepth = true;
            }
            largestDepth = std::max(largestDepth, coordinate[1]);
            smallestDepth = std::min(smallestDepth, coordinate[1]);
        }
    };
    take(earthOf(view));
    // Pending coordinates widen the range too, whichever view is measured.
    take(tempcoord);
    // The smallest depth is lowered by 0.1: depths from 2 to 5 give 5 and 1.9. Without any
    // coordinate, the depth runs from 0 to 1.
    boundsOf(view) =
        anyDepth ? Bounds{largestPosition, largestDepth, smallestPosition, smallestDepth - 0.1}
                 : Bounds{largestPosition, 1.0, smallestPosition, 0.0};
}

// --- Generation and commit ----------------------------------------------------------------------

bool VisualModel::generate(std::string_view arrayName,
                           const ArrayLimits& limits,
                           Progress* progress)
{
    // Generates from the current view's counters. The generated list is kept even when generation
    // stopped.
    GeneratedArray generated = generateArray(arrayName, countersOf(curshow), limits, progress);
    databuild = std::move(generated.databuild);
    linecomputations = std::move(generated.linecomputations);
    return !generated.stopped;
}

VisualModel::Additions VisualModel::additionsOf(std::vector<Configuration> pending,
                                                bool deleteoverlaps,
                                                Progress* progress) const
{
    // Works in three passes over the pending list: bring each configuration to normal form, drop
    // those equal to a stored one, then compute their coordinates. With `deleteoverlaps`, a fourth
    // pass drops those that land on an occupied spot.
    const ConfigurationList& stored = configsOf(curshow);
    const std::vector<EarthCoordinate>& earth = earthOf(curshow);
    ProgressThrottle steps(progress);
    // Asked every few thousand configurations whether the caller wants to stop.
    std::size_t counted = 0;
    const auto stepAndStop = [&] {
        steps.step();
        // Stopping is checked only every 4096 steps. A stop returns `stoppedEarly`, which has
        // empty lists.
        return progress && (++counted & 0xfffU) == 0 && progress->stopRequested();
    };
    Additions stoppedEarly;
    stoppedEarly.stopped = true;

    // Stored configurations are in normal form; comparing the pending ones in normal form too
    // keeps a mirrored pole configuration from being added a second time.
    for (Configuration& configuration : pending) {
        bringToNormalForm(configuration);
        if (stepAndStop())
            return stoppedEarly;
    }
    if (!stored.empty()) {
        const auto storedAt = [&stored](std::size_t i) { return stored[i]; };
        // The set holds indices into the stored list, so the stored configurations are not copied.
        FlatSet<Configuration, ConfigurationHash, decltype(storedAt)> storedSet(stored.size(),
                                                                                storedAt);
        for (std::size_t i = 0; i < stored.size(); ++i)
            storedSet.insert(i);
        std::erase_if(pending, [&](const Configuration& c) { return storedSet.contains(c); });
    }

    Additions additions;
    std::vector<EarthCoordinate> coordinates;
    coordinates.reserve(pending.size());
    {
        const bool pairView = curshow.kind == ViewKind::BoreholePair;
        // Uses a fresh evaluator for these depths, not the model's `depths_`.
        DepthEvaluator evaluator;
        for (Configuration& configuration : pending) {
            if (pairView) {
                coordinates.push_back(boreboreaverage(configuration));
            } else {
                const double lateral = getlateral(configuration);
                coordinates.push_back({lateral, evaluator.depth(configuration)});
            }
            if (stepAndStop())
                return stoppedEarly;
        }
    }

    if (!deleteoverlaps) {
        additions.configurations = std::move(pending);
        additions.coordinates = std::move(coordinates);
        return additions;
    }
    // The first of the points at one spot stays; the rest are dropped in place.
    // Numbers below the view's count are its points; above, the pending points kept so far.
    const std::size_t present = earth.size();
    const auto coordinateAt = [&earth, &coordinates,
                               present](std::size_t i) -> const EarthCoordinate& {
        return i < present ? earth[i] : coordinates[i - present];
    };
    FlatSet<EarthCoordinate, EarthCoordinateHash, decltype(coordinateAt)> taken(
        present + pending.size(), coordinateAt);
    for (std::size_t i = 0; i < present; ++i)
        taken.insert(i);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (stepAndStop())
            return stoppedEarly;
        // The candidate is copied into slot `kept` first, so the set's accessor can read it. If
        // the insert fails, `kept` does not move and the slot is reused. For example, with a
        // stored point at (1,2) and pending (1,2), (3,4), (3,4), only (3,4) is added. Writing into
        // existing elements keeps the references given out by the accessor valid.
        coordinates[kept] = coordinates[i];
        if (!taken.insert(present + kept))
            continue;
        pending[kept] = pending[i];
        ++kept;
    }
    pending.resize(kept);
    coordinates.resize(kept);
    additions.configurations = std::move(pending);
    additions.coordinates = std::move(coordinates);
    return additions;
}

bool VisualModel::adddatabuildtoearth(std::string_view datatype, bool deleteoverlaps)
{
    // `databuild` is moved out and cleared. Returns false when nothing new remains after the
    // filtering.
    Additions additions = additionsOf(std::move(databuild), deleteoverlaps);
    databuild.clear();
    if (additions.configurations.empty())
        return false;

    const int code = arraycode(datatype);
    // The first commit takes the array's code, and a later commit with the same code keeps it. Any
    // other code turns `arraytype` into `generalArrayCode`.
    arraytype = arraytype == -1 || arraytype == code ? code : generalArrayCode;

    ConfigurationList& stored = configsOf(curshow);
    std::vector<EarthCoordinate>& earth = earthOf(curshow);
    stored.reserve(stored.size() + additions.configurations.size());
    for (const Configuration& configuration : additions.configurations)
        stored.push_back(configuration);
    // An empty coordinate list takes the new coordinates by move; otherwise they are appended, in
    // the same order as the configurations.
    if (earth.empty())
        earth = std::move(additions.coordinates);
    else
        earth.insert(earth.end(), additions.coordinates.begin(), additions.coordinates.end());
    computegeomfactors();
    computebounds();
    return true;
}

}  // namespace qv
