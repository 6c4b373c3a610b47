// The checks every imported measurement passes, whatever file it came from.
#include "common/numbertext.h"
#include "common/progress.h"
#include "import/importedrows.h"
#include "import/spreadelectrodes.h"

namespace qv {

// Returns the first failing check only, in a fixed order: a pair that repeats an electrode, a
// remote electrode the spread lacks, an unusable id, an electrode used for both current and
// potential, and last placement in the design view. Nothing means the row passes.
std::optional<std::string> quadrupoleProblem(const Quadrupole& electrodes,
                                             const SpreadElectrodes& spread)
{
    // Id 0 stands for a remote electrode in every check below.
    const auto [a, b, m, n] = electrodes;
    if (a == b)
        return std::string(a == 0 ? "a and b are both the remote electrode"
                                  : "a and b are the same electrode");
    if (m == n)
        return std::string(m == 0 ? "m and n are both the remote electrode"
                                  : "m and n are the same electrode");
    // A remote in either current position needs the spread's remote C2; for example a = 0 and b =
    // 5 fails when hasRemoteC2 is false.
    if ((a == 0 || b == 0) && !spread.hasRemoteC2())
        return std::string("a remote current electrode, but the spread has no remote C2");
    if ((m == 0 || n == 0) && !spread.hasRemoteP2())
        return std::string("a remote potential electrode, but the spread has no remote P2");
    // Remote ids (0) skip this check, since usable is false for any id below 1;
    // quadrupoleColumns[r] names the offending column.
    for (std::size_t r = 0; r < 4; ++r) {
        const int id = electrodes[r];
        if (id != 0 && !spread.usable(id))
            return "electrode " + formatInteger(id) + " (" + quadrupoleColumns[r]
                   + ") takes no part in measurements: it is switched off or has no switch "
                     "address";
    }
    // The remote C2 and the remote P2 are two electrodes, both named 0.
    for (int current : {a, b})
        if (current != 0 && (current == m || current == n))
            return "electrode " + formatInteger(current)
                   + " carries the current and is read as a potential electrode";
    // Placement is asked only after every earlier check has passed.
    if (!spread.placeable({a, b}, {m, n}))
        return std::string(
            "the design view cannot place it: it mixes surface and borehole electrodes");
    return std::nullopt;
}

// Files one read row as bad, with its line and message, or as a measurement, then polls; returns
// false when the import should stop.
bool fileRow(ImportedRows& rows,
             const ReadMeasurement& measurement,
             std::optional<std::string> problem,
             const SpreadElectrodes& spread,
             WorkPoll* poll,
             std::size_t done,
             std::size_t total)
{
    // A problem found while reading the row takes precedence, so the quadrupole checks run only on
    // rows that read cleanly.
    if (!problem)
        problem = quadrupoleProblem(measurement.electrodes, spread);
    if (problem)
        rows.bad.push_back({measurement.line, std::move(*problem)});
    else
        rows.measurements.push_back(measurement);
    // Without a poll the import never stops; rows.stopped records the stop for the caller.
    rows.stopped = poll && poll->poll(done, total);
    return !rows.stopped;
}

}  // namespace qv
