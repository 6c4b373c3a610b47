/*
 * Tests qv::writeFile and qv::FileWriter, which replace a file so that it shows either its old
 * bytes or all of the new ones, and tests qv::readWholeFile, qv::readLinkedFile and
 * qv::sameExistingFile. Each test works in its own fresh temporary directory from the AtomicWrite
 * fixture. The fixture's read helper checks contents through readWholeFile, and its names helper
 * lists what is left in the directory, so a stray temporary file fails the test. The tests also
 * check the system's error texts, writing through links, FIFOs and devices, rights kept across a
 * replacement, and clearing of stale temporary files.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>

#include "common/filebytes.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty directory of its own and removes it afterwards, so files left by one
// test never reach another.
class AtomicWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name keeps the directory apart from other tests. Removing it first clears
        // anything an earlier interrupted run left behind.
        dir = fs::temp_directory_path()
              / ("qv-filebytes-"
                 + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Reads through the code under test itself, so a read failure shows up as a failed expectation
    // with its error text.
    std::string read(const fs::path& path) const
    {
        std::string bytes;
        std::string error;
        EXPECT_TRUE(qv::readWholeFile(path.string(), bytes, error)) << error;
        return bytes;
    }
    // Sorted, so the result compares against a literal list whatever order the directory iterator
    // returns.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir;
};

TEST_F(AtomicWrite, ReplacesTheFileWhole)
{
    const fs::path target = dir / "out.txt";
    std::string error;
    ASSERT_TRUE(qv::writeFile(target.string(), "first", error)) << error;
    // Pieces larger than the writer's buffer go out as they come.
    const std::string large(3 << 20, 'x');
    // The string is 3 << 20 = 3145728 bytes, so the writer must get it out in pieces while the
    // target still holds "first".
    qv::FileWriter writer(target.string());
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.write("a"));
    ASSERT_TRUE(writer.write(large));
    ASSERT_TRUE(writer.write("b"));
    EXPECT_EQ(read(target), "first");  // nothing shows before the commit
    ASSERT_TRUE(writer.commit()) << writer.error();
    EXPECT_EQ(read(target), "a" + large + "b");
    // Only the target remains after the commit: the temporary file was renamed over it, not left
    // beside it.
    EXPECT_EQ(names(), std::vector<std::string>{"out.txt"});
    // The usual rights of a new file, not the temporary file's private ones.
    EXPECT_NE(fs::status(target).permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(AtomicWrite, AFailureAtAnyStageKeepsTheOldFileAndSaysWhy)
{
    const fs::path target = dir / "out.txt";
    std::string error;
    ASSERT_TRUE(qv::writeFile(target.string(), "old", error));

    // A missing parent directory and a directory given as the target both fail before anything is
    // written, each with its own message.
    EXPECT_FALSE(qv::writeFile((dir / "missing" / "out.txt").string(), "x", error));
    EXPECT_EQ(error, "No such file or directory");
    fs::create_directories(dir / "folder");
    EXPECT_FALSE(qv::writeFile((dir / "folder").string(), "x", error));
    EXPECT_EQ(error, "is a directory");

    // A file size limit makes the writes fail part way, as a full disk does.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    // The old limit is saved so it can be put back right after the one write it is meant to stop.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    // A 4096 byte cap against a 2 << 20 = 2097152 byte payload makes the write fail with EFBIG,
    // since SIGXFSZ is ignored just above.
    limited.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limited);
    const bool written = qv::writeFile(target.string(), std::string(2 << 20, 'y'), error);
    // The limit and the signal handler are restored before any expectation, so nothing after this
    // write runs capped.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "File too large");

    // After all three failures the old bytes are untouched and no temporary file is left; "folder"
    // is the directory this test made.
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(names(), (std::vector<std::string>{"folder", "out.txt"}));
}

TEST_F(AtomicWrite, ReadingSaysWhyAFileCannotBeRead)
{
    std::string bytes;
    std::string error;
    EXPECT_FALSE(qv::readWholeFile((dir / "missing.xml").string(), bytes, error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(qv::readWholeFile(dir.string(), bytes, error));
    EXPECT_EQ(error, "is a directory");
}

TEST_F(AtomicWrite, ALinkIsWrittenThroughAndDevicesAndFifosDirectly)
{
    std::string error;
    fs::create_directories(dir / "real");
    ASSERT_TRUE(qv::writeFile((dir / "real" / "data.txt").string(), "old", error));
    // Relative link targets resolve from the link's own directory, so chain.txt leads to link.txt
    // and then to real/data.txt.
    fs::create_symlink("real/data.txt", dir / "link.txt");
    fs::create_symlink("link.txt", dir / "chain.txt");
    fs::create_symlink("real/new.txt", dir / "dangling.txt");

    // The write goes to the final target; both links are still links afterwards, not regular files
    // that replaced them.
    ASSERT_TRUE(qv::writeFile((dir / "chain.txt").string(), "through two links", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "chain.txt"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(read(dir / "real" / "data.txt"), "through two links");
    // A link to a file not made yet makes its target, as a shell's redirection does.
    ASSERT_TRUE(qv::writeFile((dir / "dangling.txt").string(), "made", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.txt"));
    EXPECT_EQ(read(dir / "real" / "new.txt"), "made");
    // A link that points to itself can never be resolved, so the write fails with ELOOP's message.
    fs::create_symlink("loop.txt", dir / "loop.txt");
    EXPECT_FALSE(qv::writeFile((dir / "loop.txt").string(), "x", error));
    EXPECT_EQ(error, "Too many levels of symbolic links");

    // A FIFO gets the bytes and stays a FIFO.
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for writing blocks until a reader opens it, so the reader runs on another
    // thread before the write starts.
    auto reader = std::async(std::launch::async, [&fifo] {
        std::ifstream in(fifo);
        return std::string(std::istreambuf_iterator<char>(in), {});
    });
    ASSERT_TRUE(qv::writeFile(fifo.string(), "down the pipe", error)) << error;
    EXPECT_EQ(reader.get(), "down the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));

    // Devices are written, never replaced: a full one says so.
    EXPECT_TRUE(qv::writeFile("/dev/null", "nothing", error)) << error;
    // /dev/full refuses every write with ENOSPC. Since devices are written in place, that error
    // reaches the caller.
    EXPECT_FALSE(qv::writeFile("/dev/full", "no room", error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    // No temporary file is left by any of the link, FIFO or device writes.
    EXPECT_EQ(names(), (std::vector<std::string>{"chain.txt", "dangling.txt", "link.txt",
                                                 "loop.txt", "pipe", "real"}));
}

// A replacement takes the old file's permission bits, first owner read and write only, then with
// owner execute and group read added.
TEST_F(AtomicWrite, AReplacedFileKeepsItsRights)
{
    const fs::path target = dir / "private.txt";
    std::string error;
    ASSERT_TRUE(qv::writeFile(target.string(), "secret", error));
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(qv::writeFile(target.string(), "still secret", error)) << error;
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(target, fs::perms::owner_all | fs::perms::group_read);
    ASSERT_TRUE(qv::writeFile(target.string(), "a script", error)) << error;
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_all | fs::perms::group_read);
    // The replaced file belongs to the effective user that wrote it.
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, ::geteuid());
}

// Stale temporary files are named with a dot, the target's name, ".qv-" and a six character
// suffix. Only such a file that no writer holds locked is removed.
TEST_F(AtomicWrite, TemporaryFilesAKilledWriterLeftAreRemovedOnTheNextWrite)
{
    const fs::path target = dir / "out.txt";
    const auto leave = [this](const std::string& name) {
        std::ofstream(dir / name) << "left over";
    };
    leave(".out.txt.qv-a1B2c3");    // a killed writer's
    leave(".out.txt.qv-x");         // not of the writer's naming
    leave(".other.txt.qv-a1B2c3");  // another target's
    leave("out.txt.qv-a1B2c3");
    // A writer still at work holds its temporary file locked.
    leave(".out.txt.qv-Busy00");
    // An exclusive flock on this file marks it as in use, so the write below must leave it alone.
    const int busy = ::open((dir / ".out.txt.qv-Busy00").c_str(), O_RDONLY);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    std::string error;
    ASSERT_TRUE(qv::writeFile(target.string(), "new", error)) << error;
    ::close(busy);
    // Of the five leftovers, only ".out.txt.qv-a1B2c3" was removed. The wrong target, the locked
    // file, the short suffix and the undotted name all stay.
    EXPECT_EQ(names(), (std::vector<std::string>{".other.txt.qv-a1B2c3", ".out.txt.qv-Busy00",
                                                 ".out.txt.qv-x", "out.txt", "out.txt.qv-a1B2c3"}));
}

// readLinkedFile follows links but accepts only regular files of at most the given size, and
// reports why it refuses anything else.
TEST_F(AtomicWrite, ALinkedFileIsReadOnlyWhenItIsARegularFileOfBoundedSize)
{
    std::string bytes;
    std::string error;
    std::ofstream(dir / "spread.xml") << std::string(5000, 's');
    fs::create_symlink("spread.xml", dir / "link.xml");
    // The limit is inclusive: a 5000 byte file read with a limit of 5000 succeeds.
    EXPECT_TRUE(qv::readLinkedFile((dir / "link.xml").string(), 5000, bytes, error)) << error;
    EXPECT_EQ(bytes.size(), 5000u);
    // One byte over the limit is refused, and the message names the limit.
    EXPECT_FALSE(qv::readLinkedFile((dir / "spread.xml").string(), 4999, bytes, error));
    EXPECT_EQ(error, "is larger than 4999 bytes");

    // Neither waits for a writer nor reads without end.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // A FIFO is refused by its type, without being opened, so the call never waits for a writer.
    EXPECT_FALSE(qv::readLinkedFile((dir / "pipe").string(), 1 << 20, bytes, error));
    EXPECT_EQ(error, "is not a regular file");
    // /dev/zero never ends, so it is refused as not a regular file rather than read up to the
    // limit.
    EXPECT_FALSE(qv::readLinkedFile("/dev/zero", 1 << 20, bytes, error));
    EXPECT_EQ(error, "is not a regular file");
    EXPECT_FALSE(qv::readLinkedFile(dir.string(), 1 << 20, bytes, error));
    EXPECT_EQ(error, "is a directory");
    EXPECT_FALSE(qv::readLinkedFile((dir / "none.xml").string(), 1 << 20, bytes, error));
    EXPECT_EQ(error, "No such file or directory");

    // A link and its target are the same file. A missing file is not the same as itself, because
    // both paths must exist.
    EXPECT_TRUE(qv::sameExistingFile((dir / "link.xml").string(), (dir / "spread.xml").string()));
    EXPECT_FALSE(qv::sameExistingFile((dir / "pipe").string(), (dir / "spread.xml").string()));
    EXPECT_FALSE(qv::sameExistingFile((dir / "none.xml").string(), (dir / "none.xml").string()));
}

}  // namespace
