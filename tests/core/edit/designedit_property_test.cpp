/*
 * Property tests for the design edit history. RandomEdits applies random generations, removals,
 * custom patterns and channel points to a DesignView. Each edit sits between a DesignSnapshot
 * taken before it and a makeDesignEdit call after it, and the resulting operation is pushed onto
 * an EditHistory. DesignState captures every view's configurations, earth coordinates, ids and
 * bounds, plus the channels and array code, so each undo and redo can be compared exactly with the
 * recorded states. A second test bounds the memory a removal operation holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "../design/selectionfixture.h"
#include "design/generationcommit.h"
#include "design/optimizedpoints.h"
#include "design/pointremoval.h"
#include "design/restrictedselection.h"
#include "edit/designedit.h"
#include "edit/edithistory.h"
#include "generation/custompattern.h"
#include "protocol/datasettransfer.h"
#include "protocol/protocolfile.h"
#include "view/configurationgroups.h"
#include "view/pointselection.h"

using qv::Configuration;
using qvtest::DesignView;

namespace {

// Everything the design view's edits may change, compared bit for bit.
struct DesignState {
    // One entry per view, in the order design.view.views() gives them; earth, ids and bounds
    // follow the same order.
    std::vector<std::vector<Configuration>> configurations;
    std::vector<std::vector<qv::EarthCoordinate>> earth;
    std::vector<std::vector<int>> ids;
    std::vector<qv::Bounds> bounds;
    qv::ChannelAssignment channels;
    int arraytype = -1;

    // Raw bytes are compared, so values that are equal under == but differ in bits, such as 0.0
    // and -0.0, count as different. memcmp is skipped for empty vectors, whose data pointer may be
    // null.
    template <typename T>
    static bool sameBits(const std::vector<T>& a, const std::vector<T>& b)
    {
        return a.size() == b.size()
               && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
    }
    // The first part that differs; empty when none does.
    std::string difference(const DesignState& other) const
    {
        // other is indexed by this state's view count, so both states must come from the same set
        // of views. Comparing view by view names the first view that differs.
        for (std::size_t v = 0; v < configurations.size(); ++v) {
            if (!sameBits(configurations[v], other.configurations[v]))
                return "configurations of view " + std::to_string(v);
            if (!sameBits(earth[v], other.earth[v]))
                return "earth coordinates of view " + std::to_string(v);
        }
        // ids and bounds use ordinary equality rather than bytes.
        if (ids != other.ids)
            return "ids";
        if (bounds != other.bounds)
            return "bounds";
        if (!(channels == other.channels))
            return "channels";
        if (arraytype != other.arraytype)
            return "array code";
        return {};
    }
};

// Every view is captured, not only the current one, so an edit that touches another view is caught
// too.
DesignState stateOf(const DesignView& design)
{
    DesignState state;
    for (const qv::ViewAddress& view : design.view.views()) {
        state.configurations.push_back(design.view.configsOf(view).toVector());
        state.earth.push_back(design.view.earthOf(view));
        state.ids.push_back(design.view.idsOf(view));
        state.bounds.push_back(design.view.boundsOf(view));
    }
    state.channels = design.channels;
    state.arraytype = design.view.arraytype;
    return state;
}

std::string protocolText(DesignView& design)
{
    // The protocol is built from a copy, so whatever configurationGroups and the transfer do
    // leaves design.view as the state comparisons see it.
    qv::VisualModel copy = design.view;
    std::optional<qv::Dataset> dataset;
    qv::transfervisualtodataset(dataset, qv::configurationGroups(copy));
    qv::ProtocolFileInput input;
    input.name = "Line";
    input.description = "Property";
    input.arraycode = design.view.arraytype;
    // A null dataset pointer is passed when the transfer produced no dataset.
    input.dataset = dataset ? &*dataset : nullptr;
    input.channels = &design.channels;
    input.switchaddresses = qv::switchAddressTable(design.spread);
    return qv::protocolFileText(input);
}

// The design view's edits, each chosen and shaped by the random source, run as the window runs
// them. Each returns the name of the edit, or nothing when it could not run.
class RandomEdits {
public:
    // One seed per sequence, so a failing seed replays the same edits.
    RandomEdits(DesignView& design, unsigned seed) : design_(design), random_(seed) {}

    // An edit, then the view settled as the window's rebuild after it leaves it: nothing
    // pending, the extent and the factor range of the points.
    std::optional<std::string> run()
    {
        std::optional<std::string> name;
        // Each of the four edits is drawn with equal chance.
        switch (pick(4)) {
            case 0:
                name = generate();
                break;
            case 1:
                name = removeSome();
                break;
            case 2:
                name = customPattern();
                break;
            default:
                name = channelPoint();
        }
        // Clearing databuild and tempcoord, then recomputing bounds and factors, leaves the same
        // settled view whether or not the edit ran. The recorded states are taken from that view.
        design_.view.databuild.clear();
        design_.view.tempcoord.clear();
        design_.view.computebounds();
        design_.view.computegeomfactors();
        return name;
    }

private:
    // Uniform in 0 to n − 1, so n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::optional<std::string> generate()
    {
        static const std::vector<const char*> arrays{"Dipole Dipole", "Wenner", "Schlumberger",
                                                     "Multiple Gradient"};
        qv::RestrictionRequest request;
        request.arrayName = arrays[static_cast<std::size_t>(pick(4))];
        request.limits.maxa = 1 + pick(3);
        request.bottomThreshold = 0.0;
        request.topThreshold = 1e9;
        // Channel type 0, 4, 8 or 12 with equal chance. Block limiting is tried only with 8 or 12
        // channels, and then half the time.
        request.channeltype = std::vector<int>{0, 4, 8, 12}[static_cast<std::size_t>(pick(4))];
        request.existingTxOnly = pick(4) == 0;
        request.limitBlocks = request.channeltype >= 8 && pick(2) == 0;
        const qv::SelectionContext context{design_.spread, design_.injectionChannels()};
        qv::RestrictionResult result = qv::getrestricted(design_.view, context, request);
        if (result.selection.empty())
            return std::nullopt;
        // Parts of the selection only, so that later generations still find candidates.
        std::shuffle(result.selection.begin(), result.selection.end(), random_);
        // Keeps between 5 and 34 of the shuffled candidates, or all of them when there are fewer.
        result.selection.resize(std::min<std::size_t>(result.selection.size(), 5 + pick(30)));
        qv::commitGeneration(design_.view, context, request, std::move(result.selection),
                             pick(2) == 0);
        return qv::generationEditName(request.arrayName);
    }

    std::optional<std::string> removeSome()
    {
        const qv::ConfigurationList& stored = design_.view.configsOf(design_.view.curshow);
        if (stored.empty())
            return std::nullopt;
        // Each stored point is targeted with a one in three chance, paired with its index in the
        // stored list. When none is drawn the removal still returns its name, and makeDesignEdit
        // sees an unchanged view.
        std::vector<qv::SelectedPoint> targets;
        for (std::size_t i = 0; i < stored.size(); ++i)
            if (pick(3) == 0)
                targets.push_back({stored[i], static_cast<int>(i)});
        const qv::InjectionChannels channels = design_.injectionChannels();
        qv::deletedatapoints(design_.view, targets, &channels);
        qv::rebuildAfterRemoval(design_.view);
        return qv::removeSelectionEdit;
    }

    // A clicked pattern commits its configurations as "Custom Pattern" and assigns the
    // injections it grew afresh.
    std::optional<std::string> customPattern()
    {
        const std::vector<double>& positions = design_.view.positionsOf(design_.view.curshow);
        std::vector<double> chosen;
        // std::sample keeps the input order of the four distinct positions it takes. The shuffle
        // gives them a random order in the configuration.
        std::sample(positions.begin(), positions.end(), std::back_inserter(chosen), 4, random_);
        std::shuffle(chosen.begin(), chosen.end(), random_);
        const Configuration configuration{chosen[0], chosen[1], chosen[2], chosen[3]};
        design_.view.databuild = {configuration};
        // When adddatabuildtoearth refuses the pattern, nothing is reassigned and no edit is
        // named.
        if (!design_.view.adddatabuildtoearth(qv::customPatternName))
            return std::nullopt;
        design_.injectionChannels().reassignAround(
            design_.view, design_.view.curshow, std::span<const Configuration>(&configuration, 1),
            0);
        return qv::customPatternEdit;
    }

    std::optional<std::string> channelPoint()
    {
        const qv::ConfigurationList& stored = design_.view.configsOf(design_.view.curshow);
        if (stored.empty())
            return std::nullopt;
        const Configuration& seed =
            stored[static_cast<std::size_t>(pick(static_cast<int>(stored.size())))];
        qv::OptimizeRequest request;
        // highlighted gathers every stored configuration on the seed's current pair, the seed
        // included: the seed's whole injection.
        for (const Configuration& configuration : stored)
            if (configuration[qv::C1] == seed[qv::C1] && configuration[qv::C2] == seed[qv::C2])
                request.highlighted.push_back(configuration);
        const qv::InjectionChannels channels = design_.injectionChannels();
        request.channels = pick(2) == 0 ? 8 : 12;
        // The channel test list matching the drawn count of 8 or 12, taken from the fixture's
        // tables.
        request.table = channels.tables.of(request.channels);
        const std::optional<qv::OptimizedPoints> points =
            qv::findOptimizedPoints(design_.view, request);
        if (!points || points->candidates.empty())
            return std::nullopt;
        const auto candidate =
            static_cast<std::size_t>(pick(static_cast<int>(points->candidates.size())));
        // One candidate is drawn at random; a refusal to add it counts as no edit.
        if (!qv::addpointtoearth(design_.view, channels, *points, candidate))
            return std::nullopt;
        return qv::channelPointEdit;
    }

    DesignView& design_;
    std::mt19937 random_;
};

// Random sequences of edits on a line of 24 electrodes over two cables: each edit recorded as an
// operation; undone in reverse order they give back the design view exactly (points, earth
// coordinates, ids, bounds, channels, array code), redone they reach the same final state, and
// the Protocol file written at the end is the same byte for byte.
TEST(DesignEdits, RandomSequencesUndoToTheStartAndRedoToTheEnd)
{
    std::size_t withChannels = 0;
    // Twelve seeds, each a sequence of 14 steps on a line of two cables of 12 electrodes.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        DesignView design(qvtest::addressedLine(12, 2));
        // Every view drawn once, as the window does.
        for (const qv::ViewAddress& view : design.view.views())
            design.view.computebounds(view);
        RandomEdits edits(design, seed);
        qv::EditHistory history;
        std::vector<DesignState> states{stateOf(design)};
        std::vector<std::string> names;
        for (int step = 0; step < 14; ++step) {
            // The snapshot is taken before every step, even one that turns out not to run, so
            // makeDesignEdit always compares against the state just before the edit.
            const qv::DesignSnapshot before(design.view, design.channels);
            const std::optional<std::string> name = edits.run();
            if (!name)
                continue;
            std::unique_ptr<qv::EditOperation> operation =
                qv::makeDesignEdit(*name, before, design.view, design.channels);
            // A null operation is neither pushed nor recorded, which keeps names and states
            // aligned with the history.
            if (!operation)
                continue;
            history.push(std::move(operation));
            // states[k + 1] is the state after names[k]; states[0] is the start.
            states.push_back(stateOf(design));
            names.push_back(*name);
        }
        // At least 6 of the 14 steps must have produced an operation, or the sequence tests too
        // little.
        ASSERT_GE(names.size(), 6u);
        withChannels += design.channels.empty() ? 0 : 1;
        const std::string written = protocolText(design);

        qv::EditTarget target{&design.view, &design.channels};
        // k runs from the last name down to 0. After undoing names[k] the design must equal
        // states[k], the state from before that edit.
        for (std::size_t k = names.size(); k-- > 0;) {
            EXPECT_EQ(history.undoText(), "Undo " + names[k]);
            ASSERT_NE(history.undo(target), nullptr);
            ASSERT_EQ(stateOf(design).difference(states[k]), "") << "after undoing " << names[k];
        }
        EXPECT_FALSE(history.canUndo());
        for (std::size_t k = 0; k < names.size(); ++k) {
            ASSERT_NE(history.redo(target), nullptr);
            ASSERT_EQ(stateOf(design).difference(states[k + 1]), "")
                << "after redoing " << names[k];
        }
        // Redoing all the way must write the same protocol bytes as before the undos.
        EXPECT_EQ(protocolText(design), written);
    }
    // At least half of the twelve sequences must end with a channel assignment, so that undoing
    // channels is exercised.
    EXPECT_GE(withChannels, 6u) << "most sequences end with channels to take back";
}

// An operation holds what changed, not the view: removing a tenth of 2,000 points holds about
// those 200 points, packed (a place and an index for each electrode at least).
TEST(DesignEdits, ARemovalHoldsTheRemovedPointsOnly)
{
    DesignView design(qvtest::addressedLine(24, 2));
    qv::RestrictionRequest request;
    request.arrayName = "Dipole Dipole";
    request.bottomThreshold = 0.0;
    request.topThreshold = 1e9;
    const qv::SelectionContext context{design.spread, design.injectionChannels()};
    qv::RestrictionResult result = qv::getrestricted(design.view, context, request);
    // The whole Dipole Dipole generation is committed, without channels or blocks, giving over
    // 1,000 stored points.
    qv::commitGeneration(design.view, context, request, std::move(result.selection), false);
    const std::vector<Configuration> stored = design.view.spearconfigs.toVector();
    ASSERT_GT(stored.size(), 1000u);
    std::vector<qv::SelectedPoint> targets;
    // Every tenth stored point, about a tenth of them: 200 of 2,000.
    for (std::size_t i = 0; i < stored.size(); i += 10)
        targets.push_back({stored[i], static_cast<int>(i)});

    const qv::DesignSnapshot before(design.view, design.channels);
    // No channels are passed, so this removal concerns points only.
    qv::deletedatapoints(design.view, targets);
    const auto operation =
        qv::makeDesignEdit(qv::removeSelectionEdit, before, design.view, design.channels);
    ASSERT_NE(operation, nullptr);
    // Estimated size per removed point: its configuration, one earth coordinate and two size_t
    // values.
    const std::size_t perPoint =
        sizeof(Configuration) + sizeof(qv::EarthCoordinate) * 1 + sizeof(std::size_t) * 2;
    // The upper bound is twice the estimate plus 4,096 bytes of slack. The lower bound requires at
    // least one 32-bit and four 16-bit values per point, so the points are really held.
    EXPECT_LT(operation->memorySize(), targets.size() * perPoint * 2 + 4096);
    EXPECT_GE(operation->memorySize(),
              targets.size() * (sizeof(std::uint32_t) + 4 * sizeof(std::uint16_t)));
    // makeDesignEdit must return null when the view and channels are unchanged since the snapshot.
    EXPECT_EQ(qv::makeDesignEdit("Nothing", qv::DesignSnapshot(design.view, design.channels),
                                 design.view, design.channels),
              nullptr);
}

}  // namespace
