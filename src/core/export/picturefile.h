#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// The picture formats the pseudosection is exported in.
enum class PictureFormat { Png, Svg, Pdf };

// The file name extension of a format, without the dot ("png").
std::string_view pictureSuffix(PictureFormat format);

// The format a file name's extension names (any letter case); none for any other extension.
std::optional<PictureFormat> pictureFormatOf(std::string_view path);

// Where a picture goes: a chosen name that ends in a picture extension keeps it and is written in
// that format; any other name gets the chosen format's extension added.
struct PictureTarget {
    std::string path;
    PictureFormat format = PictureFormat::Png;
    bool operator==(const PictureTarget&) const = default;
};
PictureTarget pictureTarget(const std::string& chosenPath, PictureFormat chosen);

}  // namespace qv
