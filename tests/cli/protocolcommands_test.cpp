// stats, optimize and check on Protocol files written by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "clifixture.h"
#include "protocol/protocolreader.h"

using namespace qvtest;
using ::testing::HasSubstr;

namespace {

class ProtocolCommands : public CliFiles {
protected:
    // One injection 1-16 with the ten Rx pairs (2, 3) to (11, 12).
    std::string tenPairsOnOneInjection()
    {
        write("line.xml", lineSpreadText());
        // One Tx "1 16" with an empty Rx list that the loop fills with "2 3" up to "11 12"; no
        // pair carries a "|" channel suffix.
        FileMeasure measure{"1 16", {}};
        for (int p = 2; p <= 11; ++p)
            measure.rx.push_back(std::to_string(p) + " " + std::to_string(p + 1));
        return write("ten.xml", protocolText("line.xml", {measure}));
    }

    // Wenner with a = 1 along the line, then two pairs on one wider injection.
    std::string wennerLine()
    {
        write("line.xml", lineSpreadText());
        std::vector<FileMeasure> measures;
        // c runs 1 to 13, so the first measure is Tx "1 4" with Rx "2 3|1" and the last is Tx "13
        // 16" with Rx "14 15|1"; the "|1" suffix comes back in the written file as a Channel
        // element of 1, which the optimize test looks for.
        for (int c = 1; c <= 13; ++c)
            measures.push_back({std::to_string(c) + " " + std::to_string(c + 3),
                                {std::to_string(c + 1) + " " + std::to_string(c + 2) + "|1"}});
        // A fourteenth measure with two pairs, so not every injection carries just one Rx pair.
        measures.push_back({"1 7", {"3 5", "2 4"}});
        return write("wenner.xml", protocolText("line.xml", measures));
    }
};

TEST_F(ProtocolCommands, StatsShowsTheOverviewsValuesAndTimes)
{
    const std::string protocol = tenPairsOnOneInjection();
    // With four channels the ten pairs take three injections, and ten over three prints as 3.33;
    // --ip-off is given here, which the JSON test leaves out.
    const CliResult split = runCli({"stats", protocol, "--channels", "4", "--stacks", "2", "--acq",
                                    "1", "--delay", "0.5", "--ip-off", "1"});
    EXPECT_EQ(split.status, 0) << split.err;
    EXPECT_EQ(split.out,
              "Amount of current injections in protocol: 3\n"
              "Amount of data points in protocol: 10\n"
              "Average amount of data points pr. current injection: 3.33\n"
              "Estimated execution time of protocol in RES Measure Mode: 0:00:33\n"
              "Estimated execution time of protocol in IP Measure Mode: 0:00:45\n");

    // Without splittings; stacks that are no whole number make both times unavailable.
    const CliResult plain =
        runCli({"stats", protocol, "--stacks", "2.5", "--acq", "1", "--delay", "0"});
    // Without --channels all ten pairs stay on the one injection, printed with one decimal as
    // 10.0.
    EXPECT_EQ(plain.status, 0);
    EXPECT_THAT(plain.out, HasSubstr("Amount of current injections in protocol: 1\n"));
    EXPECT_THAT(plain.out, HasSubstr("injection: 10.0\n"));
    EXPECT_THAT(plain.out, HasSubstr("RES Measure Mode: Not Available\n"));
}

TEST_F(ProtocolCommands, StatsAsJsonGivesNumbersAndNullForWhatIsNotAvailable)
{
    const std::string protocol = tenPairsOnOneInjection();
    const CliResult result = runCli({"stats", protocol, "--json", "--channels", "4", "--stacks",
                                     "2", "--acq", "1", "--delay", "0.5"});
    EXPECT_EQ(result.status, 0) << result.err;
    // Read back by a plain key-value scan, not by the program's own code.
    std::map<std::string, std::string> values;
    // Captures a quoted key and its value: either a quoted string, kept with its quotes, or a bare
    // run up to the next comma or newline, so numbers and null come back unquoted.
    const std::regex pair("\"(\\w+)\": (\"[^\"]*\"|[^,\\n]+)");
    for (auto it = std::sregex_iterator(result.out.begin(), result.out.end(), pair);
         it != std::sregex_iterator(); ++it)
        values[(*it)[1]] = (*it)[2];
    EXPECT_EQ(values["injections"], "3");
    EXPECT_EQ(values["datapoints"], "10");
    EXPECT_EQ(values["average"], "3.33");
    EXPECT_EQ(values["channels"], "4");
    EXPECT_EQ(values["resTime"], "\"0:00:33\"");
    // Without --ip-off the IP time is null, while the RES time is the same 0:00:33 as in the text
    // output.
    EXPECT_EQ(values["ipTime"], "null");
    // The spread is given by its full path, not by the relative name stored in the protocol.
    EXPECT_EQ(values["spread"], '"' + path("line.xml").append("\""));
    EXPECT_EQ(result.out.front(), '{');
    EXPECT_EQ(result.out.substr(result.out.size() - 2), "}\n");
}

// Parses a protocol and sorts its entries by Tx, then by Rx pairs, so two files holding the same
// measurements in different orders compare equal; value() throws when the text does not parse.
std::vector<qv::DatasetEntry> measuresOf(const std::string& text)
{
    std::vector<qv::DatasetEntry> entries = qv::xmltodata(text, nullptr).value().dataset;
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return std::tie(a.tx, a.rxpairs) < std::tie(b.tx, b.rxpairs);
    });
    return entries;
}

