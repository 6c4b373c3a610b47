/*
 * Tests how VisualModel names its views from a spread's boreholes, how it maps each name to
 * borehole indices and to a ViewAddress, and how pair-view numbers convert to and from borehole
 * pairs. A spread with no boreholes yields only the surface view. With boreholes, the list holds
 * the surface first, then each single hole, then each pair in pair-number order. showView sets
 * curshow and empties the pending databuild.
 */
#include <gtest/gtest.h>

#include "view/showlist.h"
#include "view/visualmodel.h"
#include "viewprobe.h"

using qv::ViewAddress;
using qv::ViewKind;

namespace {

TEST(ViewList, ASpreadWithoutBoreholesHasOnlyTheSurfaceView)
{
    const qv::VisualModel model(qvtest::surfaceLine(8));
    EXPECT_EQ(model.showlist, (std::vector<std::string>{"Surface Cables"}));
    EXPECT_EQ(model.views(), (std::vector<ViewAddress>{ViewAddress::surface()}));
}

TEST(ViewList, ThreeBoreholesGiveSingleAndPairViewsNumberedInListOrder)
{
    qv::Spread spread;
    spread.electrodes = 4;
    spread.insertnewcable({.rightofQV = false});
    spread.insertnewcable({.rightofQV = true});
    spread.insertnewborehole(1, false);
    spread.insertnewborehole(1, true);
    spread.insertnewborehole(2, true);
    qv::VisualModel model(spread);

    EXPECT_EQ(model.showlist, (std::vector<std::string>{
                                  "Surface Cables",
                                  "Borehole 1L Single Cable",
                                  "Borehole 1R Single Cable",
                                  "Borehole 2R Single Cable",
                                  "Borehole 1L vs. Borehole 1R",
                                  "Borehole 1L vs. Borehole 2R",
                                  "Borehole 1R vs. Borehole 2R",
                              }));
    EXPECT_EQ(model.showdict.at("Borehole 1R Single Cable"), (std::vector<int>{1}));
    // Both pair entries in showdict list the higher borehole index first; here that is {2, 0} for
    // boreholes 0 and 2.
    EXPECT_EQ(model.showdict.at("Borehole 1L vs. Borehole 2R"), (std::vector<int>{2, 0}));
    EXPECT_TRUE(model.showdict.at("Surface Cables").empty());

    // The pair numbers follow pairViewNumber: (1, 0) is 0, (2, 0) is 1 and (2, 1) is 2. Single
    // views keep the borehole index, as 2 for "Borehole 2R".
    const std::vector<std::pair<std::string, ViewAddress>> expected{
        {"Surface Cables", {ViewKind::Surface, 0, {}}},
        {"Borehole 2R Single Cable", {ViewKind::Borehole, 2, {}}},
        {"Borehole 1L vs. Borehole 1R", {ViewKind::BoreholePair, 0, {1, 0}}},
        {"Borehole 1L vs. Borehole 2R", {ViewKind::BoreholePair, 1, {2, 0}}},
        {"Borehole 1R vs. Borehole 2R", {ViewKind::BoreholePair, 2, {2, 1}}},
    };
    for (const auto& [entry, view] : expected) {
        // Pending points are refilled before each switch, so the check below shows that every
        // showView call drops them.
        model.databuild = {{0, 2, 4, 6}};
        model.showView(entry);
        EXPECT_EQ(model.curshow, view) << entry;
        EXPECT_TRUE(model.databuild.empty()) << entry;
    }
    // Every pass over all views reaches the three pair views.
    const std::vector<ViewAddress> views = model.views();
    ASSERT_EQ(views.size(), 7u);
    EXPECT_EQ(views[4], expected[2].second);
    EXPECT_EQ(views[6], expected[4].second);
    // leftBorehole gives the lower index (1) and rightBorehole the higher (2), although the pair
    // is stored as {2, 1}.
    EXPECT_EQ(expected[4].second.leftBorehole(), 1);
    EXPECT_EQ(expected[4].second.rightBorehole(), 2);
}

TEST(ViewList, PairNumberAndBoreholesConvertBothWays)
{
    // k counts pairs with a running from 1 and b below a, so pair (a, b) has number a(a - 1) / 2 +
    // b; for example (3, 1) is 3 + 1 = 4.
    int k = 0;
    for (int a = 1; a < 12; ++a) {
        for (int b = 0; b < a; ++b, ++k) {
            EXPECT_EQ(qv::pairViewNumber(a, b), k);
            // The argument order does not change the number.
            EXPECT_EQ(qv::pairViewNumber(b, a), k);
            EXPECT_EQ(qv::pairViewBoreholes(k), (std::array<int, 2>{a, b}));
        }
    }
    // After the loops k is 66, which is 12 * 11 / 2, the number of pairs among 12 boreholes.
    EXPECT_EQ(qv::pairViewCount(12), k);
}

}  // namespace
