/*
 * Tests qv::readworkingdir and qv::saveworkingdir, which keep one directory in a settings file,
 * and the path helpers qv::directoryOfPath and qv::fileNameOfPath. The SettingsFile fixture gives
 * each test its own directory, a settings path inside it, and raw byte access to that file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/settingsfile.h"

namespace fs = std::filesystem;

namespace {

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random seed and the test name keep the directory apart from other runs and from
        // other tests.
        dir = fs::temp_directory_path()
              / ("qv-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())
                 + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.ini").string();
    }
    // The owner gets full rights back before removal. Errors are collected in an error_code and
    // ignored instead of thrown.
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(dir, fs::perms::owner_all, ignored);
        fs::remove_all(dir, ignored);
    }
    // Binary mode writes the bytes exactly, with no line end translation.
    void write(const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string contents()
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
    std::string path;
};

TEST_F(SettingsFile, ReadsTheTextAfterTheLastEqualsOfTheFirstLine)
{
    // Only the first line counts, and a trailing "\r" is dropped. A line with no "=" is taken
    // whole, and an empty first line gives ".". Bytes that are not text still yield what follows
    // the last "=".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"workingdir=C:/data", "C:/data"},
        {"workingdir=/home/a\nsecond=line", "/home/a"},
        {"workingdir=/home/a\r\n", "/home/a"},
        {"anykey=x=/last/part", "/last/part"},
        {"/no/key", "/no/key"},
        {"", "."},
        {"\n", "."},
        {std::string("\x89PNG\0\x01=\xff\xfe", 9), "\xff\xfe"},
    };
    for (const auto& [bytes, expected] : cases) {
        write(bytes);
        EXPECT_EQ(qv::readworkingdir(path), expected) << bytes;
    }
}

TEST_F(SettingsFile, MissingFileOrDirectoryGivesTheCurrentDirectory)
{
    EXPECT_EQ(qv::readworkingdir(path), ".");
    // A directory where the file should be is treated like a missing file.
    fs::create_directory(path);
    EXPECT_EQ(qv::readworkingdir(path), ".");
}

TEST_F(SettingsFile, RewritesTheWholeFileWithoutALineEnd)
{
    write("workingdir=C:/data\nold second line");
    ASSERT_TRUE(qv::saveworkingdir(path, "D:/p"));
    // The second line is gone and no line end is added, and the ".tmp" check shows that no
    // temporary file is left.
    EXPECT_EQ(contents(), "workingdir=D:/p");
    EXPECT_EQ(qv::readworkingdir(path), "D:/p");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(SettingsFile, AnUnwritablePlaceIsReportedNotThrown)
{
    fs::create_directory(path);
    // The directory in the file's place survives the failed save.
    EXPECT_FALSE(qv::saveworkingdir(path, "/x"));
    EXPECT_TRUE(fs::is_directory(path));

    const std::string missingDir = (dir / "no" / "such" / "settings.ini").string();
    EXPECT_FALSE(qv::saveworkingdir(missingDir, "/x"));
}

TEST(FilePaths, DirectoryAndShortNameOfAChosenFile)
{
    EXPECT_EQ(qv::directoryOfPath("D:/p/x.xml"), "D:/p");
    // A file at the root keeps "/" as its directory, and a bare name gets ".".
    EXPECT_EQ(qv::directoryOfPath("/x.xml"), "/");
    EXPECT_EQ(qv::directoryOfPath("x.xml"), ".");
    EXPECT_EQ(qv::fileNameOfPath("D:/p/x.xml"), "x.xml");
    EXPECT_EQ(qv::fileNameOfPath("x.xml"), "x.xml");
}

}  // namespace
