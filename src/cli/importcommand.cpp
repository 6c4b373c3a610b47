// import: measurements from a CSV file or the unified data format, fitted onto the receiver
// channels and written as a Protocol file.
#include <cmath>
#include <iostream>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "app/protocolopening.h"
#include "commands.h"
#include "common/filebytes.h"
#include "common/settingsfile.h"
#include "import/measurementimport.h"
#include "protocol/protocolfile.h"
#include "protocolinput.h"

namespace {

// Filled by CLI11 from the import subcommand's arguments. The defaults here match the default_val
// calls in addImportCommand, and runImport checks channels, spacing and tolerance before any file
// is opened.
struct ImportCommandOptions {
    std::string spread;
    std::string input;
    std::string output;
    int channels = 12;
    std::string match = "auto";
    double spacing = 2.0;
    double tolerance = 0.1;
    bool skipBadRows = false;
    std::string name;
    std::string description;
};

// Compares the --match text exactly, so case matters: "Auto" or "id" ends in an InputError that
// names the option rather than falling back to a choice.
qv::CsvMatch matchOf(const std::string& match)
{
    if (match == "auto")
        return qv::CsvMatch::Auto;
    if (match == "ids")
        return qv::CsvMatch::Ids;
    if (match == "positions")
        return qv::CsvMatch::Positions;
    throw InputError("--match", "unknown choice \"" + match + "\"; use auto, ids or positions");
}

// The bad rows a user reads before deciding; all of them on the command line.
constexpr std::size_t allRows = static_cast<std::size_t>(-1);

int runImport(const ImportCommandOptions& options)
{
    // Only 4, 8 or 12 receiver channels pass; a value such as 6 is refused before the Spread file
    // or the measurements are read.
    if (options.channels != 4 && options.channels != 8 && options.channels != 12)
        throw InputError("--channels", "the channel count " + std::to_string(options.channels)
                                           + " is not one of 4, 8 and 12");
    // The negated form also refuses NaN, which compares false to everything and would slip past a
    // plain `spacing <= 0` test; isfinite refuses infinity.
    if (!(std::isfinite(options.spacing) && options.spacing > 0))
        throw InputError("--spacing", "the electrode distance must be a positive number of metres");
    // A tolerance of 0 passes, while negative values, NaN and infinity are refused.
    if (!(std::isfinite(options.tolerance) && options.tolerance >= 0))
        throw InputError("--tolerance", "the tolerance must be a number of metres, 0 or more");
    // The format is derived from the input path alone, before the file's text has been read.
    const qv::ImportOptions importOptions{.format = qv::importFormatOf(options.input),
                                          .match = matchOf(options.match),
                                          .spacing = options.spacing,
                                          .tolerance = options.tolerance,
                                          .channels = options.channels};

    // Runs before anything is read or written, so an output naming the measurement file or the
    // Spread file is refused while both are still intact.
    refuseOverwritingAnInput(options.output, {options.input, options.spread});
    // Fresh program data: the spread and the channel test lists are loaded into it before
    // importMeasurements receives it.
    qv::GUIdata data("");
    openSpread(data, options.spread);
    data.loadchanneltestlists();
    std::string text;
    std::string error;
    if (!qv::readWholeFile(options.input, text, error))
        throw InputError(options.input, "cannot be read: " + error);

    qv::MeasurementImport imported = qv::importMeasurements(data, text, importOptions);
    // A problem with the file as a whole stops the import at once; problems with single rows
    // arrive in `bad` instead.
    if (imported.fileProblem)
        throw InputError(options.input, *imported.fileProblem);
    // Every bad row is listed on standard error, with allRows as the limit, even when
    // --skip-bad-rows lets the good rows through, so the user sees what is left out.
    if (!imported.bad.empty()) {
        std::cerr << qv::badRowsText(imported.bad, allRows);
        if (!options.skipBadRows)
            throw InputError(options.input,
                             qv::rowsRefusedText(imported.bad.size())
                                 + " (listed above); nothing is written. "
                                   "Correct them, or import the rest with --skip-bad-rows");
    }
    // Checked after the bad rows, so a file whose rows are all bad still ends in an error under
    // --skip-bad-rows instead of producing an empty protocol.
    if (imported.measurements == 0)
        throw InputError(options.input, "holds no measurement to import");

    // Both counts are copied out here because takeImport receives `imported` by move, and its
    // fields must not be read after that.
    const std::size_t measurements = imported.measurements;
    const std::size_t leftOut = imported.bad.size();
    qv::takeImport(data, std::move(imported));
    const std::string base = qv::fileNameOfPath(options.output);
    // Without --name, the output's file name up to its last dot is used: "site.proto.xml" gives
    // "site.proto". With no dot, rfind returns npos and substr keeps the whole name; ".xml" gives
    // an empty name, which is refused below.
    data.protocolname = options.name.empty() ? base.substr(0, base.rfind('.')) : options.name;
    data.protocoldescription = options.description;
    if (data.protocolname.empty())
        throw InputError("--name", "the protocol needs a name");
    // An imported protocol is written with qv::importedArraycode rather than an array code taken
    // from any input file.
    if (!qv::writeProtocolFile(options.output, data.protocolFileInput(qv::importedArraycode),
                               error))
        throw InputError(options.output, "cannot be written: " + error);

    // The file itself may be going to the standard output.
    std::ostream& report = options.output == "-" ? std::cerr : std::cout;
    report << "Amount of data points in protocol: " << measurements << "\n";
    // Counts the current injections after takeImport. Per the footer, Rx pairs that do not fit the
    // channels open further injections, so this can exceed the number of distinct Tx pairs.
    report << "Amount of current injections: " << data.dataset->size() << "\n";
    if (leftOut > 0)
        report << "Rows left out: " << leftOut << "\n";
    return 0;
}

}  // namespace

