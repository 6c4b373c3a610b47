// The indexed gap lists, the precounted comparison, the looked-up weights, the indexed star
// marking and the trial exchanges of the optimiser against plain implementations of their
// definitions, on random data.
#include <algorithm>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ordering/orderoptimizer.h"
#include "ordering/sequencequality.h"

using qv::Dataset;
using qv::DatasetEntry;

namespace {

// The gap list straight from its definition: for each entry the distance to the first later
// entry it repulses, then the trailing block of conflict-free entries counted as the length.
std::vector<int> plainGaps(const std::vector<DatasetEntry>& sequence)
{
    // Example: three entries where entry 0 repulses only entry 2. The first loop gives {1, 1, 0}.
    // Scanning from the end, entries 2 and 1 have gap n - 1 - i and become 3, and entry 0 (1, not
    // 2) stops the scan, giving {1, 3, 3}.
    const int n = static_cast<int>(sequence.size());
    std::vector<int> gaps(sequence.size());
    for (int i = 0; i < n; ++i) {
        int j = i + 1;
        while (j < n && !qv::repulse(sequence[i], sequence[j]))
            ++j;
        // With no later conflict j is n, so the gap is n - 1 - i. Any conflict gives at most n - 2
        // - i, so only conflict-free entries reach that value.
        gaps[i] = j - i - 1;
    }
    for (int i = n - 1; i >= 0; --i) {
        // Stops at the first entry from the end that has a later conflict; conflict-free entries
        // before it keep n - 1 - i.
        if (gaps[i] != n - 1 - i)
            break;
        gaps[i] = n;
    }
    return gaps;
}

// downset is built from start and end joined; downstarset only from their unstarred entries, with
// the unstarred gaps counted among themselves.
qv::GapLists plainLists(const Dataset& start, const Dataset& end)
{
    Dataset all = start;
    all.insert(all.end(), end.begin(), end.end());
    Dataset unstarred;
    for (const DatasetEntry& entry : all) {
        if (!entry.star)
            unstarred.push_back(entry);
    }
    return {plainGaps(all), plainGaps(unstarred)};
}

// Walks gap values from 0 up to min(gapok, largest - 1). At the first value whose count differs,
// fewer in changed gives 1 and more gives -1; with swapok an equal count gives 1 at once. Example:
// orig {0, 2}, changed {1, 2}, gapok 3: at value 0, orig has one and changed none, so 1. If every
// gap is 0, largest is 0 and no value is checked, so 0.
int plainCompare(const std::vector<int>& orig,
                 const std::vector<int>& changed,
                 int gapok,
                 bool swapok)
{
    if (orig.empty() && changed.empty())
        return 0;
    int largest = -1;
    for (int g : orig)
        largest = std::max(largest, g);
    for (int g : changed)
        largest = std::max(largest, g);
    for (int i = 0; i <= std::min(gapok, largest - 1); ++i) {
        const auto inOrig = std::count(orig.begin(), orig.end(), i);
        const auto inChanged = std::count(changed.begin(), changed.end(), i);
        if (inChanged < inOrig || (swapok && inChanged == inOrig))
            return 1;
        if (inChanged > inOrig)
            return -1;
    }
    return 0;
}

// Random protocols: Tx pairs and Rx sets drawn from `electrodes` ids (a few remote ones among
// them when `withRemote`), some entries starred, ids shifted by `idOffset`.
struct OrderShape {
    int entries;
    int electrodes;
    int maxRxSet;
    bool withRemote;
    int idOffset;
};

Dataset randomOrder(std::mt19937& random, const OrderShape& shape)
{
    std::uniform_int_distribution<int> electrode(1, shape.electrodes);
    std::uniform_int_distribution<int> rxCount(0, shape.maxRxSet);
    std::uniform_int_distribution<int> percent(0, 99);
    // When withRemote is set, about 5 in 100 ids are the remote 0, which is never shifted by
    // idOffset.
    const auto id = [&] {
        if (shape.withRemote && percent(random) < 5)
            return 0;
        return electrode(random) + shape.idOffset;
    };
    Dataset order(static_cast<std::size_t>(shape.entries));
    for (DatasetEntry& entry : order) {
        // The two Tx electrodes may be the same or remote; the optimiser code is expected to cope
        // with that.
        entry.tx = {id(), id()};
        const int count = rxCount(random);
        for (int k = 0; k < count; ++k) {
            const int rx = id();
            // Repeated draws are skipped, so an Rx set can be shorter than count.
            if (std::find(entry.rxset.begin(), entry.rxset.end(), rx) == entry.rxset.end())
                entry.rxset.push_back(rx);
        }
        entry.star = percent(random) < 20;
    }
    return order;
}

class GapListProperty : public ::testing::TestWithParam<OrderShape> {};

TEST_P(GapListProperty, IndexedListsEqualTheDefinition)
{
    // A fixed seed keeps each run reproducible; adding the entry count gives each shape its own
    // stream.
    std::mt19937 random(20240611u + static_cast<unsigned>(GetParam().entries));
    std::uniform_int_distribution<int> cutAt(0, GetParam().entries);
    // State left in the calculator by an earlier round must not change a later result.
    qv::GapCalculator calculator;  // reused, as the optimiser does
    for (int round = 0; round < 300; ++round) {
        const Dataset order = randomOrder(random, GetParam());
        // cut runs from 0 to all entries, so start or end may be empty.
        const auto cut = static_cast<std::ptrdiff_t>(cutAt(random));
        const Dataset start(order.begin(), order.begin() + cut);
        const Dataset end(order.begin() + cut, order.end());
        qv::GapLists indexed;
        calculator.compute(start, end, indexed);
        const qv::GapLists expected = plainLists(start, end);
        ASSERT_EQ(indexed.downset, expected.downset) << "round " << round;
        ASSERT_EQ(indexed.downstarset, expected.downstarset) << "round " << round;
        // xmlquality is checked against both lists at once.
        ASSERT_EQ(qv::xmlquality(start, end), expected) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes,
    GapListProperty,
    ::testing::Values(OrderShape{1, 4, 2, false, 0},      // single entries
                      OrderShape{12, 6, 4, true, 0},      // many conflicts, remote electrodes
                      OrderShape{40, 30, 6, true, 0},     // mixed gaps
                      OrderShape{120, 200, 8, false, 0},  // long gaps
                      OrderShape{60, 25, 5, true, -12},   // negative ids read from a file
                      OrderShape{50, 40, 5, false, 900000000}));  // ids too far apart for a table

TEST(ComparisonProperty, PrecountedComparisonAndWeightsEqualTheDefinition)
{
    std::mt19937 random(77u);
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<int> gap(0, 9);
    std::uniform_int_distribution<int> gapok(1, 8);
    for (int round = 0; round < 2000; ++round) {
        const auto draw = [&] {
            std::vector<int> gaps(static_cast<std::size_t>(length(random)));
            for (int& g : gaps)
                g = gap(random);
            return gaps;
        };
        const std::vector<int> first = draw();
        const std::vector<int> second = draw();
        // downset and downstarset are drawn independently of first and second.
        const qv::GapLists changed{draw(), draw()};
        const int limit = gapok(random);
        // The plain comparison sees one list: first and second joined, against changed's two lists
        // joined.
        std::vector<int> orig = first;
        orig.insert(orig.end(), second.begin(), second.end());
        std::vector<int> after = changed.downset;
        after.insert(after.end(), changed.downstarset.begin(), changed.downstarset.end());

        // Precounted once from first and second, then used for both values of swapok.
        qv::GapCountComparison comparison(first, second, limit);
        for (bool swapok : {false, true}) {
            const int expected = plainCompare(orig, after, limit, swapok);
            ASSERT_EQ(qv::comparequality(orig, after, limit, swapok), expected) << round;
            ASSERT_EQ(comparison.compare(changed, swapok), expected) << round;
        }
        ASSERT_EQ(qv::GapWeights(limit).qualitynumber(first, second),
                  qv::qualitynumber(first, second, limit))
            << round;
    }
}

// Stars straight from their definition: every shift by whole segments up to the largest C2,
// every other entry looked at.
std::vector<bool> plainStars(const Dataset& data, int Txsep)
{
    const int segment = Txsep + 1;
    // front() needs at least one entry; this test always builds 30.
    int largestC2 = data.front().tx[1];
    for (const DatasetEntry& entry : data)
        largestC2 = std::max(largestC2, entry.tx[1]);
    const auto shifted = [](int id, int shift) { return id == 0 ? 0 : id + shift; };
    std::vector<bool> stars;
    for (const DatasetEntry& d : data) {
        bool star = d.star;
        // Example: Txsep 9, so segment 10; with largestC2 35 the bound is 35 / 10 - 1 = 2, so
        // shifts 10 and 20.
        for (int s = 1; s <= largestC2 / segment - 1; ++s) {
            const int shift = s * segment;
            const qv::IdPair tx{shifted(d.tx[0], shift), shifted(d.tx[1], shift)};
            for (const DatasetEntry& t : data) {
                // Once d is starred, no further entry is looked at.
                if (star || t.tx != tx)
                    continue;
                // An entry with no Rx pairs is starred by any entry with the shifted Tx pair;
                // otherwise one shared shifted Rx pair is enough.
                bool shared = d.rxpairs.empty();
                for (const qv::IdPair& pair : d.rxpairs) {
                    const qv::IdPair moved{shifted(pair[0], shift), shifted(pair[1], shift)};
                    shared =
                        shared
                        || std::find(t.rxpairs.begin(), t.rxpairs.end(), moved) != t.rxpairs.end();
                }
                star = shared;
            }
        }
        stars.push_back(star);
    }
    return stars;
}

TEST(StarProperty, IndexedStarsEqualTheDefinition)
{
    std::mt19937 random(4242u);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int round = 0; round < 300; ++round) {
        // Txsep is 9 or 19 at even odds. Ids stay within one segment, so copies reach later
        // segments only by shifting.
        const int Txsep = percent(random) < 50 ? 9 : 19;
        const int segment = Txsep + 1;
        std::uniform_int_distribution<int> id(0, segment);
        std::uniform_int_distribution<int> pairCount(0, 3);
        std::uniform_int_distribution<int> segments(0, 3);
        Dataset data;
        for (int k = 0; k < 30; ++k) {
            DatasetEntry entry;
            if (!data.empty() && percent(random) < 50) {
                // A copy of an earlier entry a few segments on, some Rx pairs changed.
                std::uniform_int_distribution<std::size_t> earlier(0, data.size() - 1);
                entry = data[earlier(random)];
                const int shift = segments(random) * segment;
                for (int& e : entry.tx)
                    e = e == 0 ? 0 : e + shift;
                for (qv::IdPair& pair : entry.rxpairs.edit()) {
                    for (int& e : pair)
                        e = e == 0 ? 0 : e + shift;
                    // About one pair in five loses its match, so a shifted copy need not share its
                    // pairs.
                    if (percent(random) < 20)
                        pair[1] += 1;
                }
            } else {
                entry.tx = {id(random) + 1, percent(random) < 10 ? 0 : id(random) + 1};
                const int pairs = pairCount(random);
                for (int p = 0; p < pairs; ++p)
                    entry.rxpairs.push_back({percent(random) < 10 ? 0 : id(random), id(random)});
            }
            // About 3 in 100 entries start starred, and plainStars keeps those stars.
            entry.star = percent(random) < 3;
            data.push_back(entry);
        }
        // The expectation is taken before splitdata changes the stars in place.
        const std::vector<bool> expected = plainStars(data, Txsep);
        qv::splitdata(data, Txsep);
        std::vector<bool> stars;
        for (const DatasetEntry& entry : data)
            stars.push_back(entry.star);
        ASSERT_EQ(stars, expected) << "round " << round;
    }
}

// The trial exchanges of one step straight from their definition: every exchange judged on both
// gap lists of the whole changed order.
bool plainMoveentry(Dataset& start,
                    Dataset& end,
                    qv::OrderPart part,
                    std::size_t e,
                    const qv::GapLists& reference,
                    int gapok,
                    bool zeroqualok)
{
    // Only the chosen part is exchanged, but every trial is judged on the gap lists of start and
    // end together.
    Dataset& entries = part == qv::OrderPart::Start ? start : end;
    std::vector<int> orig = reference.downset;
    orig.insert(orig.end(), reference.downstarset.begin(), reference.downstarset.end());
    std::optional<std::pair<double, long long>> cheapest;
    const auto at = [e](long long offset) {
        return static_cast<std::size_t>(static_cast<long long>(e) + offset);
    };
    const auto accepted = [&](long long offset) {
        std::swap(entries[e], entries[at(offset)]);
        const qv::GapLists lists = plainLists(start, end);
        // The lowest quality number seen is kept; on a tie the trial made first wins.
        if (zeroqualok) {
            const double quality = qv::qualitynumber(lists.downset, lists.downstarset, gapok);
            if (!cheapest || quality < cheapest->first)
                cheapest = std::make_pair(quality, offset);
        }
        std::vector<int> changed = lists.downset;
        changed.insert(changed.end(), lists.downstarset.begin(), lists.downstarset.end());
        // The first trial the comparison judges better keeps its exchange; any other trial is
        // undone.
        if (plainCompare(orig, changed, gapok, zeroqualok) == 1)
            return true;
        std::swap(entries[e], entries[at(offset)]);
        return false;
    };
    const long long up = static_cast<long long>(entries.size() - 1 - e);
    const long long down = static_cast<long long>(e);
    // Tries distance 1 up, 1 down, 2 up and so on. Example: e = 1 of 4 entries, up 2, down 1,
    // gives offsets +1, -1, +2.
    for (long long distance = 1; distance <= std::max(up, down); ++distance) {
        if (distance <= up && accepted(distance))
            return true;
        if (distance <= down && accepted(-distance))
            return true;
    }
    // A fallback: with zeroqualok and no trial accepted, the cheapest exchange is made but false
    // is returned. A part of one entry has no trials and stays unchanged.
    if (zeroqualok && cheapest)
        std::swap(entries[e], entries[at(cheapest->second)]);
    return false;
}

TEST(TrialExchangeProperty, StepEqualsThePlainStepOnRandomProtocols)
{
    const std::vector<OrderShape> shapes{
        {2, 4, 2, false, 0},            // the smallest part that can exchange
        {12, 6, 4, true, 0},            // conflicts everywhere: forced fallbacks
        {40, 30, 6, true, 0},           // mixed gaps
        {150, 60, 5, false, 0},         // windows far apart from each other and from the end
        {90, 25, 3, true, -12},         // negative ids read from a file
        {60, 40, 5, false, 900000000},  // ids too far apart for a table
    };
    std::mt19937 random(20251216u);
    std::uniform_int_distribution<int> percent(0, 99);
    const std::vector<int> gapoks{0, 1, 3, 6, 20, 120};
    int accepted = 0;
    int fallbacks = 0;
    int unchanged = 0;
    for (const OrderShape& shape : shapes) {
        for (int round = 0; round < 150; ++round) {
            const Dataset order = randomOrder(random, shape);
            std::uniform_int_distribution<int> cutAt(0, shape.entries);
            const auto cut = static_cast<std::ptrdiff_t>(cutAt(random));
            Dataset start(order.begin(), order.begin() + cut);
            Dataset end(order.begin() + cut, order.end());
            // Start is chosen only when it is not empty; with at least two entries the chosen part
            // is never empty, as position needs.
            const qv::OrderPart part = start.empty() || (!end.empty() && percent(random) < 50)
                                           ? qv::OrderPart::End
                                           : qv::OrderPart::Start;
            const Dataset& entries = part == qv::OrderPart::Start ? start : end;
            std::uniform_int_distribution<std::size_t> position(0, entries.size() - 1);
            const std::size_t e = position(random);
            const int gapok = gapoks[static_cast<std::size_t>(percent(random)) % gapoks.size()];
            const bool zeroqualok = percent(random) < 40;
            // The optimiser compares with the gap lists of the order as it is; any other lists
            // are judged the same way.
            qv::GapLists reference = plainLists(start, end);
            if (percent(random) < 20) {
                Dataset shuffled = order;
                std::shuffle(shuffled.begin(), shuffled.end(), random);
                reference = plainLists(shuffled, {});
            }

            Dataset expectedStart = start;
            Dataset expectedEnd = end;
            const bool expectedMoved =
                plainMoveentry(expectedStart, expectedEnd, part, e, reference, gapok, zeroqualok);
            // Both steps get the same inputs and must agree on the result and on both parts, the
            // fallback exchange included.
            const bool moved = qv::moveentry(start, end, part, e, reference, gapok, zeroqualok);
            ASSERT_EQ(moved, expectedMoved) << shape.entries << " round " << round;
            ASSERT_EQ(start, expectedStart) << shape.entries << " round " << round;
            ASSERT_EQ(end, expectedEnd) << shape.entries << " round " << round;
            // A step that returned false but changed an order took the fallback.
            const bool changed = start != Dataset(order.begin(), order.begin() + cut)
                                 || end != Dataset(order.begin() + cut, order.end());
            accepted += moved ? 1 : 0;
            fallbacks += !moved && changed ? 1 : 0;
            unchanged += !moved && !changed ? 1 : 0;
        }
    }
    // Every way a step can end was met.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(fallbacks, 0);
    EXPECT_GT(unchanged, 0);
}

}  // namespace
