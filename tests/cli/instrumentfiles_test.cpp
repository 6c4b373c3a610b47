// The channels and electrode ids of written Protocol files, checked as the instrument reads them:
// every Rx pair of an injection with channels on its own channel, every pair connectable through
// the switch boards at once, and every id one of the Spread file's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "clifixture.h"
#include "switchmatrix2/channelplacement.h"

using namespace qvtest;

namespace {

struct WrittenRx {
    std::array<int, 2> pair{};
    std::optional<int> channel;
};

struct WrittenMeasure {
    std::array<int, 2> tx{};
    std::vector<WrittenRx> rx;
};

// The Measures of a Protocol file's text, read with regular expressions rather than the program's
// own reader.
std::vector<WrittenMeasure> measuresOf(const std::string& text)
{
    std::vector<WrittenMeasure> measures;
    const std::regex measure("<Measure>([\\s\\S]*?)</Measure>");
    const std::regex tx("<Tx>(-?\\d+) (-?\\d+)</Tx>");
    const std::regex rx("<Rx>(-?\\d+) (-?\\d+)(?:<Channel>(\\d+)</Channel>)?</Rx>");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), measure);
         m != std::sregex_iterator(); ++m) {
        const std::string body = (*m)[1];
        WrittenMeasure written;
        std::smatch t;
        if (std::regex_search(body, t, tx))
            written.tx = {std::stoi(t[1]), std::stoi(t[2])};
        for (auto r = std::sregex_iterator(body.begin(), body.end(), rx);
             r != std::sregex_iterator(); ++r) {
            WrittenRx pair{{std::stoi((*r)[1]), std::stoi((*r)[2])}, std::nullopt};
            if ((*r)[3].matched)
                pair.channel = std::stoi((*r)[3]);
            written.rx.push_back(pair);
        }
        measures.push_back(written);
    }
    return measures;
}

// One electrode of a Spread file written for a test: its id, X and switch address.
struct SpreadElectrode {
    int id = 0;
    int address = 0;
};

// Surface cables of 16 electrodes each, in line order, X running on from cable to cable.
std::string cablesSpreadText(const std::vector<std::vector<SpreadElectrode>>& cables)
{
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Spread>\n<Name>Line</Name>\n"
        "<Description>test line</Description>\n<Rollalong><X>16</X></Rollalong>\n";
    int x = 0;
    for (std::size_t c = 0; c < cables.size(); ++c) {
        text += "<Cable><Name>" + std::to_string(c + 1) + "</Name>\n";
        int slot = 0;
        for (const SpreadElectrode& electrode : cables[c])
            text += "<Electrode><Id>" + std::to_string(electrode.id) + "</Id><X>"
                    + std::to_string(x++) + ".0</X><Name>" + std::to_string(c + 1) + "-"
                    + std::to_string(++slot) + "</Name><SwitchAddress>"
                    + std::to_string(electrode.address) + "</SwitchAddress></Electrode>\n";
        text += "</Cable>\n";
    }
    return text + "</Spread>\n";
}

// `cables` cables of 16 electrodes, switch addresses 1, 2, 3 ... along the line and the id of
// the k-th electrode (from 1) given by `idOf`.
std::vector<std::vector<SpreadElectrode>> addressedCables(int cables,
                                                          const std::function<int(int)>& idOf)
{
    std::vector<std::vector<SpreadElectrode>> line(static_cast<std::size_t>(cables));
    int k = 0;
    for (auto& cable : line)
        for (int slot = 0; slot < 16; ++slot) {
            ++k;
            cable.push_back({idOf(k), k});
        }
    return line;
}

std::map<int, int> addressesById(const std::vector<std::vector<SpreadElectrode>>& cables)
{
    std::map<int, int> addressOf;
    for (const auto& cable : cables)
        for (const SpreadElectrode& electrode : cable)
            addressOf[electrode.id] = electrode.address;
    return addressOf;
}

// What the instrument needs of a written file: in a Measure with any channel every Rx pair has
// one, the channels differ, and the switch boards connect every pair to its channel at once;
// every id is an electrode of the spread. Returns how many Measures carry channels.
std::size_t expectWirable(const std::string& text,
                          const std::map<int, int>& addressOf,
                          const std::string& what)
{
    std::size_t withChannels = 0;
    for (const WrittenMeasure& measure : measuresOf(text)) {
        std::ostringstream name;
        name << what << ": Tx " << measure.tx[0] << " " << measure.tx[1];
        for (int id : measure.tx)
            EXPECT_TRUE(id == 0 || addressOf.count(id)) << name.str() << " names electrode " << id;
        std::vector<qv::RxPair> pairs;
        std::vector<int> channels;
        for (const WrittenRx& rx : measure.rx) {
            for (int id : rx.pair)
                EXPECT_TRUE(id == 0 || addressOf.count(id))
                    << name.str() << " names electrode " << id;
            pairs.push_back({addressOf.count(rx.pair[0]) ? addressOf.at(rx.pair[0]) : 0,
                             addressOf.count(rx.pair[1]) ? addressOf.at(rx.pair[1]) : 0});
            if (rx.channel)
                channels.push_back(*rx.channel);
        }
        if (channels.empty())
            continue;
        ++withChannels;
        EXPECT_EQ(channels.size(), pairs.size()) << name.str() << ": an Rx pair without channel";
        EXPECT_TRUE(qv::placesOnChannels(pairs, channels))
            << name.str() << ": the pairs cannot be wired on their channels";
    }
    return withChannels;
}

