// generate: standard arrays chosen as in the generation dialog, with reciprocals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "clifixture.h"

using namespace qvtest;
using ::testing::HasSubstr;

namespace {

// Every measurement of a Protocol file as (Tx ids, Rx ids), read with a regular expression.
std::vector<std::pair<std::array<int, 2>, std::array<int, 2>>> measurementsOf(
    const std::string& text)
{
    // Each Rx pair becomes its own entry, paired with its Measure's Tx ids, so a Measure with
    // three Rx pairs gives three entries.
    std::vector<std::pair<std::array<int, 2>, std::array<int, 2>>> found;
    // Group 3 captures the whole run of Rx elements after a Tx, each one optionally holding a
    // Channel element; ids may be negative.
    const std::regex measure(
        "<Tx>(-?\\d+) (-?\\d+)</Tx>((?:\\s*<Rx>[^<]*(?:<Channel>\\d+</Channel>)?</Rx>)+)");
    // Takes only the two ids at the start of each Rx element, so any channel is ignored here.
    const std::regex rx("<Rx>(-?\\d+) (-?\\d+)");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), measure);
         m != std::sregex_iterator(); ++m) {
        const std::array<int, 2> tx{std::stoi((*m)[1]), std::stoi((*m)[2])};
        const std::string pairs = (*m)[3];
        for (auto r = std::sregex_iterator(pairs.begin(), pairs.end(), rx);
             r != std::sregex_iterator(); ++r)
            found.push_back({tx, {std::stoi((*r)[1]), std::stoi((*r)[2])}});
    }
    return found;
}

// Makes a dipole independent of order, so "1 4" and "4 1" compare equal when reciprocals are
// looked for.
std::set<int> asSet(const std::array<int, 2>& pair)
{
    return {pair[0], pair[1]};
}

class Generate : public CliFiles {
protected:
    void SetUp() override
    {
        CliFiles::SetUp();
        // Every test here starts from the default line spread; its path is kept for the command
        // lines.
        spread = write("line.xml", lineSpreadText());
    }
    std::string spread;
};

TEST_F(Generate, WennerWithTheDialogsDefaultsGivesEveryPlacement)
{
    const CliResult result = runCli({"generate", spread, "--array", "wenner", "-o", path("w.xml")});
    ASSERT_EQ(result.status, 0) << result.err;
    // a = 1 to 5 on sixteen electrodes: 13 + 10 + 7 + 4 + 1 placements.
    EXPECT_EQ(result.out,
              "Amount of new data points added: 35\nAmount of data points in protocol: 35\n");
    const std::string text = readText(path("w.xml"));
    EXPECT_EQ(measurementsOf(text).size(), 35u);
    // The protocol name is taken from the output file's stem: w.xml gives w.
    EXPECT_THAT(text, HasSubstr("<Name>w</Name>"));
    EXPECT_THAT(text, HasSubstr("<SpreadFile>line.xml</SpreadFile>"));
    EXPECT_THAT(text, HasSubstr("<Arraycode>1</Arraycode>"));
    // The first measurement is the a = 1 Wenner on electrodes 1 to 4, with its Rx on the next line
    // after three tabs.
    EXPECT_THAT(text, HasSubstr("<Tx>1 4</Tx>\n\t\t\t<Rx>2 3</Rx>"));

    // The limits narrow it as the sliders do: a = 2 and 3 only.
    const CliResult narrow = runCli({"generate", spread, "--array", "Wenner", "--min-a", "2",
                                     "--max-a", "3", "-o", path("n.xml")});
    EXPECT_EQ(narrow.status, 0) << narrow.err;
    // With a = 2 and 3 only, 10 + 7 = 17 placements.
    EXPECT_THAT(narrow.out, HasSubstr("added: 17\n"));

    // Appending Schlumberger to it keeps its measurements first and makes the array code General.
    const CliResult more = runCli({"generate", spread, "--array", "Schlumberger", "--append-to",
                                   path("w.xml"), "-o", path("ws.xml")});
    ASSERT_EQ(more.status, 0) << more.err;
    const std::string both = readText(path("ws.xml"));
    EXPECT_THAT(both, HasSubstr("<Arraycode>11</Arraycode>"));
    // The name comes from the appended file, not from ws.xml.
    EXPECT_THAT(both, HasSubstr("<Name>w</Name>"));
    // Schlumberger measurements were added after the 35 Wenner ones.
    EXPECT_GT(measurementsOf(both).size(), 35u);
}

