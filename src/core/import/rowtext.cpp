/*
 * Text helpers for the importers: a line cursor that drops a trailing carriage return, trimming,
 * number parsing that accepts a leading plus and whole-valued reals as integers, field splitting
 * at a separator or at runs of blanks, and shortening a field for messages. Every string_view
 * these return points into the caller's text, which must outlive it.
 */
#include "import/rowtext.h"

#include <charconv>
#include <cmath>

namespace qv {

bool LineCursor::next(std::string_view& line, std::size_t& number)
{
    if (position_ >= text_.size())
        return false;
    const std::size_t end = text_.find('\n', position_);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    line = text_.substr(position_, stop - position_);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // Skips the newline; after a last line without one, position_ ends one past the text size, for
    // example 5 for the 4-character "a\r\nb".
    position_ = stop + 1;
    number = ++number_;
    return true;
}

std::string_view trimmed(std::string_view text)
{
    // '\n' is not counted as blank.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<long long> readWholeNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const char* end = text.data() + text.size();
    // from_chars for integers accepts a leading '-' but not '+', hence the strip above.
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed; "12abc" falls through to the real parse, which rejects it
    // too.
    if (error == std::errc() && stop == end && !text.empty())
        return value;
    // Fallback for ids written as reals: "3.000000000000000000e+00" reads as 3.0 and becomes 3,
    // while 3.5 or magnitudes above 1e15 give nothing, which keeps the cast exact and in range.
    const std::optional<double> real = readRealNumber(text);
    if (!real || *real != std::floor(*real) || std::abs(*real) > 1e15)
        return std::nullopt;
    return static_cast<long long>(*real);
}

std::optional<double> readRealNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    double value = 0.0;
    const char* end = text.data() + text.size();
    // from_chars for double accepts exponents and also "inf" and "nan", which the isfinite test
    // refuses.
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The caller's vector is cleared and refilled; its views point into line.
void splitFields(std::string_view line, char separator, std::vector<std::string_view>& fields)
{
    fields.clear();
    const auto unquoted = [](std::string_view field) {
        field = trimmed(field);
        // Only one pair of quotes around the whole field is removed, and the content is trimmed
        // again.
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
            field = trimmed(field.substr(1, field.size() - 2));
        return field;
    };
    // White-space mode: runs of spaces and tabs act as one separator and empty fields never
    // appear, so "  1\t 2 " gives {"1", "2"}.
    if (separator == ' ') {
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                ++i;
            if (i > start)
                fields.push_back(unquoted(line.substr(start, i - start)));
        }
        return;
    }
    // Separator mode: each separator starts a new field, so empty fields are kept; "1,,2," gives
    // {"1", "", "2", ""} and an empty line gives one empty field.
    std::size_t start = 0;
    for (;;) {
        const std::size_t stop = line.find(separator, start);
        if (stop == std::string_view::npos) {
            fields.push_back(unquoted(line.substr(start)));
            return;
        }
        fields.push_back(unquoted(line.substr(start, stop - start)));
        start = stop + 1;
    }
}

std::string quotedField(std::string_view field)
{
    // Longer fields keep their first 24 characters followed by "...", all inside quotes.
    constexpr std::size_t longest = 24;
    std::string text(1, '"');
    text.append(field.substr(0, longest));
    if (field.size() > longest)
        text.append("...");
    text.push_back('"');
    return text;
}

}  // namespace qv
