#include <gtest/gtest.h>

#include "protocol/datasettransfer.h"

using qv::Configuration;
using qv::Dataset;
using qv::DatasetEntry;
using qv::remote;

namespace {

// Electrodes every 2 m with the ids 1, 2, 3, ...
struct Line {
    std::vector<double> positions{0, 2, 4, 6, 8, 10};
    std::vector<int> ids{1, 2, 3, 4, 5, 6};
    std::vector<Configuration> configurations;
    std::vector<qv::ConfigurationGroup> groups() { return {{&configurations, &positions, &ids}}; }
};

TEST(DatasetTransfer, SharedTxPairsShareAnEntryAndReversedOnesDoNot)
{
    Line line;
    line.configurations = {{0, 4, 6, 2}, {0, 8, 10, 2}, {2, 4, 6, 0}};
    std::optional<Dataset> dataset = Dataset{};
    ASSERT_TRUE(qv::transfervisualtodataset(dataset, line.groups()));
    ASSERT_EQ(dataset->size(), 2u);
    EXPECT_EQ((*dataset)[0], (DatasetEntry{{1, 2}, {3, 4, 5, 6}, {{3, 4}, {5, 6}}}));
    EXPECT_EQ((*dataset)[1], (DatasetEntry{{2, 1}, {3, 4}, {{3, 4}}}));
}

TEST(DatasetTransfer, RemoteElectrodesBecomeIdZeroInNormalForm)
{
    Line line;
    line.configurations = {{remote, 4, 6, 0}, {0, 4, remote, 2}};
    std::optional<Dataset> dataset;
    ASSERT_TRUE(qv::transfervisualtodataset(dataset, line.groups()));
    ASSERT_EQ(dataset->size(), 2u);
    EXPECT_EQ((*dataset)[0].tx, (qv::IdPair{1, 0}));
    EXPECT_EQ((*dataset)[1].rxpairs[0], (qv::IdPair{0, 3}));
    EXPECT_EQ(line.configurations[0], (Configuration{0, 4, 6, remote})) << "normal form in place";
    EXPECT_EQ(line.configurations[1], (Configuration{0, remote, 4, 2}));
}

TEST(DatasetTransfer, AnUnchangedCountKeepsTheOptimisedOrder)
{
    Line line;
    line.configurations = {{0, 4, 6, 2}, {2, 6, 8, 4}};
    std::optional<Dataset> dataset;
    ASSERT_TRUE(qv::transfervisualtodataset(dataset, line.groups()));
    std::reverse(dataset->begin(), dataset->end());
    const Dataset reordered = *dataset;
    ASSERT_TRUE(qv::transfervisualtodataset(dataset, line.groups()));
    EXPECT_EQ(*dataset, reordered);

    line.configurations.push_back({4, 8, 10, 6});
    ASSERT_TRUE(qv::transfervisualtodataset(dataset, line.groups()));
    EXPECT_EQ(dataset->size(), 3u);
    EXPECT_EQ((*dataset)[0].tx, (qv::IdPair{1, 2})) << "rebuilt in view order";
}

TEST(DatasetTransfer, WithoutConfigurationsNothingChanges)
{
    Line line;
    std::optional<Dataset> dataset = Dataset{{{1, 2}, {3, 4}, {{3, 4}}}};
    EXPECT_FALSE(qv::transfervisualtodataset(dataset, line.groups()));
    EXPECT_EQ(dataset->size(), 1u);
}

TEST(DatasetTransfer, EachGroupUsesItsOwnIds)
{
    Line surface;
    surface.configurations = {{0, 2, 4, 6}};
    std::vector<double> holePositions{0, 2, 4, 6};
    std::vector<int> holeIds{7, 8, 9, 10};
    std::vector<Configuration> holeConfigurations{{0, 2, 4, 6}};
    std::vector<qv::ConfigurationGroup> groups = surface.groups();
    groups.push_back({&holeConfigurations, &holePositions, &holeIds});
    std::optional<Dataset> dataset;
    ASSERT_TRUE(qv::transfervisualtodataset(dataset, groups));
    ASSERT_EQ(dataset->size(), 2u);
    EXPECT_EQ((*dataset)[1], (DatasetEntry{{7, 10}, {8, 9}, {{8, 9}}}));
}

}  // namespace

// A point removed and another added leaves the count as it was: the edit is still taken, not the
// dataset of before.
TEST(DatasetTransfer, AnEditThatKeepsTheCountIsTaken)
{
    Line line;
    line.configurations = {{0, 4, 6, 2}, {2, 6, 8, 4}};
    std::optional<Dataset> dataset;
    ASSERT_TRUE(qv::transfervisualtodataset(dataset, line.groups()));
    std::reverse(dataset->begin(), dataset->end());

    line.configurations.back() = {4, 8, 10, 6};
    ASSERT_TRUE(qv::transfervisualtodataset(dataset, line.groups()));
    ASSERT_EQ(dataset->size(), 2u);
    EXPECT_EQ((*dataset)[0], (DatasetEntry{{1, 2}, {3, 4}, {{3, 4}}}));
    EXPECT_EQ((*dataset)[1], (DatasetEntry{{3, 4}, {5, 6}, {{5, 6}}}));
}
