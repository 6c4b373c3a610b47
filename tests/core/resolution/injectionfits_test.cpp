#include <gtest/gtest.h>

#include <random>

#include "../design/selectionfixture.h"
#include "design/channelcapacity.h"
#include "design/restrictedselection.h"
#include "resolution/injectionfits.h"

namespace {

// The remembered answers are the channel capacity's answers: both asked the same long run of Rx
// pairs for a few current pairs (so the injections fill up and most later pairs are refused),
// over a protocol that holds some measurements already, on 8 and 12 channels.
TEST(InjectionFits, AnswersAsTheChannelCapacityAsked)
{
    qvtest::DesignView design(qvtest::addressedLine(16, 4));
    const std::vector<double> positions = design.view.positionsOf(design.view.curshow);
    const auto at = [&](int index) { return positions[static_cast<std::size_t>(index)]; };
    const auto configuration = [&](int c1, int p1, int p2, int c2) {
        qv::Configuration c{};
        c[qv::C1] = at(c1);
        c[qv::P1] = p1 < 0 ? qv::remote : at(p1);
        c[qv::P2] = at(p2);
        c[qv::C2] = at(c2);
        return c;
    };
    design.store({configuration(10, 11, 12, 20), configuration(10, 30, 31, 20),
                  configuration(0, 40, 45, 63)});
    const std::vector<std::array<int, 2>> currents{{10, 20}, {0, 63}, {5, 6}, {33, 60}, {60, 33}};
    for (const int channels : {8, 12}) {
        const qv::SelectionContext context{design.spread, design.injectionChannels()};
        qv::ChannelCapacity plain(design.view, context, channels);
        qv::InjectionFits remembered(design.view, context, channels);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> electrode(0, static_cast<int>(positions.size()) - 1);
        int fitted = 0;
        int refused = 0;
        for (int k = 0; k < 4000; ++k) {
            const auto [c1, c2] = currents[static_cast<std::size_t>(k) % currents.size()];
            const int p1 = k % 97 == 0 ? -1 : electrode(random);
            const int p2 = electrode(random);
            if (p1 == p2 || p1 == c1 || p1 == c2 || p2 == c1 || p2 == c2)
                continue;
            const qv::Configuration asked = configuration(c1, p1, p2, c2);
            const bool expected = plain.fitsChannels(asked);
            ASSERT_EQ(remembered.fits(asked), expected) << "question " << k << ", " << channels;
            ++(expected ? fitted : refused);
        }
        // Both kinds of answer were given, many times.
        EXPECT_GT(fitted, 20) << channels;
        EXPECT_GT(refused, 1000) << channels;
    }
}

}  // namespace
