/*
 * Tests the lookups from an electrode's position or counter to its switch address, the mapping
 * from an address to an electrode id in line order, and the grouping of configurations by current
 * pair. The lookups take parallel lists in which one index names one electrode. The design view
 * keeps one set of lists for the surface and one for each borehole, and a ViewAddress or
 * AllViewsPosition picks which set to search. The remote electrode maps to address 0 in every
 * view. A cluster key is the text of C1 followed by the text of C2.
 */
#include <gtest/gtest.h>

#include <vector>

#include "spreadprobe.h"
#include "view/addressconversions.h"
#include "view/visualmodel.h"

using qv::AllViewsPosition;
using qv::Configuration;
using qv::remote;
using qv::ViewAddress;
using qv::VisualModel;

namespace {

// Cable 1 (addresses 1 to 8) and cable 2 (33 to 40) along the line, a borehole of 7 slots at the
// left end of cable 1.
qv::Spread lineWithBorehole()
{
    qv::Spread spread;
    spread.electrodes = 8;
    spread.insertnewcable({.rightofQV = false});
    spread.insertnewcable({.rightofQV = true});
    spread.addcoordinatesToSurfaceCables();
    spread.updateborecabletabs();
    // The borehole cable is dropped by one slot, which leaves it the seven slots named above.
    spread.insertnewborehole(1, false);
    spread.boreholetabs[0].cable->removeLastSlot();
    return spread;
}

struct DesignView {
    // The spread is declared before the view, so it is built first and the view can be made from
    // it. The constructor body then fills the view's electrode lists.
    DesignView() { view.rebuildElectrodeLists(spread); }
    qv::Spread spread = lineWithBorehole();
    VisualModel view{spread};
};

TEST(AddressLookups, PositionAndCounterGiveTheAddressAtTheSameIndex)
{
    // Parallel lists: index i pairs positions[i] or counters[i] with switches[i]. Position 2.0
    // appears at indices 1 and 3 so the first-match rule can be checked.
    const std::vector<double> positions{0.0, 2.0, 6.0, 2.0};
    const std::vector<int> counters{1, 2, 4, 9};
    const std::vector<int> switches{17, 18, 20, 25};

    EXPECT_EQ(qv::switchAtPosition(positions, switches, 6.0), 20);
    // Indices 1 and 3 both hold 2.0. Index 1 wins, which gives 18 rather than 25.
    EXPECT_EQ(qv::switchAtPosition(positions, switches, 2.0), 18) << "the first equal position";
    EXPECT_EQ(qv::switchAtPosition(positions, switches, remote), 0);
    // No position equals 4.0. A miss gives nullopt rather than 0, because 0 is kept for remote.
    EXPECT_EQ(qv::switchAtPosition(positions, switches, 4.0), std::nullopt);
    // 0.0 is in positions, but the empty address list still gives nullopt.
    EXPECT_EQ(qv::switchAtPosition(positions, {}, 0.0), std::nullopt) << "a list without addresses";

    EXPECT_EQ(qv::switchAtCounter(counters, switches, 4), 20);
    EXPECT_EQ(qv::switchAtCounter(counters, switches, remote), 0);
    // Counter 3 is not in the list, so the lookup finds nothing.
    EXPECT_EQ(qv::switchAtCounter(counters, switches, 3), std::nullopt);
}

TEST(AddressLookups, DesignViewLooksUpItsOwnLists)
{
    DesignView d;
    const VisualModel& view = d.view;
    ASSERT_EQ(view.boreholeCount(), 1);
    // There must be at least ten electrodes so that index 9 below exists.
    ASSERT_GE(view.spearswad.size(), 10u);
    // The borehole's position list and address list run in parallel, like the surface lists.
    ASSERT_EQ(view.borelogsingles[0].size(), view.borelogswitches[0].size());

    // Surface view (current): position and counter name the same electrode.
    EXPECT_EQ(qv::singletoswitch(view, view.singlespears[9]), view.spearswad[9]);
    EXPECT_EQ(qv::countertoswitch(view, view.spearcounter[9]), view.spearswad[9]);

    // The borehole's first electrode lies at d in the hole, where the surface view has its second
    // electrode: the same number names two electrodes, told apart by the view.
    const double top = view.borelogsingles[0][0];
    const int topAddress = view.borelogswitches[0][0];
    // The same position exists in both views but carries different addresses, so only the view
    // chosen tells them apart.
    ASSERT_EQ(top, view.singlespears[1]);
    ASSERT_NE(topAddress, view.spearswad[1]);
    EXPECT_EQ(qv::singletoswitch(view, top, ViewAddress::borehole(0)), topAddress);
    EXPECT_EQ(qv::singletoswitch(view, AllViewsPosition{top, 0}), topAddress);
    // A position without a borehole index is searched in the surface view.
    EXPECT_EQ(qv::singletoswitch(view, AllViewsPosition{top, std::nullopt}),
              qv::singletoswitch(view, top, ViewAddress::surface()));
    // Only borehole 0 exists, so index 1 gives no address.
    EXPECT_EQ(qv::singletoswitch(view, AllViewsPosition{top, 1}), std::nullopt) << "no borehole 1";
}

TEST(AddressLookups, RemoteElectrodeHasAddressZeroInEveryView)
{
    DesignView d;
    // views() lists the surface and every borehole, and each of them must map remote to 0.
    for (const ViewAddress& show : d.view.views())
        EXPECT_EQ(qv::singletoswitch(d.view, remote, show), 0);
    EXPECT_EQ(qv::singletoswitch(d.view, AllViewsPosition{remote, 0}), 0);
    EXPECT_EQ(qv::singletoswitch(d.view, AllViewsPosition{remote, std::nullopt}), 0);
    EXPECT_EQ(qv::countertoswitch(d.view, remote), 0);
}

TEST(AddressToId, FirstSlotInLineOrderWithTheAddress)
{
    qv::Spread spread = qvtest::fourCableSpread();  // 17-32, 1-16, 33-48, 49-64; ids 1 to 64
    EXPECT_EQ(qv::switchtoid(spread, 17), 1);
    // Address 1 is on the second cable's first slot, which is the 17th slot in line order.
    EXPECT_EQ(qv::switchtoid(spread, 1), 17);
    EXPECT_EQ(qv::switchtoid(spread, 64), 64);
    // An address that no slot carries gives id 0.
    EXPECT_EQ(qv::switchtoid(spread, 65), 0) << "no slot carries it";

    // A slot without an address does not make address 0 an electrode.
    spread.surfaceCable(1).setSwitchaddress(3, 0);
    EXPECT_EQ(qv::switchtoid(spread, 0), 0);

    // Two slots with one address: the first in line order.
    spread.surfaceCable(4).setSwitchaddress(0, 33);
    // Cable 4's first slot (id 49) now also carries 33. Cable 3's first slot, id 33, still comes
    // first in line order.
    EXPECT_EQ(qv::switchtoid(spread, 33), 33);
    spread.surfaceCable(2).setSwitchaddress(5, 33);
    // Slot 5 of cable 2 is id 17 + 5 = 22, which comes before both other slots with 33.
    EXPECT_EQ(qv::switchtoid(spread, 33), 22);
}

// --- Current pairs
// --------------------------------------------------------------------------------

TEST(CurrentPairGroups, KeepFirstAppearanceAndInputOrder)
{
    // The first and last values form the current pair and the middle two the Rx pair. Three
    // current pairs occur here: (0, 2), (8, 2) and (2, 0).
    const std::vector<Configuration> configs{{0, 4, 6, 2}, {8, 10, 12, 2},    {0, 6, 8, 2},
                                             {2, 4, 6, 0}, {0, remote, 4, 2}, {8, 12, 14, 2}};
    // Clusters come in order of first appearance, and the Rx pairs inside each keep their input
    // order.
    const std::vector<qv::TxCluster> clusters = qv::fillTxclusters(configs);
    ASSERT_EQ(clusters.size(), 3u);

    EXPECT_EQ(clusters[0].key, "0.02.0");
    EXPECT_EQ(clusters[0].rxpairs,
              (std::vector<std::array<double, 2>>{{4, 6}, {6, 8}, {remote, 4}}));
    EXPECT_EQ(clusters[1].key, "8.02.0");
    EXPECT_EQ(clusters[1].rxpairs, (std::vector<std::array<double, 2>>{{10, 12}, {12, 14}}));
    // C1 and C2 exchanged: another injection.
    EXPECT_EQ(clusters[2].key, "2.00.0");
    EXPECT_EQ(clusters[2].rxpairs, (std::vector<std::array<double, 2>>{{4, 6}}));

    // Remote is written as inf in the key text.
    EXPECT_EQ(qv::txClusterKey(3.0, remote), "3.0inf");
}

TEST(CurrentPairGroups, PairsWhoseKeyTextsReadAlikeStayApart)
{
    // "1.0" + "12.0" and "1.01" + "2.0" both read "1.012.0".
    const std::vector<Configuration> configs{{1.0, 4, 6, 12.0}, {1.01, 4, 6, 2.0}};
    const std::vector<qv::TxCluster> clusters = qv::fillTxclusters(configs);
    // Two clusters form even though the key texts are equal, because grouping compares the C1 and
    // C2 values, not the text.
    ASSERT_EQ(clusters.size(), 2u);
    EXPECT_EQ(clusters[0].key, clusters[1].key);
    EXPECT_EQ(clusters[0].c2, 12.0);
    EXPECT_EQ(clusters[1].c1, 1.01);
}

}  // namespace
