/*
 * Checks the search for extra points that fit one current injection's channels.
 * findOptimizedPoints turns a design view and an OptimizeRequest into candidates, each with its
 * coordinates and channel record. optimizeSearchInput gathers what the search starts from.
 * candidateItems and candidateOfItem draw the candidate ovals and look them up again,
 * showoptielectrodes colours electrodes while a candidate is hovered, and addpointtoearth adds a
 * chosen candidate to the view and the channel assignment. The local DesignView files a dataset
 * into a VisualModel, and its injectionRequest highlights the points that share the first point's
 * current electrodes, as selecting one injection does.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../view/viewprobe.h"
#include "common/numbertext.h"
#include "design/optimizedpoints.h"
#include "generation/geometry.h"
#include "protocol/protocolfile.h"
#include "switchmatrix2/channelorders.h"
#include "switchmatrix2/channelplacement.h"
#include "view/visualmodel.h"

using qv::ChannelAssignment;
using qv::Configuration;
using qv::Dataset;
using qv::OptimizedPoints;
using qv::OptimizeRequest;
using qv::RxPair;
using qv::ViewAddress;
using qv::VisualModel;

namespace {

// Built once on first use. Requests keep a pointer to it, so it has to outlive them.
const qv::ChannelTestList& twelve()
{
    static const qv::ChannelTestList table = qv::makeTwelveTestList();
    return table;
}

// A design view over a spread, with the measurements of a dataset filed into its views.
struct DesignView {
    // The spread is moved in before view is built from it, which depends on spread being declared
    // before view. The electrode lists are rebuilt before the dataset's configurations are
    // computed into the view.
    DesignView(qv::Spread built, const Dataset& dataset) : spread(std::move(built)), view(spread)
    {
        view.rebuildElectrodeLists(spread);
        view.computespearconfigs(dataset);
    }
    qv::Spread spread;
    VisualModel view;

    // The points of the current view whose current electrodes are those of the first one, as the
    // selection of one current injection highlights them.
    OptimizeRequest injectionRequest(int channels = 12) const
    {
        const qv::ConfigurationList& configurations = view.configsOf(view.curshow);
        // Only the 12-channel count comes with a test list; any other count passes a null list.
        OptimizeRequest request{{}, channels, channels == 12 ? &twelve() : nullptr};
        // Points are matched on the C1 and C2 positions of the first configuration of the current
        // view.
        for (const Configuration& c : configurations)
            if (c[qv::C1] == configurations.front()[qv::C1]
                && c[qv::C2] == configurations.front()[qv::C2])
                request.highlighted.push_back(c);
        return request;
    }
};

// One surface cable of 20 electrodes: ids 1 to 20 at 0, 2, ..., 38 m. Injection (3, 12) with the
// Rx pairs (5, 6), (7, 8) and (14, 15).
Dataset surfaceInjection()
{
    return {{{3, 12}, {5, 6, 7, 8, 14, 15}, {{5, 6}, {7, 8}, {14, 15}}}};
}

double positionOfId(int id)
{
    // Uses the spacing of the test lines: id 3 lies at 4 m and id 12 at 22 m.
    return 2.0 * (id - 1);
}

TEST(OptimizedPoints, CandidatesJoinTheInjectionWithItsChannelRecord)
{
    const DesignView design(qvtest::surfaceLine(20), surfaceInjection());
    const std::optional<OptimizedPoints> points =
        qv::findOptimizedPoints(design.view, design.injectionRequest());
    ASSERT_TRUE(points);
    ASSERT_FALSE(points->candidates.empty());
    ASSERT_EQ(points->coordinates.size(), points->candidates.size());
    ASSERT_EQ(points->channelrecords.size(), points->candidates.size());

    const double c1 = positionOfId(3);
    const double c2 = positionOfId(12);
    // Each candidate keeps the injection's current positions, has P1 before P2, and has the
    // lateral and depth coordinates computed from it.
    for (std::size_t k = 0; k < points->candidates.size(); ++k) {
        Configuration candidate = points->candidates[k];
        SCOPED_TRACE(qv::formatReal(candidate[1]) + " " + qv::formatReal(candidate[2]));
        EXPECT_EQ(candidate[qv::C1], c1);
        EXPECT_EQ(candidate[qv::C2], c2);
        EXPECT_LT(candidate[qv::P1], candidate[qv::P2]);
        EXPECT_EQ(points->coordinates[k][0], qv::findlateral(candidate));
        EXPECT_EQ(points->coordinates[k][1], qv::finddepth(candidate));
        // Each channel with its pair: the three measured ones and the candidate's, wirable as
        // they stand.
        const std::vector<ChannelAssignment::PairChannel>& record = points->channelrecords[k];
        // Each record lists the three measured pairs first, starting with (5, 6), and the
        // candidate's pair last.
        ASSERT_EQ(record.size(), 4u);
        EXPECT_EQ(record[0].rx, (qv::IdPair{5, 6}));
        // Positions map back to ids as p / 2 + 1, so 8 m gives id 5.
        EXPECT_EQ(record[3].rx, (qv::IdPair{static_cast<int>(candidate[qv::P1] / 2) + 1,
                                            static_cast<int>(candidate[qv::P2] / 2) + 1}));
        std::vector<RxPair> pairs;
        std::vector<int> channels;
        for (const ChannelAssignment::PairChannel& pair : record) {
            // Each pair is put smaller id first before placesOnChannels checks that the channels
            // can be wired.
            pairs.push_back({std::min(pair.rx[0], pair.rx[1]), std::max(pair.rx[0], pair.rx[1])});
            channels.push_back(pair.channel);
        }
        EXPECT_TRUE(qv::placesOnChannels(pairs, channels));
    }
    EXPECT_EQ(points->tx, (qv::IdPair{3, 12}));
    // A measured pair is not offered again; pairs in the three gaps are.
    const auto offered = [&](int p1, int p2) {
        const Configuration c{c1, positionOfId(p1), positionOfId(p2), c2};
        return std::count(points->candidates.begin(), points->candidates.end(), c) == 1;
    };
    // The measured pair (5, 6) and the pair (11, 13) around the current electrode at id 12 are not
    // offered. (1, 2), (4, 11) and (13, 20) are offered.
    EXPECT_FALSE(offered(5, 6));
    EXPECT_TRUE(offered(1, 2));
    EXPECT_TRUE(offered(4, 11));
    EXPECT_TRUE(offered(13, 20));
    EXPECT_FALSE(offered(11, 13));
    EXPECT_EQ(qv::optimizedPointsStatus(*points),
              "Click on black (Dipole Dipole)/white (Multiple Gradient) outlined point to add it "
              "to protocol");
}

TEST(OptimizedPoints, AnInjectionFillingTwelveChannelsTakesNoMore)
{
    // Twelve Rx pairs, (3, 4) to (14, 15), fill the twelve channels, so the search returns a
    // result with no candidates and a status saying so.
    qv::DatasetEntry injection{{1, 2}, {}, {}};
    for (int p = 3; p < 15; ++p)
        injection.rxpairs.push_back({p, p + 1});
    const DesignView design(qvtest::surfaceLine(24), {injection});
    const std::optional<OptimizedPoints> points =
        qv::findOptimizedPoints(design.view, design.injectionRequest());
    ASSERT_TRUE(points);
    EXPECT_TRUE(points->candidates.empty());
    EXPECT_EQ(qv::optimizedPointsStatus(*points),
              "Not possible to add additional points to selected current injection on 12 Channel "
              "Instrument");
}

TEST(OptimizedPoints, NothingIsSearchedForARemotePotentialElectrodeOrAPairView)
{
    // A dataset whose Rx pairs include (0, 5) gives no search result at all.
    const DesignView remoteRx(qvtest::surfaceLine(12), {{{3, 8}, {}, {{0, 5}, {5, 6}}}});
    EXPECT_FALSE(qv::findOptimizedPoints(remoteRx.view, remoteRx.injectionRequest()));

    DesignView pair(qvtest::boreholesAtBothEnds(8), {{{2, 5}, {}, {{17, 18}}}});
    // In the view of the two boreholes as a pair, the search also gives nothing.
    pair.view.curshow = ViewAddress::pair(1, 0);
    EXPECT_FALSE(qv::findOptimizedPoints(pair.view, pair.injectionRequest()));
}

// Borehole 1L holds ids 1 to 8 (addresses 1 to 8), borehole 1R ids 17 to 24 (addresses 41 to 48).
// The injection (2, 5) in borehole 1L measures (3, 4) in its own hole and further pairs across to
// borehole 1R; the injection (1, 6) measures across too.
Dataset crossHoleInjection(int crossPairs)
{
    // Cross-hole pair k runs from id 17 + k % 7 to id 18 + k % 7 + k / 7. So k from 0 to 6 gives
    // (17, 18) up to (23, 24), and k = 7 starts the pairs two apart with (17, 19).
    qv::DatasetEntry injection{{2, 5}, {}, {{3, 4}}};
    for (int k = 0; k < crossPairs; ++k)
        injection.rxpairs.push_back({17 + k % 7, 18 + k % 7 + k / 7});
    return {injection, {{1, 6}, {}, {{23, 24}}}};
}

TEST(OptimizedPoints, CrossHolePairsOfTheInjectionTakeChannelsInABoreholeView)
{
    DesignView design(qvtest::boreholesAtBothEnds(8), crossHoleInjection(3));
    design.view.curshow = ViewAddress::borehole(0);
    const OptimizeRequest request = design.injectionRequest();
    // In the left borehole view, only one point shares the first point's current electrodes.
    ASSERT_EQ(request.highlighted.size(), 1u);

    const std::optional<qv::PointSearch> search = qv::optimizeSearchInput(design.view, request);
    ASSERT_TRUE(search);
    // The pairs across are given as switch addresses: ids 17 to 20 become addresses 41 to 44, so
    // (17, 18), (18, 19) and (19, 20) appear as (41, 42), (42, 43) and (43, 44).
    EXPECT_EQ(search->existing, (std::vector<RxPair>{{3, 4}, {41, 42}, {42, 43}, {43, 44}}));

    const std::optional<OptimizedPoints> points = qv::findOptimizedPoints(design.view, request);
    ASSERT_TRUE(points);
    ASSERT_FALSE(points->candidates.empty());
    EXPECT_EQ(points->tx, (qv::IdPair{2, 5}));
    for (const std::vector<ChannelAssignment::PairChannel>& record : points->channelrecords)
        EXPECT_EQ(record.size(), 5u);  // the in-hole pair, three across, the candidate
}

TEST(OptimizedPoints, PointsOfSeveralInjectionsHaveNoneToAddTo)
{
    const DesignView design(qvtest::surfaceLine(20), surfaceInjection());
    OptimizeRequest request = design.injectionRequest();
    // Adding a point of injection (1, 12) makes the highlighted points span two injections, so
    // neither the search input nor the search is produced.
    request.highlighted.push_back(
        {positionOfId(1), positionOfId(5), positionOfId(6), positionOfId(12)});
    EXPECT_FALSE(qv::optimizeSearchInput(design.view, request));
    EXPECT_FALSE(qv::findOptimizedPoints(design.view, request));
}

TEST(OptimizedPoints, CrossHolePairsCanFillTheChannels)
{
    // Eleven pairs across plus the one in the hole make twelve, which leaves no room for a
    // candidate.
    DesignView design(qvtest::boreholesAtBothEnds(8), crossHoleInjection(11));
    design.view.curshow = ViewAddress::borehole(0);
    const std::optional<OptimizedPoints> points =
        qv::findOptimizedPoints(design.view, design.injectionRequest());
    ASSERT_TRUE(points);
    EXPECT_TRUE(points->candidates.empty());
}

TEST(OptimizedPoints, CandidateOvalsAndTheirLookUp)
{
    OptimizedPoints points;
    // Candidate 0 has C1 4 < P1 6 < C2 22. Candidate 1 has its P1 at 24, beyond C2.
    points.candidates = {{4, 6, 8, 22}, {4, 24, 26, 22}};
    // Each oval spans 2 units each way around its canvas point, so (10, 20) gives the corners (8,
    // 18) and (12, 22).
    const qv::DisplayList items = qv::candidateItems(points, {{10, 20}, {30, 40}});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].shape, qv::ItemShape::Oval);
    EXPECT_EQ(items[0].points, (std::vector<qv::CanvasPoint>{{8, 18}, {12, 22}}));
    EXPECT_EQ(items[0].fill, "#dadada");
    EXPECT_EQ(items[0].outline, "white");  // C1 < P1 < C2: a gradient-type point
    EXPECT_EQ(items[1].outline, "black");
    EXPECT_EQ(items[1].tags, (std::vector<std::string>{"optimizepoints", "1"}));

    // A lookup needs the optimizepoints tag and an index below the candidate count. A plain data
    // tag, or index 2 with only two candidates, gives nothing.
    EXPECT_EQ(qv::candidateOfItem(items[1], points), 1u);
    qv::CanvasItem dataPoint = items[0];
    dataPoint.tags = {"0"};
    EXPECT_FALSE(qv::candidateOfItem(dataPoint, points));
    dataPoint.tags = {"optimizepoints", "2"};
    EXPECT_FALSE(qv::candidateOfItem(dataPoint, points));
}

TEST(OptimizedPoints, HoverColoursTheCandidatesElectrodesAndLeavingRestores)
{
    const DesignView design(qvtest::surfaceLine(20), surfaceInjection());
    OptimizedPoints points;
    // The candidate has current electrodes at ids 3 and 12 and potential electrodes at ids 1 and
    // 2.
    points.candidates = {{positionOfId(3), positionOfId(1), positionOfId(2), positionOfId(12)}};

    const qv::CandidateHover on = qv::showoptielectrodes(design.view, points, 0);
    Configuration candidate = points.candidates[0];
    EXPECT_EQ(on.status,
              "Geometric Factor: "
                  + qv::formatReal(qv::roundHalfEven(qv::geometricfactor(candidate), 1)));
    std::vector<std::string> expected(20, "black");
    // Colours are indexed by id minus one. The current electrodes turn light blue, the potential
    // ones light green, and the rest stay black.
    expected[2] = expected[11] = "lightblue";
    expected[0] = expected[1] = "lightgreen";
    EXPECT_EQ(on.electrodeColours, expected);

    // With no candidate hovered, the status goes back to the click text and every electrode is
    // black.
    const qv::CandidateHover off = qv::showoptielectrodes(design.view, points, std::nullopt);
    EXPECT_EQ(off.status, qv::optimizeClickText);
    EXPECT_EQ(off.electrodeColours, std::vector<std::string>(20, "black"));
}

TEST(OptimizedPoints, AddingRecordsChannelsAndNamesTheArrayByPosition)
{
    DesignView design(qvtest::surfaceLine(20), surfaceInjection());
    const std::optional<OptimizedPoints> points =
        qv::findOptimizedPoints(design.view, design.injectionRequest());
    ASSERT_TRUE(points);
    // One gradient candidate and one dipole candidate are taken from the same search.
    const auto gradient =
        std::find_if(points->candidates.begin(), points->candidates.end(), qv::isGradientPoint);
    const auto dipole =
        std::find_if_not(points->candidates.begin(), points->candidates.end(), qv::isGradientPoint);
    ASSERT_NE(gradient, points->candidates.end());
    ASSERT_NE(dipole, points->candidates.end());
    const auto indexOf = [&](auto at) {
        return static_cast<std::size_t>(at - points->candidates.begin());
    };

    static const qv::ChannelTestList eight = qv::makeEightTestList();
    ChannelAssignment channels;
    // Two other injections get channels beforehand, and they must come out unchanged. (12, 3)
    // stays a separate key from the added injection (3, 12).
    channels.assign({7, 9}, 8, {{{1, 2}, 1}});
    channels.assign({12, 3}, 12, {{{4, 5}, 4}});
    // The assignment is changed through injection, which is why the checks below read channels
    // directly.
    const qv::InjectionChannels injection{
        channels, qv::switchAddressTable(design.spread), {&eight, &twelve()}};
    // Adding the gradient candidate appends it to spearconfigs, sets the array type to Multiple
    // Gradient and stores the candidate's record for (3, 12) on instrument 12.
    ASSERT_TRUE(qv::addpointtoearth(design.view, injection, *points, indexOf(gradient)));
    EXPECT_EQ(design.view.spearconfigs.back(), *gradient);
    EXPECT_EQ(design.view.arraytype, qv::arraycode("Multiple Gradient"));
    ChannelAssignment expected;
    expected.assign({7, 9}, 8, {{{1, 2}, 1}});
    expected.assign({12, 3}, 12, {{{4, 5}, 4}});
    expected.assign({3, 12}, 12, points->channelrecords[indexOf(gradient)]);
    EXPECT_EQ(channels, expected) << "the injection takes the search's channels, pair by pair";
    EXPECT_TRUE(design.view.databuild.empty());

    // Taken from a 4-channel search, a point leaves the injection its instrument and the whole
    // injection is assigned afresh, the new pair included.
    std::optional<OptimizedPoints> fourChannels =
        qv::findOptimizedPoints(design.view, design.injectionRequest());
    ASSERT_TRUE(fourChannels);
    ASSERT_FALSE(fourChannels->candidates.empty());
    // The count is changed after the search, so only addpointtoearth sees the 4 channels.
    fourChannels->channels = 4;
    const auto another = std::find_if(
        fourChannels->candidates.begin(), fourChannels->candidates.end(),
        [&](const Configuration& c) { return c != *dipole && qv::isGradientPoint(c); });
    ASSERT_NE(another, fourChannels->candidates.end());
    ASSERT_TRUE(
        qv::addpointtoearth(design.view, injection, *fourChannels,
                            static_cast<std::size_t>(another - fourChannels->candidates.begin())));
    // Instrument 12 is kept, and the record grows to five: the three measured pairs, the gradient
    // point added first, and this one.
    EXPECT_EQ(channels.instrumentOf({3, 12}), 12);
    EXPECT_EQ(channels.channelsOf({3, 12}).size(), 5u) << "the new pair has a channel too";

    ASSERT_TRUE(qv::addpointtoearth(design.view, injection, *points, indexOf(dipole)));
    EXPECT_EQ(design.view.spearconfigs.back(), *dipole);
    EXPECT_EQ(design.view.arraytype, qv::generalArrayCode);  // a second array type: general
    EXPECT_EQ(qv::addedPointArrayName(*dipole), std::string("Dipole Dipole"));
    // Six configurations: the three measured points, the two gradient points and the dipole point.
    EXPECT_EQ(design.view.spearconfigs.size(), 6u);

    // An index equal to the candidate count is refused, and the view stays at six configurations.
    EXPECT_FALSE(qv::addpointtoearth(design.view, injection, *points, points->candidates.size()));
    EXPECT_EQ(design.view.spearconfigs.size(), 6u);
}

}  // namespace
