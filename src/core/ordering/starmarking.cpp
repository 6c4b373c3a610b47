#include "ordering/starmarking.h"

#include "common/hugepages.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace qv {

namespace {

// A remote electrode stands at infinity and stays where it is when the line rolls along.
int shifted(int id, long long shift)
{
    return id == 0 ? 0 : static_cast<int>(id + shift);
}

long long floorDivision(long long numerator, long long denominator)
{
    long long quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0)))
        --quotient;
    return quotient;
}

std::uint64_t mixBits(std::uint64_t h)
{
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 29;
    h *= 0x94D049BB133111EBULL;
    h ^= h >> 32;
    return h;
}

std::uint64_t packed(int first, int second)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) << 32
           | static_cast<std::uint32_t>(second);
}

std::uint64_t packed(const IdPair& pair)
{
    return packed(pair[0], pair[1]);
}

std::uint64_t packedShifted(const IdPair& pair, long long shift)
{
    return packed(shifted(pair[0], shift), shifted(pair[1], shift));
}

std::size_t powerOfTwoAbove(std::size_t keys)
{
    std::size_t capacity = 4;
    while (capacity < 2 * keys + 1)
        capacity *= 2;
    return capacity;
}

template <class T>
void allocateLarge(std::vector<T>& buffer, std::size_t count, const T& value)
{
    // Advised before the first touch, so that the pages are huge from the start.
    buffer.reserve(count);
    adviseHugePages(buffer.data(), count * sizeof(T));
    buffer.assign(count, value);
}

// Tx pair -> its group number, in an open-addressing table that grows as groups come: a protocol
// has far fewer distinct Tx pairs than entries, and a small table stays in the cache.
class TxGroups {
public:
    TxGroups() : slots_(1024) {}

    // The group of `tx`, a new one when it has none yet.
    std::uint32_t insert(std::uint64_t key)
    {
        if (2 * (count_ + 1) > slots_.size())
            grow();
        Slot& slot = probe(key);
        if (slot.group == none)
            slot = {key, count_++};
        return slot.group;
    }

    std::uint32_t find(std::uint64_t key) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = mixBits(key) & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.group == none || slot.key == key)
                return slot.group;
        }
    }

    std::uint32_t count() const { return count_; }

    static constexpr std::uint32_t none = 0xFFFFFFFFu;

private:
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t group = none;
    };

    Slot& probe(std::uint64_t key)
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = mixBits(key) & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.group == none || slot.key == key)
                return slot;
        }
    }

    void grow()
    {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.group != none)
                probe(slot.key) = slot;
        }
    }

    std::vector<Slot> slots_;
    std::uint32_t count_ = 0;
};

// The Rx pairs of every Tx pair group, each group in a small open-addressing table of its own,
// so that the look-ups for one group stay within a few cache lines.
class GroupRxPairs {
public:
    // `pairs[begin[g], begin[g + 1])` are the Rx pairs of group g, repeats allowed.
    explicit GroupRxPairs(const std::vector<std::size_t>& begin)
    {
        const std::size_t groups = begin.size() - 1;
        slotBegin_.resize(groups + 1);
        holdsEmptyKey_.assign(groups, false);
        std::size_t slots = 0;
        for (std::size_t g = 0; g < groups; ++g) {
            slotBegin_[g] = slots;
            slots += powerOfTwoAbove(begin[g + 1] - begin[g]);
        }
        slotBegin_[groups] = slots;
    }

    // The room the tables need.
    std::size_t slotCount() const { return slotBegin_.back(); }

    // Lays the tables out at `slots` (room for `slotCount()` values, kept while the tables are
    // used) and fills them with the pairs of the groups.
    void fill(std::uint64_t* slots, const std::uint64_t* pairs, const std::vector<std::size_t>& begin)
    {
        slots_ = slots;
        std::fill(slots_, slots_ + slotCount(), emptyKey);
        for (std::size_t g = 0; g + 1 < begin.size(); ++g) {
            for (std::size_t k = begin[g]; k < begin[g + 1]; ++k)
                insert(static_cast<std::uint32_t>(g), pairs[k]);
        }
    }

    bool contains(std::uint32_t group, std::uint64_t key) const
    {
        if (key == emptyKey)
            return holdsEmptyKey_[group];
        const std::uint64_t* table = slots_ + slotBegin_[group];
        const std::size_t mask = slotBegin_[group + 1] - slotBegin_[group] - 1;
        for (std::size_t i = mixBits(key) & mask;; i = (i + 1) & mask) {
            if (table[i] == key)
                return true;
            if (table[i] == emptyKey)
                return false;
        }
    }

private:
    // The mark of a free slot; a pair that packs to it is kept aside.
    static constexpr std::uint64_t emptyKey = 0x8000000080000000ULL;

    void insert(std::uint32_t group, std::uint64_t key)
    {
        if (key == emptyKey) {
            holdsEmptyKey_[group] = true;
            return;
        }
        std::uint64_t* table = slots_ + slotBegin_[group];
        const std::size_t mask = slotBegin_[group + 1] - slotBegin_[group] - 1;
        for (std::size_t i = mixBits(key) & mask;; i = (i + 1) & mask) {
            if (table[i] == key)
                return;
            if (table[i] == emptyKey) {
                table[i] = key;
                return;
            }
        }
    }

