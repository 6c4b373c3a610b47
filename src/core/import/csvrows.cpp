// The CSV reader of imported measurements.
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "common/numbertext.h"
#include "import/importedrows.h"
#include "import/rowtext.h"
#include "import/spreadelectrodes.h"

namespace qv {

namespace {

// Marks a role the header does not name. It is the largest size_t, so no real column index equals
// it, and fieldAt reads it as past the end of any row.
constexpr std::size_t noColumn = static_cast<std::size_t>(-1);

// Where the columns of the four electrodes are, as the header names them.
struct CsvColumns {
    // Each array is indexed by role as roleOf numbers it: 0 for a, 1 for b, 2 for m and 3 for n.
    // `id` holds the bare-name columns, the others the _x, _y, _z and _depth columns.
    std::array<std::size_t, 4> id{noColumn, noColumn, noColumn, noColumn};
    std::array<std::size_t, 4> x{noColumn, noColumn, noColumn, noColumn};
    std::array<std::size_t, 4> y{noColumn, noColumn, noColumn, noColumn};
    std::array<std::size_t, 4> z{noColumn, noColumn, noColumn, noColumn};
    std::array<std::size_t, 4> depth{noColumn, noColumn, noColumn, noColumn};
    // The header text of every column in its own case, indexed like the fields, so a row's problem
    // can name the column as the file writes it.
    std::vector<std::string> names;