// The options live in a shared_ptr captured by both lambdas, so they outlive this function and are
// filled by parsing. The callback only stores the action; main runs it after a successful parse.
void addImportCommand(CLI::App& app, CommandAction& action)
{
    auto options = std::make_shared<ImportCommandOptions>();
    CLI::App* command = app.add_subcommand(
        "import", "Import measurements from a CSV file or the unified data format");
    command->footer(
        "A .csv file is read as CSV, any other as the unified data format. CSV: a header naming "
        "the columns, then one measurement per row: a, b, m, n (or c1, c2, p1, p2) hold the ids "
        "of the Spread file, 0 for a remote electrode; or a_x, b_x, m_x, n_x hold positions in "
        "metres along the line (with a_y ... across it and a_z ... the height or a_depth ... "
        "the depth for borehole electrodes; an empty cell is a remote electrode), each matched to "
        "the spread's electrode within --tolerance. Unified data format: the electrode positions "
        "(matched the same way), then a b m n per measurement as 1-based numbers in that list, "
        "0 for a remote electrode. The measurements are grouped by Tx pair and fitted onto the "
        "receiver channels through the switch matrix; Rx pairs that do not fit open a further "
        "injection with the same Tx pair. Rows that cannot be imported are listed with their "
        "line numbers, and nothing is written unless --skip-bad-rows is given.");
    command->add_option("spread", options->spread, "the Spread file")->required();
    command->add_option("file", options->input, "the measurements (.csv, or unified data)")
        ->required();
    command
        ->add_option("-o,--output", options->output,
                     "the Protocol file to write, - for the standard output")
        ->required();
    command->add_option("--channels", options->channels, "receiver channels: 4, 8 or 12")
        ->default_val(12);
    command
        ->add_option("--match", options->match,
                     "CSV: how rows name electrodes: auto (ids when the header has a, b, m, n), "
                     "ids or positions")
        ->default_val("auto");
    command
        ->add_option("--spacing", options->spacing,
                     "electrode distance in metres of the file's positions")
        ->default_val(2.0);
    command
        ->add_option("--tolerance", options->tolerance,
                     "metres a position may lie off its electrode")
        ->default_val(0.1);
    command->add_flag("--skip-bad-rows", options->skipBadRows,
                      "write the protocol of the good rows when some rows cannot be imported");
    command->add_option("--name", options->name, "protocol name (default: the output file's name)");
    command->add_option("--description", options->description, "protocol description");
    command->callback([options, &action] { action = [options] { return runImport(*options); }; });
}
