/*
 * Tests the number helpers in common/numbertext.h. formatReal writes doubles as plain decimals,
 * roundHalfEven rounds, and parseInteger and parseReal accept only a whole text.
 */
#include <gtest/gtest.h>

#include <limits>

#include "common/numbertext.h"

TEST(NumberText, RealsInShortestPlainDecimalWithAPoint)
{
    // 1e21 is written out in full with no exponent, and whole values keep ".0".
    const std::vector<std::pair<double, std::string>> cases = {
        {2.0, "2.0"},         {12.5, "12.5"},     {0.1, "0.1"},
        {100000.0, "100000.0"}, {1e21, "1000000000000000000000.0"},
        {-3.25, "-3.25"},     {0.000001, "0.000001"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(qv::formatReal(value), text) << text;
}

TEST(NumberText, RoundsHalfToEvenOnTheStoredValue)
{
    // Ties go to the even digit only when the double is exactly halfway: 0.125 gives 0.12 and
    // 0.375 gives 0.38. 2.675 is stored slightly below 2.675, so it gives 2.67.
    const std::vector<std::tuple<double, int, double>> cases = {
        {10.0 / 3.0, 2, 3.33}, {0.125, 2, 0.12}, {0.375, 2, 0.38},
        {2.675, 2, 2.67},      {2.5, 0, 2.0},    {3.5, 0, 4.0},
        {59.5, 0, 60.0},       {-0.125, 2, -0.12}, {5.666, 2, 5.67},
    };
    for (const auto& [value, decimals, expected] : cases)
        EXPECT_EQ(qv::roundHalfEven(value, decimals), expected) << value << " to " << decimals;
}

TEST(NumberText, ParsesWholeTextsOnly)
{
    long long integer = 0;
    // Spaces around the number and a single leading sign are accepted. A fraction, even "5.0", or
    // a doubled sign is refused.
    EXPECT_TRUE(qv::parseInteger(" 42 ", integer));
    EXPECT_EQ(integer, 42);
    EXPECT_TRUE(qv::parseInteger("-7", integer));
    EXPECT_EQ(integer, -7);
    EXPECT_TRUE(qv::parseInteger("+7", integer));
    EXPECT_EQ(integer, 7);
    for (const char* bad : {"", "2.5", "4a", "a4", " ", "5.0", "+-2", "++2", "+", "-+2"})
        EXPECT_FALSE(qv::parseInteger(bad, integer)) << bad;

    double real = 0;
    EXPECT_TRUE(qv::parseReal("1e3", real));
    EXPECT_EQ(real, 1000.0);
    EXPECT_TRUE(qv::parseReal(" .5", real));
    EXPECT_EQ(real, 0.5);
    // "1e400" and "-1e400" overflow and are refused, unlike the underflows in the next test, which
    // read as zero.
    for (const char* bad : {"", "1,5", "x", "1e", "+-2", "++2", "3,7", "1e400", "-1e400",
                            "1e99999999999999999999", "1e40x"})
        EXPECT_FALSE(qv::parseReal(bad, real)) << bad;
}

TEST(NumberText, NumbersBelowTheSmallestDoubleReadAsZero)
{
    // Each of these lies below the smallest double, including one with an exponent too long to fit
    // in any integer.
    for (const char* tiny : {"1e-400", "-1e-400", "+0.000001e-399", "123e-500", "1e-99999999999999999999",
                             "0.0000000000000000000000000000000001e-300"}) {
        double real = 1.0;
        EXPECT_TRUE(qv::parseReal(tiny, real)) << tiny;
        EXPECT_EQ(real, 0.0) << tiny;
    }
    // A long run of digits before an exponent that looks small is still too large.
    std::string large(401, '0');
    // A 1 followed by 400 zeros, times 1e-10, is 1e390. That is beyond the largest double, about
    // 1.8e308.
    large.front() = '1';
    large.append("e-10");
    double real = 0.0;
    EXPECT_FALSE(qv::parseReal(large, real));
}
