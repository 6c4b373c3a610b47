/*
 * Searches for an order of the protocol's injections whose gap lists score a lower quality number,
 * keeping the best order found and showing it as it improves. Each step of `randomoptimizexml`
 * computes the gaps of the working start and end part, `findBestStep` picks an untried entry with
 * the lowest gap, and `takestep` tries exchanging it with nearby entries of its own part through
 * `TrialExchanges`, or shuffles a few entries at random when nothing was picked. Entries that fail
 * to move go into a tried list. When that list reaches one less than the entry count, a forced
 * phase restarts from the best order, restricts the choice to a growing force list and accepts the
 * cheapest exchange. The run ends only on a stop request, after which the best order is written
 * back through `newdataset`.
 */
#include "ordering/orderoptimizer.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "app/guidata.h"
#include "ordering/optimizationstate.h"
#include "ordering/trialexchanges.h"

namespace qv {

namespace {

using EntryRefs = std::vector<const DatasetEntry*>;

void mixHash(std::size_t& seed, int value)
{
    // Folds the value and shifted copies of the seed into the seed, so the same ids in another
    // order give another hash.
    seed ^= std::hash<int>()(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// Hashes the measurement of an entry (Tx pair, Rx set and Rx pairs); the star is left out so
// that the same hash serves look-ups with and without it.
struct MeasurementHash {
    std::size_t operator()(const DatasetEntry* entry) const
    {
        // Starting from the pair count and hashing only what `SameMeasurement` compares keeps
        // entries equal under that comparison on equal hashes.
        std::size_t seed = entry->rxpairs.size();
        mixHash(seed, entry->tx[0]);
        mixHash(seed, entry->tx[1]);
        for (int id : entry->rxset)
            mixHash(seed, id);
        for (const IdPair& pair : entry->rxpairs) {
            mixHash(seed, pair[0]);
            mixHash(seed, pair[1]);
        }
        return seed;
    }
};

// Compares the pointed-to entries with their own `==`, so an `EntrySet` finds any entry equal in
// value, not only the same object.
struct SameEntry {
    bool operator()(const DatasetEntry* a, const DatasetEntry* b) const { return *a == *b; }
};

// Equality of the measurement alone, star ignored, so a starred and an unstarred copy of one
// measurement share a key in `FirstPositionOfMeasurement`.
struct SameMeasurement {
    bool operator()(const DatasetEntry* a, const DatasetEntry* b) const
    {
        return a->tx == b->tx && a->rxset == b->rxset && a->rxpairs == b->rxpairs;
    }
};

using EntrySet = std::unordered_set<const DatasetEntry*, MeasurementHash, SameEntry>;
using FirstPositionOfMeasurement =
    std::unordered_map<const DatasetEntry*, std::size_t, MeasurementHash, SameMeasurement>;

// The pointers stay valid only while `data` is neither changed nor reallocated.
EntryRefs refsOf(const Dataset& data)
{
    EntryRefs refs;
    refs.reserve(data.size());
    for (const DatasetEntry& entry : data)
        refs.push_back(&entry);
    return refs;
}

EntryRefs refsOf(const Dataset& datastart, const Dataset& dataend)
{
    EntryRefs refs;
    refs.reserve(datastart.size() + dataend.size());
    for (const DatasetEntry& entry : datastart)
        refs.push_back(&entry);
    for (const DatasetEntry& entry : dataend)
        refs.push_back(&entry);
    return refs;
}

Dataset concatenated(const Dataset& datastart, const Dataset& dataend)
{
    Dataset data = datastart;
    data.insert(data.end(), dataend.begin(), dataend.end());
    return data;
}

// Candidates are the untried entries whose gap is lowest in either list: `firstrun` holds one gap
// per entry, and `secondrun` one per unstarred entry in order. Ties are broken by each candidate's
// gap in the other list, the smallest winning. Example: if the lowest gap is 1, held by entries A
// and B in `firstrun`, and their `secondrun` gaps are 4 and 2, B is returned. The entry is
// returned as a copy, so the caller may reorder the parts afterwards.
std::optional<DatasetEntry> findBestStep(const EntryRefs& dataset,
                                         const std::vector<int>& firstrun,
                                         const std::vector<int>& secondrun,
                                         const TriedList& tried,
                                         const Dataset* forcelist)
{
    // Restricted to the forced entries, with the gaps that go with them.
    EntryRefs forcedEntries;
    std::vector<int> forcedFirstrun;
    std::vector<int> forcedSecondrun;
    const EntryRefs* entries = &dataset;
    const std::vector<int>* first = &firstrun;
    const std::vector<int>* second = &secondrun;
    if (forcelist) {
        EntrySet forced;
        for (const DatasetEntry& entry : *forcelist)
            forced.insert(&entry);
        // `k` counts unstarred entries of the whole dataset, so `secondrun[k]` is the gap of this
        // very entry, and the forced gaps keep the order of the forced unstarred entries.
        std::size_t k = 0;
        for (std::size_t i = 0; i < dataset.size(); ++i) {
            // Matching is by value, so every entry equal to one in the force list counts as
            // forced.
            const bool isForced = forced.count(dataset[i]) > 0;
            if (isForced) {
                forcedEntries.push_back(dataset[i]);
                forcedFirstrun.push_back(firstrun[i]);
            }
            if (!dataset[i]->star) {
                if (isForced && k < secondrun.size())
                    forcedSecondrun.push_back(secondrun[k]);
                ++k;
            }
        }
        entries = &forcedEntries;
        first = &forcedFirstrun;
        second = &forcedSecondrun;
    }

    EntryRefs unstarred;
    for (const DatasetEntry* entry : *entries) {
        if (!entry->star)
            unstarred.push_back(entry);
    }
    EntrySet triedEntries;
    // A step that chose nothing records an empty entry; it adds to the tried count but excludes no
    // entry.
    for (const std::optional<DatasetEntry>& entry : tried) {
        if (entry)
            triedEntries.insert(&*entry);
    }

    // The running minimum starts at twice the entry count, and a lower gap in either list discards
    // the candidates found so far in both.
    long long lowest = 2 * static_cast<long long>(entries->size());
    std::vector<std::size_t> firstCandidates;
    std::vector<std::size_t> secondCandidates;
    std::size_t k = 0;
    for (std::size_t f = 0; f < entries->size(); ++f) {
        const DatasetEntry* entry = (*entries)[f];
        const bool untried = triedEntries.count(entry) == 0;
        if (untried && f < first->size()) {
            const int gap = (*first)[f];
            if (gap == lowest) {
                firstCandidates.push_back(f);
            } else if (gap < lowest) {
                firstCandidates = {f};
                secondCandidates.clear();
                lowest = gap;
            }
        }
        if (!entry->star) {
            // The k-th unstarred entry is this very entry, so it is untried alike.
            if (untried && k < second->size()) {
                const int gap = (*second)[k];
                if (gap == lowest) {
                    secondCandidates.push_back(k);
                } else if (gap < lowest) {
                    firstCandidates.clear();
                    secondCandidates = {k};
                    lowest = gap;
                }
            }
            ++k;
        }
    }
    if (firstCandidates.empty() && secondCandidates.empty())
        return std::nullopt;

    // The gap of each candidate in the other list.
    FirstPositionOfMeasurement firstUnstarred;
    for (std::size_t u = 0; u < unstarred.size(); ++u)
        firstUnstarred.try_emplace(unstarred[u], u);
    FirstPositionOfMeasurement firstEntry;
    for (std::size_t f = 0; f < entries->size(); ++f)
        firstEntry.try_emplace((*entries)[f], f);

    std::vector<std::optional<long long>> firstValues;
    for (std::size_t f : firstCandidates) {
        std::optional<long long> value;
        // Without unstarred entries a first-list candidate gets no value at all, and a run where
        // no candidate has one ends with no entry.
        if (!unstarred.empty()) {
            const auto found = firstUnstarred.find((*entries)[f]);
            if (found == firstUnstarred.end())
                value = static_cast<long long>(unstarred.size());
            else if (found->second < second->size())
                value = (*second)[found->second];
        }
        firstValues.push_back(value);
    }
    std::vector<std::optional<long long>> secondValues;
    for (std::size_t u : secondCandidates) {
        std::optional<long long> value;
        const auto found = firstEntry.find(unstarred[u]);
        if (found != firstEntry.end() && found->second < first->size())
            value = (*first)[found->second];
        secondValues.push_back(value);
    }

    std::optional<long long> smallest;
    for (const auto* values : {&firstValues, &secondValues}) {
        for (const std::optional<long long>& value : *values) {
            if (value && (!smallest || *value < *smallest))
                smallest = value;
        }
    }
    if (!smallest)
        return std::nullopt;
    // On equal values the first-list candidates win over the second-list ones, each in the order
    // they were found.
    for (std::size_t i = 0; i < firstCandidates.size(); ++i) {
        if (firstValues[i] == smallest)
            return *(*entries)[firstCandidates[i]];
    }
    for (std::size_t i = 0; i < secondCandidates.size(); ++i) {
        if (secondValues[i] == smallest)
            return *unstarred[secondCandidates[i]];
    }
    return std::nullopt;
}

bool holds(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool txHolds(const DatasetEntry& entry, int id)
{
    return entry.tx[0] == id || entry.tx[1] == id;
}

// The entry's electrodes in order: the Tx pair, then the Rx electrode set.
std::vector<int> electrodesOf(const DatasetEntry& entry)
{
    std::vector<int> ids{entry.tx[0], entry.tx[1]};
    ids.insert(ids.end(), entry.rxset.begin(), entry.rxset.end());
    return ids;
}

// The position of the last entry of `part` that `uses` accepts, or 0 when none does.
template <class Uses>
std::size_t lastPositionOr0(const Dataset& part, const Uses& uses)
{
    // When no entry matches, position 0 is returned, and `randommove` then leaves the part as it
    // is, since it can only draw 0 for that position.
    for (std::size_t i = part.size(); i > 0; --i) {
        if (uses(part[i - 1]))
            return i - 1;
    }
    return 0;
}

// The first electrode of `entry` that is in `wanted`, else its last electrode.
int firstWantedElectrode(const DatasetEntry& entry, const std::vector<int>& wanted)
{
    const std::vector<int> ids = electrodesOf(entry);
    for (int id : ids) {
        if (holds(wanted, id))
            return id;
    }
    // Every entry has its two Tx electrodes, so the list is never empty.
    return ids.back();
}

// Shuffles a few entries of both parts backwards when no entry is worth moving. The electrode
// numbers are those of the standard roll-along spread this perturbation was tuned for.
bool randomperturbation(Dataset& datastart, Dataset& dataend, RandomSource& random)
{
    constexpr int rolledTxElectrode = 21;
    constexpr int firstHighElectrode = 62;

    std::set<int> startElectrodes;
    for (const DatasetEntry& entry : datastart) {
        const std::vector<int> ids = electrodesOf(entry);
        startElectrodes.insert(ids.begin(), ids.end());
    }
    std::vector<int> lowElectrodes(startElectrodes.begin(), startElectrodes.end());
    // Keeps the lower half of the sorted start electrodes plus one, e.g. 4 of 7; the `min` stops
    // an empty list from growing by one.
    lowElectrodes.resize(std::min(lowElectrodes.size(), lowElectrodes.size() / 2 + 1));

    std::set<int> endElectrodes;
    for (const DatasetEntry& entry : dataend) {
        for (int id : electrodesOf(entry)) {
            // Only electrodes numbered at least `firstHighElectrode` are collected; with none,
            // `firstWantedElectrode` falls back to the last electrode of the entry.
            if (id >= firstHighElectrode)
                endElectrodes.insert(id);
        }
    }
    const std::vector<int> highElectrodes(endElectrodes.begin(), endElectrodes.end());

    const auto usesElectrode = [](int id) {
        return [id](const DatasetEntry& entry) {
            return txHolds(entry, id) || holds(entry.rxset, id);
        };
    };

    bool moved = false;
    // Both bounds are drawn inclusively, so there are 0 to 5 rounds, and 0 rounds moves nothing
    // and returns false.
    const int repetitions = random.uniform(0, 5);
    for (int r = 0; r < repetitions; ++r) {
        // The die has 7 faces: 0 to 2 move the last end entry whose Tx holds `rolledTxElectrode`,
        // 2 also moves an end entry using a high electrode, and 3 to 6 move a start entry using a
        // low electrode.
        const int die = random.uniform(0, 6);
        if (die <= 2 && !dataend.empty()) {
            const std::size_t e = lastPositionOr0(dataend, [](const DatasetEntry& entry) {
                return txHolds(entry, rolledTxElectrode);
            });
            randommove(dataend, e, random);
            moved = true;
        }
        if (die == 2 && !dataend.empty()) {
            const int t = firstWantedElectrode(dataend.back(), highElectrodes);
            randommove(dataend, lastPositionOr0(dataend, usesElectrode(t)), random);
            moved = true;
        }
        if (die >= 3 && !datastart.empty()) {
            const int t = firstWantedElectrode(datastart.front(), lowElectrodes);
            randommove(datastart, lastPositionOr0(datastart, usesElectrode(t)), random);
            moved = true;
        }
    }
    return moved;
}

bool sameConcatenation(const GapLists& a, const GapLists& b)
{
    // The two lists are compared as one sequence, downset then downstarset, so [1, 2] + [3] equals
    // [1] + [2, 3].
    if (a.downset.size() + a.downstarset.size() != b.downset.size() + b.downstarset.size())
        return false;
    const auto at = [](const GapLists& lists, std::size_t i) {
        return i < lists.downset.size() ? lists.downset[i]
                                        : lists.downstarset[i - lists.downset.size()];
    };
    const std::size_t size = a.downset.size() + a.downstarset.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (at(a, i) != at(b, i))
            return false;
    }
    return true;
}

}  // namespace

// --- Random source -------------------------------------------------------------------------

StandardRandomSource::StandardRandomSource() : engine_(std::random_device{}())
{
}

// A fixed seed, for a run that depends on a given sequence of draws.
StandardRandomSource::StandardRandomSource(std::uint32_t seed) : engine_(seed)
{
}

int StandardRandomSource::uniform(int low, int high)
{
    // `uniform_int_distribution` includes both `low` and `high`.
    return std::uniform_int_distribution<int>(low, high)(engine_);
}

// --- Choosing and moving entries -----------------------------------------------------------

std::optional<DatasetEntry> findbeststep(const Dataset& dataset,
                                         const std::vector<int>& firstrun,
                                         const std::vector<int>& secondrun,
                                         const TriedList& tried,
                                         const Dataset* forcelist)
{
    // The public form works on references into `dataset`, which stays untouched.
    return findBestStep(refsOf(dataset), firstrun, secondrun, tried, forcelist);
}

void populateforcelist(const std::vector<int>& firstrun,
                       const std::vector<int>& secondrun,
                       const Dataset& data,
                       Dataset& forcelist)
{
    // With no gaps at all the force list stays as it was.
    if (firstrun.empty() && secondrun.empty())
        return;
    int smallest = std::numeric_limits<int>::max();
    for (int gap : firstrun)
        smallest = std::min(smallest, gap);
    for (int gap : secondrun)
        smallest = std::min(smallest, gap);

    EntrySet present;
    for (const DatasetEntry& entry : forcelist)
        present.insert(&entry);
    EntryRefs additions;
    // An entry is offered when its gap is the smallest of both lists, one above it, or equal to
    // the length of its own list; the widening keeps `smallest + 1` from overflowing. Entries
    // already in the force list, compared by value, are not offered again.
    const auto offer = [&](const DatasetEntry* entry, long long gap, std::size_t listLength) {
        if (gap != smallest && gap != static_cast<long long>(smallest) + 1
            && gap != static_cast<long long>(listLength))
            return;
        if (present.insert(entry).second)
            additions.push_back(entry);
    };
    EntryRefs unstarred;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i < firstrun.size())
            offer(&data[i], firstrun[i], firstrun.size());
        if (!data[i].star)
            unstarred.push_back(&data[i]);
    }
    // Gaps of `secondrun` pair with the unstarred entries in order; the shorter of the two sets
    // the count.
    for (std::size_t i = 0; i < unstarred.size() && i < secondrun.size(); ++i)
        offer(unstarred[i], secondrun[i], secondrun.size());
    // Additions are appended only after the scan, since appending earlier could reallocate
    // `forcelist` and leave the pointers in `present` dangling.
    for (const DatasetEntry* entry : additions)
        forcelist.push_back(*entry);
}

std::optional<std::size_t> findentry(const Dataset& part, const DatasetEntry& entry)
{
    // The first entry equal in value; later duplicates are never found.
    const auto found = std::find(part.begin(), part.end(), entry);
    if (found == part.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - part.begin());
}

bool moveentry(Dataset& datastart,
               Dataset& dataend,
               OrderPart part,
               std::size_t e,
               const GapLists& reference,
               int gapok,
               bool zeroqualok,
               WorkPoll* poll)
{
    Dataset& entries = part == OrderPart::Start ? datastart : dataend;
    if (e >= entries.size())
        return false;
    // `TrialExchanges` sees the start part followed by the end part, so end positions are shifted
    // by the start part's size.
    const std::size_t base = part == OrderPart::Start ? 0 : datastart.size();
    TrialExchanges trials(datastart, dataend, reference, gapok);

    // Offsets 1, -1, 2, -2, ... as far as the part reaches on either side.
    const long long up = static_cast<long long>(entries.size() - 1 - e);
    const long long down = static_cast<long long>(e);
    std::vector<long long> offsets;
    offsets.reserve(static_cast<std::size_t>(up + down));
    for (long long distance = 1; distance <= std::max(up, down); ++distance) {
        if (distance <= up)
            offsets.push_back(distance);
        if (distance <= down)
            offsets.push_back(-distance);
    }
    // With `zeroqualok` the progress total spans both passes over the offsets.
    const std::size_t total = zeroqualok ? 2 * offsets.size() : offsets.size();
    const auto other = [e](long long offset) {
        return static_cast<std::size_t>(static_cast<long long>(e) + offset);
    };

    std::size_t done = 0;
    for (long long offset : offsets) {
        // The nearest exchange that `compare` reports as better (1) is taken at once, and the rest
        // are never tried.
        if (trials.compare(base + e, base + other(offset), zeroqualok) == 1) {
            std::swap(entries[e], entries[other(offset)]);
            return true;
        }
        if (poll && poll->poll(++done, total))
            return false;  // abandoned: the part is as it was
    }
    if (!zeroqualok)
        return false;

    // The forced fallback: the tried exchange with the smallest quality number, the first of
    // equals.
    std::optional<std::pair<double, long long>> cheapest;
    for (long long offset : offsets) {
        const std::optional<double> bound =
            cheapest ? std::optional<double>(cheapest->first) : std::nullopt;
        if (const auto quality = trials.qualityBelow(base + e, base + other(offset), bound))
            cheapest = std::make_pair(*quality, offset);
        if (poll && poll->poll(++done, total))
            return false;
    }
    // Even when the fallback exchanges, false is returned, so the caller still records the entry
    // as tried.
    if (cheapest)
        std::swap(entries[e], entries[other(cheapest->second)]);
    return false;
}

void randommove(Dataset& part, std::size_t e, RandomSource& random)
{
    if (e >= part.size())
        return;
    // The partner is drawn from positions 0 to `e`, so an entry only ever moves towards the front,
    // or stays.
    const int r = random.uniform(-static_cast<int>(e), 0);
    std::swap(part[e], part[static_cast<std::size_t>(static_cast<long long>(e) + r)]);
}

bool takestep(Dataset& datastart,
              Dataset& dataend,
              const std::optional<DatasetEntry>& movedata,
              const GapLists& lists,
              int gapok,
              bool force,
              RandomSource& random,
              WorkPoll* poll)
{
    // No chosen entry means no entry was worth moving, so the order is shaken at random instead.
    if (!movedata)
        return randomperturbation(datastart, dataend, random);
    bool moved = false;
    if (const auto e = findentry(datastart, *movedata))
        moved = moveentry(datastart, dataend, OrderPart::Start, *e, lists, gapok, force, poll);
    // An entry found in both parts is moved in each, and the end part's result is the one
    // returned.
    if (const auto e = findentry(dataend, *movedata))
        moved = moveentry(datastart, dataend, OrderPart::End, *e, lists, gapok, force, poll);
    return moved;
}

// --- The optimisation ----------------------------------------------------------------------

void randomoptimizexml(int gapok,
                       GUIdata& dataGUI,
                       OptimizeProgress& progress,
                       RandomSource& random)
{
    // Missing parts are worked on as empty ones; the state's own parts change only through
    // `showBest`.
    Dataset datastart = dataGUI.datastart.value_or(Dataset{});
    Dataset dataend = dataGUI.dataend.value_or(Dataset{});
    // The order the run is measured against at the end to decide whether the protocol changed.
    const Dataset orderAtStart =
        dataGUI.dataset ? *dataGUI.dataset : concatenated(datastart, dataend);
    const long long n = static_cast<long long>(datastart.size() + dataend.size());

    // The tried list and the forced-tried list become one list when a forced phase begins, and
    // part again when either is replaced; shared pointers keep that identity.
    auto tried = std::make_shared<TriedList>();
    auto forcedTried = std::make_shared<TriedList>();
    Dataset forcelist;
    GapLists previous;

    Dataset bestStart = datastart;
    Dataset bestEnd = dataend;
    // The starting bound is the entry count to the fourth power, so an order counts as best only
    // with a quality below it.
    double bestQuality = static_cast<double>(n) * static_cast<double>(n) * static_cast<double>(n)
                         * static_cast<double>(n);
    const auto showBest = [&] {
        dataGUI.datastart = bestStart;
        dataGUI.dataend = bestEnd;
        startendtoset(dataGUI);
        progress.bestOrderShown();
    };
    // The starting order is shown as best before any step is taken.
    showBest();

    long long step = 0;
    int noforcesteps = 0;
    int value = 0;
    // The maximum matches the tried count (`n - 1`) at which a forced phase begins.
    progress.setProgressMaximum(static_cast<int>(n - 1));
    progress.setProgressValue(0);

    GapCalculator calculator;
    GapLists lists;
    for (;;) {
        ++step;
        progress.showIterations(iterationsText(step));
        if (dataGUI.stopiter || progress.stopRequested())
            break;
        ++value;
        progress.advance(1);
        // A stop pressed while events ran still lets this step judge the order it starts with,
        // but not search for the next one: that search would only change the working parts,
        // which the next step leaves unjudged.
        const bool stopping = dataGUI.stopiter || progress.stopRequested();

        bool force = false;
        // A forced step restarts from the best order, and `tried` now shares `forcedTried`, so
        // what this phase rules out is kept for later forced phases until an improvement or a move
        // replaces `tried`.
        if (static_cast<long long>(tried->size()) == n - 1) {
            value = 0;
            progress.setProgressValue(value);
            noforcesteps = 0;
            tried = forcedTried;
            force = true;
            datastart = bestStart;
            dataend = bestEnd;
        }

        calculator.compute(datastart, dataend, lists);
        const double quality = qualitynumber(lists.downset, lists.downstarset, gapok);
        // An improvement empties the tried lists and the force list, since they were gathered
        // against a worse order.
        if (quality < bestQuality) {
            value = 0;
            progress.setProgressValue(value);
            tried = std::make_shared<TriedList>();
            forcedTried = std::make_shared<TriedList>();
            forcelist = Dataset{};
            bestQuality = quality;
            bestStart = datastart;
            bestEnd = dataend;
            progress.showQualityMeasure(qualityMeasureText(quality, static_cast<std::size_t>(n)));
            showBest();
        }

        if (!sameConcatenation(lists, previous)) {
            // The progress value drops to `value - max(value, noforcesteps)`, at most 0; e.g.
            // value 4 with 7 steps since the last forced phase gives -3.
            value -= std::max(value, noforcesteps);
            progress.setProgressValue(value);
        }
        previous = lists;
        // The next pass increments the step count and then breaks on the same stop.
        if (stopping)
            continue;

        // These refer into the working parts; `chosen` is a copy, so `takestep` may reorder the
        // parts after it.
        const EntryRefs working = refsOf(datastart, dataend);
        std::optional<DatasetEntry> chosen;
        if (!force) {
            chosen = findBestStep(working, lists.downset, lists.downstarset, *tried, nullptr);
        } else {
            populateforcelist(lists.downset, lists.downstarset, concatenated(datastart, dataend),
                              forcelist);
            chosen = findBestStep(working, lists.downset, lists.downstarset, *tried, &forcelist);
            // In a forced step the choice is recorded in the forced list as well.
            if (chosen)
                forcedTried->push_back(chosen);
        }

        const bool moved =
            takestep(datastart, dataend, chosen, lists, gapok, force, random, &progress);
        // After a move every entry may be tried again; a failed or empty choice raises the tried
        // count towards a forced phase.
        if (!moved)
            tried->push_back(chosen);
        else
            tried = std::make_shared<TriedList>();
        ++noforcesteps;
    }

    dataGUI.dataset = concatenated(bestStart, bestEnd);
    // The best order is split again at the spread's separator, and the flag is set only when the
    // order differs from the one at the start, never cleared.
    newdataset(dataGUI);
    if (*dataGUI.dataset != orderAtStart)
        dataGUI.protocolchanged = true;
}

}  // namespace qv
