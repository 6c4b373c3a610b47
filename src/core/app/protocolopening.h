#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/guidata.h"
#include "common/xmltree.h"
#include "protocol/protocolfile.h"
#include "protocol/protocolreader.h"

namespace qv {

class VisualModel;

// Opening Spread and Protocol files the way the File menu does, for a caller without a window.
// Each returns what is wrong as one line, or nothing when the file was taken.

// Reads and parses a file; `kind` names it in the problem ("spread", "protocol").
std::optional<std::string> parseXmlFile(const std::string& path,
                                        const char* kind,
                                        XmlDocument& document);

// "Open Spread File" into the freshly made or reset `data`: the document is read, the spread
// exists and the fresh-open rules of the layout redraw run (a spread whose slots all stand at one
// X gets its coordinates). On failure `data` is left as it was.
std::optional<std::string> openSpreadFile(GUIdata& data, const std::string& path);

// The largest Spread file a Protocol file's link is followed to: far above any real spread (a
// few hundred bytes an electrode), far below what would make reading it a burden.
inline constexpr std::uint64_t linkedSpreadFileLimit = std::uint64_t{64} << 20;

// "Open Spread File" for a Spread file a Protocol file links: the same, but only a regular file
// of at most `linkedSpreadFileLimit` bytes is read, since a link may lead anywhere (a device, a
// FIFO). The problem is one line that follows the file's name ("is not a regular file").
std::optional<std::string> openLinkedSpreadFile(GUIdata& data, const std::string& path);

// Reads the whole text of a Protocol file.
std::optional<std::string> readProtocolFile(const std::string& path, std::string& text);

// Why a text the Protocol reader refused is not a Protocol file, as one line.
std::string notProtocolProblem(std::string_view text);

// Reads a Protocol file's text against the open spread as "Open Protocol File" does: the ids are
// translated by the Spread file's ids while they apply, and a file that names electrodes the
// spread lacks is refused. `data` is not changed; `takeProtocolFile` takes the content.
std::optional<std::string> readProtocolAgainstSpread(const GUIdata& data,
                                                     std::string_view text,
                                                     ProtocolFileContent& content);

// How much of the design view a caller without a window needs.
enum class ViewNeeds {
    ElectrodeLists,  // where each electrode stands (placing measurements, exports)
    Measurements,    // and the dataset filed into the views (counting the data points)
    Factors,         // and the geometric factor range of the surface view (generation)
};

// The design view's model of the protocol held by `data`, as far as `needs` asks, so that
// statistics and geometry are those the window shows.
std::unique_ptr<VisualModel> protocolViewModel(const GUIdata& data,
                                               ViewNeeds needs = ViewNeeds::Factors);

}  // namespace qv
