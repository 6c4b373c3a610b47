// Files that do not fit are refused with one line and exit 1, and nothing is written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "clifixture.h"

using namespace qvtest;
using ::testing::StartsWith;

namespace {

// Fixture that writes a protocol against a 16-electrode line and checks that a command is refused
// in the one expected way.
class Refusals : public CliFiles {
protected:
    // Dipoles along a 16-electrode line, so that most of them reach beyond electrode 8.
    std::string sixteenElectrodeProtocol()
    {
        write("line.xml", lineSpreadText());
        std::vector<FileMeasure> measures;
        // c runs 1 to 13, giving Tx "c c+1" and Rx "c+2 c+3". From c = 6 on, the Rx reaches past
        // electrode 8, which is 8 of the 13 measures.
        for (int c = 1; c + 3 <= 16; ++c)
            measures.push_back({std::to_string(c) + " " + std::to_string(c + 1),
                                {std::to_string(c + 2) + " " + std::to_string(c + 3)}});
        return write("p.xml", protocolText("line.xml", measures));
    }

    // A refusal must exit 1, write exactly one line to standard error that starts with the given
    // message, and print nothing to standard output.
    void expectRefused(const std::vector<std::string>& args, const std::string& message)
    {
        SCOPED_TRACE(testing::PrintToString(args));
        const CliResult result = runCli(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_THAT(result.err, StartsWith("qv-protocol: " + message)) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
};

TEST_F(Refusals, AProtocolNamingElectrodesTheSpreadLacksIsRefusedByEveryCommand)
{
    const std::string protocol = sixteenElectrodeProtocol();
    const std::string eight = write("eight.xml", lineSpreadText({.electrodes = 8}));
    // With an electrode off the switch the Spread file's ids do not translate; 9 to 16 still
    // are no electrodes of the spread.
    const std::string holes =
        write("holes.xml", lineSpreadText({.electrodes = 8, .inactive = {8}}));
    // --spread takes the place of the spread the protocol names, so each command is checked
    // against both eight-electrode spreads with the same message prefix.
    const std::string mismatch = protocol + ": does not match the spread: ";
    for (const std::string& spread : {eight, holes}) {
        expectRefused({"optimize", protocol, "--spread", spread, "-o", path("o.xml")}, mismatch);
        expectRefused({"export", protocol, "--spread", spread, "-o", path("m.dat")}, mismatch);
        expectRefused({"stats", protocol, "--spread", spread}, mismatch);
        expectRefused(
            {"generate", spread, "--append-to", protocol, "--array", "Wenner", "-o", path("g.xml")},
            mismatch);
    }
    // A Measure that cannot be read is still only left out, with a warning.
    const std::string partly =
        write("partly.xml", protocolText("line.xml", {{"1 4", {"2 3"}}, {"1 4 5", {"2 3"}}}));
    // The protocol's second measure has three Tx electrodes and cannot be read; export still
    // succeeds and counts it in a warning rather than refusing.
    const CliResult kept = runCli({"export", partly, "-o", path("m.dat")});
    EXPECT_EQ(kept.status, 0);
    EXPECT_EQ(kept.err, "qv-protocol: " + partly
                            + ": warning: 1 of its measures are left out: they cannot be read (see "
                              "qv-protocol check)\n");
    // This run wrote m.dat, so it is removed for the check at the end that the refused runs wrote
    // nothing.
    std::filesystem::remove(path("m.dat"));

    // A spread with a name, description and rollalong but no cables, which stats, generate and
    // optimize all refuse alike.
    const std::string empty =
        write("empty.xml",
              "<?xml version=\"1.0\"?>\n<Spread><Name>E</Name><Description>none</Description>"
              "<Rollalong><X>16</X></Rollalong></Spread>");
    const std::string noCables = empty + ": is not a valid spread file: it has no cables";
    expectRefused({"stats", protocol, "--spread", empty}, noCables);
    expectRefused({"generate", empty, "--array", "Wenner", "-o", path("g.xml")}, noCables);
    expectRefused({"optimize", protocol, "--spread", empty, "-o", path("o.xml")}, noCables);

    // None of the refused commands may leave its output file behind.
    for (const char* written : {"o.xml", "m.dat", "g.xml"})
        EXPECT_FALSE(std::filesystem::exists(path(written))) << written;
}

TEST_F(Refusals, ValuesWhoseResultsAreNoNumbersAreRefused)
{
    const std::string protocol = sixteenElectrodeProtocol();
    // The same distance is refused whether -o names a .dat or a .csv file.
    expectRefused({"export", protocol, "--spacing", "1e308", "-o", path("m.dat")},
                  "--spacing: the electrode distance is too large");
    expectRefused({"export", protocol, "--spacing", "1e308", "-o", path("m.csv")},
                  "--spacing: the electrode distance is too large");
    expectRefused({"optimize", protocol, "--seconds", "1e10", "-o", path("o.xml")},
                  "--seconds: the time must be a number of seconds from 0 to 31536000");
    // Each of the four timing options refuses a negative value, naming the option and the value as
    // given.
    for (const char* option : {"--stacks", "--acq", "--delay", "--ip-off"})
        expectRefused({"stats", protocol, option, "-2"},
                      std::string(option) + ": the value -2 is negative");
    // Text that is no number stays "Not Available", as in the overview.
    const CliResult unreadable =
        runCli({"stats", protocol, "--stacks", "two", "--acq", "1", "--delay", "0"});
    // Text that is no number is not refused: stats still exits 0 and only the time is unavailable.
    EXPECT_EQ(unreadable.status, 0);
    EXPECT_THAT(unreadable.out, ::testing::HasSubstr("RES Measure Mode: Not Available\n"));
    // No refused run in this test may have written its output file.
    EXPECT_FALSE(std::filesystem::exists(path("m.dat")));
    EXPECT_FALSE(std::filesystem::exists(path("m.csv")));
    EXPECT_FALSE(std::filesystem::exists(path("o.xml")));
}

}  // namespace
