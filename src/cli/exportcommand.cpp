// export: the measurements of a Protocol file as CSV or in the unified data format.
#include <cmath>
#include <iostream>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "app/protocolopening.h"
#include "commands.h"
#include "export/measurementexport.h"
#include "protocolinput.h"
#include "view/visualmodel.h"

namespace {

// spacing is the electrode distance in metres; an empty format is decided from the output's
// extension in formatOf.
struct ExportOptions {
    std::string protocol;
    std::string spread;
    std::string output;
    std::string format;
    double spacing = 2.0;
};

// An explicit --format wins; otherwise only an output ending exactly in ".csv" gives CSV, so
// "out.CSV", "-", a name without a dot or "data.v1/out" all give unified data.
qv::ExportFormat formatOf(const ExportOptions& options)
{
    std::string format = options.format;
    if (format.empty()) {
        const auto dot = options.output.rfind('.');
        const std::string extension = dot == std::string::npos ? "" : options.output.substr(dot);
        format = extension == ".csv" ? "csv" : "unified";
    }
    if (format == "csv")
        return qv::ExportFormat::Csv;
    if (format == "unified")
        return qv::ExportFormat::UnifiedData;
    throw InputError("--format", "unknown format \"" + format + "\"; use csv or unified");
}

int runExport(const ExportOptions& options)
{
    const qv::ExportFormat format = formatOf(options);
    // Written as a negated test so that NaN, which fails every comparison, is refused along with
    // zero, negative and infinite distances.
    if (!(std::isfinite(options.spacing) && options.spacing > 0))
        throw InputError("--spacing", "the electrode distance must be a positive number of metres");
    const std::unique_ptr<OpenedProtocol> opened = openProtocol(options.protocol, options.spread);
    // Checked after opening, when the spread path actually used is known, so the output can
    // replace neither the protocol nor the spread it was read from.
    refuseOverwritingAnInput(options.output, {opened->protocolPath, opened->spreadPath});
    // A finite spacing can still put electrode positions beyond finite numbers on a long spread,
    // e.g. a huge spacing times many electrodes.
    if (!qv::sitesStayFinite(opened->data.spread, options.spacing))
        throw InputError("--spacing",
                         "the electrode distance is too large: electrode positions "
                         "are beyond the numbers");
    // The measurements are placed by the electrode lists; the data points are not needed.
    const std::unique_ptr<qv::VisualModel> view =
        qv::protocolViewModel(opened->data, qv::ViewNeeds::ElectrodeLists);
    // The channels as a Protocol file written now would carry them.
    opened->data.checkChannelsBeforeWriting();
    std::string error;
    // On failure the reason left in error becomes part of the InputError message, and the exit
    // status is 1.
    if (!qv::exportProtocolFile(opened->data, *view, format, options.spacing, options.output,
                                error))
        throw InputError(options.output, "cannot be written: " + error);
    return 0;
}

}  // namespace

// The same deferred pattern as the other commands: the callback only stores runExport in action,
// sharing the options filled by parsing.
void addExportCommand(CLI::App& app, CommandAction& action)
{
    auto options = std::make_shared<ExportOptions>();
    CLI::App* command =
        app.add_subcommand("export", "Export the measurements as CSV or unified data");
    command->footer(
        "Export the measurements of a Protocol file. \"csv\": one row per Rx pair with the "
        "Tx and Rx electrode ids, their x, y and depth in metres, the geometric factor and the "
        "receiver channel. \"unified\": the unified data format of the common inversion "
        "packages (electrode positions, then a b m n per measurement, 0 for a remote "
        "electrode). The file is replaced only once it is completely written; \"-\" is the "
        "standard output.");
    command->add_option("protocol", options->protocol, "the Protocol file")->required();
    command->add_option("--spread", options->spread,
                        "the Spread file (default: the first Spread file the protocol links, "
                        "beside the protocol)");
    command
        ->add_option("-o,--output", options->output, "the file to write, - for the standard output")
        ->required();
    command->add_option("--format", options->format,
                        "csv or unified (default: csv for a .csv file, unified otherwise)");
    // default_val(2.0) is the value used when --spacing is not given and the one the help shows.
    command
        ->add_option("--spacing", options->spacing,
                     "electrode distance in metres, as on the \"Electrode distance (m)\" "
                     "slider")
        ->default_val(2.0);
    command->callback([options, &action] { action = [options] { return runExport(*options); }; });
}
