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

bool refusedInFileNames(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f
           || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
}

}  // namespace

std::string_view pictureSuffix(PictureFormat format)
{
    for (const auto& [known, suffix] : suffixes)
        if (known == format)
            return suffix;
    return suffixes.front().second;
}

std::optional<PictureFormat> pictureFormatOf(std::string_view path)
{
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
    return {chosenPath + "." + std::string(pictureSuffix(chosen)), chosen};
}

std::string exportFileName(std::string_view protocolname,
                           std::string_view fallback,
                           std::string_view suffix)
{
    std::string name;
    name.reserve(protocolname.size());
    for (const char c : protocolname)
        name.push_back(refusedInFileNames(c) ? '_' : c);
    const std::size_t first = name.find_first_not_of(" .");
    name = first == std::string::npos ? std::string()
                                      : name.substr(first, name.find_last_not_of(" .") - first + 1);
    if (name.empty())
        name = fallback;
    return name + "." + std::string(suffix);
}

}  // namespace qv
