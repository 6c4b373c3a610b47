/*
 * Runs a program as a child process with standard input from /dev/null and its output and error
 * streams caught in temporary files, waits for it, and returns its exit status with both texts.
 * runCli runs the protocol executable and runShell runs a script through /bin/sh -c; both go
 * through run. readText and writeText are the binary file helpers the fixtures use.
 */
#include "clirun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qvtest {

namespace {

CliResult run(const std::string& program, const std::vector<std::string>& args)
{
    // mkstemp replaces the X's in place, so the templates must be writable arrays.
    char outName[] = "/tmp/qv-cli-out-XXXXXX";
    char errName[] = "/tmp/qv-cli-err-XXXXXX";
    const int out = mkstemp(outName);
    const int err = mkstemp(errName);
    if (out < 0 || err < 0)
        throw std::runtime_error("no temporary files for the output");

    // argv points into program and args, which live until the child has called execv.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // The child gets the executable's path as QV, so a shell script can call it as $QV.
        setenv("QV", QV_PROTOCOL_EXECUTABLE, 1);
        execv(program.c_str(), argv.data());
        // Status 127 is left when execv fails; _exit leaves the child without running the parent's
        // exit handlers.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(out);
    close(err);

    CliResult result;
    // A child ended by a signal gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readText(outName);
    result.err = readText(errName);
    unlink(outName);
    unlink(errName);
    return result;
}

}  // namespace

CliResult runCli(const std::vector<std::string>& args)
{
    return run(QV_PROTOCOL_EXECUTABLE, args);
}

CliResult runShell(const std::string& script)
{
    return run("/bin/sh", {"-c", script});
}

std::string readText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // A failed open or write shows on the flush and throws.
    if (!file.flush())
        throw std::runtime_error("cannot write " + path);
}

}  // namespace qvtest
