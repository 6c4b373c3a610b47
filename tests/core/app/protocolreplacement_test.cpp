// The state held for taking back "Reset Protocol" is the state as it was, whether the lists and
// channels are copied or moved out of the application, and the application after the reset and
// its lists made again is the same either way.
#include <gtest/gtest.h>

#include "app/guidata.h"
#include "app/protocolreplacement.h"
#include "ordering/optimizationstate.h"

using qv::Dataset;
using qv::DatasetEntry;
using qv::GUIdata;

namespace {

GUIdata withProtocol(bool newProtocolEnabled)
{
    GUIdata app("unused-settings.ini");
    app.insertnewcable({.rightofQV = true});
    app.makenewprotocol();
    app.protocolviewcreated();
    app.protocolname = "P";
    app.dataset =
        Dataset{DatasetEntry{{1, 4}, {2, 3}, {{2, 3}}}, DatasetEntry{{2, 5}, {3, 4}, {{3, 4}}}};
    qv::newdataset(app);
    app.channelassignment.assign({1, 4}, 12, {{{2, 3}, 5}});
    app.newprotocolenabled = newProtocolEnabled;
    return app;
}

TEST(ResetProtocolState, TakenEqualsCapturedAndLeavesTheSameReset)
{
    for (const bool newProtocolEnabled : {true, false}) {
        SCOPED_TRACE(newProtocolEnabled);
        GUIdata copied = withProtocol(newProtocolEnabled);
        GUIdata taken = withProtocol(newProtocolEnabled);
        const qv::ProtocolState captured = qv::captureProtocolState(copied, nullptr);
        const qv::ProtocolState moved = qv::takeProtocolStateForReset(taken);
        EXPECT_EQ(moved.lists, captured.lists);
        EXPECT_EQ(moved.channels, captured.channels);
        EXPECT_EQ(moved.protocolname, "P");
        EXPECT_FALSE(captured.lists.dataset->empty());

        EXPECT_EQ(taken.protocolreset(), copied.protocolreset());
        qv::newdataset(taken);
        qv::newdataset(copied);
        EXPECT_EQ(qv::DatasetLists::of(taken), qv::DatasetLists::of(copied));
        EXPECT_EQ(taken.channelassignment, copied.channelassignment);
    }
}

}  // namespace
