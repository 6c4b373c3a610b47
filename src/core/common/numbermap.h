#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

// The key of a number compared as a number: 0 and -0 are one key.
inline std::uint64_t numberKey(double value)
{
    return std::bit_cast<std::uint64_t>(value + 0.0);
}

// A number as an unsigned key that orders as the number does, 0 and -0 as one key, NaN after
// everything.
inline std::uint64_t numberOrder(double value)
{
    if (value != value)
        return ~std::uint64_t{0};
    const std::uint64_t bits = numberKey(value);
    return bits >> 63 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// A map from 64-bit numbers to small values in one open-addressed table: a look-up touches one
// place of memory in the common case, where a node-based map touches two or three. Entries are
// only added.
template <class Value>
class NumberMap {
public:
    // The value of `key`, or null.
    const Value* find(std::uint64_t key) const
    {
        if (slots_.empty())
            return nullptr;
        for (std::size_t at = home(key);; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (!slot.used)
                return nullptr;
            if (slot.key == key)
                return &slot.value;
        }
    }

    // Adds `key` with `value` unless it is there; the value held for it.
    Value& insert(std::uint64_t key, const Value& value)
    {
        if ((count_ + 1) * 2 > slots_.size())
            rebuild(std::max<std::size_t>(64, slots_.size() * 2));
        std::size_t at = home(key);
        for (; slots_[at].used; at = (at + 1) & mask_)
            if (slots_[at].key == key)
                return slots_[at].value;
        slots_[at] = {key, value, true};
        ++count_;
        return slots_[at].value;
    }

    std::size_t size() const { return count_; }
    void clear()
    {
        slots_.clear();
        count_ = 0;
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        Value value{};
        bool used = false;
    };

    std::size_t home(std::uint64_t key) const
    {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        key *= 0xc4ceb9fe1a85ec53ULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key) & mask_;
    }

    void rebuild(std::size_t slotCount)
    {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(slotCount, Slot{});
        mask_ = slotCount - 1;
        for (const Slot& slot : old) {
            if (!slot.used)
                continue;
            std::size_t at = home(slot.key);
            while (slots_[at].used)
                at = (at + 1) & mask_;
            slots_[at] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

}  // namespace qv
