#pragma once

#include <string>

namespace qv {

// The one place where numbers become text. Reals are written with the shortest digits that
// read back as the same double, in plain decimal notation and with at least one digit after
// the point (2.0, 12.5, 100000.0); infinity is "inf".
std::string formatReal(double value);
std::string formatInteger(long long value);
// A whole-valued double as a whole number without a point, at any size (2147483648, not
// 2147483648.0).
std::string formatWholeNumber(double value);

// Rounds to `decimals` places, ties to the even neighbour, judged on the exact stored value
// (so 2.675, stored as 2.67499..., rounds to 2.67 and 0.125 to 0.12).
double roundHalfEven(double value, int decimals);

// Reads a whole number from the full text (surrounding blanks allowed); false when unreadable.
bool parseInteger(const std::string& text, long long& value);
// Reads a decimal number from the full text (fraction and exponent allowed, surrounding blanks
// allowed); false when unreadable. Infinities and NaN are read as they are written.
bool parseReal(const std::string& text, double& value);

}  // namespace qv