TEST_F(Generate, ReciprocalsExchangeCurrentAndPotentialDipoles)
{
    const CliResult plain = runCli(
        {"generate", spread, "--array", "Dipole Dipole", "--max-a", "2", "-o", path("dd.xml")});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const CliResult result = runCli({"generate", spread, "--array", "Dipole Dipole", "--max-a", "2",
                                     "--reciprocals", "-o", path("ddr.xml")});
    ASSERT_EQ(result.status, 0) << result.err;

    const auto originals = measurementsOf(readText(path("dd.xml")));
    const auto all = measurementsOf(readText(path("ddr.xml")));
    // Measurements as unordered dipole pairs in a set, so a duplicate collapses into one entry
    // whatever the id order inside each dipole; its size equal to the list's size then means no
    // measurement repeats.
    std::set<std::pair<std::set<int>, std::set<int>>> measured;
    for (const auto& [tx, rx] : all)
        measured.insert({asSet(tx), asSet(rx)});
    ASSERT_FALSE(originals.empty());
    // Every measurement has its reciprocal, and no measurement is there twice.
    EXPECT_EQ(measured.size(), all.size());
    // A reciprocal swaps the roles: the Tx dipole is measured as Rx and the Rx dipole as Tx.
    for (const auto& [tx, rx] : all)
        EXPECT_TRUE(measured.contains({asSet(rx), asSet(tx)}));
    const std::size_t added = all.size() - originals.size();
    // Dipole Dipole places the current dipole on either side, so some reciprocals are generated
    // already; all others are added.
    std::set<std::pair<std::set<int>, std::set<int>>> generated;
    for (const auto& [tx, rx] : originals)
        generated.insert({asSet(tx), asSet(rx)});
    // Counts the original measurements whose reciprocal is itself among the originals, so that no
    // new entry is needed for them.
    std::size_t generatedAlready = 0;
    for (const auto& [tx, rx] : originals)
        generatedAlready += generated.contains({asSet(rx), asSet(tx)}) ? 1 : 0;
    EXPECT_GT(generatedAlready, 0u);
    EXPECT_EQ(result.out,
              "Amount of new data points added: " + std::to_string(originals.size())
                  + "\nAmount of reciprocal measurements added: " + std::to_string(added)
                  + "\nAmount of data points in protocol: " + std::to_string(all.size()) + "\n");
    // For example, 20 originals of which 6 already have their reciprocal among them would give 14
    // added reciprocals and 34 measurements in all.
    EXPECT_EQ(added, originals.size() - generatedAlready);
}

TEST_F(Generate, AReciprocalNeedsTheRemoteElectrodeItsRolesAskFor)
{
    // Pole Dipole puts the remote electrode in C2; its reciprocal needs a remote potential
    // electrode.
    const std::string c2only = write("c2.xml", lineSpreadText({.remoteC2 = true}));
    // Only C2 is remote, so each Pole Dipole reciprocal would need a remote potential electrode
    // the spread lacks; none is added, yet the command still succeeds.
    const CliResult without = runCli({"generate", c2only, "--array", "Pole Dipole", "--max-a", "2",
                                      "--reciprocals", "-o", path("a.xml")});
    ASSERT_EQ(without.status, 0) << without.err;
    EXPECT_THAT(without.out, HasSubstr("Amount of reciprocal measurements added: 0\n"));

    const std::string both =
        write("both.xml", lineSpreadText({.remoteC2 = true, .remoteP2 = true}));
    const CliResult with = runCli({"generate", both, "--array", "Pole Dipole", "--max-a", "2",
                                   "--reciprocals", "-o", path("b.xml")});
    ASSERT_EQ(with.status, 0) << with.err;
    const auto measured = measurementsOf(readText(path("b.xml")));
    // The reciprocals measure with the remote electrode as P1 (written 0 first).
    std::size_t remotePotential = 0;
    // The original Pole Dipole measurements carry the remote id 0 in Tx only, so an Rx holding 0
    // marks a reciprocal; their count must equal the reciprocals reported.
    for (const auto& [tx, rx] : measured)
        remotePotential += (rx[0] == 0 || rx[1] == 0) ? 1 : 0;
    EXPECT_GT(remotePotential, 0u);
    EXPECT_THAT(with.out, HasSubstr("Amount of reciprocal measurements added: "
                                    + std::to_string(remotePotential) + "\n"));
}

