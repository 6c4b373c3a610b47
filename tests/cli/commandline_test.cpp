// The command line itself: help, unreadable command lines and bad input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "clifixture.h"

using namespace qvtest;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Counts newline characters, so a message of one line that ends in a line end gives 1, and text
// with no line end gives 0; the tests use it to require exactly one line on stderr.
std::size_t lines(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CommandLineHelp, EveryCommandExplainsItself)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--help"},           {"stats", "--help"},    {"optimize", "--help"}, {"check", "-h"},
        {"export", "--help"}, {"generate", "--help"}, {"import", "--help"}};
    for (const auto& args : cases) {
        const CliResult result = runCli(args);
        SCOPED_TRACE(args.front());
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        // Only a subcommand's help names the subcommand. {"stats", "--help"} must contain "Usage:
        // qv-protocol stats ", while the top-level {"--help"} is checked for "Usage: qv-protocol "
        // alone.
        const std::string command = args.size() > 1 ? args.front() + " " : "";
        EXPECT_THAT(result.out, HasSubstr("Usage: qv-protocol " + command));
    }
    // The top level names every command.
    const std::string top = runCli({"--help"}).out;
    for (const char* command : {"generate", "stats", "optimize", "check", "export", "import"})
        EXPECT_THAT(top, HasSubstr(command));
}

TEST(CommandLineUsage, UnreadableCommandLinesExitWithTwo)
{
    // Each case is a command line the parser cannot accept: no arguments, an unknown command,
    // stats with no file, an unknown option, optimize with no -o, a non-numeric channel count, and
    // --spacing with no value.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"stats"},
        {"stats", "p.xml", "--bogus"},
        {"optimize", "p.xml"},
        {"stats", "p.xml", "--channels", "eight"},
        {"export", "p.xml", "-o", "x.csv", "--spacing"},
    };
    for (const auto& args : cases) {
        const CliResult result = runCli(args);
        SCOPED_TRACE(args.empty() ? std::string("(nothing)") : args.front());
        // Status 2 is kept for command lines that cannot be read, apart from status 1 for readable
        // commands whose input fails.
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err, StartsWith("qv-protocol: "));
        EXPECT_EQ(lines(result.err), 1u) << result.err;
    }
}

class CommandLineInput : public CliFiles {};

TEST_F(CommandLineInput, BadInputExitsWithOneAndOneLineNamingTheFileAndTheProblem)
{
    const std::string spread = write("line.xml", lineSpreadText());
    const std::string protocol = write("p.xml", protocolText("line.xml", {{"1 4", {"2 3"}}}));
    // An empty link name gives a protocol that names no Spread file, for the check case below.
    write("unlinked.xml", protocolText("", {{"1 4", {"2 3"}}}));
    // This XML is cut off, so the parser's own reason follows the fixed prefix and is matched only
    // up to the "*".
    write("broken.xml", "<Spread><Name>cut off");
    // With an electrode off the switch the Spread file's ids do not translate: 40 stays 40.
    write("holes.xml", lineSpreadText({.inactive = {16}}));
    write("far.xml", protocolText("holes.xml", {{"1 40", {"2 3"}}}));

    struct Case {
        std::vector<std::string> args;
        std::string message;  // after "qv-protocol: "; a trailing "*" matches any rest of the line
    };
    const std::vector<Case> cases = {
        {{"stats", path("missing.xml")},
         path("missing.xml") + ": cannot be read: No such file or directory"},
        {{"stats", protocol, "--spread", protocol},
         protocol + ": is not a valid spread file: the root element is not Spread"},
        {{"stats", protocol, "--spread", path("broken.xml")},
         path("broken.xml") + ": is not a valid spread file: *"},
        {{"stats", spread},
         spread + ": is not a valid protocol file: the root element is not Protocol"},
        {{"generate", path("missing.xml"), "--array", "Wenner", "-o", path("g.xml")},
         path("missing.xml") + ": cannot be read: No such file or directory"},
        {{"generate", protocol, "--array", "Wenner", "-o", path("g.xml")},
         protocol + ": is not a valid spread file: the root element is not Spread"},
        {{"check", path("unlinked.xml")},
         path("unlinked.xml") + ": links no Spread file; name one with --spread"},
        {{"export", path("far.xml"), "-o", path("out.csv")},
         path("far.xml") + ": does not match the spread: *"},
        {{"stats", protocol, "--channels", "5"},
         "--channels: the channel count 5 is not one of 0, 4, 8 and 12"},
        {{"optimize", protocol, "-o", path("o.xml"), "--gap", "121"},
         "--gap: the accepted gap length 121 is not from 1 to 120"},
        {{"export", protocol, "-o", path("out.txt"), "--format", "xlsx"},
         "--format: unknown format \"xlsx\"; use csv or unified"},
        {{"export", protocol, "-o", path("out.csv"), "--spacing", "-2"},
         "--spacing: the electrode distance must be a positive number of metres"},
        {{"export", protocol, "-o", path("no/such/folder/out.csv")},
         path("no/such/folder/out.csv") + ": cannot be written: No such file or directory"},
    };
    for (const Case& c : cases) {
        const CliResult result = runCli(c.args);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(lines(result.err), 1u) << result.err;
        const std::string expected = "qv-protocol: " + c.message;
        // A trailing "*" turns the check into a prefix match. For "broken.xml: is not a valid
        // spread file: *", any parser reason after the last colon and space is accepted, while
        // every other message must equal stderr exactly, its line end included.
        if (expected.back() == '*')
            EXPECT_THAT(result.err, StartsWith(expected.substr(0, expected.size() - 1)));
        else
            EXPECT_EQ(result.err, expected + "\n");
    }
    // None of the failing export cases that name out.csv may leave such a file behind.
    EXPECT_FALSE(std::filesystem::exists(path("out.csv")));
}

}  // namespace
