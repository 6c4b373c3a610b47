#pragma once

#include <string>

namespace CLI {
class App;
}

// The bash completion script of the command line, written from its command definitions: the
// commands, each command's options, and file names where an option or argument takes a value.
std::string bashCompletion(const CLI::App& app);
