#pragma once

#include <string>
#include <string_view>

#include "export/measurementexport.h"

namespace qv {

// The name an export file is first offered under: the protocol's name with the characters that
// file systems refuse (path separators, control characters, `:*?"<>|`) replaced by "_" and the
// surrounding spaces and dots removed, or `fallback` when nothing is left, then "." and the
// extension.
std::string exportFileName(std::string_view protocolname,
                           std::string_view fallback,
                           std::string_view suffix);

// The extension of a measurement export, without the dot: "csv", and for the unified data format
// "ohm", by which the inversion packages know it.
std::string_view measurementSuffix(ExportFormat format);

}  // namespace qv