    // True only when all four roles have a column. readCsvRows checks `id` and `x` with it to
    // decide how rows can be matched.
    bool allOf(const std::array<std::size_t, 4>& columns) const
    {
        return std::none_of(columns.begin(), columns.end(),
                            [](std::size_t c) { return c == noColumn; });
    }
};

// Goes through unsigned char so that bytes above 127 reach tolower as valid values. Names are
// compared lower-cased, so "A_X" and "a_x" name the same column.
std::string lowered(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// The electrode (0 to 3) a column name stands for, and the rest of the name after it.
std::optional<std::pair<int, std::string>> roleOf(const std::string& name)
{
    // Each role accepts two prefixes, tried in role order with the first match winning. An exact
    // name gives an empty rest, which is the id column. A prefix, an underscore and at least one
    // more character give the rest: "m_depth" gives role 2 and "depth", while "m_" and "mx" match
    // nothing.
    static const std::array<std::array<const char*, 2>, 4> roles{
        {{"a", "c1"}, {"b", "c2"}, {"m", "p1"}, {"n", "p2"}}};
    for (int role = 0; role < 4; ++role)
        for (const char* prefix : roles[static_cast<std::size_t>(role)]) {
            const std::string p(prefix);
            if (name == p)
                return std::pair{role, std::string()};
            if (name.size() > p.size() + 1 && name.compare(0, p.size(), p) == 0
                && name[p.size()] == '_')
                return std::pair{role, name.substr(p.size() + 1)};
        }
    return std::nullopt;
}

// Maps a header to the role columns. A name with an unknown rest after the underscore, such as
// "a_v", gets no slot, so the column is ignored.
CsvColumns columnsOf(const std::vector<std::string_view>& header)
{
    CsvColumns columns;
    for (std::size_t c = 0; c < header.size(); ++c) {
        columns.names.emplace_back(header[c]);
        const auto role = roleOf(lowered(header[c]));
        if (!role)
            continue;
        const auto r = static_cast<std::size_t>(role->first);
        const std::string& axis = role->second;
        std::size_t* slot = axis.empty()      ? &columns.id[r]
                            : axis == "x"     ? &columns.x[r]
                            : axis == "y"     ? &columns.y[r]
                            : axis == "z"     ? &columns.z[r]
                            : axis == "depth" ? &columns.depth[r]
                                              : nullptr;
        // When two columns fill the same slot, such as "a" and "c1", the first one is kept.
        if (slot && *slot == noColumn)
            *slot = c;
    }
    return columns;
}

char separatorOf(std::string_view header)
{
    // Separators are tried in preference order, not by where they appear: a header "a;b,m,n" gives
    // ','.
    for (char separator : {',', ';', '\t'})
        if (header.find(separator) != std::string_view::npos)
            return separator;
    return ' ';
}

// A short row and noColumn both yield an empty view, which the callers read as no value.
std::string_view fieldAt(const std::vector<std::string_view>& fields, std::size_t column)
{
    return column < fields.size() ? fields[column] : std::string_view();
}

// Turns one row's fields into the program ids of a, b, m and n, either by id or by position. It
// keeps references to the columns and the spread, which readCsvRows holds until it returns.
class CsvRowReader {
public:
    CsvRowReader(const CsvColumns& columns,
                 bool byIds,
                 const SpreadElectrodes& spread,
                 double tolerance)
        : columns_(columns), byIds_(byIds), spread_(spread), tolerance_(tolerance)
    {
    }

    // The ids of a row, or what is wrong with it.
    std::optional<std::string> read(const std::vector<std::string_view>& fields,
                                    Quadrupole& electrodes) const
    {
        // Roles are read in the order a, b, m, n and reading stops at the first problem. Ids
        // written for the earlier roles stay in `electrodes`.
        for (std::size_t r = 0; r < 4; ++r) {
            std::optional<std::string> problem =
                byIds_ ? idOf(fields, r, electrodes[r]) : positionOf(fields, r, electrodes[r]);
            if (problem)
                return problem;
        }
        return std::nullopt;
    }

private:
    // Callers pass only columns the header named: the id columns when reading by ids, the x
    // columns when reading by position. readCsvRows checks both sets before any row is read.
    const std::string& name(std::size_t column) const { return columns_.names[column]; }

    std::optional<std::string> idOf(const std::vector<std::string_view>& fields,
                                    std::size_t r,
                                    int& id) const
    {
        // Three kinds of failure each name the column: an empty field, text that is not a whole
        // number, and a file id the spread does not know.
        const std::size_t column = columns_.id[r];
        const std::string_view field = fieldAt(fields, column);
        if (field.empty())
            return "no value in column " + name(column);
        const std::optional<long long> fileId = readWholeNumber(field);
        if (!fileId)
            return "text " + quotedField(field) + " in column " + name(column);
        const std::optional<int> found = spread_.programId(*fileId);
        if (!found)
            return "electrode " + formatInteger(*fileId) + " in column " + name(column)
                   + " is not in the spread";
        id = *found;
        return std::nullopt;
    }

    // A coordinate column that may be absent or empty; false for text.
    bool coordinate(const std::vector<std::string_view>& fields,
                    std::size_t column,
                    std::optional<double>& value,
                    std::string& problem) const
    {
        // An absent column and an empty field both leave `value` unset and count as success. Only
        // text that is not a real number fails, and then `problem` is set.
        if (column == noColumn)
            return true;
        const std::string_view field = fieldAt(fields, column);
        if (field.empty())
            return true;
        value = readRealNumber(field);
        if (!value)
            problem = "text " + quotedField(field) + " in column " + name(column);
        return value.has_value();
    }

    std::optional<std::string> positionOf(const std::vector<std::string_view>& fields,
                                          std::size_t r,
                                          int& id) const
    {
        std::optional<double> x, y, z, depth;
        std::string problem;
        // The || chain stops at the first failing coordinate, so `problem` holds that column's
        // message alone.
        if (!coordinate(fields, columns_.x[r], x, problem)
            || !coordinate(fields, columns_.y[r], y, problem)
            || !coordinate(fields, columns_.z[r], z, problem)
            || !coordinate(fields, columns_.depth[r], depth, problem))
            return problem;
        // A role whose coordinates are all empty is the remote electrode, id 0. An x that is empty
        // while a y, z or depth is given makes the row bad.
        if (!x) {
            if (y || z || depth)
                return "no value in column " + name(columns_.x[r]);
            id = 0;  // no position: the remote electrode
            return std::nullopt;
        }
        // Depth is used only when no z is given, and it turns into a height: a depth of 3.5 gives
        // z = -3.5. Adding 0.0 makes a depth of 0 give +0.0 rather than -0.0.
        if (!z && depth)
            z = -*depth + 0.0;
        const std::optional<int> found = spread_.electrodeAt(*x, y, z);
        if (!found) {
            // The message lists only the coordinates the row gave, with z after any depth
            // conversion.
            std::string where = "x " + formatReal(*x);
            if (y)
                where += ", y " + formatReal(*y);
            if (z)
                where += ", z " + formatReal(*z);
            return "the position " + where + " (" + quadrupoleColumns[r]
                   + ") matches no electrode of the spread within " + formatReal(tolerance_) + " m";
        }
        id = *found;
        return std::nullopt;
    }

    const CsvColumns& columns_;
    bool byIds_;
    const SpreadElectrodes& spread_;
    double tolerance_;
};

// Blank lines and lines whose first non-blank character is '#' are passed over among the rows.
bool skipped(std::string_view line)
{
    const std::string_view text = trimmed(line);
    return text.empty() || text.front() == '#';
}

}  // namespace

ImportedRows readCsvRows(std::string_view text,
                         CsvMatch match,
                         const SpreadElectrodes& spread,
                         WorkPoll* poll)
{
    ImportedRows rows;
    LineCursor lines(text);
    std::string_view line;
    std::size_t number = 0;
    bool headerFound = false;
    // The header is the first line that is still non-empty after trimming and stripping every
    // leading '#'. So "# a,b,m,n" serves as the header, while lines of only '#' and blanks are
    // passed. `number` keeps the header's line number for the messages below.
    while (lines.next(line, number)) {
        std::string_view header = trimmed(line);
        while (!header.empty() && header.front() == '#')
            header = trimmed(header.substr(1));
        if (!header.empty()) {
            line = header;
            headerFound = true;
            break;
        }
    }
    if (!headerFound) {
        rows.fileProblem = "the file holds no header naming its columns";
        return rows;
    }

    // The separator is chosen from the header alone and used for every row.
    const char separator = separatorOf(line);
    std::vector<std::string_view> fields;
    splitFields(line, separator, fields);
    const CsvColumns columns = columnsOf(fields);
    // Only the id and x sets decide the mode; y, z and depth are optional for each role.
    const bool hasIds = columns.allOf(columns.id);
    const bool hasPositions = columns.allOf(columns.x);
    bool byIds = false;
    switch (match) {
        case CsvMatch::Auto:
            // Auto prefers ids, so a header that names both a..n and a_x..n_x reads by ids.
            byIds = hasIds;
            if (!hasIds && !hasPositions) {
                rows.fileProblem =
                "the header on line " + formatInteger(static_cast<long long>(number))
                + " names neither the columns a, b, m, n (electrode ids) nor a_x, b_x, m_x, n_x "
                  "(positions in metres)";
                return rows;
            }
            break;
        case CsvMatch::Ids:
            byIds = true;
            if (!hasIds) {
                rows.fileProblem = "the header on line "
                                   + formatInteger(static_cast<long long>(number))
                                   + " does not name the columns a, b, m, n of electrode ids";
                return rows;
            }
            break;
        case CsvMatch::Positions:
            if (!hasPositions) {
                rows.fileProblem = "the header on line "
                                   + formatInteger(static_cast<long long>(number))
                                   + " does not name the position columns a_x, b_x, m_x, n_x";
                return rows;
            }
            break;
    }

    const CsvRowReader reader(columns, byIds, spread, spread.tolerance());
    while (lines.next(line, number)) {
        if (skipped(line))
            continue;
        // `fields` is overwritten for each row.
        splitFields(line, separator, fields);
        ReadMeasurement measurement;
        measurement.line = number;
        // A problem still goes to fileRow, which files it as a bad row with this line number.
        // fileRow returns false once the poll asks to stop, and the rows read so far are kept.
        std::optional<std::string> problem = reader.read(fields, measurement.electrodes);
        if (!fileRow(rows, measurement, std::move(problem), spread, poll, lines.position(),
                     text.size()))
            break;
    }
    return rows;
}

}  // namespace qv
