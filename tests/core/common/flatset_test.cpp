/*
 * Checks qv::FlatSet, which holds indices into a separate vector and reads each value through a
 * function given at construction. Insert results are compared against a std::set over the same
 * values. A separate test checks that values equal under == count as one value.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <set>
#include <vector>

#include "common/flatset.h"
#include "generation/configuration.h"

namespace {

using Coordinates = std::vector<qv::EarthCoordinate>;

// The returned lambda keeps a reference to values, so the vector must outlive the set that uses
// it.
auto valuesIn(const Coordinates& values)
{
    return [&values](std::size_t i) -> const qv::EarthCoordinate& { return values[i]; };
}

}  // namespace

// Values found again after the table grew many times over, as an ordered set finds them.
TEST(FlatSet, FindsEveryRepeatAcrossGrowthAsAnOrderedSetDoes)
{
    Coordinates values;
    // 50000 coordinates built from k mod 7919 and k mod 13. The set is constructed with 0, so it
    // has to grow many times while indices are inserted.
    for (int k = 0; k < 50000; ++k)
        values.push_back({static_cast<double>(k % 7919) * 0.5, static_cast<double>(k % 13)});
    qv::FlatSet<qv::EarthCoordinate, qv::EarthCoordinateHash, decltype(valuesIn(values))> set(
        0, valuesIn(values));
    std::set<qv::EarthCoordinate> reference;
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(set.insert(i), reference.insert(values[i]).second) << i;
    for (const qv::EarthCoordinate& value : reference)
        EXPECT_TRUE(set.contains(value));
    EXPECT_FALSE(set.contains({-1.0, 0.0}));
}

// Values equal under `==` are one value: -0.0 and 0.0 meet.
TEST(FlatSet, NegativeZeroIsZero)
{
    const Coordinates values{{0.0, 1.0}, {-0.0, 1.0}, {1.0, -0.0}};
    // The three values compare as two distinct ones, since -0.0 == 0.0 in each coordinate.
    qv::FlatSet<qv::EarthCoordinate, qv::EarthCoordinateHash, decltype(valuesIn(values))> set(
        values.size(), valuesIn(values));
    EXPECT_TRUE(set.insert(0));
    EXPECT_FALSE(set.insert(1));
    EXPECT_TRUE(set.insert(2));
    EXPECT_TRUE(set.contains({1.0, 0.0}));
}
