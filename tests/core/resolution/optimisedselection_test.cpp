/*
 * Tests optimisedSelection, which adds configurations to a surface view to raise its resolution.
 * On a 16-electrode line it must return exactly the count asked for, with no repeats and no
 * measurement stored already. With a channel count, each injection must fit the switch matrix and
 * be filled before the next one opens. With a top threshold, every geometric factor must stay
 * under it, and once committed the selection must resolve better than as many dipole-dipole
 * points. A stop request or a borehole view gives an empty selection. The generation dialog model
 * for the optimised array must offer the count, thresholds and channel buttons, but no separation
 * sliders or block controls.
 */
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "../design/selectionfixture.h"
#include "channeltables.h"
#include "design/generationcommit.h"
#include "design/generationdialogmodel.h"
#include "generation/geometry.h"
#include "resolution/optimisedselection.h"
#include "resolution/resolutioncache.h"
#include "resolution/sectionresolution.h"
#include "switchmatrix2/channelorders.h"
#include "switchmatrix2/switchmatrix.h"

namespace {

using qv::Configuration;
using qvtest::tableOf;

qv::RestrictionRequest optimisedRequest(int channels)
{
    qv::RestrictionRequest request;
    request.arrayName = std::string(qv::optimisedArrayName);
    request.channeltype = channels;
    return request;
}

TEST(OptimisedSelection, ChoosesNewMeasurementsThatFitTheChannelsInjectionByInjection)
{
    qvtest::DesignView design(qvtest::addressedLine(16));
    // A stored Wenner point: the base set; its four electrodes are not chosen again.
    design.store({{0.0, 2.0, 4.0, 6.0}}, "Wenner");
    const qv::SelectionContext context{design.spread, design.injectionChannels()};
    qv::ResolutionCache cache;
    qvtest::RecordingProgress progress;
    const qv::RestrictionRequest request = optimisedRequest(8);
    // The number of units worked out in advance must equal what the run reports to progress, so a
    // progress display knows its total before the search starts.
    const int units = qv::optimisedSelectionUnits(design.view, request, 60, cache);
    const qv::RestrictionResult result =
        qv::optimisedSelection(design.view, context, request, 60, cache, &progress);
    ASSERT_FALSE(result.stopped);
    ASSERT_EQ(result.selection.size(), 60u);
    EXPECT_EQ(progress.advanced, units);
    // Nothing twice, nothing stored, nothing on the stored point's four electrodes.
    std::set<Configuration> distinct(result.selection.begin(), result.selection.end());
    EXPECT_EQ(distinct.size(), result.selection.size());
    const std::set<double> stored{0.0, 2.0, 4.0, 6.0};
    for (const Configuration& c : result.selection)
        EXPECT_FALSE(stored.contains(c[0]) && stored.contains(c[1]) && stored.contains(c[2])
                     && stored.contains(c[3]));
    // Every injection within 8 channels through the switch matrix, opened only when the one
    // before it is full or nothing more fits it: the injections come one after another.
    const auto rxOf = [](const Configuration& c) {
        // A position is turned into an electrode id by halving it and adding one, so 4.0 becomes
        // 3. The stored point's positions 0, 2, 4 and 6 follow this 2 m spacing.
        return qv::RxPair{static_cast<int>(c[1] / 2.0) + 1, static_cast<int>(c[2] / 2.0) + 1};
    };
    // The stored point's injection (0, 6) is open from the start.
    std::map<std::pair<double, double>, std::vector<qv::RxPair>> injections{
        {{0.0, 6.0}, {rxOf({0.0, 2.0, 4.0, 6.0})}}};
    // order records injections in the order they open. A configuration on an injection already
    // seen must belong to the one opened last; otherwise an earlier injection was taken up again.
    std::vector<std::pair<double, double>> order{{0.0, 6.0}};
    for (const Configuration& c : result.selection) {
        const std::pair<double, double> tx{c[0], c[3]};
        if (injections.find(tx) == injections.end())
            order.push_back(tx);
        else
            EXPECT_EQ(order.back(), tx) << "an injection was taken up again after another opened";
        injections[tx].push_back(rxOf(c));
    }
    for (const auto& [tx, pairs] : injections) {
        EXPECT_LE(pairs.size(), 8u);
        // Each injection's Rx pairs must route through the 8-channel table with status 0, besides
        // fitting within eight pairs.
        EXPECT_EQ(qv::switchmatrix(8, pairs, tableOf(8)).status, 0);
    }
    // Committed, every pair of every injection reads on its own channel of the 8.
    qv::commitGeneration(design.view, context, request, result.selection, false);
    for (const auto& [tx, pairs] : injections) {
        const qv::IdPair ids{static_cast<int>(tx.first / 2) + 1,
                             static_cast<int>(tx.second / 2) + 1};
        // After commit, each injection is tied to the 8-channel instrument. Inserting into used
        // fails on a repeated channel, so two pairs of one injection can never share a channel.
        EXPECT_EQ(design.channels.instrumentOf(ids), 8);
        std::set<int> used;
        for (const qv::RxPair& rx : pairs) {
            const std::optional<int> channel = design.channels.channelOf(ids, {rx[0], rx[1]});
            ASSERT_TRUE(channel.has_value());
            EXPECT_TRUE(used.insert(*channel).second);
        }
    }
}

// With channel type 0 and a top threshold of 200, every selected configuration's geometric factor
// must be at most 200.
TEST(OptimisedSelection, KeepsToTheThresholdsAndRaisesTheResolutionAboveAStandardArray)
{
    qvtest::DesignView design(qvtest::addressedLine(16));
    const qv::SelectionContext context{design.spread, design.injectionChannels()};
    qv::ResolutionCache cache;
    qv::RestrictionRequest request = optimisedRequest(0);
    request.topThreshold = 200.0;
    const qv::RestrictionResult result =
        qv::optimisedSelection(design.view, context, request, 40, cache);
    ASSERT_EQ(result.selection.size(), 40u);
    for (Configuration c : result.selection)
        EXPECT_LE(qv::geometricfactor(c), 200.0);

    // Committed, the optimised points resolve the section better than 40 dipole-dipole points.
    qv::commitGeneration(design.view, context, request, result.selection, false);
    EXPECT_EQ(design.view.spearconfigs.size(), 40u);
    EXPECT_EQ(design.view.arraytype, 30);
    const double optimised = qv::surfaceResolution(design.view, cache)->meanRelative;

    qvtest::DesignView standard(qvtest::addressedLine(16));
    ASSERT_TRUE(standard.view.generate("Dipole Dipole"));
    // The comparison stores the first 40 generated dipole-dipole points, the same count as the
    // optimised selection, and computes their resolution with a separate cache.
    std::vector<Configuration> dipoles(standard.view.databuild.begin(),
                                       standard.view.databuild.begin() + 40);
    standard.store(dipoles, "Dipole Dipole");
    qv::ResolutionCache other;
    const double dipoleDipole = qv::surfaceResolution(standard.view, other)->meanRelative;
    EXPECT_GT(optimised, dipoleDipole);
    EXPECT_LT(optimised, 1.0);
}

TEST(OptimisedSelection, StopGivesNothingAndBoreholeViewsGiveNothing)
{
    qvtest::DesignView design(qvtest::addressedLine(12));
    const qv::SelectionContext context{design.spread, design.injectionChannels()};
    qv::ResolutionCache cache;
    // Whether the stop comes early or late in the run, the result is marked stopped and the
    // selection is empty rather than partial.
    for (long long question : {1, 40, 400}) {
        qvtest::RecordingProgress stop(question);
        const qv::RestrictionResult result =
            qv::optimisedSelection(design.view, context, optimisedRequest(0), 30, cache, &stop);
        EXPECT_TRUE(result.stopped) << question;
        EXPECT_TRUE(result.selection.empty()) << question;
    }
    qvtest::DesignView hole(qvtest::lineWithBorehole(8));
    // Showing the last view in the list selects a view that is not a surface view. For such a view
    // the selection comes back empty.
    hole.view.showView(hole.view.showlist.back());
    ASSERT_NE(hole.view.curshow.kind, qv::ViewKind::Surface);
    const qv::SelectionContext holeContext{hole.spread, hole.injectionChannels()};
    EXPECT_TRUE(qv::optimisedSelection(hole.view, holeContext, optimisedRequest(0), 10, cache)
                    .selection.empty());
}

TEST(OptimisedSelection, DialogOffersTheCountAndTheChannelsButNoSeparationsOrBlocks)
{
    qvtest::DesignView design(qvtest::addressedLine(16));
    ASSERT_TRUE(qv::openingGeneration(design.view, qv::optimisedArrayName));
    EXPECT_TRUE(design.view.databuild.empty());
    qv::GenerationDialogModel model(design.view, std::string(qv::optimisedArrayName), 1, 12);
    EXPECT_TRUE(model.hasCount());
    EXPECT_TRUE(model.hasThresholds());
    EXPECT_FALSE(model.hasASliders());
    EXPECT_FALSE(model.hasNSliders());
    EXPECT_FALSE(model.hasBlockControls());
    EXPECT_TRUE(model.channelButtonsEnabled());
    EXPECT_EQ(model.channeltype(), 12);
    // 16 electrodes have 3 × 1820 combinations; the default asks for 1000 of them.
    EXPECT_EQ(model.count().value(), 1000.0);
    EXPECT_EQ(model.count().to(), 5460.0);
    // Block controls are not offered for this array, so turning limitBlocks on through the model
    // must not reach the request.
    model.setLimitBlocks(true);
    EXPECT_FALSE(model.request().limitBlocks);
    model.setCount(250);
    EXPECT_EQ(model.count().value(), 250.0);
    // No selection is shown until one has been computed.
    EXPECT_FALSE(model.shownSelection().has_value());
}

}  // namespace
