/*
 * Tests qv::transfervisualtodataset, which turns each group's configurations into dataset entries
 * keyed by their Tx pair. A configuration names four positions: the first and fourth give the Tx
 * pair and the middle two the Rx pair, each mapped to an id through the group's own positions and
 * ids. Configurations sharing a Tx pair in the same order merge into one entry whose rxset gathers
 * their Rx ids. The optional dataset is filled from empty, handed back in its reordered form while
 * the configurations are unchanged, and left alone when there is nothing to transfer, which the
 * call reports by returning false.
 */
#include <gtest/gtest.h>

#include <utility>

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
    qv::ConfigurationList configurations;
    // Hands out pointers to this Line's own members, so the Line must outlive the groups, and
    // later edits to configurations are seen by the next transfer.
    std::vector<qv::ConfigurationGroup> groups() { return {{&configurations, &positions, &ids}}; }
};

TEST(DatasetTransfer, SharedTxPairsShareAnEntryAndReversedOnesDoNot)
{
    Line line;
    // Positions 0 and 2 are ids 1 and 2, so the first two configurations both inject on Tx (1, 2)
    // and merge, while the third has Tx (2, 1) and gets an entry of its own.
    line.configurations = {{0, 4, 6, 2}, {0, 8, 10, 2}, {2, 4, 6, 0}};
    std::optional<Dataset> dataset = Dataset{};
    ASSERT_TRUE(qv::transfervisualtodataset(dataset, line.groups()));
    ASSERT_EQ(dataset->size(), 2u);
    // Rx pairs (3, 4) from positions 4, 6 and (5, 6) from 8, 10 make the rxset 3, 4, 5, 6.
    EXPECT_EQ((*dataset)[0], (DatasetEntry{{1, 2}, {3, 4, 5, 6}, {{3, 4}, {5, 6}}}));
    EXPECT_EQ((*dataset)[1], (DatasetEntry{{2, 1}, {3, 4}, {{3, 4}}}));
}

