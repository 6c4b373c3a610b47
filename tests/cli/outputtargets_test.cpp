// Where the commands write: through links, into devices, FIFOs and the standard output, keeping a
// file's rights, and never over the files they read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "clifixture.h"

using namespace qvtest;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace fs = std::filesystem;

namespace {

class OutputTargets : public CliFiles {
protected:
    void SetUp() override
    {
        CliFiles::SetUp();
        spread = write("line.xml", lineSpreadText());
        protocol = write("p.xml", protocolText("line.xml", {{"1 4", {"2 3|1"}}, {"5 8", {"6 7"}}}));
    }
    std::string spread;
    std::string protocol;
};

// Every command that writes, with what its file starts with.
struct Writer {
    std::vector<std::string> args;  // -o follows
    std::string start;
};

TEST_F(OutputTargets, EveryKindOfTargetGetsTheTextWithoutBeingReplaced)
{
    const std::vector<Writer> writers = {
        {{"export", protocol}, "16\n# x y z\n"},
        {{"export", protocol, "--format", "csv"}, "injection,c1,c2,p1,p2"},
        {{"optimize", protocol, "--steps", "0"}, "<?xml"},
        {{"generate", spread, "--array", "Wenner"}, "<?xml"},
    };
    fs::create_directories(dir / "kept");
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.args.front());
        const auto run = [&writer](const std::string& output) {
            std::vector<std::string> args = writer.args;
            args.insert(args.end(), {"-o", output});
            return runCli(args);
        };

        // A link stays a link; its target gets the text.
        writeText(path("kept/target.txt"), "old text");
        fs::remove(dir / "link.txt");
        fs::create_symlink("kept/target.txt", dir / "link.txt");
        CliResult result = run(path("link.txt"));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
        EXPECT_THAT(readText(path("kept/target.txt")), StartsWith(writer.start));

        // A file only its owner may read stays so.
        writeText(path("private.txt"), "old text");
        fs::permissions(dir / "private.txt", fs::perms::owner_read | fs::perms::owner_write);
        result = run(path("private.txt"));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(fs::status(dir / "private.txt").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_THAT(readText(path("private.txt")), StartsWith(writer.start));

        // "-" is the standard output, which then holds the file alone.
        result = run("-");
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_THAT(result.out, StartsWith(writer.start));

        // A FIFO passes the text on to its reader and stays a FIFO.
        fs::remove(dir / "pipe");
        ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
        std::string script =
            "cat '" + path("pipe") + "' > '" + path("piped.txt") + "' & exec \"$QV\"";
        for (const std::string& arg : writer.args)
            script += " '" + arg + "'";
        result = runShell(script + " -o '" + path("pipe") + "'");
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(fs::is_fifo(dir / "pipe"));

        // A device is written, never replaced: a full one fails the command with the reason.
        result = run("/dev/null");
        EXPECT_EQ(result.status, 0) << result.err;
        result = run("/dev/full");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err,
                  "qv-protocol: /dev/full: cannot be written: No space left on device\n");
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }
    // The reader of the last FIFO has ended by now; every one of them got the text.
    EXPECT_THAT(readText(path("piped.txt")), StartsWith("<?xml"));
}

TEST_F(OutputTargets, AFileSizeLimitFailsTheWriteAndAKilledWritersLeftoversGo)
{
    const std::string old = write("m.csv", "the old export\n");
    // What a killed export leaves beside its target, and what is not of its naming.
    write(".m.csv.qv-Ab12Cd", "left by a killed export");
    write(".m.csv.bak", "the user's own");
    // Rows enough to pass a limit of one kilobyte, which still lets the error line out.
    FileMeasure wide{"1 16", {}};
    for (int p = 2; p <= 14; ++p)
        wide.rx.push_back(std::to_string(p) + " " + std::to_string(p + 1));
    const std::string large = write("large.xml", protocolText("line.xml", {wide, wide, wide}));
    // No trap: the program itself must not die of the limit.
    const CliResult limited =
        runShell("ulimit -f 1; exec \"$QV\" export '" + large + "' --format csv -o '" + old + "'");
    EXPECT_EQ(limited.status, 1);
    EXPECT_EQ(limited.err, "qv-protocol: " + old + ": cannot be written: File too large\n");
    EXPECT_EQ(readText(old), "the old export\n");
    EXPECT_FALSE(fs::exists(dir / ".m.csv.qv-Ab12Cd"));
    EXPECT_TRUE(fs::exists(dir / ".m.csv.bak"));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 5u);  // line.xml, p.xml, large.xml, m.csv, .m.csv.bak
}

TEST_F(OutputTargets, AnOutputThatIsAnInputIsRefused)
{
    fs::create_symlink("p.xml", dir / "same.xml");
    write("m.csv", "c1,c2,p1,p2\n1,4,2,3\n");
    const std::string before = readText(protocol);
    struct Case {
        std::vector<std::string> args;
        std::string output;
        std::string input;
    };
    const std::vector<Case> cases = {
        {{"export", protocol, "-o", protocol}, protocol, protocol},
        {{"export", protocol, "-o", path("same.xml")}, path("same.xml"), protocol},
        {{"export", protocol, "-o", spread}, spread, spread},
        {{"generate", spread, "--array", "Wenner", "-o", spread}, spread, spread},
        {{"generate", spread, "--append-to", protocol, "--array", "Wenner", "-o", spread},
         spread,
         spread},
        {{"import", spread, path("m.csv"), "-o", path("m.csv")}, path("m.csv"), path("m.csv")},
        {{"import", spread, path("m.csv"), "-o", spread}, spread, spread},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CliResult result = runCli(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "qv-protocol: " + c.output + ": is the input file " + c.input
                                  + "; name another file to write\n");
    }
    EXPECT_EQ(readText(protocol), before);
    EXPECT_EQ(readText(spread), lineSpreadText());

    // A protocol appended to or reordered in place is the user's own choice.
    const CliResult appended =
        runCli({"generate", spread, "--append-to", protocol, "--array", "Wenner", "-o", protocol});
    EXPECT_EQ(appended.status, 0) << appended.err;
    EXPECT_GT(readText(protocol).size(), before.size());
}

}  // namespace