    std::uint64_t* slots_ = nullptr;
    std::vector<std::size_t> slotBegin_;
    std::vector<bool> holdsEmptyKey_;
};

}  // namespace

void markstars(Dataset& data, int Txsep)
{
    if (data.empty())
        return;
    const long long segment = static_cast<long long>(Txsep) + 1;
    if (segment <= 0)
        return;
    int largestC2 = data.front().tx[1];
    int largestTxId = data.front().tx[0];
    for (const DatasetEntry& entry : data) {
        largestC2 = std::max(largestC2, entry.tx[1]);
        largestTxId = std::max({largestTxId, entry.tx[0], entry.tx[1]});
    }
    const long long shifts = floorDivision(largestC2, segment) - 1;
    if (shifts < 1)
        return;

    // Only entries with the shifted Tx pair can make a shifted measurement, and any one of them
    // that holds a shifted Rx pair does: so every Tx pair gets a group, and each group the set of
    // the Rx pairs of all its entries. The entries are then visited group by group, so that the
    // few groups one group's shifts lead to stay in the cache while all its entries are tried.
    const std::size_t n = data.size();
    TxGroups groups;
    std::vector<std::uint32_t> groupOf(n);
    std::vector<std::size_t> pairBegin;
    std::vector<std::size_t> entryBegin;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t group = groups.insert(packed(data[i].tx));
        groupOf[i] = group;
        if (group + 2 > pairBegin.size()) {
            pairBegin.resize(group + 2, 0);
            entryBegin.resize(group + 2, 0);
        }
        pairBegin[group + 1] += data[i].rxpairs.size();
        entryBegin[group + 1] += 1;
    }
    const std::size_t groupCount = groups.count();
    for (std::size_t g = 0; g < groupCount; ++g) {
        pairBegin[g + 1] += pairBegin[g];
        entryBegin[g + 1] += entryBegin[g];
    }

    // One buffer, so that a large protocol pays for fresh memory once: the Rx pairs of every
    // group one after the other, then the groups' tables, then every group's entries, each as
    // its index and the number of its Rx pairs.
    GroupRxPairs rxOfGroup(pairBegin);
    const std::size_t pairCount = pairBegin[groupCount];
    std::vector<std::uint64_t> buffer;
    allocateLarge(buffer, pairCount + rxOfGroup.slotCount() + n, std::uint64_t{0});
    std::uint64_t* const pairs = buffer.data();
    std::uint64_t* const entries = pairs + pairCount + rxOfGroup.slotCount();
    {
        std::vector<std::size_t> pairCursor(pairBegin.begin(), pairBegin.end() - 1);
        std::vector<std::size_t> entryCursor(entryBegin.begin(), entryBegin.end() - 1);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t group = groupOf[i];
            const std::vector<IdPair>& rxpairs = data[i].rxpairs;
            std::uint64_t* out = pairs + pairCursor[group];
            for (const IdPair& pair : rxpairs)
                *out++ = packed(pair);
            pairCursor[group] += rxpairs.size();
            entries[entryCursor[group]++] = packed(static_cast<int>(i), static_cast<int>(rxpairs.size()));
        }
    }
    rxOfGroup.fill(pairs + pairCount, pairs, pairBegin);

    std::vector<std::uint32_t> targets;
    std::vector<long long> targetShifts;
    for (std::size_t g = 0; g < groupCount; ++g) {
        const IdPair tx = data[entries[entryBegin[g]] >> 32].tx;
        // A Tx electrode shifted past the largest Tx id meets no Tx pair, so the shifts beyond
        // that are not worth looking up (ids read untranslated from a file can be large).
        long long usefulShifts = shifts;
        for (int id : tx) {
            if (id != 0)
                usefulShifts = std::min(
                    usefulShifts, floorDivision(largestTxId - static_cast<long long>(id), segment));
        }
        // The groups this group's shifts lead to, looked up as the entries need them: most
        // entries are settled by the first.
        targets.clear();
        targetShifts.clear();
        long long nextShift = 1;
        const auto hasTarget = [&](std::size_t t) {
            while (targets.size() <= t && nextShift <= usefulShifts) {
                const long long shift = nextShift++ * segment;
                const std::uint32_t target =
                    groups.find(packed(shifted(tx[0], shift), shifted(tx[1], shift)));
                if (target != TxGroups::none) {
                    targets.push_back(target);
                    targetShifts.push_back(shift);
                }
            }
            return t < targets.size();
        };
        std::size_t first = pairBegin[g];
        for (std::size_t k = entryBegin[g]; k < entryBegin[g + 1]; ++k) {
            const std::size_t last = first + (entries[k] & 0xFFFFFFFFu);
            bool found = first == last && hasTarget(0);
            for (std::size_t t = 0; first != last && !found && hasTarget(t); ++t) {
                for (std::size_t p = first; p < last && !found; ++p) {
                    const IdPair pair{static_cast<int>(pairs[p] >> 32),
                                      static_cast<int>(pairs[p] & 0xFFFFFFFFu)};
                    found = rxOfGroup.contains(targets[t], packedShifted(pair, targetShifts[t]));
                }
            }
            if (found)
                data[entries[k] >> 32].star = true;
            first = last;
        }
    }
}

}  // namespace qv
