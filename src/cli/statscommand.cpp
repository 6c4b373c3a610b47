// stats: the overview's statistics and execution times of a Protocol file.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <CLI/CLI.hpp>

#include "app/protocolopening.h"
#include "app/statistics.h"
#include "commands.h"
#include "common/filebytes.h"
#include "common/numbertext.h"
#include "protocolinput.h"
#include "resolution/resolutioncache.h"
#include "resolution/sectionresolution.h"
#include "textoutput.h"
#include "view/visualmodel.h"

namespace {

// Runs the "stats" subcommand. addStatsCommand fills one shared StatsOptions during parsing, and
// when the subcommand is chosen it stores in `action` a closure that calls runStats later.
// runStats checks the channel count and the timing texts, then opens the protocol and copies the
// options into its application state. It builds the surface view, lets writemasterstats and
// computetimings fill `data.statistics`, and prints those values as text or as a JSON object.
// meanResolution computes the section's mean relative resolution, and writes the per-cell CSV,
// only when one of the two resolution options asks for it.
struct StatsOptions {
    std::string protocol;
    std::string spread;
    int channels = 0;
    std::string stacks;
    std::string acqtime;
    std::string delaytime;
    std::string ipofftime;
    bool json = false;
    bool resolution = false;
    std::string resolutionCells;
};

// The mean relative resolution of the surface measurements, and the cells' values written to a
// file when asked; none when the surface has too few electrodes for a section.
std::optional<double> meanResolution(const qv::VisualModel& view, const StatsOptions& options)
{
    // With neither --resolution nor --resolution-cells, no section is worked out, so its cost is
    // paid only on request.
    if (!options.resolution && options.resolutionCells.empty())
        return std::nullopt;
    // A fresh cache on each call: nothing is kept between runs of the command.
    qv::ResolutionCache cache;
    const std::optional<qv::SectionResolution> section = qv::surfaceResolution(view, cache);
    // A requested cells file cannot go without a section and is an error, whereas the mean alone
    // quietly falls back to none.
    if (!options.resolutionCells.empty()) {
        if (!section)
            throw InputError("--resolution-cells",
                             "the surface has fewer than four electrodes, so no section");
        // writeFile reports its failure through `error`, which becomes part of the thrown message.
        std::string error;
        if (!qv::writeFile(options.resolutionCells, qv::resolutionCellsCsv(*section), error))
            throw InputError(options.resolutionCells, "cannot be written: " + error);
    }
    // With --resolution-cells alone the function still gets here, but the mean is then never
    // printed, since both outputs check `options.resolution`.
    if (!section)
        return std::nullopt;
    return section->meanRelative;
}

int runStats(const StatsOptions& options)
{
    // The count is checked before the protocol is opened, so a bad value fails before any file is
    // read; for example, --channels 6 throws.
    if (options.channels != 0 && options.channels != 4 && options.channels != 8
        && options.channels != 12)
        throw InputError("--channels", "the channel count " + std::to_string(options.channels)
                                           + " is not one of 0, 4, 8 and 12");
    // A value that does not read as a number gives "Not Available", as in the overview; a
    // negative one would give a time before the start.
    for (const auto& [name, text] :
         {std::pair{"--stacks", &options.stacks}, std::pair{"--acq", &options.acqtime},
          std::pair{"--delay", &options.delaytime}, std::pair{"--ip-off", &options.ipofftime}}) {
        // Each text is paired with its flag name, so the error names the flag given; for example,
        // --acq -2 throws "the value -2 is negative" for "--acq".
        double value = 0.0;
        if (qv::parseReal(*text, value) && value < 0)
            throw InputError(name, "the value " + *text + " is negative");
    }
    // `data` below is a reference into `opened`, which therefore stays alive for the whole
    // function.
    const std::unique_ptr<OpenedProtocol> opened = openProtocol(options.protocol, options.spread);
    qv::GUIdata& data = opened->data;
    // The channel order tables are filled before any statistics are worked out from `channeltype`.
    data.loadchanneltestlists();
    data.channeltype = options.channels;
    // The texts go in unread, as the overview's entries would hold them; the statistics do the
    // reading.
    data.stackamount = options.stacks;
    data.acqtime = options.acqtime;
    data.delaytime = options.delaytime;
    data.ipofftime = options.ipofftime;

    // The surface view's data points are counted; their factors are not needed.
    const std::unique_ptr<qv::VisualModel> view =
        qv::protocolViewModel(data, qv::ViewNeeds::Measurements);
    // Both calls fill `data.statistics`, which is then read through the reference `shown`.
    qv::writemasterstats(data, *view);
    qv::computetimings(data);
    const qv::ProtocolStatistics& shown = data.statistics;
    // The resolution is worked out before anything is printed, so a failing CSV write throws
    // without leaving half the output behind.
    const std::optional<double> resolution = meanResolution(*view, options);

    if (!options.json) {
        std::cout << "Amount of current injections in protocol: " << shown.currentinjectionstats
                  << "\nAmount of data points in protocol: " << shown.datapointstats
                  << "\nAverage amount of data points pr. current injection: " << shown.averagetxrx
                  << "\nEstimated execution time of protocol in RES Measure Mode: "
                  << shown.executiontime
                  << "\nEstimated execution time of protocol in IP Measure Mode: "
                  << shown.ipexecutiontime << "\n";
        // The text output rounds half-even to four decimals, whereas the JSON output prints the
        // full value.
        if (options.resolution)
            std::cout << "Mean relative resolution of the section: "
                      << (resolution ? qv::formatReal(qv::roundHalfEven(*resolution, 4))
                                     : std::string(qv::notAvailableText))
                      << "\n";
        return 0;
    }
    // A value the window leaves empty or shows as "Not Available" is null.
    const auto value = [](const std::string& text, bool number) {
        // For example, a data point count shown as "Not Available" becomes `"datapoints": null`.
        if (text.empty() || text == qv::notAvailableText)
            return std::string("null");
        // Counts are printed bare as JSON numbers, while the two times are quoted as JSON strings.
        return number ? text : jsonString(text);
    };
    // `channels` comes from the option itself, so it is always one of 0, 4, 8 and 12.
    std::cout << "{\n  \"protocol\": " << jsonString(opened->protocolPath)
              << ",\n  \"spread\": " << jsonString(opened->spreadPath)
              << ",\n  \"channels\": " << options.channels
              << ",\n  \"injections\": " << value(shown.currentinjectionstats, true)
              << ",\n  \"datapoints\": " << value(shown.datapointstats, true)
              << ",\n  \"average\": " << value(shown.averagetxrx, true)
              << ",\n  \"resTime\": " << value(shown.executiontime, false)
              << ",\n  \"ipTime\": " << value(shown.ipexecutiontime, false);
    // The key appears only with --resolution, and it is null when the surface gives no section.
    if (options.resolution)
        std::cout << ",\n  \"meanRelativeResolution\": "
                  << (resolution ? qv::formatReal(*resolution) : std::string("null"));
    std::cout << "\n}\n";
    return 0;
}

}  // namespace

