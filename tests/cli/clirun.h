#pragma once

#include <string>
#include <vector>

// Runs the qv-protocol executable as a user's shell would and keeps what it printed.
namespace qvtest {

struct CliResult {
    int status = -1;  // the exit status; -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// `qv-protocol args...` with an empty standard input, in the current directory.
CliResult runCli(const std::vector<std::string>& args);
// The same through `sh -c`, for a command that needs the shell (limits, traps); the executable's
// path is in $QV.
CliResult runShell(const std::string& script);

std::string readText(const std::string& path);
void writeText(const std::string& path, const std::string& text);

}  // namespace qvtest
