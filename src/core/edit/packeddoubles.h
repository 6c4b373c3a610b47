#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qv {

// A list of numbers kept small and exact: where the list repeats few distinct values (electrode
// positions, depths, lateral positions) each entry is a 16-bit index into a table of those values;
// otherwise the values are kept as they are. Values come back bit for bit (-0.0, infinities, NaN).
class PackedDoubles {
public:
    PackedDoubles() = default;
    explicit PackedDoubles(std::span<const double> values);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    double operator[](std::size_t i) const
    {
        return indices_.empty() ? raw_[i] : table_[indices_[i]];
    }
    std::size_t memorySize() const;

private:
    std::size_t count_ = 0;
    std::vector<double> raw_;
    std::vector<double> table_;
    std::vector<std::uint16_t> indices_;
};

// A list of fixed-size records of numbers (configurations, earth coordinates) packed as one list.
template <std::size_t N>
class PackedRecords {
public:
    PackedRecords() = default;
    explicit PackedRecords(std::span<const std::array<double, N>> records)
        : values_(std::span<const double>(records.empty() ? nullptr : records.front().data(),
                                          records.size() * N))
    {
    }

    std::size_t size() const { return values_.size() / N; }
    bool empty() const { return values_.empty(); }
    std::array<double, N> operator[](std::size_t k) const
    {
        std::array<double, N> record;
        for (std::size_t n = 0; n < N; ++n)
            record[n] = values_[k * N + n];
        return record;
    }
    std::size_t memorySize() const { return values_.memorySize(); }

private:
    PackedDoubles values_;
};

}  // namespace qv
