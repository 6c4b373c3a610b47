/*
 * Tests that a PointListChange built from two versions of a configuration list and its earth
 * coordinates turns the first version into the second on apply and back on revert. It also tests
 * that PackedDoubles returns every stored double exactly and packs lists with few distinct values
 * small. Both tests build their data from plain numbers through small helpers. They compare with
 * sameBits, so negative zero and NaN entries match or differ by their bytes, not by ==.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "edit/packeddoubles.h"
#include "edit/pointlistchange.h"

namespace {

using qv::Configuration;
using qv::EarthCoordinate;

// sameBits compares raw bytes, so unlike == it tells 0.0 from -0.0 and finds a NaN equal to itself
// when the bits agree; the empty check keeps memcmp from running on the data() of two empty
// vectors.
template <typename T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size()
           && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Points named by one number: the configuration and the earth coordinate carry it.
std::vector<Configuration> configurations(const std::vector<double>& values)
{
    std::vector<Configuration> list;
    // Each value v gives the configuration {v, v + 1, v + 2, remote}; for example 3 gives {3, 4,
    // 5, remote}, so two lists differ exactly where their values do.
    for (double value : values)
        list.push_back({value, value + 1, value + 2, qv::remote});
    return list;
}

std::vector<EarthCoordinate> earth(const std::vector<double>& values)
{
    std::vector<EarthCoordinate> list;
    // Each value v gives the coordinate {v / 2, -v}; 4 gives {2, -4}, and -0.0 gives {-0.0, 0.0}.
    for (double value : values)
        list.push_back({value / 2, -value});
    return list;
}

TEST(PointListChange, AnyTwoVersionsTurnIntoEachOtherBitForBit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<double> before;
        std::vector<double> after;
        std::vector<double> earthAfter;  // the earth coordinates after, when not those of `after`
    };
    // The cases cover appends, scattered and repeated removals, an insert, emptying and an empty
    // list; the last two change the earth coordinates beyond, or without, the configurations.
    const std::vector<Case> cases{
        {"append", {1, 2}, {1, 2, 3, 4}, {}},
        {"remove scattered", {1, 2, 3, 4, 5}, {2, 4}, {}},
        {"remove repeated entries", {1, 1, 2, 1}, {1, 2}, {}},
        {"remove and append", {1, 2, 3}, {1, 3, 9}, {}},
        {"negative zero and NaN", {0.0, -0.0, nan}, {-0.0, nan}, {}},
        {"insert in the middle", {1, 3}, {1, 2, 3}, {}},
        {"everything goes", {1, 2}, {}, {}},
        {"nothing", {}, {}, {}},
        {"earth coordinates computed afresh", {1, 2, 3}, {1, 3}, {7, 3}},
        {"earth coordinates alone changed", {1, 2}, {1, 2}, {1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Configuration> before = configurations(c.before);
        const std::vector<EarthCoordinate> earthBefore = earth(c.before);
        const std::vector<Configuration> after = configurations(c.after);
        const std::vector<EarthCoordinate> earthAfter =
            earth(c.earthAfter.empty() ? c.after : c.earthAfter);
        const auto change = qv::PointListChange::between(qv::ConfigurationList(before), earthBefore,
                                                         qv::ConfigurationList(after), earthAfter);
        // The change must be empty exactly when nothing differs by bits; in "earth coordinates
        // alone changed" the configurations match but {0.5, -1}, {1, -2} against {0.5, -1}, {2.5,
        // -5} does not.
        EXPECT_EQ(change.empty(), sameBits(before, after) && sameBits(earthBefore, earthAfter));
        qv::ConfigurationList list(before);
        std::vector<EarthCoordinate> coordinates = earthBefore;
        change.apply(list, coordinates);
        EXPECT_TRUE(sameBits(list.toVector(), after));
        EXPECT_TRUE(sameBits(coordinates, earthAfter));
        // Revert runs on the state apply left behind, so the pair must restore the before state
        // exactly, -0.0 and NaN entries included.
        change.revert(list, coordinates);
        EXPECT_TRUE(sameBits(list.toVector(), before));
        EXPECT_TRUE(sameBits(coordinates, earthBefore));
    }
}

// Few distinct values (electrode positions, depths) take two bytes an entry; many distinct ones
// are kept as they are, and every value comes back exactly.
TEST(PackedDoubles, RepeatedValuesTakeTwoBytesAndAllComeBackExactly)
{
    struct Case {
        const char* name;
        std::size_t count;
        std::size_t distinct;
        bool tabled;
    };
    for (const Case& c :
         {Case{"48 positions", 40000, 48, true}, Case{"all distinct", 1000, 1000, false},
          Case{"more than a table holds", 140000, 70000, false}}) {
        SCOPED_TRACE(c.name);
        std::vector<double> values;
        for (std::size_t i = 0; i < c.count; ++i)
            values.push_back(0.1 * static_cast<double>((i * 7919) % c.distinct) - 3.0);
        // -0.0 equals 0.0 under ==, so only the bitwise comparison below shows whether it came
        // back with its sign.
        values[1] = -0.0;
        const qv::PackedDoubles packed(values);
        ASSERT_EQ(packed.size(), values.size());
        std::vector<double> back;
        for (std::size_t i = 0; i < packed.size(); ++i)
            back.push_back(packed[i]);
        EXPECT_TRUE(sameBits(back, values));
        // Under three bytes an entry leaves room for two-byte codes plus their table: 40000
        // entries in fewer than 120000 bytes, against 320000 as plain doubles; 70000 distinct
        // values exceed the 65536 a two-byte code can name.
        if (c.tabled)
            EXPECT_LT(packed.memorySize(), values.size() * 3);
        else
            EXPECT_LE(packed.memorySize(), values.size() * sizeof(double));
    }
}

}  // namespace
