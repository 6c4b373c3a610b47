#pragma once

#include <array>
#include <string>
#include <vector>

namespace qv {

// A roll-along position of the whole spread.
struct Station {
    std::string name;
    std::array<int, 3> shift{0, 0, 0};  // X, Y, Z in electrode spacings; only X is used
    std::vector<int> excluded;          // 0-based indices of excluded surface cables
    bool operator==(const Station&) const = default;
};

}  // namespace qv
