#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qv {

// A set of values compared with `==` that stay where the caller keeps them, for the million
// points of a large generation: the set holds only their numbers, `valueOf(number)` gives the
// value, and an open-addressed table of numbers finds them, so a value costs a few bytes instead
// of a node of its own. Values are only added, and must not change while the set is used.
template <class T, class Hash, class ValueOf>
class FlatSet {
public:
    // Room for `expected` values without growing.
    FlatSet(std::size_t expected, ValueOf valueOf) : valueOf_(std::move(valueOf))
    {
        rebuild(std::bit_ceil(std::max<std::size_t>(16, expected * 2)));
    }

    // Adds value `number`; false when an equal value is there already.
    bool insert(std::size_t number)
    {
        if ((count_ + 1) * 2 > slots_.size())
            rebuild(slots_.size() * 2);
        const T& value = valueOf_(number);
        std::size_t slot = home(value);
        while (slots_[slot] != empty) {
            if (valueOf_(slots_[slot]) == value)
                return false;
            slot = (slot + 1) & mask_;
        }
        slots_[slot] = static_cast<std::uint32_t>(number);
        ++count_;
        return true;
    }

    bool contains(const T& value) const
    {
        for (std::size_t slot = home(value); slots_[slot] != empty; slot = (slot + 1) & mask_)
            if (valueOf_(slots_[slot]) == value)
                return true;
        return false;
    }

private:
    static constexpr std::uint32_t empty = 0xffffffffU;

    std::size_t home(const T& value) const
    {
        // The caller's hash mixed once more, so that neighbouring slots get unrelated values.
        std::uint64_t h = static_cast<std::uint64_t>(Hash{}(value));
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ULL;
        h ^= h >> 33;
        return static_cast<std::size_t>(h) & mask_;
    }

    void rebuild(std::size_t slotCount)
    {
        std::vector<std::uint32_t> old = std::move(slots_);
        slots_.assign(slotCount, empty);
        mask_ = slotCount - 1;
        for (std::uint32_t number : old) {
            if (number == empty)
                continue;
            std::size_t slot = home(valueOf_(number));
            while (slots_[slot] != empty)
                slot = (slot + 1) & mask_;
            slots_[slot] = number;
        }
    }

    ValueOf valueOf_;
    std::vector<std::uint32_t> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

}  // namespace qv
