/*
 * Stores a list either as a table of distinct values with 16-bit indices or as a plain copy,
 * whichever the constructor finds smaller; memorySize counts the capacity of the vectors kept.
 */
#include "edit/packeddoubles.h"

#include <bit>
#include <limits>
#include <unordered_map>

namespace qv {

PackedDoubles::PackedDoubles(std::span<const double> values) : count_(values.size())
{
    // 65536 entries, the most a 16-bit index can address.
    constexpr std::size_t tableLimit = std::size_t{std::numeric_limits<std::uint16_t>::max()} + 1;
    std::unordered_map<std::uint64_t, std::uint16_t> places;
    std::vector<std::uint16_t> indices;
    indices.reserve(values.size());
    for (double value : values) {
        // Keys are the raw bits, so -0.0 and 0.0 get separate entries and a NaN matches only the
        // same bit pattern.
        const auto [place, added] = places.try_emplace(std::bit_cast<std::uint64_t>(value),
                                                       static_cast<std::uint16_t>(table_.size()));
        if (added) {
            // A new value past a full table ends the loop; indices then falls short of values,
            // which rules out the table below.
            if (table_.size() == tableLimit)
                break;
            table_.push_back(value);
        }
        indices.push_back(place->second);
    }
    // A table pays when its values repeat: each entry then takes two bytes instead of eight.
    const bool tabled = indices.size() == values.size()
                        && table_.size() * sizeof(double) + indices.size() * sizeof(std::uint16_t)
                               < values.size() * sizeof(double);
    // Example: 1000 values with 10 distinct cost 10*8 + 1000*2 = 2080 bytes tabled against 8000
    // raw, so the table is kept.
    if (tabled) {
        indices_ = std::move(indices);
        table_.shrink_to_fit();
    } else {
        // Swapping with an empty vector frees the table's storage; indices_ stays empty, so
        // operator[] reads raw_.
        std::vector<double>().swap(table_);
        raw_.assign(values.begin(), values.end());
    }
}

std::size_t PackedDoubles::memorySize() const
{
    return (raw_.capacity() + table_.capacity()) * sizeof(double)
           + indices_.capacity() * sizeof(std::uint16_t);
}

}  // namespace qv
