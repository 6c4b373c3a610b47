#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <vector>

#include "common/numbermap.h"

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// The keys of numbers in rising order rise with them, across the sign, the exponents and the
// smallest numbers; 0 and -0 share a key and NaN comes after infinity.
TEST(NumberOrder, KeysRiseWithTheNumbers)
{
    const std::vector<double> rising{-infinity,
                                     -std::numeric_limits<double>::max(),
                                     -1e10,
                                     -2.5,
                                     -2.0,
                                     -std::numeric_limits<double>::min(),
                                     -std::numeric_limits<double>::denorm_min(),
                                     0.0,
                                     std::numeric_limits<double>::denorm_min(),
                                     std::numeric_limits<double>::min(),
                                     1.0,
                                     1.0000000000000002,
                                     3e5,
                                     std::numeric_limits<double>::max(),
                                     infinity,
                                     std::numeric_limits<double>::quiet_NaN()};
    for (std::size_t i = 1; i < rising.size(); ++i)
        EXPECT_LT(qv::numberOrder(rising[i - 1]), qv::numberOrder(rising[i])) << rising[i];
    EXPECT_EQ(qv::numberOrder(-0.0), qv::numberOrder(0.0));
}

}  // namespace
