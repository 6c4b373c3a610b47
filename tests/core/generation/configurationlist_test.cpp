/*
 * Tests ConfigurationList, a list of four-number configurations that codes its values compactly.
 * Random edits mirrored on a std::vector must leave the same bits, including once the values
 * outgrow the codes. A list spread over few positions must take at most a third of plain storage,
 * still read back exactly, and throw from at() past the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "generation/configurationlist.h"

namespace {

using qv::Configuration;
using qv::ConfigurationList;

// Compares each configuration's bytes, so -0.0 against 0.0 counts as a difference where == would
// not see one.
bool sameBits(const ConfigurationList& list, const std::vector<Configuration>& expected)
{
    if (list.size() != expected.size())
        return false;
    for (std::size_t n = 0; n < expected.size(); ++n) {
        const Configuration got = list[n];
        if (std::memcmp(got.data(), expected[n].data(), sizeof(Configuration)) != 0)
            return false;
    }
    return true;
}

// The same random edits on a list and on a plain vector of configurations leave both alike, bit
// for bit, whether the list codes its values or has gone over to keeping them (a pool of values
// larger than the codes can name forces that part way through).
TEST(ConfigurationList, EditsKeepEveryValueBitForBit)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::size_t pool;  // distinct values drawn from
        std::size_t edits;
    };
    for (const Case& c : {Case{"a line of 64 electrodes", 64, 20000},
                          Case{"more values than codes", 90000, 200000}}) {
        SCOPED_TRACE(c.name);
        // The pool opens with infinity, 0.0, -0.0, 0.1 + 0.2 and 0.3, which differ only in their
        // last bits; this way any coding that merged values equal under == or nearly equal would
        // show. The rest are steps of 0.5 from -7.0.
        std::vector<double> pool{inf, 0.0, -0.0, 0.1 + 0.2, 0.3};
        for (std::size_t i = pool.size(); i < c.pool; ++i)
            pool.push_back(0.5 * static_cast<double>(i) - 7.0);
        std::mt19937 random(7);
        const auto anyValue = [&] { return pool[random() % pool.size()]; };
        const auto anyConfiguration = [&] {
            return Configuration{anyValue(), anyValue(), anyValue(), anyValue()};
        };
        ConfigurationList list;
        std::vector<Configuration> expected;
        for (std::size_t edit = 0; edit < c.edits; ++edit) {
            // kind picks the edit: 0 to 5 append (60 %), 6 set, 7 copies one entry over another
            // through the subscript, 8 erase, 9 resize; an empty list always appends so the other
            // edits have an index.
            const unsigned kind = random() % 10;
            if (kind < 6 || expected.empty()) {
                const Configuration added = anyConfiguration();
                list.push_back(added);
                expected.push_back(added);
            } else if (kind == 6) {
                const std::size_t n = random() % expected.size();
                const Configuration changed = anyConfiguration();
                list.set(n, changed);
                expected[n] = changed;
            } else if (kind == 7) {
                const std::size_t from = random() % expected.size();
                const std::size_t to = random() % expected.size();
                // Both sides go through the list's subscript operator, so this path is tested
                // apart from set.
                list[to] = list[from];
                expected[to] = expected[from];
            } else if (kind == 8) {
                const std::size_t n = random() % expected.size();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(n));
                expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(n));
            } else {
                const std::size_t count = expected.size() + random() % 5 - 2;
                list.resize(count);
                expected.resize(count);
            }
        }
        EXPECT_TRUE(sameBits(list, expected));
        // The copy must hold the same values, whichever form the list keeps them in by the end.
        EXPECT_TRUE(sameBits(ConfigurationList(list), expected)) << "a copy";
        EXPECT_EQ(list.toVector(), expected);
        EXPECT_TRUE(list == expected);
    }
}

// Configurations over a line's electrodes take a quarter of the room four numbers would.
TEST(ConfigurationList, ConfigurationsOverFewPositionsTakeTwoBytesAPosition)
{
    ConfigurationList list;
    const std::size_t count = 100000;
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        list.push_back({static_cast<double>(i % 64), static_cast<double>((i / 64) % 64),
                        static_cast<double>(i % 61), qv::remote});
    // Two bytes for each of the four values would be a quarter of plain storage; the bound of a
    // third leaves room for the table.
    EXPECT_LE(list.memorySize(), count * sizeof(Configuration) / 3);
    // std::as_const reads through the const subscript; entry 99999 is {31, 26, 20, remote}, as
    // 99999 % 64 = 31, 99999 / 64 = 1562 with 1562 % 64 = 26, and 99999 % 61 = 20.
    EXPECT_EQ(std::as_const(list)[count - 1],
              (Configuration{static_cast<double>((count - 1) % 64),
                             static_cast<double>(((count - 1) / 64) % 64),
                             static_cast<double>((count - 1) % 61), qv::remote}));
    // at(count) names one past the last entry and must throw std::out_of_range; the void cast
    // discards the result.
    EXPECT_THROW(static_cast<void>(list.at(count)), std::out_of_range);
}

}  // namespace
