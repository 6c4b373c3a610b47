// Optimised sets on the command line, and the resolution of a protocol in the statistics.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "clifixture.h"

using namespace qvtest;
using ::testing::HasSubstr;

namespace {

class Resolution : public CliFiles {
protected:
    void SetUp() override
    {
        CliFiles::SetUp();
        spread = write("line.xml", lineSpreadText());
    }
    std::string spread;
};

TEST_F(Resolution, OptimisedSetsFitTheChannelsAndComeOutTheSameEveryTime)
{
    const std::vector<std::string> args{"generate", spread, "--array",    "Optimised (resolution)",
                                        "--count",  "40",   "--channels", "12"};
    std::vector<std::string> first = args;
    first.insert(first.end(), {"-o", path("a.xml"), "--name", "o"});
    std::vector<std::string> second = args;
    second.insert(second.end(), {"-o", path("b.xml"), "--name", "o"});
    const CliResult result = runCli(first);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("Amount of new data points added: 40"));
    ASSERT_EQ(runCli(second).status, 0);
    const std::string text = readText(path("a.xml"));
    EXPECT_EQ(text, readText(path("b.xml")));
    EXPECT_THAT(text, HasSubstr("<Arraycode>30</Arraycode>"));
    // Per injection its channels: at most 12, all different.
    std::map<std::string, std::vector<int>> channelsOf;
    const std::regex measure(
        "<Tx>([^<]*)</Tx>((?:\\s*<Rx>[^<]*(?:<Channel>\\d+</Channel>)?</Rx>)+)");
    const std::regex channel("<Channel>(\\d+)</Channel>");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), measure);
         m != std::sregex_iterator(); ++m) {
        const std::string pairs = (*m)[2];
        for (auto c = std::sregex_iterator(pairs.begin(), pairs.end(), channel);
             c != std::sregex_iterator(); ++c)
            channelsOf[(*m)[1]].push_back(std::stoi((*c)[1]));
    }
    ASSERT_FALSE(channelsOf.empty());
    for (const auto& [tx, channels] : channelsOf) {
        EXPECT_LE(channels.size(), 12u) << tx;
        EXPECT_EQ(std::set<int>(channels.begin(), channels.end()).size(), channels.size()) << tx;
    }
}

TEST_F(Resolution, StatsGiveTheMeanRelativeResolutionAndTheCells)
{
    ASSERT_EQ(runCli({"generate", spread, "--array", "Optimised (resolution)", "--count", "60",
                      "-o", path("o.xml")})
                  .status,
              0);
    const CliResult text = runCli({"stats", path("o.xml"), "--resolution"});
    ASSERT_EQ(text.status, 0) << text.err;
    std::smatch mean;
    ASSERT_TRUE(std::regex_search(
        text.out, mean, std::regex("Mean relative resolution of the section: (0\\.\\d+)\n")))
        << text.out;
    const double shown = std::stod(mean[1]);
    EXPECT_GT(shown, 0.1);
    EXPECT_LT(shown, 1.0);

    const CliResult json = runCli({"stats", path("o.xml"), "--resolution", "--json",
                                   "--resolution-cells", path("cells.csv")});
    ASSERT_EQ(json.status, 0) << json.err;
    std::smatch value;
    ASSERT_TRUE(std::regex_search(json.out, value,
                                  std::regex("\"meanRelativeResolution\": ([0-9.]+)\n\\}")));
    EXPECT_NEAR(std::stod(value[1]), shown, 5e-5);

    // One row per cell; the relative resolution is the protocol's over the comprehensive set's,
    // and its mean is the mean printed.
    std::istringstream rows(readText(path("cells.csv")));
    std::string line;
    std::getline(rows, line);
    EXPECT_EQ(line, "left,right,top,bottom,resolution,comprehensive,relative");
    double sum = 0.0;
    int cells = 0;
    while (std::getline(rows, line)) {
        std::vector<double> v;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');)
            v.push_back(std::stod(field));
        ASSERT_EQ(v.size(), 7u) << line;
        EXPECT_LT(v[0], v[1]);
        EXPECT_LT(v[2], v[3]);
        EXPECT_NEAR(v[6], v[4] / v[5], 1e-12);
        sum += v[6];
        ++cells;
    }
    ASSERT_GT(cells, 30);
    EXPECT_NEAR(sum / cells, std::stod(value[1]), 1e-9);
}

TEST_F(Resolution, ChoicesTheOptimisedSetsDoNotTakeAreRefused)
{
    struct Case {
        std::vector<std::string> extra;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"--count", "0"},
         "--count: 0 is out of range 1 to 5460 for Optimised (resolution) on this spread"},
        {{"--blocks"}, "--blocks: the dialog offers no block limits for Optimised (resolution)"},
        {{"--max-a", "2"}, "--max-a: the dialog offers no such limit for Optimised (resolution)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"generate", spread,       "--array", "Optimised (resolution)",
                                      "-o",       path("x.xml")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const CliResult result = runCli(args);
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_THAT(result.err, HasSubstr(c.message));
    }
    // A Wenner protocol has no optimised count.
    const CliResult wenner =
        runCli({"generate", spread, "--array", "Wenner", "--count", "3", "-o", path("w.xml")});
    EXPECT_EQ(wenner.status, 1);
    EXPECT_THAT(wenner.err, HasSubstr("--count: the dialog offers no such limit for Wenner"));
}

}  // namespace