void addStatsCommand(CLI::App& app, CommandAction& action)
{
    // Held by shared_ptr so that the options outlive this function: CLI11 writes into them while
    // parsing, and the closures keep a copy of the pointer.
    auto options = std::make_shared<StatsOptions>();
    CLI::App* command =
        app.add_subcommand("stats", "Print the statistics and execution times of a Protocol file");
    command->footer(
        "Print the overview's statistics of a Protocol file: current injections, data points, "
        "their average, and the estimated execution time in RES and IP measure mode. The "
        "timing values are read as the overview's entries read them; one that cannot be read "
        "gives \"Not Available\".");
    command->add_option("protocol", options->protocol, "the Protocol file")->required();
    command->add_option("--spread", options->spread,
                        "the Spread file (default: the first Spread file the protocol links, "
                        "beside the protocol)");
    // The default of 0 means no splittings in the estimate.
    command
        ->add_option("--channels", options->channels,
                     "receiver channels for the splitting estimate: 0 (no splittings), 4, 8 "
                     "or 12")
        ->default_val(0);
    command->add_option("--stacks", options->stacks, "amount of stacks, a whole number");
    command->add_option("--acq", options->acqtime, "acquisition time in seconds");
    command->add_option("--delay", options->delaytime, "delay time in seconds");
    command->add_option("--ip-off", options->ipofftime, "IP off time in seconds");
    command->add_flag("--json", options->json, "print the values as a JSON object");
    command->add_flag("--resolution", options->resolution,
                      "also the mean relative resolution of the section below the surface "
                      "electrodes: the mean over its cells of R_jj / R_jj of All Combinations");
    command->add_option("--resolution-cells", options->resolutionCells,
                        "write each cell's edges (model metres), resolution, comprehensive "
                        "resolution and relative resolution to this CSV file");
    // The callback only records the work; runStats runs when the caller invokes `action` after
    // parsing. `action` is captured by reference, so it must outlive the parse.
    command->callback([options, &action] { action = [options] { return runStats(*options); }; });
}
