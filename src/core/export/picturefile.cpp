/*
 * Maps picture formats to file extensions and back, and decides an exported picture's final path
 * and format: an extension already in the chosen name wins over the chosen format, otherwise the
 * chosen format's extension is appended.
 */
#include "export/picturefile.h"

#include <array>
#include <cctype>
#include <utility>

namespace qv {

namespace {

constexpr std::array<std::pair<PictureFormat, std::string_view>, 3> suffixes{{
    {PictureFormat::Png, "png"},
    {PictureFormat::Svg, "svg"},
    {PictureFormat::Pdf, "pdf"},
}};

bool sameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i]))
            != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string_view pictureSuffix(PictureFormat format)
{
    for (const auto& [known, suffix] : suffixes)
        if (known == format)
            return suffix;
    // A format missing from the table falls back to the first entry, "png".
    return suffixes.front().second;
}

std::optional<PictureFormat> pictureFormatOf(std::string_view path)
{
    // Only '/' separates folders, so in "a.png/file" the name "file" has no extension.
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // A name that is only an extension (".png") is a hidden file without one.
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    const std::string_view extension = name.substr(dot + 1);
    for (const auto& [format, suffix] : suffixes)
        if (sameLetters(extension, suffix))
            return format;
    return std::nullopt;
}

PictureTarget pictureTarget(const std::string& chosenPath, PictureFormat chosen)
{
    if (const std::optional<PictureFormat> named = pictureFormatOf(chosenPath))
        return {chosenPath, *named};
    // A name with another extension keeps it: "shot.jpg" with Png becomes "shot.jpg.png".
    return {chosenPath + "." + std::string(pictureSuffix(chosen)), chosen};
}

}  // namespace qv