class WrittenChannels : public CliFiles {
protected:
    std::string spreadOf(const std::vector<std::vector<SpreadElectrode>>& cables,
                         const std::string& name = "line.xml")
    {
        addressOf = addressesById(cables);
        return write(name, cablesSpreadText(cables));
    }
    std::string generate(const std::vector<std::string>& args, const std::string& output)
    {
        std::vector<std::string> command{"generate"};
        command.insert(command.end(), args.begin(), args.end());
        command.push_back("-o");
        command.push_back(path(output));
        const CliResult result = runCli(command);
        EXPECT_EQ(result.status, 0) << result.err;
        return readText(path(output));
    }
    std::map<int, int> addressOf;
};

const auto plainIds = [](int k) { return k; };

TEST_F(WrittenChannels, EveryInjectionOfTheReadmeExamplesCanBeWired)
{
    const std::string line = spreadOf(addressedCables(4, plainIds));
    const struct {
        std::vector<std::string> args;
    } examples[] = {
        {{"--array", "Dipole Dipole", "--max-a", "4", "--blocks", "--channels", "8",
          "--reciprocals"}},
        {{"--array", "Dipole Dipole", "--blocks", "--block-capacity", "3", "--channels", "12"}},
        {{"--array", "Dipole Dipole", "--blocks", "--block-capacity", "3", "--channels", "8"}},
        {{"--array", "Pole Dipole", "--blocks", "--channels", "12"}},
    };
    int n = 0;
    for (const auto& example : examples) {
        std::vector<std::string> args{line};
        args.insert(args.end(), example.args.begin(), example.args.end());
        const std::string name = "example" + std::to_string(++n) + ".xml";
        const std::string text = generate(args, name);
        const std::size_t measures = measuresOf(text).size();
        ASSERT_GT(measures, 0u) << name;
        // With a channel choice every injection of a selection with blocks gets its channels,
        // single-pair injections included.
        EXPECT_EQ(expectWirable(text, addressOf, name), measures) << name;
    }
}

TEST_F(WrittenChannels, RandomProtocolsThroughEveryCommandStayWirable)
{
    // Random spreads of 2 to 4 cables with ids in line order, reversed or from 101, arrays with
    // and without blocks for 8 and 12 channels, appends, reciprocals and optimiser runs: every
    // written file is checked.
    std::mt19937 random(20);
    const char* arrays[] = {"Dipole Dipole", "Pole Dipole", "Wenner", "Schlumberger",
                            "Restricted Gradient"};
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int cables = 2 + round % 3;
        const int count = 16 * cables;
        const std::function<int(int)> ids[] = {plainIds, [count](int k) { return count + 1 - k; },
                                               [](int k) { return 100 + k; }};
        const std::string line = spreadOf(addressedCables(cables, ids[round % 3]),
                                          "line" + std::to_string(round) + ".xml");
        const std::string channels = round % 2 ? "12" : "8";
        const auto pick = [&](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        const std::string first = "first" + std::to_string(round) + ".xml";
        std::vector<std::string> args{line,
                                      "--array",
                                      arrays[pick(5)],
                                      "--blocks",
                                      "--block-capacity",
                                      std::to_string(1 + pick(3)),
                                      "--channels",
                                      channels};
        if (pick(2))
            args.push_back("--reciprocals");
        std::string text = generate(args, first);
        EXPECT_GT(expectWirable(text, addressOf, first), 0u);

        // More Rx pairs for the injections there are, then another array appended.
        const std::string grown = "grown" + std::to_string(round) + ".xml";
        text = generate(
            {line, "--append-to", path(first), "--array", "Dipole Dipole", "--existing-tx-only",
             "--blocks", "--block-capacity", "3", "--channels", channels},
            grown);
        expectWirable(text, addressOf, grown);
        const std::string appended = "appended" + std::to_string(round) + ".xml";
        text = generate({line, "--append-to", path(grown), "--array", arrays[pick(5)], "--blocks",
                         "--channels", channels == "8" ? "12" : "8"},
                        appended);
        expectWirable(text, addressOf, appended);

        // Reordering moves whole Measures; the channels stay with their pairs.
        const std::string ordered = "ordered" + std::to_string(round) + ".xml";
        const CliResult optimized = runCli({"optimize", path(appended), "--steps", "200", "--seed",
                                            std::to_string(round), "-o", path(ordered)});
        ASSERT_EQ(optimized.status, 0) << optimized.err;
        const std::string reordered = readText(path(ordered));
        expectWirable(reordered, addressOf, ordered);
        std::multiset<std::string> before;
        std::multiset<std::string> after;
        const auto collect = [](const std::string& file, std::multiset<std::string>& into) {
            for (const WrittenMeasure& measure : measuresOf(file))
                for (const WrittenRx& rx : measure.rx)
                    into.insert(std::to_string(measure.tx[0]) + " " + std::to_string(measure.tx[1])
                                + "/" + std::to_string(rx.pair[0]) + " "
                                + std::to_string(rx.pair[1]) + "/"
                                + (rx.channel ? std::to_string(*rx.channel) : "-"));
        };
        collect(text, before);
        collect(reordered, after);
        EXPECT_EQ(before, after) << "every pair keeps its channel through the optimiser";
    }
}

