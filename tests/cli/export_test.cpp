// The exports read back by parsers of their own, independent of the program's code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "clifixture.h"

using namespace qvtest;

namespace {

constexpr double spacing = 1.5;
constexpr double pi = std::numbers::pi;

struct Row {
    int injection;
    int c1, c2, p1, p2;
    double k;  // the geometric factor for the spacing
    std::string channel;
};

// Measurements on sixteen electrodes with both remote electrodes; the first Rx pair is written
// against the switch-address order and is exported in it. The injection 1 7 has a channel on one
// pair only: exported as a Protocol file would be written now, it is assigned afresh.
const std::vector<FileMeasure> measures = {
    {"1 4", {"3 2|1"}},
    {"1 7", {"3 5|2", "2 4"}},
    {"1 0", {"2 3"}},
    {"5 8", {"0 6"}},
};

// Wenner 2 pi a; the Schlumberger-like 1 7 / 3 5 and both pole arrays 4 pi a; 1 7 / 2 4 has
// 1/AM - 1/AN + 1/BN - 1/BM = 0.8 / a.
const std::vector<Row> expectedRows = {
    {1, 1, 4, 2, 3, 2 * pi* spacing, "1"},       {2, 1, 7, 3, 5, 4 * pi* spacing, "2"},
    {2, 1, 7, 2, 4, 2 * pi* spacing / 0.8, "1"}, {3, 1, 0, 2, 3, 4 * pi* spacing, ""},
    {4, 5, 8, 0, 6, 4 * pi* spacing, ""},
};

// Where electrode id stands: X = id - 1 steps, electrode 3 half a step across the line.
std::array<double, 3> siteOf(int id)
{
    return {(id - 1) * spacing, id == 3 ? 0.5 * spacing : 0.0, 0.0};
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.push_back("");
    return parts;
}

class Exports : public CliFiles {
protected:
    std::string protocol;
    void SetUp() override
    {
        CliFiles::SetUp();
        write("line.xml", lineSpreadText({.remoteC2 = true, .remoteP2 = true, .yOfThird = 0.5}));
        protocol = write("p.xml", protocolText("line.xml", measures));
    }
};

TEST_F(Exports, CsvHoldsOneRowPerRxPairWithPositionsFactorAndChannel)
{
    const CliResult result = runCli({"export", protocol, "-o", path("m.csv"), "--spacing", "1.5"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");

    std::vector<std::string> lines = split(readText(path("m.csv")), '\n');
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(lines.back(), "");  // the file ends with a line end
    lines.pop_back();
    ASSERT_EQ(lines.size(), expectedRows.size() + 1);
    EXPECT_EQ(lines[0],
              "injection,c1,c2,p1,p2,c1_x,c1_y,c1_depth,c2_x,c2_y,c2_depth,p1_x,p1_y,p1_depth,"
              "p2_x,p2_y,p2_depth,k,channel");
    for (std::size_t r = 0; r < expectedRows.size(); ++r) {
        const Row& row = expectedRows[r];
        SCOPED_TRACE(lines[r + 1]);
        const std::vector<std::string> fields = split(lines[r + 1], ',');
        ASSERT_EQ(fields.size(), 19u);
        EXPECT_EQ(std::stoi(fields[0]), row.injection);
        const int ids[4] = {row.c1, row.c2, row.p1, row.p2};
        for (int e = 0; e < 4; ++e) {
            EXPECT_EQ(std::stoi(fields[1 + e]), ids[e]);
            for (int axis = 0; axis < 3; ++axis) {
                const std::string& field = fields[5 + 3 * e + axis];
                if (ids[e] == 0)
                    EXPECT_EQ(field, "");  // a remote electrode has no position
                else
                    EXPECT_DOUBLE_EQ(std::stod(field), siteOf(ids[e])[axis]);
            }
        }
        EXPECT_NEAR(std::stod(fields[17]), row.k, 1e-9 * row.k);
        EXPECT_EQ(fields[18], row.channel);
    }
}

TEST_F(Exports, UnifiedDataHoldsThePositionsThenTheQuadrupoles)
{
    const CliResult result = runCli({"export", protocol, "-o", path("m.dat"), "--spacing", "1.5"});
    ASSERT_EQ(result.status, 0) << result.err;

    // Whitespace-separated numbers; "#" starts a comment that runs to the end of its line.
    std::vector<double> numbers;
    for (std::string line : split(readText(path("m.dat")), '\n')) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        double value = 0;
        while (words >> value)
            numbers.push_back(value);
    }
    std::size_t at = 0;
    const auto next = [&] { return at < numbers.size() ? numbers[at++] : NAN; };

    ASSERT_EQ(next(), 16);
    for (int id = 1; id <= 16; ++id) {
        SCOPED_TRACE(id);
        const std::array<double, 3> site = siteOf(id);
        EXPECT_DOUBLE_EQ(next(), site[0]);
        EXPECT_DOUBLE_EQ(next(), site[1]);
        EXPECT_DOUBLE_EQ(next(), -site[2]);
    }
    ASSERT_EQ(next(), static_cast<double>(expectedRows.size()));
    for (const Row& row : expectedRows) {
        // Electrode numbers count the position list from 1; it lists the ids in order.
        EXPECT_EQ(next(), row.c1);
        EXPECT_EQ(next(), row.c2);
        EXPECT_EQ(next(), row.p1);
        EXPECT_EQ(next(), row.p2);
    }
    EXPECT_EQ(next(), 0);  // no topography
    EXPECT_EQ(at, numbers.size());
}

TEST_F(Exports, AWriteThatFailsKeepsTheOldFileAndSaysWhy)
{
    std::vector<FileMeasure> many;
    for (int c = 1; c <= 8; ++c) {
        FileMeasure measure{std::to_string(c) + " " + std::to_string(c + 8), {}};
        for (int p = c + 1; p + 1 < c + 8; ++p)
            measure.rx.push_back(std::to_string(p) + " " + std::to_string(p + 1));
        many.push_back(measure);
    }
    const std::string large = write("large.xml", protocolText("line.xml", many));
    const std::string old = write("m.csv", "the old export\n");

    // A file size limit of 1 KB lets the export fail part way, as a full disk would.
    const CliResult result =
        runShell("trap '' XFSZ; ulimit -f 2; exec \"$QV\" export '" + large + "' -o '" + old + "'");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "qv-protocol: " + old + ": cannot be written: File too large\n");
    EXPECT_EQ(readText(old), "the old export\n");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"large.xml", "line.xml", "m.csv", "p.xml"}));

    // Without the limit the same export replaces the old file.
    const CliResult done = runCli({"export", large, "-o", old});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_GT(readText(old).size(), 2048u);
}

TEST_F(Exports, AProtocolNamingAnIdTheSpreadFileLacksIsNotExported)
{
    // With the Spread file's ids in use, an id it lacks is an electrode the spread lacks: the
    // protocol was made for another spread, and no part of it is exported.
    const std::string partly =
        write("partly.xml", protocolText("line.xml", {{"1 4", {"2 3"}}, {"1 40", {"2 3"}}}));
    const CliResult result = runCli({"export", partly, "-o", path("m.dat")});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err,
                ::testing::StartsWith("qv-protocol: " + partly + ": does not match the spread: "));
    EXPECT_FALSE(std::filesystem::exists(path("m.dat")));
}

}  // namespace