// The set of Rx ids of an entry: a single pair's ids in the pair's order (one id for a pair
// naming one electrode twice), those of more pairs ascending without repeats.
TEST(DatasetTransfer, TheRxSetOfOnePairKeepsItsOrderAndOfMorePairsIsSorted)
{
    struct Case {
        const char* name;
        std::vector<Configuration> configurations;
        std::vector<int> rxset;
    };
    // For two pairs (5, 3) and (4, 3), the ids 5, 3, 4, 3 become 3, 4, 5, while a single pair
    // keeps 5, 3 as given.
    const Case cases[] = {
        {"one pair", {{0, 8, 4, 2}}, {5, 3}},
        {"one pair on one electrode", {{0, 6, 6, 2}}, {4}},
        {"two pairs", {{0, 8, 4, 2}, {0, 6, 4, 2}}, {3, 4, 5}},
        {"pairs repeating ids",
         {{0, 10, 6, 2}, {0, 6, 10, 2}, {0, 4, 8, 2}, {0, 8, 10, 2}},
         {3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line;
        line.configurations = c.configurations;
        std::optional<Dataset> dataset;
        ASSERT_TRUE(qv::transfervisualtodataset(dataset, line.groups()));
        ASSERT_EQ(dataset->size(), 1u);
        EXPECT_EQ((*dataset)[0].rxset, c.rxset);
        // Repeated ids shrink only the rxset; each configuration still adds its own Rx pair.
        EXPECT_EQ((*dataset)[0].rxpairs.size(), c.configurations.size());
    }
}

// A position the group does not list gets id 0; where a position is listed twice, the first id
// listed counts.
TEST(DatasetTransfer, UnlistedPositionsGetIdZeroAndRepeatedOnesTheFirstId)
{
    Line line;
    line.positions = {0, 2, 4, 6, 4};
    line.ids = {1, 2, 3, 4, 9};
    // Position 4 is listed with ids 3 and 9, and 3 holds; position 7 is not listed, so the Rx pair
    // becomes (3, 0).
    line.configurations = {{0, 4, 7, 2}};
    std::optional<Dataset> dataset;
    ASSERT_TRUE(qv::transfervisualtodataset(dataset, line.groups()));
    EXPECT_EQ((*dataset)[0].rxpairs[0], (qv::IdPair{3, 0}));
}

TEST(DatasetTransfer, RemoteElectrodesBecomeIdZeroInNormalForm)
{
    Line line;
    // A remote Tx electrode in first place is moved to fourth, and a remote Rx electrode to
    // second, so id 0 stands last in the Tx pair and first in the Rx pair.
    line.configurations = {{remote, 4, 6, 0}, {0, 4, remote, 2}};
    std::optional<Dataset> dataset;
    ASSERT_TRUE(qv::transfervisualtodataset(dataset, line.groups()));
    ASSERT_EQ(dataset->size(), 2u);
    EXPECT_EQ((*dataset)[0].tx, (qv::IdPair{1, 0}));
    EXPECT_EQ((*dataset)[1].rxpairs[0], (qv::IdPair{0, 3}));
    EXPECT_EQ(std::as_const(line.configurations)[0], (Configuration{0, 4, 6, remote}))
        << "normal form in place";
    EXPECT_EQ(std::as_const(line.configurations)[1], (Configuration{0, remote, 4, 2}));
}

TEST(DatasetTransfer, AnUnchangedCountKeepsTheOptimisedOrder)
{
    Line line;
    line.configurations = {{0, 4, 6, 2}, {2, 6, 8, 4}};
    std::optional<Dataset> dataset;
    ASSERT_TRUE(qv::transfervisualtodataset(dataset, line.groups()));
    // Reversing stands for a reordering made elsewhere; a second transfer of the same
    // configurations must hand that order back untouched.
    std::reverse(dataset->begin(), dataset->end());
    const Dataset reordered = *dataset;
    ASSERT_TRUE(qv::transfervisualtodataset(dataset, line.groups()));
    EXPECT_EQ(*dataset, reordered);

    // A new configuration changes the count, so the dataset is built again in the order of the
    // configurations.
    line.configurations.push_back({4, 8, 10, 6});
    ASSERT_TRUE(qv::transfervisualtodataset(dataset, line.groups()));
    EXPECT_EQ(dataset->size(), 3u);
    EXPECT_EQ((*dataset)[0].tx, (qv::IdPair{1, 2})) << "rebuilt in view order";
}

TEST(DatasetTransfer, WithoutConfigurationsNothingChanges)
{
    Line line;
    std::optional<Dataset> dataset = Dataset{{{1, 2}, {3, 4}, {{3, 4}}}};
    // The existing entry must survive: with no configurations the call returns false.
    EXPECT_FALSE(qv::transfervisualtodataset(dataset, line.groups()));
    EXPECT_EQ(dataset->size(), 1u);
}

TEST(DatasetTransfer, EachGroupUsesItsOwnIds)
{
    Line surface;
    surface.configurations = {{0, 2, 4, 6}};
    std::vector<double> holePositions{0, 2, 4, 6};
    std::vector<int> holeIds{7, 8, 9, 10};
    qv::ConfigurationList holeConfigurations{{0, 2, 4, 6}};
    std::vector<qv::ConfigurationGroup> groups = surface.groups();
    // The hole group maps positions 0 to 6 onto ids 7 to 10, so its configuration becomes Tx (7,
    // 10) and Rx (8, 9), after the surface group's entry.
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

    // Positions 4, 8, 10, 6 give ids 3, 5, 6, 4, so the edited configuration reads Tx (3, 4), Rx
    // (5, 6).
    line.configurations.back() = {4, 8, 10, 6};
    ASSERT_TRUE(qv::transfervisualtodataset(dataset, line.groups()));
    ASSERT_EQ(dataset->size(), 2u);
    EXPECT_EQ((*dataset)[0], (DatasetEntry{{1, 2}, {3, 4}, {{3, 4}}}));
    EXPECT_EQ((*dataset)[1], (DatasetEntry{{3, 4}, {5, 6}, {{5, 6}}}));
}
