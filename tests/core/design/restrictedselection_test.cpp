/*
 * Tests for restricted selection: each test builds a DesignView, calls getrestricted through the
 * select helper, and checks one rule of the result. The cases cover candidates whose electrodes
 * serve a stored configuration, thresholds and cable masks, the stable factor order, block
 * limiting, channel capacity before and after a commit, and borehole views. They also check the
 * Progress contract: every run reaches its reported total, and a stop at any question gives an
 * empty selection. The last test checks that selectionToAdd, given a progress, either stops with
 * nothing or gives exactly its unasked result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "channeltables.h"
#include "design/generationcommit.h"
#include "design/injectionchannels.h"
#include "design/restrictedselection.h"
#include "generation/geometry.h"
#include "selectionfixture.h"
#include "switchmatrix2/channelorders.h"
#include "switchmatrix2/channelplacement.h"

using qv::Configuration;
using qv::remote;
using qv::RestrictionRequest;
using qv::RestrictionResult;
using qvtest::DesignView;
using qvtest::tableOf;

namespace {

// Every test goes through this helper, so the SelectionContext is rebuilt from the design's
// current spread and channel assignment on each call. Progress defaults to null for the tests that
// do not watch the run.
RestrictionResult select(DesignView& design,
                         const RestrictionRequest& request,
                         qv::Progress* progress = nullptr)
{
    const qv::SelectionContext context{design.spread, design.injectionChannels()};
    return qv::getrestricted(design.view, context, request, progress);
}

// The thresholds span 0 to 1e9, so that in most tests only the array, limits, blocks and channels
// narrow the selection. Tests about thresholds overwrite them.
RestrictionRequest wide(const char* array)
{
    RestrictionRequest request;
    request.arrayName = array;
    request.bottomThreshold = 0.0;
    request.topThreshold = 1e9;
    return request;
}

bool contains(const std::vector<Configuration>& list, const Configuration& configuration)
{
    return std::find(list.begin(), list.end(), configuration) != list.end();
}

double depthOf(const Configuration& configuration)
{
    return qv::finddepth(configuration);
}

// --- Candidates the view holds already ---------------------------------------------------------

struct KnownCase {
    const char* name;
    Configuration stored;
    const char* array;
    // Upper spacing limit, passed on as request.limits.maxa.
    int maxa;
    // Candidates that must be absent because the stored configuration already uses their
    // electrodes.
    std::vector<Configuration> dropped;
    // One candidate that must remain, which shows the filter does not drop everything.
    Configuration kept;
};

TEST(Selection, DropsCandidatesWhoseElectrodesAllServeOneStoredConfiguration)
{
    // In the reciprocal case the stored [6, 2, 4, 0] uses the same four electrodes as the Wenner
    // [0, 2, 4, 6], so that is the only drop. In the pole pole case each dropped configuration
    // uses only electrodes 0, 2 and 4 of the stored pole dipole, while [4, remote, 6, remote]
    // needs 6 and stays.
    const std::vector<KnownCase> cases{
        {"reciprocal", {6, 2, 4, 0}, "Wenner", 1, {{0, 2, 4, 6}}, {2, 4, 6, 8}},
        {"pole pole inside a pole dipole",
         {0, remote, 2, 4},
         "Pole Pole",
         2,
         {{0, remote, 2, remote}, {2, remote, 0, remote}, {2, remote, 4, remote}},
         {4, remote, 6, remote}},
    };
    for (const KnownCase& known : cases) {
        SCOPED_TRACE(known.name);
        DesignView design(qvtest::addressedLine(16));
        design.store({known.stored});
        RestrictionRequest request = wide(known.array);
        request.limits.mina = 1;
        request.limits.maxa = known.maxa;
        const RestrictionResult result = select(design, request);
        for (const Configuration& dropped : known.dropped)
            EXPECT_FALSE(contains(result.selection, dropped));
        EXPECT_TRUE(contains(result.selection, known.kept));
        // The view's databuild is read as this run's full candidate list. The selection must be
        // that list minus exactly the listed drops, so nothing else was removed.
        EXPECT_EQ(result.selection.size(), design.view.databuild.size() - known.dropped.size());
    }
}

// --- Thresholds and cables ----------------------------------------------------------------------

TEST(Selection, AllCombinationsIgnoresTheThresholdsButNotTheCables)
{
    DesignView design(qvtest::addressedLine(6, 2));  // cable 1 at 0 ... 10, cable 2 at 12 ... 22
    RestrictionRequest request = wide("All Combinations");
    request.bottomThreshold = 0.0;
    // With both thresholds at zero the Wenner run below gets nothing, while All Combinations still
    // returns its candidates.
    request.topThreshold = 0.0;
    // Only cable 1 is enabled, so no selected position may exceed 10.
    request.useCable = {true, false};
    const RestrictionResult combinations = select(design, request);
    EXPECT_EQ(combinations.selection.size(), 45u);  // every combination of cable 1's six electrodes
    for (const Configuration& configuration : combinations.selection)
        for (double position : configuration)
            EXPECT_LE(position, 10.0);

    request.arrayName = "Wenner";
    // The same request with a Wenner array: the zero thresholds now apply and nothing is left.
    EXPECT_TRUE(select(design, request).selection.empty());
}

TEST(Selection, EqualFactorsKeepTheirGenerationOrder)
{
    DesignView design(qvtest::addressedLine(16));
    RestrictionRequest request = wide("Wenner");
    request.limits.mina = 1;
    request.limits.maxa = 1;
    request.limitBlocks = true;
    // As in the block test below, the first two values act as column width and row height and the
    // last as the capacity of each block. So each 10 by 10 block keeps one Wenner, the earliest
    // generated one that falls in it.
    request.blocks = {10.0, 10.0, 0.0, 0.0, 1};
    const RestrictionResult result = select(design, request);
    // Thirteen placements of one shape, three blocks across: the first placement in each wins.
    EXPECT_EQ(result.selection,
              (std::vector<Configuration>{{0, 2, 4, 6}, {8, 10, 12, 14}, {18, 20, 22, 24}}));
}

// Many candidates are sorted in slices merged pairwise, reading the stop between pieces: the
// order is that of one stable sort, and a stop while sorting gives nothing and walks no further.
TEST(Selection, ManyCandidatesSortAsOneStableSortAndStopWhileSorting)
{
    DesignView design(qvtest::addressedLine(16, 2));
    const RestrictionRequest request = wide("All Combinations");
    const RestrictionResult result = select(design, request);
    // With nothing stored, the whole databuild is the candidate list. A stable sort of it by
    // geometric factor is the order the selection must match, ties included.
    std::vector<Configuration> expected = design.view.databuild;
    // More than 100,000 candidates make the selection take the sliced, merged sort path named
    // above.
    ASSERT_GT(expected.size(), 100000u);
    std::stable_sort(expected.begin(), expected.end(), [](Configuration a, Configuration b) {
        return qv::geometricfactor(a) < qv::geometricfactor(b);
    });
    // Plain == is used instead of EXPECT_EQ so that a failure does not print two vectors of this
    // size.
    EXPECT_TRUE(result.selection == expected);

    // The questions before the sort: one per candidate in the duplicate walk, and those of the
    // generation and the index; a stop a few questions after them falls in the sort.
    class StopInSort final : public qv::Progress {
    public:
        void advance(int steps) override { advanced += steps; }
        bool stopRequested() override
        {
            // Questions are counted only once 150 steps have been reported, the point this test
            // takes as the start of the sort. The third counted question requests the stop.
            if (advanced >= 150)
                ++sortQuestions;
            return sortQuestions >= 3;
        }
        long long advanced = 0;
        int sortQuestions = 0;
    };
    StopInSort stop;
    const RestrictionResult stopped = select(design, request, &stop);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_TRUE(stopped.selection.empty());
    EXPECT_EQ(stop.sortQuestions, 3);
    // Exactly 150 steps were reported, so no step after the sort was reached.
    EXPECT_EQ(stop.advanced, 150);  // the walk did not start
}

// --- Blocks -------------------------------------------------------------------------------------

// Rows as high as the depth of [0, 2, 4, 6], so that point lies on the edge between the first two
// rows of the first column; configurations of lower depth lie in the first row only.
TEST(Selection, BlocksFillLowestFactorsFirstAndAPointOnAnEdgeTakesTheFirstWithRoom)
{
    const double edge = depthOf({0, 2, 4, 6});
    const double columnWidth = 3.5;
    struct Case {
        const char* name;
        std::vector<Configuration> stored;
    };
    // [0, 4, 8, 2] lies at 2.74 in the first row of the first column.
    for (const Case& c : {Case{"first block free", {}}, Case{"first block full", {{0, 4, 8, 2}}}}) {
        SCOPED_TRACE(c.name);
        DesignView design(qvtest::addressedLine(5));
        design.store(c.stored);
        RestrictionRequest request = wide("All Combinations");
        request.limitBlocks = true;
        request.blocks = {columnWidth, edge, 0.0, 0.0, 1};
        const RestrictionResult result = select(design, request);
        // Block limiting must produce a grid; otherwise the loop below would check a selection
        // that no blocks shaped.
        ASSERT_FALSE(result.blockgrid.empty());
        EXPECT_TRUE(contains(result.selection, {0, 2, 4, 6}));
        // Whether [0, 2, 4, 6] took the first block or the stored point did, nothing else fits
        // there.
        for (Configuration configuration : result.selection) {
            // A configuration counts as inside the first block only when strictly below the edge
            // and left of the column width. So [0, 2, 4, 6], lying on the edge, is allowed while
            // nothing else may be inside.
            const bool firstBlock =
                depthOf(configuration) < edge && qv::findlateral(configuration) < columnWidth;
            EXPECT_FALSE(firstBlock) << configuration[0] << configuration[1] << configuration[2];
        }
    }
}

// --- Channel capacity ---------------------------------------------------------------------------

// A current pair (0, 30) with two stored Rx pairs, on a line of two cables of 16.
DesignView injectionWithTwoPairs()
{
    // With 16 electrodes at spacing 2 on the first cable, positions 0 and 30 are addresses 1 and
    // 16.
    DesignView design(qvtest::addressedLine(16, 2));
    // Both stored configurations share the current pair at 0 and 30, so they form one injection
    // with two Rx pairs.
    design.store({{0, 2, 4, 30}, {0, 6, 8, 30}});
    return design;
}

// The channels of an injection's Rx pairs (ids), checked as the instrument needs them: one per
// pair, all different, and every pair connectable to its channel at once.
void expectWired(const DesignView& design, const qv::IdPair& tx, const std::vector<qv::IdPair>& rx)
{
    const std::vector<int> addresses = qv::switchAddressTable(design.spread);
    std::vector<qv::RxPair> pairs;
    std::vector<int> channels;
    for (const qv::IdPair& pair : rx) {
        const std::optional<int> channel = design.channels.channelOf(tx, pair);
        // An ASSERT inside a void helper returns from the helper only, so the placement check
        // below is skipped for that injection.
        ASSERT_TRUE(channel) << "Tx " << tx[0] << " " << tx[1] << ": Rx " << pair[0] << " "
                             << pair[1] << " has no channel";
        channels.push_back(*channel);
        // Each Rx pair is passed to placesOnChannels as (lower, higher) switch address, in the
        // same order as its channel.
        pairs.push_back({std::min(qv::switchAddressOf(addresses, pair[0]),
                                  qv::switchAddressOf(addresses, pair[1])),
                         std::max(qv::switchAddressOf(addresses, pair[0]),
                                  qv::switchAddressOf(addresses, pair[1]))});
    }
    EXPECT_TRUE(qv::placesOnChannels(pairs, channels)) << "Tx " << tx[0] << " " << tx[1];
}

// The injections of the current view by their ids, each with its Rx pairs.
std::map<qv::IdPair, std::vector<qv::IdPair>> injectionsOf(const DesignView& design)
{
    std::map<qv::IdPair, std::vector<qv::IdPair>> injections;
    // Configurations for which configurationIds gives nothing are skipped, so the map holds only
    // injections the view can name.
    for (const Configuration& configuration : design.view.configsOf(design.view.curshow))
        if (const auto ids = qv::configurationIds(design.view, design.view.curshow, configuration))
            injections[ids->tx].push_back(ids->rx);
    return injections;
}

TEST(Selection, FourChannelsLetAnInjectionGrowToFourPairsAndRecordNoChannels)
{
    DesignView design = injectionWithTwoPairs();
    // Some assignment is recorded first, so the equality check at the end shows that a 4-channel
    // run leaves existing records as they were.
    design.channels.assign({7, 9}, 8, {{{1, 2}, 1}});
    const qv::ChannelAssignment before = design.channels;
    RestrictionRequest request = wide("All Combinations");
    request.existingTxOnly = true;
    request.channeltype = 4;
    const RestrictionResult result = select(design, request);
    // With 4 channels and two pairs already stored, only two more Rx pairs fit. existingTxOnly
    // keeps them on the 0 to 30 injection.
    ASSERT_EQ(result.selection.size(), 2u);
    for (const Configuration& configuration : result.selection) {
        EXPECT_EQ(configuration[qv::C1], 0.0);
        EXPECT_EQ(configuration[qv::C2], 30.0);
    }
    EXPECT_EQ(design.channels, before);
}

TEST(Selection, EightAndTwelveChannelsAreAssignedByPairWhenTheSelectionIsAdded)
{
    for (int channels : {8, 12}) {
        SCOPED_TRACE(channels);
        DesignView design = injectionWithTwoPairs();
        RestrictionRequest request = wide("All Combinations");
        request.existingTxOnly = true;
        request.channeltype = channels;
        const RestrictionResult result = select(design, request);
        ASSERT_FALSE(result.selection.empty());
        // The two stored pairs already hold two channels, so at most channels − 2 new pairs may be
        // selected: 6 for 8 channels, 10 for 12.
        ASSERT_LE(result.selection.size(), static_cast<std::size_t>(channels - 2));
        EXPECT_TRUE(design.channels.empty()) << "what is only shown changes no channel";

        const qv::SelectionContext context{design.spread, design.injectionChannels()};
        qv::commitGeneration(design.view, context, request, result.selection, false);
        const auto injections = injectionsOf(design);
        // After the commit there is still one injection, with ids 1 and 16. Its instrument type is
        // the chosen channel count.
        ASSERT_EQ(injections.size(), 1u);
        EXPECT_EQ(injections.begin()->first, (qv::IdPair{1, 16}));
        EXPECT_EQ(design.channels.instrumentOf({1, 16}), channels);
        expectWired(design, {1, 16}, injections.begin()->second);
    }
}

TEST(Selection, BlockLimitingKeepsEveryInjectionWithinTheChannels)
{
    DesignView design(qvtest::addressedLine(16, 2));
    RestrictionRequest request = wide("Dipole Dipole");
    request.limitBlocks = true;
    // Blocks of capacity 3 limit by count, yet the check below still requires at most 8 pairs per
    // current pair, the channel count.
    request.blocks.capacity = 3;
    request.channeltype = 8;
    const RestrictionResult result = select(design, request);
    ASSERT_FALSE(result.selection.empty());
    std::map<std::pair<double, double>, int> pairsPerInjection;
    for (const Configuration& configuration : result.selection)
        ++pairsPerInjection[{configuration[qv::C1], configuration[qv::C2]}];
    for (const auto& [tx, count] : pairsPerInjection)
        EXPECT_LE(count, 8);
    // Once added, every injection has a channel on every pair, single-pair injections too, and
    // can be wired.
    const qv::SelectionContext context{design.spread, design.injectionChannels()};
    const qv::GenerationCommit commit =
        qv::commitGeneration(design.view, context, request, result.selection, false);
    // An empty unassignable list means the commit found a channel for every Rx pair.
    EXPECT_TRUE(commit.unassignable.empty());
    for (const auto& [tx, rx] : injectionsOf(design))
        expectWired(design, tx, rx);
}

// --- Views
// ----------------------------------------------------------------------------------------

TEST(Selection, ASingleBoreholeViewSelectsPositionsInTheHole)
{
    DesignView design(qvtest::lineWithBorehole(6));
    design.view.curshow = qv::ViewAddress::borehole(0);
    const std::vector<double>& hole = design.view.borelogsingles[0];
    // The hole's positions are 2 to 12 in steps of 2, so every selected electrode must be one of
    // those six values. [2, 4, 6, 8] is the first Wenner that fits in it.
    ASSERT_EQ(hole, (std::vector<double>{2, 4, 6, 8, 10, 12}));
    const RestrictionResult result = select(design, wide("Wenner"));
    ASSERT_FALSE(result.selection.empty());
    EXPECT_TRUE(contains(result.selection, {2, 4, 6, 8}));
    for (const Configuration& configuration : result.selection)
        for (double position : configuration)
            EXPECT_NE(std::find(hole.begin(), hole.end(), position), hole.end()) << position;
}

// --- Progress and stop ---------------------------------------------------------------------------

RestrictionRequest everyStep()
{
    // Block limiting and 12 channels make the run pass through the block and channel stages too,
    // so the stop test reaches every kind of step.
    RestrictionRequest request = wide("Dipole Dipole");
    request.limitBlocks = true;
    request.blocks.capacity = 2;
    request.channeltype = 12;
    return request;
}

TEST(Selection, ProgressReachesItsTotalOnEveryRun)
{
    RestrictionRequest plain = wide("Dipole Dipole");
    RestrictionRequest nothingWithin = everyStep();
    // A top threshold of zero leaves no Dipole Dipole candidate within range, which checks that an
    // empty run still reports its full total.
    nothingWithin.topThreshold = 0.0;
    RestrictionRequest existing = wide("All Combinations");
    existing.limitBlocks = true;
    existing.existingTxOnly = true;
    existing.channeltype = 8;
    for (const RestrictionRequest& request : {plain, everyStep(), nothingWithin, existing}) {
        DesignView design = injectionWithTwoPairs();
        qvtest::RecordingProgress progress;
        const RestrictionResult result = select(design, request, &progress);
        ASSERT_FALSE(result.stopped);
        // The reported steps must add up to restrictionProgressTotal for the request, whatever
        // work the request actually leaves.
        EXPECT_EQ(progress.advanced, qv::restrictionProgressTotal(request));
    }
}

TEST(Selection, AStopAtAnyStepGivesNothing)
{
    DesignView counted = injectionWithTwoPairs();
    qvtest::RecordingProgress full;
    ASSERT_FALSE(select(counted, everyStep(), &full).stopped);
    // One unstopped run counts how often stopRequested is asked; those counts set the stop points
    // tried below.
    const long long questions = full.questions;
    ASSERT_GT(questions, 100);
    // Stops at the first, second, a fifth, half, the next-to-last and the last question of the
    // full run.
    for (long long at : {1LL, 2LL, questions / 5, questions / 2, questions - 1, questions}) {
        SCOPED_TRACE(at);
        DesignView design = injectionWithTwoPairs();
        qvtest::RecordingProgress progress(at);
        const RestrictionResult result = select(design, everyStep(), &progress);
        EXPECT_TRUE(result.stopped);
        EXPECT_TRUE(result.selection.empty());
        // The number of questions equals the stop point, so the run asks nothing more once told to
        // stop.
        EXPECT_EQ(progress.questions, at);
    }
}

}  // namespace

// What "Show" shows of a large selection is placed with the window served: asked to stop it
// gives nothing, otherwise exactly what placing it unasked gives.
TEST(Selection, PlacingALargeSelectionStopsWhenAskedAndOtherwiseChangesNothing)
{
    DesignView design(qvtest::addressedLine(16, 2));
    const RestrictionRequest request = wide("All Combinations");
    const RestrictionResult result = select(design, request);
    ASSERT_FALSE(result.stopped);
    // More than 12,288 entries mean the stop is checked at least three times, which the bound on
    // going.questions relies on.
    ASSERT_GT(result.selection.size(), 3u * 4096u) << "stop is looked at every 4096 steps";

    const auto unasked = qv::selectionToAdd(design.view, request, result.selection);
    ASSERT_TRUE(unasked);
    qvtest::RecordingProgress going;
    const auto asked = qv::selectionToAdd(design.view, request, result.selection, &going);
    ASSERT_TRUE(asked);
    // A progress that never stops must not change the placed result.
    EXPECT_EQ(*asked, *unasked);
    EXPECT_GE(going.questions, 3);
    // A stop at the first question, and one at the last question of the full run, must both give
    // nothing.
    for (const long long at : {1LL, going.questions}) {
        qvtest::RecordingProgress stopping(at);
        EXPECT_FALSE(qv::selectionToAdd(design.view, request, result.selection, &stopping)) << at;
    }
}
