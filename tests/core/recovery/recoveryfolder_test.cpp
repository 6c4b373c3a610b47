/*
 * Tests the recovery manifest format and the life of a RecoveryFolder. A manifest must come back
 * equal through recoveryManifestText and readRecoveryManifest, and texts that are not a valid
 * manifest are refused with an error. A folder is created under a root, written, and offered by
 * findLeftRecoveryFolders only when no running program holds its lock. After that it is read back,
 * set aside if damaged, or removed if it was never written. The fixture gives each test its own
 * root, cleared before and after the test, and leftBehind imitates a program that wrote a folder
 * and then ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "recovery/recoveryfolder.h"
#include "recovery/recoverymanifest.h"

namespace fs = std::filesystem;

namespace {

// Every field is set, with values that test the writer: checksums that use every hex digit, a size
// above 32 bits, a working folder containing <, > and &, and file names with a leading space or an
// ampersand. Escaping and whitespace must all survive the round trip.
qv::RecoveryManifest fullManifest()
{
    qv::RecoveryManifest manifest;
    manifest.savedAt = 1797000000;
    manifest.generation = 7;
    manifest.spread = {"spread-7.xml", 1234, 0x0123456789abcdefull};
    manifest.protocol = qv::RecoveryFile{"protocol-7.xml", 99999999999ull, 0xfedcba9876543210ull};
    manifest.spreadChanged = true;
    manifest.protocolChanged = false;
    manifest.workingdir = "/data/field <2026> & more";
    manifest.spreadfilenames = {" line one.xml", "line&two.xml"};
    manifest.protocolfilename = "survey.xml";
    manifest.view = qv::RecoveredView{true, "Borehole 1R"};
    return manifest;
}

TEST(RecoveryManifest, ComesBackAsWritten)
{
    qv::RecoveryManifest spreadOnly;
    spreadOnly.spread = {"spread-1.xml", 0, 0};
    // spreadOnly leaves the protocol, view and flags at their defaults, so optional parts that
    // were never written must also read back as absent.
    for (const qv::RecoveryManifest& written : {fullManifest(), spreadOnly}) {
        qv::RecoveryManifest read;
        std::string error;
        ASSERT_TRUE(qv::readRecoveryManifest(qv::recoveryManifestText(written), read, error))
            << error;
        EXPECT_EQ(read, written);
    }
}

TEST(RecoveryManifest, RefusesWhatIsNotOne)
{
    const std::string good = qv::recoveryManifestText(fullManifest());
    // Only the first occurrence of from is replaced. Every case's from must occur in good, or find
    // returns npos and replace throws std::out_of_range.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not XML", good.substr(0, good.size() / 2)},
        {"another root", replaced("Recovery>", "Spread>")},
        {"another version", replaced("<Version>1<", "<Version>2<")},
        {"a checksum that is no number", replaced("0123456789abcdef", "0123456789abcdeg")},
        {"a negative size", replaced("<Size>1234<", "<Size>-1<")},
        {"a flag that is neither", replaced("<SpreadChanged>true<", "<SpreadChanged>yes<")},
        {"a file outside the folder", replaced("spread-7.xml", "../spread-7.xml")},
        {"no spread file", replaced("SpreadRecovery>", "Other>")},
    };
    for (const auto& bad : cases) {
        qv::RecoveryManifest read;
        std::string error;
        EXPECT_FALSE(qv::readRecoveryManifest(bad.text, read, error)) << bad.name;
        EXPECT_FALSE(error.empty()) << bad.name;
    }
}

class RecoveryFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The root is named after the test, so tests never share a folder. Clearing it in SetUp
        // removes anything left by an earlier run that stopped partway.
        root = (fs::temp_directory_path()
                / ("qv-recovery-"
                   + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                   .string();
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // protocolChanged and one spread file name are set, so reading a folder back can show that
    // manifest fields pass through write and read.
    static qv::RecoverySet set(std::string spread, std::optional<std::string> protocol)
    {
        qv::RecoverySet set;
        set.spread = std::move(spread);
        set.protocol = std::move(protocol);
        set.manifest.savedAt = 1797000000;
        set.manifest.protocolChanged = true;
        set.manifest.spreadfilenames = {"line.xml"};
        return set;
    }

    // A folder written by a program that then ended without removing it.
    std::string leftBehind(const qv::RecoverySet& written)
    {
        std::string error;
        std::optional<qv::RecoveryFolder> folder = qv::RecoveryFolder::create(root, error);
        EXPECT_TRUE(folder) << error;
        EXPECT_TRUE(folder->write(written, error)) << error;
        // The RecoveryFolder is destroyed on return, which releases its lock as running.reset()
        // does below. Its files stay on disk, so the folder counts as left behind.
        return folder->path();
    }

    static std::vector<std::string> entries(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Sorting makes the comparison with the expected list independent of the order in which
        // the directory is listed.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string root;
};

TEST_F(RecoveryFolders, ARunningProgramsFolderIsNotOfferedOneLeftBehindIs)
{
    std::string error;
    std::optional<qv::RecoveryFolder> running = qv::RecoveryFolder::create(root, error);
    ASSERT_TRUE(running) << error;
    ASSERT_TRUE(running->write(set("<Spread/>", "<Protocol/>"), error)) << error;
    EXPECT_TRUE(qv::findLeftRecoveryFolders(root).empty()) << "its lock is held";

    const std::string path = running->path();
    running.reset();  // the program ends without removing its files: the lock goes with it
    std::vector<qv::RecoveryFolder> left = qv::findLeftRecoveryFolders(root);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].path(), path);
    // Held by the program that found it: a third one starting meanwhile does not take it.
    EXPECT_TRUE(qv::findLeftRecoveryFolders(root).empty());

    qv::RecoverySet read;
    ASSERT_TRUE(left[0].read(read, error)) << error;
    EXPECT_EQ(read.spread, "<Spread/>");
    EXPECT_EQ(read.protocol, std::optional<std::string>("<Protocol/>"));
    EXPECT_EQ(read.manifest.spreadfilenames, std::vector<std::string>{"line.xml"});
    EXPECT_TRUE(read.manifest.protocolChanged);
}

TEST_F(RecoveryFolders, EachWriteLeavesOneWholeSetAndTheSameWorkIsNotWrittenAgain)
{
    std::string error;
    std::optional<qv::RecoveryFolder> folder = qv::RecoveryFolder::create(root, error);
    ASSERT_TRUE(folder) << error;
    ASSERT_TRUE(folder->write(set("<Spread>1</Spread>", "<Protocol>1</Protocol>"), error));
    ASSERT_TRUE(folder->write(set("<Spread>2</Spread>", std::nullopt), error));
    // After two writes, only the second set is on disk. The protocol-1 and spread-1 files from
    // generation 1 are gone, and the generation number appears in the spread file's name.
    EXPECT_EQ(entries(folder->path()),
              (std::vector<std::string>{"lock", "manifest.xml", "spread-2.xml"}));
    EXPECT_FALSE(folder->manifest()->protocol);

    qv::RecoverySet later = set("<Spread>2</Spread>", std::nullopt);
    later.manifest.savedAt += 60;
    // Changing only savedAt does not count as new work, so generation stays at 2. Changing
    // spreadChanged below does count, so the same set written again moves generation to 3.
    ASSERT_TRUE(folder->write(later, error));
    EXPECT_EQ(folder->manifest()->generation, 2u) << "the same work, a minute later";
    later.manifest.spreadChanged = true;
    ASSERT_TRUE(folder->write(later, error));
    EXPECT_EQ(folder->manifest()->generation, 3u) << "a flag is part of the work";

    // remove deletes the whole folder, lock file included.
    ASSERT_TRUE(folder->remove(error)) << error;
    EXPECT_FALSE(fs::exists(folder->path()));
}

TEST_F(RecoveryFolders, DamagedFilesAreSetAsideNeverDeleted)
{
    // The protocol is written at 1000 bytes as generation 1 (protocol-1.xml) and then cut to 500,
    // so it no longer matches what its manifest recorded. The second folder's manifest is
    // overwritten with an unfinished element, so it cannot be parsed.
    const std::string truncated = leftBehind(set("<Spread/>", std::string(1000, 'p')));
    fs::resize_file(fs::path(truncated) / "protocol-1.xml", 500);
    const std::string unreadable = leftBehind(set("<Spread/>", std::nullopt));
    {
        std::ofstream(fs::path(unreadable) / "manifest.xml") << "<Recovery><Version>1";
    }

    std::vector<qv::RecoveryFolder> left = qv::findLeftRecoveryFolders(root);
    ASSERT_EQ(left.size(), 2u);
    for (qv::RecoveryFolder& folder : left) {
        std::string error;
        qv::RecoverySet read;
        // Only the folder with the unreadable manifest has no manifest(), so this tells the two
        // folders apart. For that folder, problem() names the file that failed.
        if (folder.manifest()) {
            EXPECT_EQ(folder.path(), truncated);
            EXPECT_FALSE(folder.read(read, error));
            EXPECT_NE(error.find("damaged"), std::string::npos) << error;
        } else {
            EXPECT_EQ(folder.path(), unreadable);
            EXPECT_NE(folder.problem().find("manifest.xml"), std::string::npos) << folder.problem();
        }
        std::string setAside;
        ASSERT_TRUE(folder.setAside(setAside, error)) << error;
        // rfind with position 0 checks that the new name starts with damaged-. The manifest still
        // inside shows the contents were moved, not deleted.
        EXPECT_EQ(fs::path(setAside).filename().string().rfind("damaged-", 0), 0u) << setAside;
        EXPECT_TRUE(fs::exists(fs::path(setAside) / "manifest.xml"));
    }
    EXPECT_TRUE(qv::findLeftRecoveryFolders(root).empty()) << "set aside, never offered again";
}

// A folder dropped before any write holds nothing to recover. The search deletes it instead of
// offering it.
TEST_F(RecoveryFolders, AFolderLeftBeforeItsFirstWriteIsRemoved)
{
    std::string error;
    std::string path;
    {
        std::optional<qv::RecoveryFolder> folder = qv::RecoveryFolder::create(root, error);
        ASSERT_TRUE(folder) << error;
        path = folder->path();
    }
    EXPECT_TRUE(qv::findLeftRecoveryFolders(root).empty());
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(RecoveryFolders, NewestLeftFolderComesFirst)
{
    qv::RecoverySet older = set("<Spread>old</Spread>", std::nullopt);
    qv::RecoverySet newer = set("<Spread>new</Spread>", std::nullopt);
    // The two savedAt values differ by one second, and newer is written first, so creation order
    // cannot be what puts it first.
    newer.manifest.savedAt = older.manifest.savedAt + 1;
    leftBehind(newer);
    leftBehind(older);
    std::vector<qv::RecoveryFolder> left = qv::findLeftRecoveryFolders(root);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].manifest()->savedAt, newer.manifest.savedAt);
}

TEST_F(RecoveryFolders, AFolderThatCannotBeMadeSaysWhy)
{
    // A plain file sitting at the root path makes folder creation fail. The error must name that
    // path. The file is removed here, although TearDown's remove_all would also clear it.
    std::ofstream(root) << "a file where the folder should be";
    std::string error;
    EXPECT_FALSE(qv::RecoveryFolder::create(root, error));
    EXPECT_NE(error.find(root), std::string::npos) << error;
    fs::remove(root);
}

}  // namespace
