#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Walks a text line by line, counting lines from 1; "\r\n" ends a line as "\n" does.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    // The next line and its number; false at the end of the text.
    bool next(std::string_view& line, std::size_t& number);
    // How far into the text the lines given so far reach.
    std::size_t position() const { return position_; }

private:
    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t number_ = 0;
};

// The text without white space at both ends.
std::string_view trimmed(std::string_view text);

// A number as a user's file holds it: an integer, or for an id also a real with nothing after
// the point (numpy writes 3.000000000000000000e+00). Nothing for text.
std::optional<long long> readWholeNumber(std::string_view text);
std::optional<double> readRealNumber(std::string_view text);

// Splits a line at the separator (white space when it is ' ') into trimmed fields, quotes around
// a field removed.
void splitFields(std::string_view line, char separator, std::vector<std::string_view>& fields);

// The text of a field for a message, shortened when long.
std::string quotedField(std::string_view field);

}  // namespace qv