// Reads the number after "label: overall quality measure:" from the output. When that line is
// missing, the EXPECT fails and -1 is returned so the caller still gets a value. The label goes
// into the regex unescaped.
double measureAfter(const std::string& out, const std::string& label)
{
    const std::regex line(label + ": overall quality measure: ([0-9.]+)");
    std::smatch match;
    EXPECT_TRUE(std::regex_search(out, match, line)) << out;
    return match.empty() ? -1 : std::stod(match[1]);
}

TEST_F(ProtocolCommands, OptimizeWritesTheSameMeasurementsInABetterOrderReproducibly)
{
    const std::string protocol = wennerLine();
    const std::vector<std::string> args = {"optimize", protocol, "-o",     path("a.xml"),
                                           "--steps",  "40",     "--seed", "7"};
    const CliResult first = runCli(args);
    ASSERT_EQ(first.status, 0) << first.err;
    std::vector<std::string> again = args;
    // Index 3 is the value after -o, so the second run differs only in where it writes.
    again[3] = path("b.xml");
    const CliResult second = runCli(again);
    ASSERT_EQ(second.status, 0) << second.err;

    const std::string written = readText(path("a.xml"));
    // The same seed and step count give byte-identical files and the same printed output.
    EXPECT_EQ(written, readText(path("b.xml")));
    EXPECT_EQ(first.out, second.out);
    EXPECT_NE(written, readText(protocol));
    // The order changed but the measurements did not: the sorted entries of both files are equal.
    EXPECT_EQ(measuresOf(written), measuresOf(readText(protocol)));
    EXPECT_THAT(written, HasSubstr("<SpreadFile>line.xml</SpreadFile>"));
    EXPECT_THAT(written, HasSubstr("<Rx>2 3<Channel>1</Channel></Rx>"));

    const double before = measureAfter(first.out, "before");
    const double after = measureAfter(first.out, "after");
    // A lower quality measure counts as better, so optimizing must lower it.
    EXPECT_LT(after, before);
    EXPECT_THAT(first.out, HasSubstr("iterations: 40\nseed: 7\n"));
}

TEST_F(ProtocolCommands, CheckListsEveryElectrodeThatDoesNotFit)
{
    // Electrode 5 is inactive in this spread.
    write("holes.xml", lineSpreadText({.inactive = {5}}));
    // After a fitting first measure, each later one holds one fault. The Rx pair "5 6" uses
    // inactive 5, Tx "1 0" uses the remote electrode the spread lacks, Rx "20 3" names no
    // electrode of the spread, and the one-electrode Tx "1" cannot be read. The total of 5 counts
    // the unreadable one too.
    const std::string protocol = write("p.xml", protocolText("holes.xml", {{"1 4", {"2 3"}},
                                                                           {"4 7", {"5 6", "2 3"}},
                                                                           {"1 0", {"2 3"}},
                                                                           {"1 4", {"20 3"}},
                                                                           {"1", {"2 3"}}}));
    const CliResult result = runCli({"check", protocol});
    EXPECT_EQ(result.status, 1);
    // Each fault is counted per measurement, and electrodes 8 to 16 are named by no measure. The
    // report goes to standard output, while standard error gets the single refusal line.
    EXPECT_EQ(result.out,
              protocol + ": 5 measures against " + path("holes.xml") + "\n"
              "1 measure cannot be read and would be left out\n"
              "remote electrode: a remote current electrode needs \"Remote C2\" in the spread (1 measurement)\n"
              "electrode 5: is not active in the spread (1 measurement)\n"
              "electrode 20: is not an electrode of the spread (1 measurement)\n"
              "Warning: Not all spread file electrodes used in Protocol file: 8 9 10 11 12 13 14 15 16\n"
              "does not fit\n");
    EXPECT_EQ(result.err,
              "qv-protocol: " + protocol + ": does not fit the spread " + path("holes.xml") + "\n");

    // The same spread with Remote C2 and a protocol on its active electrodes fits.
    write("remote.xml", lineSpreadText({.remoteC2 = true}));
    // A remote current electrode "0" fits once the spread has Remote C2, and a fitting protocol
    // leaves standard error empty.
    const std::string fitting = write("q.xml", protocolText("remote.xml", {{"1 0", {"2 3"}}}));
    const CliResult fits = runCli({"check", fitting});
    EXPECT_EQ(fits.status, 0) << fits.out;
    EXPECT_THAT(fits.out, HasSubstr("\nfits\n"));
    EXPECT_EQ(fits.err, "");
}

}  // namespace
