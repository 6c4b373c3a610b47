#include "common/numbertext.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace qv {

namespace {

std::string_view trimmed(const std::string& text)
{
    std::string_view view(text);
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!view.empty() && isBlank(view.front()))
        view.remove_prefix(1);
    while (!view.empty() && isBlank(view.back()))
        view.remove_suffix(1);
    return view;
}

// The number's text without its blanks and without one leading "+". A sign after that "+" makes
// no number: "+-2" is refused rather than read as -2.
bool numberPart(const std::string& text, std::string_view& view)
{
    view = trimmed(text);
    if (!view.empty() && view.front() == '+') {
        view.remove_prefix(1);
        if (!view.empty() && (view.front() == '-' || view.front() == '+'))
            return false;
    }
    return !view.empty();
}

// Whether a decimal number that a double cannot hold lies below the smallest double (it is then
// zero, which is a number) rather than above the largest: the power of ten of its first
// significant digit decides.
bool underflows(std::string_view number)
{
    if (!number.empty() && number.front() == '-')
        number.remove_prefix(1);
    const auto e = number.find_first_of("eE");
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = number.substr(e + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
            digits.remove_prefix(1);
        // An exponent beyond any count of digits only needs its sign.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec
            != std::errc())
            exponent = 1'000'000'000'000;
        if (negative)
            exponent = -exponent;
        number = number.substr(0, e);
    }
    const auto point = number.find('.');
    std::string_view whole = number.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    long long magnitude = static_cast<long long>(whole.size());
    if (whole.empty()) {
        const auto firstDigit = fraction.find_first_not_of('0');
        magnitude = -static_cast<long long>(firstDigit == std::string_view::npos ? 0 : firstDigit);
    }
    return magnitude + exponent < 0;
}

}  // namespace

std::string formatReal(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    if (text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

std::string formatInteger(long long value)
{
    return std::to_string(value);
}

std::string formatWholeNumber(double value)
{
    std::string text = formatReal(value);
    if (text.ends_with(".0"))
        text.resize(text.size() - 2);
    return text;
}

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // to_chars with a precision rounds the exact binary value correctly, ties to even.
    std::array<char, 400> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::fixed, decimals);
    double rounded = value;
    std::from_chars(buffer.data(), written.ptr, rounded);
    return rounded;
}

bool parseInteger(const std::string& text, long long& value)
{
    std::string_view view;
    if (!numberPart(text, view))
        return false;
    long long parsed = 0;
    const auto result = std::from_chars(view.data(), view.data() + view.size(), parsed);
    if (result.ec != std::errc() || result.ptr != view.data() + view.size())
        return false;
    value = parsed;
    return true;
}

bool parseReal(const std::string& text, double& value)
{
    std::string_view view;
    if (!numberPart(text, view))
        return false;
    double parsed = 0;
    const auto result = std::from_chars(view.data(), view.data() + view.size(), parsed);
    if (result.ptr != view.data() + view.size())
        return false;
    if (result.ec == std::errc::result_out_of_range && underflows(view))
        parsed = view.front() == '-' ? -0.0 : 0.0;
    else if (result.ec != std::errc())
        return false;
    value = parsed;
    return true;
}

}  // namespace qv
