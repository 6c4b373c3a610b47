#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "common/filebytes.h"

namespace fs = std::filesystem;

namespace {

class AtomicWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path()
              / ("qv-filebytes-"
                 + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string read(const fs::path& path) const
    {
        std::string bytes;
        std::string error;
        EXPECT_TRUE(qv::readWholeFile(path.string(), bytes, error)) << error;
        return bytes;
    }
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
    ASSERT_TRUE(qv::writeFileAtomically(target.string(), "first", error)) << error;
    // Pieces larger than the writer's buffer go out as they come.
    const std::string large(3 << 20, 'x');
    qv::AtomicFileWriter writer(target.string());
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.write("a"));
    ASSERT_TRUE(writer.write(large));
    ASSERT_TRUE(writer.write("b"));
    EXPECT_EQ(read(target), "first");  // nothing shows before the commit
    ASSERT_TRUE(writer.commit()) << writer.error();
    EXPECT_EQ(read(target), "a" + large + "b");
    EXPECT_EQ(names(), std::vector<std::string>{"out.txt"});
    // The usual rights of a new file, not the temporary file's private ones.
    EXPECT_NE(fs::status(target).permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(AtomicWrite, AFailureAtAnyStageKeepsTheOldFileAndSaysWhy)
{
    const fs::path target = dir / "out.txt";
    std::string error;
    ASSERT_TRUE(qv::writeFileAtomically(target.string(), "old", error));

    EXPECT_FALSE(qv::writeFileAtomically((dir / "missing" / "out.txt").string(), "x", error));
    EXPECT_EQ(error, "No such file or directory");
    fs::create_directories(dir / "folder");
    EXPECT_FALSE(qv::writeFileAtomically((dir / "folder").string(), "x", error));
    EXPECT_EQ(error, "is a directory");

    // A file size limit makes the writes fail part way, as a full disk does.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limited);
    const bool written = qv::writeFileAtomically(target.string(), std::string(2 << 20, 'y'), error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "File too large");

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

}  // namespace
