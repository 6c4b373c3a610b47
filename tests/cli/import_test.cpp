// qv-protocol import, version and shell completion, run as a user runs them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "clifixture.h"

using namespace qvtest;
using ::testing::HasSubstr;

namespace {

class ImportCommand : public CliFiles {
protected:
    std::string spread;
    void SetUp() override
    {
        CliFiles::SetUp();
        // Both remote electrodes exist in this spread, so rows that name either of them can be
        // imported.
        spread = write("line.xml", lineSpreadText({.remoteC2 = true, .remoteP2 = true}));
    }
};

TEST_F(ImportCommand, ACsvOfIdsBecomesAProtocolFileWithChannels)
{
    // Columns a and b become the Tx ids, and m and n the Rx ids. The two rows with Tx 1 4 share
    // one injection, and 7 10 forms its own.
    const std::string scheme = write("scheme.csv", "a,b,m,n\n1,4,2,3\n1,4,5,6\n7,10,8,9\n");
    const CliResult result =
        runCli({"import", spread, scheme, "--channels", "8", "-o", path("survey.xml")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("Amount of data points in protocol: 3"));

    const std::string protocol = readText(path("survey.xml"));
    EXPECT_THAT(protocol, HasSubstr("<Name>survey</Name>"));
    EXPECT_THAT(protocol, HasSubstr("<SpreadFile>line.xml</SpreadFile>"));
    EXPECT_THAT(protocol, HasSubstr("<Arraycode>11</Arraycode>"));
    EXPECT_THAT(protocol, HasSubstr("<Tx>1 4</Tx>\n\t\t\t<Rx>2 3<Channel>"));
    // The single Rx pair of Tx 7 10 is put on channel 1.
    EXPECT_THAT(protocol, HasSubstr("<Tx>7 10</Tx>\n\t\t\t<Rx>8 9<Channel>1</Channel></Rx>"));

    // The program reads it back as its own.
    const CliResult stats = runCli({"stats", path("survey.xml")});
    // stats succeeding shows that the written file reads back through the program's own protocol
    // reader.
    EXPECT_EQ(stats.status, 0) << stats.err;
}

TEST_F(ImportCommand, BadRowsAreListedByLineAndNothingIsWrittenUntilTheRestIsAccepted)
{
    const std::string scheme = write("scheme.dat",
                                     "4\n# x y z\n0 0 0\n2 0 0\n4 0 0\n6 0 0\n3\n# a b m n\n"
                                     "1 4 2 3\n1 1 2 3\n1 4 2 x\n");
    const std::string output = path("survey.xml");
    const CliResult refused = runCli({"import", spread, scheme, "--channels", "4", "-o", output});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, HasSubstr("line 10: a and b are the same electrode\n"));
    EXPECT_THAT(refused.err, HasSubstr("line 11: text \"x\" in column n\n"));
    EXPECT_THAT(refused.err, HasSubstr("2 rows cannot be imported"));
    // With any bad row and no --skip-bad-rows, the output file is not created.
    EXPECT_FALSE(std::filesystem::exists(output));

    const CliResult accepted =
        runCli({"import", spread, scheme, "--channels", "4", "-o", output, "--skip-bad-rows"});
    ASSERT_EQ(accepted.status, 0) << accepted.err;
    EXPECT_THAT(accepted.out, HasSubstr("Rows left out: 2"));
    EXPECT_THAT(readText(output), HasSubstr("<Tx>1 4</Tx>\n\t\t\t<Rx>2 3</Rx>"));
}

TEST_F(ImportCommand, UnusableInputIsRefusedWithOneLine)
{
    write("scheme.csv", "a,b,m,n\n1,4,2,3\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Import accepts only 4, 8 or 12 channels, so 0 is not offered here; only the start of the
    // tolerance message is fixed.
    const std::vector<Case> cases{
        {{"--channels", "6"}, "--channels: the channel count 6 is not one of 4, 8 and 12"},
        {{"--match", "names"}, "--match: unknown choice \"names\""},
        {{"--tolerance", "-1"}, "--tolerance: the tolerance must be"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"import", spread, path("scheme.csv"), "-o", path("p.xml")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult result = runCli(args);
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_THAT(result.err, HasSubstr(c.message));
    }
    write("empty.csv", "x,y\n");
    const CliResult noColumns = runCli({"import", spread, path("empty.csv"), "-o", path("p.xml")});
    EXPECT_EQ(noColumns.status, 1);
    EXPECT_THAT(noColumns.err, HasSubstr("empty.csv: the header on line 1 names neither"));
}

TEST(CommandLineVersion, VersionIsPrintedWithoutACommand)
{
    const CliResult result = runCli({"--version"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "qv-protocol 1.0\n");
}

// The shell function ask sets COMP_WORDS to its arguments and COMP_CWORD to the index of the last
// one, the word being completed. It then calls the completion function and prints COMPREPLY on one
// line.
TEST(CommandLineCompletion, BashCompletesCommandsOptionsAndFiles)
{
    // The script as the build installs it, sourced into bash and asked as the shell asks it.
    const CliResult result = runShell(
        "d=$(mktemp -d) && trap 'rm -rf \"$d\"' EXIT && cd \"$d\" && \"$QV\" --bash-completion > "
        "completion.bash && bash -c '. ./completion.bash\n"
        "ask() { COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _qv_protocol; "
        "echo \"${COMPREPLY[*]}\"; }\n"
        "ask qv-protocol im\nask qv-protocol import --sk\nask qv-protocol export --sp\n"
        "ask qv-protocol import line.xml -o completion.b\nask qv-protocol --ver'");
    ASSERT_EQ(result.status, 0) << result.err;
    // One output line per ask, in order. completion.b completes to the script file itself, the
    // only file in the fresh temporary directory where the shell runs.
    EXPECT_EQ(result.out,
              "import\n--skip-bad-rows\n--spread --spacing\ncompletion.bash\n--version\n");
}

}  // namespace
