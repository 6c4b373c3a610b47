/*
 * Follows GUIdata through its states: no spread, a spread with cables, a protocol with its design
 * view, a protocol reset and a restart. At each step it checks the file menu entries, the enabled
 * and shown flags and the dataset. It also checks that every kind of reset clears the channel
 * assignment, and that a running optimiser or an open generation dialog hides the entries that
 * would replace the dataset. Finally it checks how protocolmodified and hasUnsavedChanges judge a
 * view's configuration count, the protocol name and an updated spread.
 */
#include <gtest/gtest.h>

#include "app/guidata.h"

using qv::FileMenuState;
using qv::GUIdata;

namespace {

FileMenuState menuAtStart()
{
    // The default-constructed menu, which a new GUIdata must show.
    return {};
}

TEST(ApplicationStates, MenuFollowsSpreadAndProtocol)
{
    GUIdata app("unused-settings.ini");
    EXPECT_EQ(app.menu, menuAtStart());
    EXPECT_FALSE(app.newprotocolenabled);
    EXPECT_FALSE(app.dataset.has_value());

    // The first cable makes a spread, which enables a new protocol, opening a protocol and saving
    // the spread.
    app.insertnewcable({.rightofQV = true});
    EXPECT_TRUE(app.newprotocolenabled);
    EXPECT_TRUE(app.menu.openprotocol);
    EXPECT_TRUE(app.menu.savespread);
    EXPECT_TRUE(app.savespreadbuttonenabled);
    EXPECT_FALSE(app.spread.electrodessliderenabled);

    // Making and showing a new protocol locks the spread and starts an empty dataset.
    app.makenewprotocol();
    app.protocolviewcreated();
    EXPECT_TRUE(app.spread.spreaddisabled);
    ASSERT_TRUE(app.dataset.has_value());
    EXPECT_TRUE(app.dataset->empty());
    EXPECT_FALSE(app.newprotocolshown);
    EXPECT_EQ(app.menu, (FileMenuState{.openprotocol = true,
                                       .openspread = false,
                                       .appendprotocol = true,
                                       .saveprotocol = true,
                                       .savespread = true,
                                       .linkspread = true,
                                       .resetprotocol = true}));

    // protocolreset returns true when it removes a design view.
    EXPECT_TRUE(app.protocolreset()) << "the view is removed";
    EXPECT_FALSE(app.spread.spreaddisabled);
    EXPECT_TRUE(app.newprotocolshown);
    EXPECT_FALSE(app.protocolviewexists);
    EXPECT_TRUE(app.menu.openprotocol);
    EXPECT_FALSE(app.menu.resetprotocol);
    EXPECT_FALSE(app.menu.openspread) << "until the spread is restarted";
    EXPECT_FALSE(app.menu.appendprotocol) << "no protocol to append to, save or link";
    EXPECT_FALSE(app.menu.saveprotocol);
    EXPECT_FALSE(app.menu.linkspread);

    // Restarting drops the cables, so no protocol can be opened or made until a new spread exists.
    app.resetspread();
    EXPECT_TRUE(app.menu.openspread);
    EXPECT_FALSE(app.menu.openprotocol);
    EXPECT_FALSE(app.newprotocolenabled);
    EXPECT_FALSE(app.spread.hasCables());
}

TEST(ApplicationStates, RestartWithAProtocolEndsWithoutSpreadAndWithoutProtocol)
{
    GUIdata app("unused-settings.ini");
    app.insertnewcable({.rightofQV = false});
    app.makenewprotocol();
    app.protocolviewcreated();
    app.setProtocolname("Line A protocol");
    app.spreadfilenames = {"a.xml"};
    app.optimizetabshown = true;
    app.statistics.datapointstats = "12";

    // A restart with a protocol clears the view, the links, the name, the statistics and the
    // optimise tab.
    app.resetspread();
    EXPECT_FALSE(app.protocolviewexists);
    EXPECT_TRUE(app.newprotocolshown);
    EXPECT_FALSE(app.newprotocolenabled);
    EXPECT_FALSE(app.menu.openprotocol) << "no spread to open a protocol against";
    EXPECT_FALSE(app.menu.appendprotocol);
    EXPECT_FALSE(app.menu.saveprotocol);
    EXPECT_FALSE(app.menu.linkspread);
    EXPECT_TRUE(app.menu.openspread);
    EXPECT_FALSE(app.optimizetabshown);
    EXPECT_TRUE(app.spreadfilenames.empty());
    EXPECT_TRUE(app.protocolname.empty());
    EXPECT_EQ(app.statistics, qv::ProtocolStatistics{});
    EXPECT_FALSE(app.spread.spreaddisabled);
}

TEST(ApplicationStates, EveryResetForgetsTheChannels)
{
    // A new protocol on the same Tx pair must never carry the channels of the last one.
    const auto withChannels = [](GUIdata& app) {
        // Assigns a channel for Tx pair (1, 4), so each reset below has something to clear.
        app.channelassignment.assign({1, 4}, 12, {{{2, 3}, 5}});
    };
    const auto forgotten = [](const GUIdata& app) { return app.channelassignment.empty(); };

    GUIdata app("unused-settings.ini");
    app.insertnewcable({.rightofQV = true});
    withChannels(app);
    // makenewprotocol clears the channels even before the design view is shown.
    app.makenewprotocol();
    EXPECT_TRUE(forgotten(app)) << "Make Protocol From Scratch";
    app.protocolviewcreated();

    withChannels(app);
    app.protocolreset();
    EXPECT_TRUE(forgotten(app)) << "Reset Protocol";

    app.makenewprotocol();
    app.protocolviewcreated();
    withChannels(app);
    app.resetspread();
    EXPECT_TRUE(forgotten(app)) << "Restart Spread and Protocol with a protocol";

    app.insertnewcable({.rightofQV = true});
    withChannels(app);
    app.resetspread();
    EXPECT_TRUE(forgotten(app)) << "Restart Spread and Protocol without one";
}

TEST(ApplicationStates, WhileTheOptimiserRunsNothingReplacesTheDataset)
{
    GUIdata app("unused-settings.ini");
    app.insertnewcable({.rightofQV = false});
    app.makenewprotocol();
    app.protocolviewcreated();
    app.optimizerrunning = true;
    // While the optimiser runs, the entries that replace or clear the dataset are hidden, but
    // saving stays available.
    const FileMenuState shown = app.effectiveMenu();
    EXPECT_FALSE(shown.openprotocol);
    EXPECT_FALSE(shown.appendprotocol);
    EXPECT_FALSE(shown.resetprotocol);
    EXPECT_FALSE(shown.restart);
    EXPECT_TRUE(shown.saveprotocol);
    app.optimizerrunning = false;
    // Once the optimiser stops, the effective menu is the stored one again.
    EXPECT_EQ(app.effectiveMenu(), app.menu);
    app.generationopen = true;
    EXPECT_EQ(app.effectiveMenu(), shown) << "the generation dialog holds the same entries";
    app.generationopen = false;
    EXPECT_EQ(app.effectiveMenu(), app.menu);
}

TEST(ProtocolChanges, ModifiedWhenRxPairsAndViewConfigurationsDiffer)
{
    GUIdata app("unused-settings.ini");
    app.insertnewcable({.rightofQV = false});
    app.spread.spreadupdated = false;
    app.makenewprotocol();
    app.protocolviewcreated();
    // The argument is the design view's configuration count. With an empty dataset, 0 counts as
    // unmodified and 1 as modified.
    EXPECT_FALSE(app.protocolmodified(0));
    EXPECT_TRUE(app.protocolmodified(1));
    EXPECT_FALSE(app.hasUnsavedChanges(0));
    EXPECT_TRUE(app.hasUnsavedChanges(1));

    // One Tx pair with two Rx pairs matches a view holding 2 configurations.
    app.dataset = qv::Dataset{{{1, 4}, {2, 3, 5, 6}, {{2, 3}, {5, 6}}}};
    EXPECT_FALSE(app.protocolmodified(2));

    app.setProtocolname("New name");
    EXPECT_TRUE(app.hasUnsavedChanges(2)) << "a name that no file has received";
}

TEST(ProtocolChanges, AModifiedSpreadIsUnsavedWorkWithoutAProtocol)
{
    GUIdata app("unused-settings.ini");
    EXPECT_FALSE(app.hasUnsavedChanges(0));
    app.insertnewcable({.rightofQV = false});
    // A new cable is unsaved work even without a protocol, and clearing spreadupdated removes it.
    EXPECT_TRUE(app.hasUnsavedChanges(0));
    app.spread.spreadupdated = false;
    EXPECT_FALSE(app.hasUnsavedChanges(0));
}

}  // namespace
