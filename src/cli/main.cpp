// qv-protocol: generation, statistics, order optimisation, checks, exports and imports of
// Protocol files from the shell. Exit status 0 on success, 1 for bad input, 2 for a command line that cannot be read.
#include <exception>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "bashcompletion.h"
#include "commands.h"
#include "common/filebytes.h"

int main(int argc, char** argv)
{
    CLI::App app{
        "Protocols of the QV instrument without the window: generation, statistics, order "
        "optimisation, checks against a spread, exports for inversion software and imports "
        "from other tools.",
        "qv-protocol"};
    app.require_subcommand(1);
    app.fallthrough(false);

    // A file size limit then shows as a write that fails with its reason, not as a killed process.
    qv::reportFileSizeLimitAsError();

    app.set_version_flag("--version", std::string("qv-protocol ") + QV_VERSION);
    // Hidden: writes the bash completion script, which the build installs.
    bool completion = false;
    app.add_flag("--bash-completion", completion, "write the bash completion script")->group("");

    CommandAction action;
    addGenerateCommand(app, action);
    addStatsCommand(app, action);
    addOptimizeCommand(app, action);
    addCheckCommand(app, action);
    addExportCommand(app, action);
    addImportCommand(app, action);

    // The completion script and the version need no command.
    for (int k = 1; k < argc; ++k)
        if (std::string(argv[k]) == "--bash-completion") {
            std::cout << bashCompletion(app);
            return 0;
        }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::cerr << "qv-protocol: " << error.what() << " (see qv-protocol --help)\n";
        return 2;
    }

    try {
        return action ? action() : 2;
    } catch (const InputError& error) {
        std::cerr << "qv-protocol: " << error.what() << "\n";
        return 1;
    } catch (const std::bad_alloc&) {
        std::cerr << "qv-protocol: not enough memory\n";
        return 1;
    }
}
