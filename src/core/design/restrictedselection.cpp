#include "design/restrictedselection.h"
#include "design/viewblocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "common/numbermap.h"
#include "common/progressshare.h"
#include "design/channelcapacity.h"
#include "design/datasetgeneration.h"
#include "generation/cableentries.h"
#include "generation/depthevaluator.h"
#include "generation/geometry.h"
#include "spread/spread.h"
#include "view/addressconversions.h"
#include "view/visualmodel.h"

namespace qv {

namespace {

constexpr int generationUnits = 50;
constexpr int duplicateUnits = 100;
constexpr int walkUnits = 1000;
constexpr int blockUnits = 10000;
// Candidates handled between two stop requests where no progress is counted.
constexpr std::size_t stopSlice = std::size_t{1} << 15;

// Adding 0.0 turns -0.0 into 0.0, which compares equal to it.
double canonical(double value)
{
    return value + 0.0;
}

bool stopRequested(Progress* progress)
{
    return progress && progress->stopRequested();
}

void advance(Progress* progress, int units)
{
    if (progress)
        progress->advance(units);
}

// Lets the generator's steps serve the window without counting on the bar.
class GenerationProgress final : public Progress {
public:
    explicit GenerationProgress(Progress* outer) : outer_(outer) {}
    void advance(int) override
    {
        if (outer_)
            outer_->advance(0);
    }
    bool stopRequested() override { return qv::stopRequested(outer_); }

private:
    Progress* outer_;
};

// The distinct positions of a configuration, ascending.
struct PositionSet {
    std::array<double, 4> values{};
    int size = 0;
    bool operator==(const PositionSet& other) const
    {
        return size == other.size
               && std::equal(values.begin(), values.begin() + size, other.values.begin());
    }
};

struct PositionSetHash {
    std::size_t operator()(const PositionSet& set) const
    {
        std::size_t hash = static_cast<std::size_t>(set.size);
        const std::hash<double> hashOf;
        for (int i = 0; i < set.size; ++i)
            hash = hash * 1000003u ^ hashOf(set.values[static_cast<std::size_t>(i)]);
        return hash;
    }
};

PositionSet positionSetOf(const Configuration& configuration)
{
    PositionSet set;
    std::array<double, 4> sorted{canonical(configuration[0]), canonical(configuration[1]),
                                 canonical(configuration[2]), canonical(configuration[3])};
    std::sort(sorted.begin(), sorted.end());
    for (double value : sorted)
        if (set.size == 0 || set.values[static_cast<std::size_t>(set.size - 1)] != value)
            set.values[static_cast<std::size_t>(set.size++)] = value;
    return set;
}

// Answers whether all positions of a candidate occur in one stored configuration: every
// non-empty subset of the positions of every stored configuration is indexed once, so a
// candidate costs one look-up however many configurations the view holds.
class StoredPositionIndex {
public:
    // False when `stopped` answered true between configurations; the index is then incomplete.
    template <typename Stopped>
    bool build(const ConfigurationList& stored, const Stopped& stopped)
    {
        constexpr std::size_t slice = 4096;
        for (std::size_t n = 0; n < stored.size(); ++n) {
            if (n % slice == 0 && stopped())
                return false;
            const Configuration& configuration = stored[n];
            const PositionSet all = positionSetOf(configuration);
            for (unsigned mask = 1; mask < (1u << all.size); ++mask) {
                PositionSet subset;
                for (int i = 0; i < all.size; ++i)
                    if (mask & (1u << i))
                        subset.values[static_cast<std::size_t>(subset.size++)] =
                            all.values[static_cast<std::size_t>(i)];
                subsets_.insert(subset);
            }
        }
        return true;
    }
    bool holdsAllOf(const Configuration& candidate) const
    {
        return !subsets_.empty() && subsets_.contains(positionSetOf(candidate));
    }

private:
    std::unordered_set<PositionSet, PositionSetHash> subsets_;
};

// A range that holds the lateral position of a configuration: it is an average of midpoints of
// its electrode pairs, so it lies between its outermost electrodes, give or take the rounding of
// the average.
std::pair<double, double> lateralSpan(const Configuration& configuration)
{
    const auto [low, high] = std::minmax_element(configuration.begin(), configuration.end());
    const double margin = 1e-9 * (std::abs(*low) + std::abs(*high));
    return {*low - margin, *high + margin};
}

using CurrentPair = std::array<double, 2>;

struct CurrentPairHash {
    std::size_t operator()(const CurrentPair& pair) const
    {
        const std::hash<double> hash;
        return hash(pair[0]) * 31u ^ hash(pair[1]);
    }
};

class Selector {
public:
    Selector(VisualModel& view,
             const SelectionContext& context,
             const RestrictionRequest& request,
             Progress* progress)
        : view_(view), context_(context), request_(request), progress_(progress)
    {
    }

