// check: whether a Protocol file can be measured on a Spread file, and what cannot.
#include <iostream>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "app/protocolcheck.h"
#include "app/protocolopening.h"
#include "commands.h"
#include "common/numbertext.h"
#include "common/settingsfile.h"
#include "protocol/protocolfile.h"
#include "protocol/protocolreader.h"
#include "protocolinput.h"

namespace {

// Filled by CLI11 while the command line is parsed; an empty spread makes runCheck use the Spread
// file the protocol links.
struct CheckOptions {
    std::string protocol;
    std::string spread;
};

// The one form is used only for a count of exactly 1, so 0 and 2 both take the many form.
std::string plural(std::size_t count, const char* one, const char* many)
{
    return qv::formatInteger(static_cast<long long>(count)) + " " + (count == 1 ? one : many);
}

// Returns 0 when the protocol fits the spread and 1 when it does not; a protocol that cannot be
// read or is not a Protocol file throws InputError instead.
int runCheck(const CheckOptions& options)
{
    std::string text;
    if (std::optional<std::string> problem = qv::readProtocolFile(options.protocol, text))
        throw InputError(options.protocol, *problem);
    // As the file stands, ids untranslated, so that every Measure the reader can take is judged.
    const std::optional<qv::ProtocolFileContent> raw = qv::xmltodata(text, nullptr);
    // No content means the reader refused the text; the reason in the error comes from
    // notProtocolProblem.
    if (!raw)
        throw InputError(options.protocol, qv::notProtocolProblem(text));
    const std::string spreadPath =
        options.spread.empty() ? linkedSpreadPath(options.protocol, text) : options.spread;
    // A fresh GUIdata that openSpread fills with the spread; the fit is judged against that spread
    // alone.
    qv::GUIdata data("");
    openSpread(data, spreadPath);

    const qv::ProtocolFit fit = qv::checkProtocolFit(data, *raw);
    std::cout << options.protocol << ": " << plural(fit.measures, "measure", "measures")
              << " against " << spreadPath << "\n";
    if (fit.unreadable > 0)
        std::cout << plural(fit.unreadable, "measure cannot", "measures cannot")
                  << " be read and would be left out\n";
    for (const qv::ProtocolFit::ElectrodeProblem& problem : fit.electrodes) {
        // Id 0 marks the remote electrode in the fit's problem list.
        const std::string subject = problem.id == 0 ? std::string("remote electrode")
                                                    : "electrode " + qv::formatInteger(problem.id);
        std::cout << subject << ": " << problem.problem << " ("
                  << plural(problem.measurements, "measurement", "measurements") << ")\n";
    }
    if (!fit.unusedSpreadIds.empty()) {
        std::cout << "Warning: Not all spread file electrodes used in Protocol file:";
        for (int id : fit.unusedSpreadIds)
            std::cout << " " << id;
        std::cout << "\n";
    }
    // The unused electrodes above are a warning only; the exit status rests on fit.fits() alone.
    if (fit.fits()) {
        std::cout << "fits\n";
        return 0;
    }
    std::cout << "does not fit\n";
    // The report stays on the standard output; the one line on the standard error follows the
    // "qv-protocol: <subject>: <problem>" form of other failures.
    std::cerr << "qv-protocol: " << options.protocol << ": does not fit the spread " << spreadPath
              << "\n";
    return 1;
}

}  // namespace

void addCheckCommand(CLI::App& app, CommandAction& action)
{
    auto options = std::make_shared<CheckOptions>();
    CLI::App* command =
        app.add_subcommand("check", "Check that a Protocol file can be measured on a spread");
    command->footer(
        "Check that every measurement of a Protocol file can be made on a spread: each "
        "electrode must be one of the Spread file, active and wired to a switch address, and a "
        "remote electrode needs \"Remote C2\" or \"Remote P2\". Lists what does not fit and "
        "exits with 1 when anything does not.");
    command->add_option("protocol", options->protocol, "the Protocol file")->required();
    command->add_option("--spread", options->spread,
                        "the Spread file (default: the first Spread file the protocol links, "
                        "beside the protocol)");
    // Parsing only records the action; runCheck runs when the caller later calls action. The
    // shared_ptr keeps the options alive in both lambdas after this function returns.
    command->callback([options, &action] { action = [options] { return runCheck(*options); }; });
}