// --- Ids: a Protocol file names the Spread file's electrodes ------------------------------------

// The CSV export's rows as (ids, x of the four electrodes).
std::vector<std::string> placedRows(const std::string& csv)
{
    std::vector<std::string> rows;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ','))
            fields.push_back(cell);
        if (fields.size() < 17)
            continue;
        // c1 c2 p1 p2 and their x
        rows.push_back(fields[1] + " " + fields[2] + " " + fields[3] + " " + fields[4] + " @ "
                       + fields[5] + " " + fields[8] + " " + fields[11] + " " + fields[14]);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

class SpreadIds : public WrittenChannels {
protected:
    // Reads a Protocol file and writes it again without a change.
    std::string rewritten(const std::string& file, const std::string& output)
    {
        const CliResult result =
            runCli({"optimize", path(file), "--steps", "0", "-o", path(output)});
        EXPECT_EQ(result.status, 0) << result.err;
        return readText(path(output));
    }
    std::vector<std::string> exported(const std::string& file)
    {
        const std::string csv = file + ".csv";
        const CliResult result = runCli({"export", path(file), "-o", path(csv)});
        EXPECT_EQ(result.status, 0) << result.err;
        return placedRows(readText(path(csv)));
    }
};

TEST_F(SpreadIds, AFileOverAReversedCableKeepsItsElectrodes)
{
    // Id 16 at X = 0 down to id 1 at X = 15: the measurement on the first four electrodes.
    std::vector<std::vector<SpreadElectrode>> cable(1);
    for (int k = 1; k <= 16; ++k)
        cable[0].push_back({17 - k, k});
    spreadOf(cable);
    write("f.xml", protocolText("line.xml", {{"16 13", {"15 14"}}}));

    const std::string text = rewritten("f.xml", "g.xml");
    EXPECT_THAT(text, ::testing::HasSubstr("<Tx>16 13</Tx>"));
    EXPECT_THAT(text, ::testing::HasSubstr("<Rx>15 14</Rx>"));
    const std::vector<std::string> placed = exported("g.xml");
    EXPECT_EQ(placed, exported("f.xml"));
    // The first four electrodes of the line lie at its start.
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_THAT(placed[0], ::testing::StartsWith("16 13 15 14 @ 0.0 "));
    EXPECT_EQ(rewritten("g.xml", "h.xml"), text) << "read and written again: the same file";
}

TEST_F(SpreadIds, GeneratedFilesNameTheSpreadFilesIdsAndReadBackUnchanged)
{
    const struct {
        const char* what;
        std::function<int(int)> idOf;
        int cables;
    } spreads[] = {
        {"ids from 101", [](int k) { return 100 + k; }, 1},
        {"reversed ids", [](int k) { return 33 - k; }, 2},
        {"gaps in the ids", [](int k) { return k <= 8 ? k : 3 * k; }, 2},
    };
    int n = 0;
    for (const auto& spread : spreads) {
        SCOPED_TRACE(spread.what);
        const std::string name = std::to_string(++n);
        const std::string line =
            spreadOf(addressedCables(spread.cables, spread.idOf), "line" + name + ".xml");
        const std::string made = "made" + name + ".xml";
        const std::string text =
            generate({line, "--array", "Dipole Dipole", "--blocks", "--channels", "12"}, made);
        ASSERT_FALSE(measuresOf(text).empty());
        // Every id written is an electrode of the Spread file, and the channels stay wirable.
        expectWirable(text, addressOf, made);

        EXPECT_EQ(rewritten(made, "again" + name + ".xml"), text);
        const CliResult check = runCli({"check", path(made)});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        const std::vector<std::string> placed = exported(made);
        EXPECT_EQ(placed.size(), [&] {
            std::size_t pairs = 0;
            for (const WrittenMeasure& measure : measuresOf(text))
                pairs += measure.rx.size();
            return pairs;
        }());
        EXPECT_EQ(exported("again" + name + ".xml"), placed);

        // Appending and optimising keep the ids too.
        const std::string more = "more" + name + ".xml";
        const std::string appended =
            generate({line, "--append-to", path(made), "--array", "Wenner"}, more);
        expectWirable(appended, addressOf, more);
        EXPECT_EQ(rewritten(more, "more-again" + name + ".xml"), appended);
    }
}

}  // namespace
