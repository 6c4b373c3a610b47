// The reader of imported measurements in the unified data format.
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <variant>

#include "common/numbertext.h"
#include "import/importedrows.h"
#include "import/rowtext.h"
#include "import/spreadelectrodes.h"

namespace qv {

namespace {

// The next line that holds data; comment lines on the way are handed to `comment`, the last one
// naming the columns of what follows.
class ContentLines {
public:
    explicit ContentLines(std::string_view text) : lines_(text) {}

    // Blank and '#' lines are skipped, and the returned line is trimmed. lastComment_ is cleared
    // on each call, so it holds only the latest comment between the previous data line and this
    // one.
    bool next(std::string_view& line, std::size_t& number)
    {
        lastComment_ = {};
        while (lines_.next(line, number)) {
            const std::string_view text = trimmed(line);
            if (text.empty())
                continue;
            if (text.front() == '#') {
                // Only the '#' is dropped; lowerTokens splits at blanks, so leading spaces do not
                // matter.
                lastComment_ = text.substr(1);
                continue;
            }
            line = text;
            return true;
        }
        return false;
    }
    // The last comment line before the line `next` gave.
    std::string_view lastComment() const { return lastComment_; }
    // The cursor's position, used as progress against the text size.
    std::size_t position() const { return lines_.position(); }

private:
    LineCursor lines_;
    std::string_view lastComment_;
};

// Splits at blanks and lowercases each token, so column names match whatever their case.
std::vector<std::string> lowerTokens(std::string_view text)
{
    std::vector<std::string_view> fields;
    splitFields(text, ' ', fields);
    std::vector<std::string> tokens;
    for (std::string_view field : fields) {
        std::string token(field);
        for (char& c : token)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// The place of each name among the tokens, or nothing when one is missing.
template <std::size_t N>
std::optional<std::array<std::size_t, N>> placesOf(const std::vector<std::string>& tokens,
                                                   const std::array<const char*, N>& names)
{
    // Uses the first occurrence of each name; for names {"a", "b"} and tokens {"b", "a", "x"} the
    // places are {1, 0}. A single missing name gives nothing at all.
    std::array<std::size_t, N> places{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto found = std::find(tokens.begin(), tokens.end(), names[i]);
        if (found == tokens.end())
            return std::nullopt;
        places[i] = static_cast<std::size_t>(found - tokens.begin());
    }
    return places;
}

// An electrode of the file: the spread's electrode it stands on, or why it stands on none.
using FileElectrode = std::variant<int, std::string>;

// Reads the first field as a count; further fields on the line are ignored.
std::optional<long long> countOn(std::string_view line)
{
    std::vector<std::string_view> fields;
    splitFields(line, ' ', fields);
    return fields.empty() ? std::nullopt : readWholeNumber(fields.front());
}

}  // namespace

// Reads a count of electrodes, that many position lines, a count of measurements, then that many
// measurement lines. A problem with this layout stops the read with fileProblem set; a problem in
// one row files that row as bad and reading goes on.
ImportedRows readUnifiedDataRows(std::string_view text,
                                 const SpreadElectrodes& spread,
                                 WorkPoll* poll)
{
    ImportedRows rows;
    ContentLines lines(text);
    std::string_view line;
    std::size_t number = 0;
    // Returns the rows filed so far along with the problem.
    const auto fail = [&rows](std::string problem) {
        rows.fileProblem = std::move(problem);
        return rows;
    };

    if (!lines.next(line, number))
        return fail("the file is empty");
    const std::optional<long long> electrodeCount = countOn(line);
    // A missing, non-numeric or negative count stops the read.
    if (!electrodeCount || *electrodeCount < 0)
        return fail("line " + formatInteger(static_cast<long long>(number))
                    + ": the number of electrodes is missing");

    // The electrodes, with their columns named by the comment before the first one.
    std::vector<FileElectrode> electrodes;
    std::vector<std::string_view> fields;
    // Axes default to x y z unless the comment before the first electrode names others.
    std::vector<std::string> axes{"x", "y", "z"};
    for (long long k = 0; k < *electrodeCount; ++k) {
        if (!lines.next(line, number))
            return fail("the file ends after " + formatInteger(k) + " of its "
                        + formatInteger(*electrodeCount) + " electrodes");
        // Only the comment before the first electrode line sets the axes, and they apply to every
        // electrode line.
        if (k == 0) {
            const std::vector<std::string> named = lowerTokens(lines.lastComment());
            // Any token other than x, y or z rejects the header and keeps the default; "# x z"
            // makes the second field the height and leaves y not given.
            if (!named.empty() && std::all_of(named.begin(), named.end(), [](const std::string& t) {
                    return t == "x" || t == "y" || t == "z";
                }))
                axes = named;
        }
        splitFields(line, ' ', fields);
        std::array<std::optional<double>, 3> xyz;
        std::string problem;
        for (std::size_t c = 0; c < axes.size() && problem.empty(); ++c) {
            if (c >= fields.size()) {
                problem = "no value for " + axes[c];
                break;
            }
            const std::optional<double> value = readRealNumber(fields[c]);
            if (!value)
                problem = "text " + quotedField(fields[c]) + " for " + axes[c];
            else
                xyz[static_cast<std::size_t>(axes[c][0] - 'x')] = value;
        }
        // x is required; y and z may stay unset, and electrodeAt then does not compare them.
        if (problem.empty() && !xyz[0])
            problem = "no x";
        const std::string where = "electrode " + formatInteger(k + 1) + " of the file (line "
                                  + formatInteger(static_cast<long long>(number)) + ")";
        // An electrode that cannot be read or matched is kept as its message rather than failing
        // the file; only measurements that use it are refused.
        if (!problem.empty()) {
            electrodes.emplace_back(where + ": " + problem);
            continue;
        }
        if (const std::optional<int> id = spread.electrodeAt(*xyz[0], xyz[1], xyz[2]))
            electrodes.emplace_back(*id);
        else
            electrodes.emplace_back(where + " at x " + formatReal(*xyz[0])
                                    + (xyz[1] ? ", y " + formatReal(*xyz[1]) : std::string())
                                    + (xyz[2] ? ", z " + formatReal(*xyz[2]) : std::string())
                                    + " matches no electrode of the spread within "
                                    + formatReal(spread.tolerance()) + " m");
    }

    if (!lines.next(line, number))
        return fail("the number of measurements is missing after the electrodes");
    const std::optional<long long> measurementCount = countOn(line);
    if (!measurementCount || *measurementCount < 0)
        return fail("line " + formatInteger(static_cast<long long>(number))
                    + ": the number of measurements is missing");

    // Measurements default to the first four fields unless the comment before the first
    // measurement names all four quadrupole columns.
    std::array<std::size_t, 4> columns{0, 1, 2, 3};
    // The reservation is capped at 2^24 entries, so a huge declared count allocates no more than
    // that before any line is read.
    rows.measurements.reserve(static_cast<std::size_t>(std::min(*measurementCount, 1LL << 24)));
    for (long long k = 0; k < *measurementCount; ++k) {
        if (!lines.next(line, number))
            return fail("the file ends after " + formatInteger(k) + " of its "
                        + formatInteger(*measurementCount) + " measurements");
        if (k == 0)
            if (const auto named = placesOf(lowerTokens(lines.lastComment()), quadrupoleColumns))
                columns = *named;
        splitFields(line, ' ', fields);
        ReadMeasurement measurement;
        measurement.line = number;
        std::optional<std::string> problem;
        for (std::size_t r = 0; r < 4 && !problem; ++r) {
            const std::string column = quadrupoleColumns[r];
            if (columns[r] >= fields.size()) {
                problem = "no value in column " + column;
                break;
            }
            const std::optional<long long> index = readWholeNumber(fields[columns[r]]);
            if (!index) {
                problem = "text " + quotedField(fields[columns[r]]) + " in column " + column;
            } else if (*index == 0) {
                measurement.electrodes[r] = 0;
            } else if (*index < 0 || *index > *electrodeCount) {
                problem = "electrode " + formatInteger(*index) + " in column " + column
                          + " is not in the file's list of " + formatInteger(*electrodeCount)
                          + " electrodes";
            } else {
                // The file id becomes the spread's id matched to that electrode by position, or
                // the electrode's stored problem is reported.
                const FileElectrode& electrode = electrodes[static_cast<std::size_t>(*index - 1)];
                if (const int* id = std::get_if<int>(&electrode))
                    measurement.electrodes[r] = *id;
                else
                    problem = std::get<std::string>(electrode) + " (column " + column + ")";
            }
        }
        // Progress is the cursor position against the text length; a false return means a stop,
        // and the rows filed so far are kept.
        if (!fileRow(rows, measurement, std::move(problem), spread, poll, lines.position(),
                     text.size()))
            break;
    }
    // Reached after the declared measurements or after a stop; lines beyond the declared count are
    // never read.
    return rows;
}

}  // namespace qv
