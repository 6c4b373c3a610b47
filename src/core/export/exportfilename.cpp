/*
 * Builds an export file name from a protocol name by replacing characters that file systems refuse
 * and trimming spaces and dots, and maps an export format to its extension.
 */
#include "export/exportfilename.h"

namespace qv {

namespace {

bool refusedInFileNames(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // The cast to unsigned char keeps bytes of 0x80 and above, as in UTF-8 names, from testing as
    // control characters.
    return u < 0x20 || u == 0x7f
           || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
}

}  // namespace

std::string exportFileName(std::string_view protocolname,
                           std::string_view fallback,
                           std::string_view suffix)
{
    std::string name;
    name.reserve(protocolname.size());
    for (const char c : protocolname)
        name.push_back(refusedInFileNames(c) ? '_' : c);
    // Example: "  My.Survey. " trims to "My.Survey"; ". ." leaves nothing, so fallback is used.
    const std::size_t first = name.find_first_not_of(" .");
    name = first == std::string::npos ? std::string()
                                      : name.substr(first, name.find_last_not_of(" .") - first + 1);
    if (name.empty())
        name = fallback;
    return name + "." + std::string(suffix);
}

std::string_view measurementSuffix(ExportFormat format)
{
    // Any format other than Csv gets "ohm".
    return format == ExportFormat::Csv ? "csv" : "ohm";
}

}  // namespace qv
