/*
 * Checks that a recovery snapshot of the application, written to a folder and read back, holds the
 * same Spread and Protocol texts a save would write, along with the unsaved flags and Spread file
 * names. The helper builds protocols of a chosen size, and `Root` gives each test its own
 * temporary folder, cleared before and after. `setOf` runs the sequence the tests rely on: take
 * the snapshot, create the folder, write, then read back. The other tests cover reusing a larger
 * snapshot's room, rewriting unchanged work, and an application without a design view.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/guidata.h"
#include "app/recoverystate.h"
#include "protocol/protocolfile.h"
#include "spread/spreadfile.h"

namespace {

// A protocol on two cables: `injections` entries of `pairs` Rx pairs each, with channels.
qv::GUIdata protocolOf(int injections, int pairs)
{
    // Two cables are inserted, one on each side, and a protocol view is created before the dataset
    // is filled, so the protocol has a design view to compare against.
    qv::GUIdata app("unused-settings.ini");
    app.insertnewcable({.rightofQV = false});
    app.insertnewcable({.rightofQV = true});
    app.makenewprotocol();
    app.protocolviewcreated();
    app.setProtocolname("Protocol P");
    for (int i = 0; i < injections; ++i) {
        // For i = 0 and pairs = 4 the entry has Tx (1, 2), Rx pairs (10, 11) to (13, 14) and rxset
        // 10 to 14, which is one more electrode than there are pairs.
        qv::DatasetEntry entry{{1 + i, 2 + i}, {}, {}};
        std::vector<qv::ChannelAssignment::PairChannel> channels;
        for (int k = 0; k < pairs; ++k) {
            const qv::IdPair rx{10 + i + k, 11 + i + k};
            entry.rxset.push_back(rx[0]);
            entry.rxpairs.push_back(rx);
            // Channels run from 1 to `pairs`, so a protocol with four pairs per entry has a
            // `<Channel>4</Channel>` that the first test looks for.
            channels.push_back({rx, k + 1});
        }
        entry.rxset.push_back(10 + i + pairs);
        app.channelassignment.assign(entry.tx, 12, channels);
        app.dataset->push_back(entry);
    }
    return app;
}

namespace fs = std::filesystem;

// A recovery root of the test's own, gone with it.
struct Root {
    // Clearing in the constructor removes anything a previous run left at this path. The name
    // includes the current test's name, so no two tests share a folder.
    Root() { fs::remove_all(path); }
    ~Root() { fs::remove_all(path); }
    const std::string path =
        (fs::temp_directory_path()
         / ("qv-recoverystate-"
            + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
            .string();
};

// The snapshot of `app` written into a folder of its own and read back, which checks every file
// against the size and checksum its manifest gives.
qv::RecoverySet setOf(qv::RecoverySnapshot& snapshot, const qv::GUIdata& app)
{
    // The folder is deleted when `root` goes out of scope at return, so the returned set must
    // already hold everything that was read.
    Root root;
    // The same 11 is later passed to `protocolFileInput(11)`, so the snapshot's Protocol text and
    // the expected text come from the same input.
    qv::takeRecoverySnapshot(snapshot, app, nullptr, 11, qv::RecoveredView{}, 1797000000);
    std::string error;
    std::optional<qv::RecoveryFolder> folder = qv::RecoveryFolder::create(root.path, error);
    EXPECT_TRUE(folder) << error;
    qv::RecoverySet set;
    // If the folder cannot be created, the failure is already recorded and an empty set is
    // returned.
    if (folder) {
        EXPECT_TRUE(qv::writeRecoverySnapshot(*folder, snapshot, error)) << error;
        EXPECT_TRUE(folder->read(set, error)) << error;
    }
    return set;
}

TEST(RecoverySnapshots, HoldTheFilesASaveWritesWithTheUnsavedFlags)
{
    qv::GUIdata app = protocolOf(3, 4);
    app.spread.spreadupdated = true;
    app.spreadfilenames = {"line.xml"};
    qv::RecoverySnapshot snapshot;
    const qv::RecoverySet set = setOf(snapshot, app);
    EXPECT_EQ(set.spread, qv::spreadFileText(app.spread));
    ASSERT_TRUE(set.protocol);
    EXPECT_EQ(*set.protocol, qv::protocolFileText(app.protocolFileInput(11)));
    EXPECT_NE(set.protocol->find("<Channel>4</Channel>"), std::string::npos);
    EXPECT_TRUE(set.manifest.spreadChanged);
    EXPECT_TRUE(set.manifest.protocolChanged) << "the dataset holds points the view lacks";
    EXPECT_EQ(set.manifest.spreadfilenames, std::vector<std::string>{"line.xml"});

    // A fresh application with only `protocolviewexists` set receives the manifest's flags and
    // file names, as after a recovery.
    qv::GUIdata taken("unused-settings.ini");
    taken.protocolviewexists = true;
    qv::takeRecoveredState(taken, set.manifest);
    EXPECT_TRUE(taken.spread.spreadupdated);
    EXPECT_TRUE(taken.protocolchanged);
    EXPECT_EQ(taken.spreadfilenames, app.spreadfilenames);
}

// Each snapshot is taken into the room of the one before: what that one held beyond the new
// work must not reach the files.
TEST(RecoverySnapshots, TakenIntoTheRoomOfALargerOneGiveTheSameFiles)
{
    const qv::GUIdata large = protocolOf(6, 8);
    const qv::GUIdata small = protocolOf(2, 3);
    qv::RecoverySnapshot reused;
    setOf(reused, large);
    // The snapshot still holds the room of the six-by-eight protocol, which is enough for the
    // two-by-three one.
    const qv::RecoveryRoom room = qv::recoveryRoom(small, nullptr);
    EXPECT_TRUE(qv::hasRoom(reused, room));

    qv::RecoverySnapshot fresh;
    EXPECT_FALSE(qv::hasRoom(fresh, qv::recoveryRoom(large, nullptr)));
    // A fresh snapshot has no room until `makeRoom` gives it the room of the larger protocol.
    qv::makeRoom(fresh, qv::recoveryRoom(large, nullptr));
    EXPECT_TRUE(qv::hasRoom(fresh, qv::recoveryRoom(large, nullptr)));

    const qv::RecoverySet fromReused = setOf(reused, small);
    const qv::RecoverySet fromFresh = setOf(fresh, small);
    // Writing the small protocol into the reused room must give the same text as the fresh one, so
    // nothing left from the large protocol leaks in.
    EXPECT_EQ(fromReused.protocol, fromFresh.protocol);
    EXPECT_EQ(fromReused.protocol, qv::protocolFileText(small.protocolFileInput(11)));
}

// A snapshot of the same work is not written again, and the Protocol file it made on the way
// leaves nothing behind.
TEST(RecoverySnapshots, OfTheSameWorkLeaveTheFolderAsItWas)
{
    const qv::GUIdata app = protocolOf(3, 4);
    Root root;
    std::string error;
    std::optional<qv::RecoveryFolder> folder = qv::RecoveryFolder::create(root.path, error);
    ASSERT_TRUE(folder) << error;
    qv::RecoverySnapshot snapshot;
    qv::takeRecoverySnapshot(snapshot, app, nullptr, 11, qv::RecoveredView{}, 1797000000);
    ASSERT_TRUE(qv::writeRecoverySnapshot(*folder, snapshot, error)) << error;
    // The names are sorted so the comparison does not depend on the order the directory iterator
    // returns them in.
    const auto files = [&folder] {
        std::vector<std::string> names;
        for (const fs::directory_entry& file : fs::directory_iterator(folder->path()))
            names.push_back(file.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> first = files();
    // The time is 60 more, but the work is the same, so the write must leave the files unchanged
    // and the manifest generation at 1.
    qv::takeRecoverySnapshot(snapshot, app, nullptr, 11, qv::RecoveredView{}, 1797000060);
    ASSERT_TRUE(qv::writeRecoverySnapshot(*folder, snapshot, error)) << error;
    EXPECT_EQ(files(), first);
    EXPECT_EQ(folder->manifest()->generation, 1u);
}

TEST(RecoverySnapshots, WithoutADesignViewOnlyTheSpreadIsKept)
{
    // Without `makenewprotocol` and `protocolviewcreated` there is no design view, so only the
    // Spread goes into the snapshot.
    qv::GUIdata app("unused-settings.ini");
    app.insertnewcable({.rightofQV = true});
    app.spread.spreadupdated = true;
    qv::RecoverySnapshot snapshot;
    const qv::RecoverySet set = setOf(snapshot, app);
    EXPECT_FALSE(set.protocol);
    EXPECT_FALSE(set.manifest.protocolChanged);
    EXPECT_FALSE(set.manifest.view);
}

}  // namespace