    RestrictionResult run();

private:
    bool channelTest() const { return request_.channeltype != 0; }
    void shiftIntoBorehole();
    // A candidate (its index in `databuild`) with its geometric factor.
    struct Keyed {
        double factor;
        std::size_t index;
    };
    // The candidates the view does not hold yet, with their factors, in generation order.
    std::optional<std::vector<Keyed>> dropKnown();
    // Sorts them by rising factor, equal factors in generation order; false when stopped.
    bool byFactor(std::vector<Keyed>& keyed) const;
    // Keeps, in place and in their order, the candidates accepted; false when stopped.
    bool walk(std::vector<Keyed>& order);
    std::optional<std::vector<Configuration>> limitByBlocks(const std::vector<Keyed>& selection,
                                                            const BlockGrid& grid);

    VisualModel& view_;
    const SelectionContext& context_;
    const RestrictionRequest& request_;
    Progress* progress_;
    std::optional<ChannelCapacity> capacity_;
};

RestrictionResult Selector::run()
{
    RestrictionResult stopped{{}, {}, true};

    GenerationProgress generation(progress_);
    if (!getdataset(view_, request_.arrayName, request_.limits, true, &generation))
        return stopped;
    advance(progress_, generationUnits);

    // The grid reaches down to the deepest candidate of this generation.
    const BlockGrid grid =
        request_.limitBlocks ? blockGridOfView(view_, request_.blocks) : BlockGrid{};

    if (channelTest())
        capacity_.emplace(view_, context_, request_.channeltype);
    shiftIntoBorehole();

    // One list of candidates is sorted and narrowed in place: with a million candidates, each
    // list is a good part of the selection's memory peak.
    std::optional<std::vector<Keyed>> accepted = dropKnown();
    if (!accepted || !byFactor(*accepted) || !walk(*accepted))
        return stopped;

    if (request_.limitBlocks && !accepted->empty()) {
        std::optional<std::vector<Configuration>> selection = limitByBlocks(*accepted, grid);
        if (!selection)
            return stopped;
        return {std::move(*selection), grid, false};
    }
    if (request_.limitBlocks)
        advance(progress_, blockUnits);
    // The configurations are copied out after the factors went: with every candidate accepted,
    // the candidates, the list and its copy at once would be the memory peak of the selection (an
    // index fits 32 bits: four thousand million candidates would not fit in memory).
    // Fresh memory is slow to take up: the window is served and Stop looked at between slices.
    constexpr std::size_t slice = 4096;
    const auto servedAndStopped = [this](std::size_t k) {
        if (k % slice != 0)
            return false;
        advance(progress_, 0);
        return stopRequested(progress_);
    };
    std::vector<std::uint32_t> indices;
    indices.reserve(accepted->size());
    for (std::size_t k = 0; k < accepted->size(); ++k) {
        if (servedAndStopped(k))
            return stopped;
        indices.push_back(static_cast<std::uint32_t>((*accepted)[k].index));
    }
    accepted.reset();
    std::vector<Configuration> selection;
    selection.reserve(indices.size());
    for (std::size_t k = 0; k < indices.size(); ++k) {
        if (servedAndStopped(k))
            return stopped;
        selection.push_back(view_.databuild[indices[k]]);
    }
    return {std::move(selection), grid, false};
}

void Selector::shiftIntoBorehole()
{
    if (view_.curshow.kind != ViewKind::Borehole)
        return;
    const auto& hole =
        context_.spread.boreholetabs.at(static_cast<std::size_t>(view_.curshow.index));
    if (hole.cable->slotCount() == 0)
        return;
    const double shift = view_.speardistance() * hole.cable->xyz(0).z;
    for (Configuration& candidate : view_.databuild)
        for (double& position : candidate)
            position += shift;  // a remote electrode stays remote
}

std::optional<std::vector<Selector::Keyed>> Selector::dropKnown()
{
    const ConfigurationList& stored = view_.configsOf(view_.curshow);
    const std::vector<Configuration>& candidates = view_.databuild;
    StoredPositionIndex storedPositions;
    if (!storedPositions.build(stored, [this] {
            advance(progress_, 0);
            return stopRequested(progress_);
        }))
        return std::nullopt;
    std::unordered_set<CurrentPair, CurrentPairHash> storedTx;
    if (request_.existingTxOnly)
        for (const Configuration& configuration : stored)
            storedTx.insert(currentPairOf(configuration));

    std::vector<bool> keep(candidates.size(), true);
    SpreadProgress bar(progress_, duplicateUnits, candidates.size());
    for (std::size_t i = candidates.size(); i-- > 0;) {
        if (stopRequested(progress_))
            return std::nullopt;
        bar.step();
        const Configuration& candidate = candidates[i];
        if (request_.existingTxOnly && !storedTx.contains(currentPairOf(candidate)))
            keep[i] = false;
        else if (storedPositions.holdsAllOf(candidate))
            keep[i] = false;
    }
    bar.finish();
    // The list is filled as it is written, a slice at a time between stop requests: memory
    // touched for the first time costs enough for tens of megabytes to hold the window up.
    std::vector<Keyed> kept;
    kept.reserve(static_cast<std::size_t>(std::count(keep.begin(), keep.end(), true)));
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (i % stopSlice == 0) {
            advance(progress_, 0);
            if (stopRequested(progress_))
                return std::nullopt;
        }
        if (!keep[i])
            continue;
        Configuration copy = candidates[i];
        kept.push_back({geometricfactor(copy), i});
    }
    return kept;
}

bool Selector::byFactor(std::vector<Keyed>& keyed) const
{
    // A radix sort on the factors' bits, least significant digit first: each pass keeps the
    // order of equal digits, so equal factors stay in their order, as in one stable sort. Every
    // pass is cut into slices between which the window is served and "Stop" read.
    constexpr int digitBits = 11;
    constexpr int digitCount = (64 + digitBits - 1) / digitBits;
    constexpr std::size_t bucketCount = std::size_t{1} << digitBits;
    const auto stopped = [this] {
        advance(progress_, 0);
        return stopRequested(progress_);
    };
    const std::size_t n = keyed.size();
    const auto digitOf = [](const Keyed& k, int digit) {
        return static_cast<std::size_t>(numberOrder(k.factor) >> (digit * digitBits))
               & (bucketCount - 1);
    };
    std::vector<std::array<std::size_t, bucketCount>> counts(digitCount);
    for (std::size_t i = 0; i < n; ++i) {
        if (i % stopSlice == 0 && stopped())
            return false;
        const std::uint64_t order = numberOrder(keyed[i].factor);
        for (int digit = 0; digit < digitCount; ++digit)
            ++counts[static_cast<std::size_t>(digit)]
                    [static_cast<std::size_t>(order >> (digit * digitBits)) & (bucketCount - 1)];
    }
    // Each pass scatters over the whole of its target: memory touched for the first time is
    // cleared a slice at a time beforehand, so that its cost does not fall on one slice.
    std::unique_ptr<Keyed[]> spare;
    const auto copySliced = [&stopped, n](const Keyed* source, Keyed* target) {
        for (std::size_t start = 0; start < n; start += stopSlice) {
            if (stopped())
                return false;
            const std::size_t end = std::min(start + stopSlice, n);
            if (source)
                std::copy(source + start, source + end, target + start);
            else
                std::fill(target + start, target + end, Keyed{});
        }
        return true;
    };
    Keyed* from = keyed.data();
    for (int digit = 0; digit < digitCount; ++digit) {
        std::array<std::size_t, bucketCount>& places = counts[static_cast<std::size_t>(digit)];
        // A digit that all factors share leaves the order as it is.
        if (std::find(places.begin(), places.end(), n) != places.end())
            continue;
        std::size_t start = 0;
        for (std::size_t& place : places)
            start += std::exchange(place, start);
        if (!spare) {
            spare.reset(new Keyed[n]);
            if (!copySliced(nullptr, spare.get()))
                return false;
        }
        Keyed* to = from == keyed.data() ? spare.get() : keyed.data();
        for (std::size_t i = 0; i < n; ++i) {
            if (i % stopSlice == 0 && stopped())
                return false;
            to[places[digitOf(from[i], digit)]++] = from[i];
        }
        from = to;
    }
    return from == keyed.data() || copySliced(from, keyed.data());
}

bool Selector::walk(std::vector<Keyed>& order)
{
    const bool surfaceView = view_.curshow.kind == ViewKind::Surface;
    const bool everyCable = std::all_of(request_.useCable.begin(), request_.useCable.end(),
                                        [](bool use) { return use; });
    // Cables matter only when a box is clear in the surface view. They are found for a slice of
    // candidates at a time, as the walk reaches it.
    const bool cableTest = surfaceView && !everyCable;
    const std::vector<int> usable =
        cableTest ? usableElectrodesPerCable(context_.spread) : std::vector<int>{};
    std::vector<Configuration> slice;
    std::vector<CableNumbers> cables;
    const bool ignoreThresholds = request_.arrayName == "All Combinations";

    std::size_t accepted = 0;
    SpreadProgress bar(progress_, walkUnits, order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (stopRequested(progress_))
            return false;
        bar.step();
        if (cableTest && k % stopSlice == 0) {
            // The places from k on are not yet overwritten by the accepted ones.
            slice.clear();
            for (std::size_t i = k; i < std::min(k + stopSlice, order.size()); ++i)
                slice.push_back(view_.databuild[order[i].index]);
            cables = cableentries(slice, view_.positionsOf(view_.curshow), usable);
        }
        const Configuration& candidate = view_.databuild[order[k].index];
        const double factor = order[k].factor;
        const bool withinThresholds =
            ignoreThresholds
            || (request_.bottomThreshold <= factor && factor <= request_.topThreshold);
        if (!withinThresholds)
            continue;
        if (cableTest && !buildoncables(cables[k % stopSlice], request_.useCable, surfaceView))
            continue;
        if (channelTest() && request_.existingTxOnly
            && !capacity_->fitsExistingInjection(candidate))
            continue;
        order[accepted++] = order[k];
    }
    bar.finish();
    order.resize(accepted);
    return true;
}

std::optional<std::vector<Configuration>> Selector::limitByBlocks(
    const std::vector<Keyed>& selection,
    const BlockGrid& grid)
{
    const int capacity = request_.blocks.capacity;
    BlockFinder finder(grid);
    std::vector<int> counts(grid.size(), 0);
    for (const EarthCoordinate& point : view_.earthOf(view_.curshow)) {
        finder.visitBlocksHolding(point, [&](std::size_t block) {
            if (counts[block] < capacity)
                ++counts[block];
            return false;
        });
    }
    std::size_t blocksWithRoom = static_cast<std::size_t>(
        std::count_if(counts.begin(), counts.end(), [capacity](int n) { return n < capacity; }));

    finder.watchRoom(counts, capacity);

    view_.tempcoord.clear();
    const bool channelsHere = channelTest() && !request_.existingTxOnly;
    DepthEvaluator evaluator;
    std::vector<Configuration> kept;
    SpreadProgress bar(progress_, blockUnits, selection.size());
    // The candidates are read in order of their factor, all over the generation: each is asked
    // for from memory a few turns ahead.
    constexpr std::size_t ahead = 16;
    for (std::size_t k = 0; k < selection.size(); ++k) {
        if (stopRequested(progress_))
            return std::nullopt;
        bar.step();
        // Once every block is full, no further configuration can find room.
        if (blocksWithRoom == 0)
            break;
        if (k + ahead < selection.size())
            __builtin_prefetch(&view_.databuild[selection[k + ahead].index]);
        Configuration configuration = view_.databuild[selection[k].index];
        // The depth comes from the evaluator's table; the lateral position, dearer, only where a
        // block with room at that depth reaches across the span of the electrodes.
        const double depth = evaluator.depth(configuration);
        const auto [left, right] = lateralSpan(configuration);
        if (!finder.roomAcross(left, right, depth))
            continue;
        const EarthCoordinate point{view_.getlateral(configuration), depth};
        const std::optional<std::size_t> block = finder.firstWithRoom(point, counts, capacity);
        if (!block)
            continue;
        if (channelsHere && !capacity_->fitsChannels(configuration))
            continue;
        if (++counts[*block] == capacity) {
            --blocksWithRoom;
            finder.markFull(*block);
        }
        kept.push_back(configuration);
    }
    bar.finish();
    return kept;
}

}  // namespace

int restrictionProgressTotal(const RestrictionRequest& request)
{
    return generationUnits + duplicateUnits + walkUnits + (request.limitBlocks ? blockUnits : 0);
}

RestrictionResult getrestricted(VisualModel& view,
                                const SelectionContext& context,
                                const RestrictionRequest& request,
                                Progress* progress)
{
    return Selector(view, context, request, progress).run();
}

}  // namespace qv
