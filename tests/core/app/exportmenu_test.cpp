/*
 * Checks that the export menu's two entries follow whether a design view exists, how many
 * measurements it holds and whether the optimiser is running. any() must be true exactly when a
 * view exists.
 */
#include <gtest/gtest.h>

#include "app/exportmenu.h"
#include "app/guidata.h"

namespace {

TEST(ExportMenu, EntriesFollowTheDesignViewItsMeasurementsAndTheOptimiser)
{
    struct Case {
        const char* name;
        bool viewExists;
        std::size_t configurations;
        bool optimizerRunning;
        qv::ExportMenuState state;
    };
    // The first member needs measurements and an idle optimiser. The second needs only a design
    // view.
    const Case cases[] = {
        {"no design view", false, 0, false, {false, false}},
        {"empty design view", true, 0, false, {false, true}},
        {"design view with measurements", true, 12, false, {true, true}},
        {"optimiser running", true, 12, true, {false, true}},
    };
    for (const Case& c : cases) {
        qv::GUIdata data;
        data.protocolviewexists = c.viewExists;
        data.optimizerrunning = c.optimizerRunning;
        const qv::ExportMenuState state = qv::exportMenuState(data, c.configurations);
        EXPECT_EQ(state, c.state) << c.name;
        EXPECT_EQ(state.any(), c.viewExists) << c.name;
    }
}

}  // namespace
