#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace CLI {
class App;
}

// What a chosen command does once the command line is read; returns the exit status.
using CommandAction = std::function<int()>;

// Bad input: a file that cannot be used, a value out of range. The command line ends with exit
// status 1 and the one line "qv-protocol: <subject>: <problem>".
class InputError : public std::runtime_error {
public:
    InputError(std::string subject, std::string problem)
        : std::runtime_error(subject + ": " + problem)
    {
    }
};

void addGenerateCommand(CLI::App& app, CommandAction& action);
void addStatsCommand(CLI::App& app, CommandAction& action);
void addOptimizeCommand(CLI::App& app, CommandAction& action);
void addCheckCommand(CLI::App& app, CommandAction& action);
void addExportCommand(CLI::App& app, CommandAction& action);
void addImportCommand(CLI::App& app, CommandAction& action);