TEST_F(Generate, ChannelsAndBlocksGiveEveryInjectionDistinctChannels)
{
    // A block capacity of 3 with 8 channels gives injections several Rx pairs that must be spread
    // over the channels.
    const CliResult result =
        runCli({"generate", spread, "--array", "Dipole Dipole", "--blocks", "--block-capacity", "3",
                "--channels", "8", "-o", path("c.xml")});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string text = readText(path("c.xml"));
    // Per injection, the channel of each Rx pair ("" for none).
    std::map<std::string, std::vector<std::string>> channelsOf;
    const std::regex measure(
        "<Tx>([^<]*)</Tx>((?:\\s*<Rx>[^<]*(?:<Channel>\\d+</Channel>)?</Rx>)+)");
    // Group 1 is the channel digits. When an Rx has no Channel element, the unmatched group
    // converts to an empty string, which is kept so that a missing channel fails the check below.
    const std::regex rx("<Rx>[^<]*(?:<Channel>(\\d+)</Channel>)?</Rx>");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), measure);
         m != std::sregex_iterator(); ++m) {
        const std::string pairs = (*m)[2];
        // Entries are keyed by the Tx text as written, so the Rx pairs of Measures with the same
        // Tx are listed together.
        for (auto r = std::sregex_iterator(pairs.begin(), pairs.end(), rx);
             r != std::sregex_iterator(); ++r)
            channelsOf[(*m)[1]].push_back((*r)[1]);
    }
    ASSERT_FALSE(channelsOf.empty());
    std::size_t shared = 0;
    for (const auto& [tx, channels] : channelsOf) {
        SCOPED_TRACE(tx);
        // Eight channels allow at most eight Rx pairs per injection.
        EXPECT_LE(channels.size(), 8u);
        if (channels.size() < 2)
            continue;  // a lone Rx pair needs no channel choice
        ++shared;
        const std::set<std::string> distinct(channels.begin(), channels.end());
        // No two Rx pairs of one injection may share a channel.
        EXPECT_EQ(distinct.size(), channels.size());
        for (const std::string& channel : channels) {
            ASSERT_FALSE(channel.empty());
            EXPECT_GE(std::stoi(channel), 1);
            EXPECT_LE(std::stoi(channel), 8);
        }
    }
    // At least one injection must have several pairs, or the channel checks above would have
    // tested nothing.
    EXPECT_GT(shared, 0u);
}

TEST_F(Generate, ChoicesTheDialogDoesNotOfferAreRefused)
{
    struct Case {
        std::vector<std::string> extra;
        std::string message;
    };
    // Each case is something the dialog does not offer: an unknown array, a limit outside the
    // range for this 16-electrode spread, a limit the array has no slider for, a channel choice
    // for Pole Pole, or a cable or view the spread lacks.
    const std::vector<Case> cases = {
        {{"--array", "Wenner Beta"},
         "--array: unknown array \"Wenner Beta\"; one of Wenner, Schlumberger, Dipole Dipole, "
         "Restricted Gradient, Multiple Gradient, All Combinations, Pole Dipole, Pole Pole, "
         "Optimised (resolution)"},
        {{"--array", "Wenner", "--max-a", "6"},
         "--max-a: 6 is out of range 1 to 5 for Wenner on this spread"},
        {{"--array", "Wenner", "--min-n", "2"},
         "--min-n: the dialog offers no such limit for Wenner"},
        {{"--array", "Wenner", "--block-capacity", "101"},
         "--block-capacity: 101 is out of range 1 to 100 for Wenner on this spread"},
        {{"--array", "Pole Pole", "--channels", "8"},
         "--channels: the dialog offers no channel choice for Pole Pole"},
        {{"--array", "Wenner", "--cables", "2"},
         "--cables: the spread has no surface cable 2 (it has 1)"},
        {{"--array", "Wenner", "--view", "Borehole 1R"},
         "--view: no view \"Borehole 1R\" in " + path("line.xml") + "; one of \"Surface Cables\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"generate", spread, "-o", path("x.xml")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const CliResult result = runCli(args);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(result.status, 1);
        // A refusal is one exact line on stderr with status 1.
        EXPECT_EQ(result.err, "qv-protocol: " + c.message + "\n");
    }
    // None of the refused generate runs writes x.xml.
    EXPECT_FALSE(std::filesystem::exists(path("x.xml")));
}

}  // namespace
