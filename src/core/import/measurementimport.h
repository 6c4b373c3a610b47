#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/importedrows.h"
#include "protocol/channelassignment.h"
#include "protocol/dataset.h"

namespace qv {

class GUIdata;
class WorkPoll;

// Measurements brought in from other tools: a CSV file or the unified data format of the common
// inversion packages, read against the open spread, grouped into current injections by Tx pair
// and fitted onto the receiver channels of the chosen instrument.

enum class ImportFormat { Csv, UnifiedData };

// CSV for a ".csv" file, the unified data format otherwise.
ImportFormat importFormatOf(const std::string& path);

struct ImportOptions {
    ImportFormat format = ImportFormat::Csv;
    CsvMatch match = CsvMatch::Auto;
    double spacing = 2.0;    // electrode distance in metres of the file's positions
    double tolerance = 0.1;  // metres a position may lie off its electrode
    int channels = 12;       // the instrument's receiver channels: 4, 8 or 12
};

// The options an import of `path` starts from: the file's format, and the channel count the
// overview has chosen when it is 4 or 8 (12 otherwise, the largest instrument).
ImportOptions importOptionsFor(const std::string& path, int channeltype);

// The array code of an imported protocol: "General".
inline constexpr int importedArraycode = 11;

struct MeasurementImport {
    // Set when nothing in the file can be taken; the rest is then empty.
    std::optional<std::string> fileProblem;
    // The rows that are left out, in line order.
    std::vector<BadRow> bad;
    // The good rows as a protocol: one entry per current injection, the injections of a Tx pair
    // one after the other where the pair first appears, the Rx pairs in file order; and the
    // receiver channel of every Rx pair (none for 4 channels).
    Dataset dataset;
    ChannelAssignment channels;
    std::size_t measurements = 0;
    // The poll asked to stop; the import is then to be dropped.
    bool stopped = false;
};

// Reads the text against the spread of `data` (which is not changed). Besides the checks of the
// readers, a row is left out when it repeats an earlier measurement (the same electrodes, either
// way round in a pair), and on 8 or 12 channels when its potential pair holds a remote electrode,
// which the switch matrix cannot wire. Needs the channel order tables of `data`. `poll`, when
// given, is asked between rows and between Tx pairs.
MeasurementImport importMeasurements(const GUIdata& data,
                                     std::string_view text,
                                     const ImportOptions& options,
                                     WorkPoll* poll = nullptr);

// Takes the import as the protocol in place of any held one, as opening a Protocol file does
// (the spread is locked); the protocol counts as changed, since no file holds it yet.
void takeImport(GUIdata& data, MeasurementImport imported);

// The bad rows as lines for a user, "line 12: <reason>", at most `shown` of them followed by how
// many more there are.
std::string badRowsText(const std::vector<BadRow>& bad, std::size_t shown);
// "1 row cannot be imported", "3 rows cannot be imported".
std::string rowsRefusedText(std::size_t rows);

}  // namespace qv
