#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class SpreadElectrodes;
class WorkPoll;

// The electrodes a, b (current) and m, n (potential) of one measurement as a file names them,
// turned into the program's ids (0 for a remote electrode).
using Quadrupole = std::array<int, 4>;

// The column names of the four electrodes in what a user is told.
inline constexpr std::array<const char*, 4> quadrupoleColumns{"a", "b", "m", "n"};

// A row of an imported file that cannot be taken, with its line number (from 1) and why.
struct BadRow {
    std::size_t line = 0;
    std::string reason;
    bool operator==(const BadRow&) const = default;
};

// A measurement read from a row.
struct ReadMeasurement {
    Quadrupole electrodes{};
    std::size_t line = 0;
};

// What a reader found in a file: the measurements of the good rows in file order, the bad rows,
// or a problem with the file as a whole (then nothing can be taken from it).
struct ImportedRows {
    std::vector<ReadMeasurement> measurements;
    std::vector<BadRow> bad;
    std::optional<std::string> fileProblem;
    bool stopped = false;  // the poll asked to stop; what was read so far is kept
};

// How the rows of a CSV file name their electrodes.
enum class CsvMatch {
    Auto,       // by ids when the header has the id columns, otherwise by positions
    Ids,        // columns a, b, m, n (or c1, c2, p1, p2): ids of the Spread file, 0 for remote
    Positions,  // columns a_x, b_x, m_x, n_x in metres, optionally _y and _z (height) or _depth
};

// Reads a CSV file: a header naming the columns, then one measurement per row. The separator is
// the first of ",", ";" and tab that the header holds, otherwise white space; a "#" before the
// header, blank lines and lines starting with "#" are passed over. An empty position stands for
// a remote electrode.
// `poll`, when given, is asked after every row with the bytes read of the text's size.
ImportedRows readCsvRows(std::string_view text,
                         CsvMatch match,
                         const SpreadElectrodes& spread,
                         WorkPoll* poll = nullptr);

// Reads the unified data format: the number of electrodes, their positions (columns named by a
// "# x y z" comment line, x y z without one), the number of measurements and one row each
// (columns named by a "# a b m n ..." comment line, a b m n first without one), electrodes given
// as 1-based numbers in the file's list and 0 for a remote electrode. The file's electrodes are
// matched to the spread's by position. What follows the measurements (topography) is not read.
ImportedRows readUnifiedDataRows(std::string_view text,
                                 const SpreadElectrodes& spread,
                                 WorkPoll* poll = nullptr);

// What is wrong with a read measurement as one of the protocol, or nothing: a remote electrode
// the spread lacks, an electrode that takes no part in measurements, a and b or m and n the same
// electrode, a current electrode used as a potential one, or one the design view cannot place.
std::optional<std::string> quadrupoleProblem(const Quadrupole& electrodes,
                                             const SpreadElectrodes& spread);

// Takes a read row into `rows`: a bad row with the reader's `problem` or that of the checks,
// otherwise a measurement. Then asks the poll (`done` of `total` bytes); false when it asks to
// stop, which `rows.stopped` records.
bool fileRow(ImportedRows& rows,
             const ReadMeasurement& measurement,
             std::optional<std::string> problem,
             const SpreadElectrodes& spread,
             WorkPoll* poll,
             std::size_t done,
             std::size_t total);

}  // namespace qv
