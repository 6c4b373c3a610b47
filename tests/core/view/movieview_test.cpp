#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "view/movieview.h"
#include "view/visualmodel.h"
#include "viewprobe.h"

using qv::Dataset;
using qv::MeterPlace;
using qv::MovieStep;
using qv::MovieView;
using qv::remote;

namespace {

using Points = std::vector<std::vector<std::size_t>>;

// Views in order: 0 surface (ids 9 to 16 at 0 to 14 m), 1 "Borehole 1L Single Cable" (ids 1 to
// 8 at 2 to 16 m), 2 "Borehole 1R Single Cable" (ids 17 to 24), 3 the pair view of the two.
struct FinalisedProtocol {
    explicit FinalisedProtocol(Dataset data) : dataset(std::move(data))
    {
        view.rebuildElectrodeLists(spread);
        view.computespearconfigs(dataset);
    }
    qv::Spread spread = qvtest::boreholesAtBothEnds(8);
    qv::VisualModel view{spread};
    Dataset dataset;
};

// Surface, one borehole, a borehole pair, a measurement that mixes surface and borehole
// electrodes (no view holds it), and last the other borehole.
Dataset acrossAllViews()
{
    return {
        {{9, 12}, {}, {{10, 11}}},                     // 1: surface
        {{13, 0}, {}, {{14, 15}, {15, 16}}},           // 2: surface, remote C2
        {{2, 5}, {}, {{3, 4}}},                        // 3: borehole 1L
        {{1, 2}, {}, {{17, 18}, {19, 20}, {21, 22}}},  // 4: across the pair
        {{9, 1}, {}, {{10, 11}}},                      // 5: nowhere
        {{17, 20}, {}, {{18, 19}}},                    // 6: borehole 1R
    };
}

TEST(MovieView, IdsArePlacedInTheSurfaceOrTheFirstBoreholeHoldingThem)
{
    const FinalisedProtocol protocol(acrossAllViews());
    const MovieView movie(protocol.view);
    EXPECT_EQ(movie.countertometer(0), (MeterPlace{remote, -1}));
    EXPECT_EQ(movie.countertometer(9), (MeterPlace{0.0, 0}));
    EXPECT_EQ(movie.countertometer(3), (MeterPlace{6.0, 1}));
    EXPECT_EQ(movie.countertometer(24), (MeterPlace{16.0, 2}));
    EXPECT_FALSE(movie.countertometer(99));
}

TEST(MovieView, FullStepDrawsEveryViewAndShowsTheLatestMeasurement)
{
    const FinalisedProtocol protocol(acrossAllViews());
    MovieView movie(protocol.view);

    const MovieStep last = movie.updatemovieview(6, protocol.dataset, 19);
    EXPECT_FALSE(last.incremental);
    EXPECT_EQ(last.points, (Points{{0, 1, 2}, {0}, {0}, {0, 1, 2}}));
    EXPECT_EQ(last.view, 2u);  // the last injection lies in borehole 1R
    EXPECT_EQ(last.latest, 0u);
    EXPECT_EQ(last.status,
              "Executing Tx Cluster at electrode Ids (17, 20) containing 1 Rx electrode pair. ");

    const MovieStep cross = movie.updatemovieview(4, protocol.dataset, 19);
    EXPECT_FALSE(cross.incremental);
    EXPECT_EQ(cross.points, (Points{{0, 1, 2}, {0}, {}, {0, 1, 2}}));
    EXPECT_EQ(cross.view, 3u);
    EXPECT_EQ(cross.latest, 2u);
    EXPECT_EQ(cross.status,
              "Executing Tx Cluster at electrode Ids (1, 2) containing 3 Rx electrode pairs. ");

    // The measurement that mixes surface and borehole electrodes is in no view: the one before it
    // decides.
    const MovieStep mixed = movie.updatemovieview(5, protocol.dataset, 19);
    EXPECT_TRUE(mixed.incremental);
    EXPECT_EQ(mixed.view, 3u);
}

TEST(MovieView, OneStepForwardAddsTheLastTwoInjectionsAnyOtherMoveRedraws)
{
    const FinalisedProtocol protocol(acrossAllViews());
    MovieView movie(protocol.view);

    const MovieStep first = movie.updatemovieview(1, protocol.dataset, 19);
    EXPECT_FALSE(first.incremental);  // nothing was shown before
    EXPECT_EQ(first.points, (Points{{0}, {}, {}, {}}));

    const MovieStep second = movie.updatemovieview(2, protocol.dataset, 19);
    EXPECT_TRUE(second.incremental);
    EXPECT_EQ(second.points, (Points{{0, 1, 2}, {}, {}, {}}));
    EXPECT_EQ(second.view, 0u);
    EXPECT_EQ(second.latest, 2u);

    const MovieStep third = movie.updatemovieview(3, protocol.dataset, 19);
    EXPECT_TRUE(third.incremental);
    EXPECT_EQ(third.points, (Points{{1, 2}, {0}, {}, {}}));  // injections 2 and 3 only
    EXPECT_EQ(third.view, 1u);

    const MovieStep back = movie.updatemovieview(2, protocol.dataset, 19);
    EXPECT_FALSE(back.incremental);
    EXPECT_EQ(back.points, (Points{{0, 1, 2}, {}, {}, {}}));
    EXPECT_EQ(movie.curmoviestep, 2);

    const MovieStep none = movie.updatemovieview(0, protocol.dataset, 19);
    EXPECT_FALSE(none.incremental);
    EXPECT_EQ(none.points, (Points{{}, {}, {}, {}}));
    EXPECT_EQ(none.view, 0u);
    EXPECT_FALSE(none.latest);
    EXPECT_EQ(none.status, " ");
}

TEST(MovieView, StatusNamesInjectionsThatKeepOffCableOne)
{
    const qv::DatasetEntry one{{17, 20}, {}, {{18, 19}}};
    EXPECT_EQ(qv::movieStatus(one, 16),
              "Executing Tx Cluster at electrode Ids (17, 20) containing 1 Rx electrode pair. No "
              "electrodes on Cable 1");
    EXPECT_EQ(qv::movieStatus(one, 17),
              "Executing Tx Cluster at electrode Ids (17, 20) containing 1 Rx electrode pair. ");
    // A remote electrode (id 0) is never beyond cable 1.
    const qv::DatasetEntry three{{21, 0}, {}, {{22, 23}, {23, 24}, {24, 25}}};
    EXPECT_EQ(qv::movieStatus(three, 19),
              "Executing Tx Cluster at electrode Ids (21, 0) containing 3 Rx electrode pairs. ");
}

}  // namespace
