// A Protocol file's link to its Spread file may lead anywhere: only a regular file of a Spread
// file's size is read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "clifixture.h"

using namespace qvtest;

namespace fs = std::filesystem;

namespace {

class LinkedSpread : public CliFiles {};

TEST_F(LinkedSpread, OnlyARegularFileOfBoundedSizeIsFollowed)
{
    ASSERT_EQ(::mkfifo(path("fifo.xml").c_str(), 0600), 0);
    fs::create_directories(dir / "folder.xml");
    // Sparse: 65 MB that take no room on the disk.
    std::ofstream(path("huge.xml")) << lineSpreadText();
    fs::resize_file(dir / "huge.xml", std::uintmax_t{65} << 20);
    fs::create_symlink("/dev/zero", dir / "zero.xml");

    struct Case {
        std::string link;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"fifo.xml", "is not a regular file"},
        {"../../../../../../../../../dev/zero", "is not a regular file"},
        {"zero.xml", "is not a regular file"},
        {"folder.xml", "is a directory"},
        {"huge.xml", "is larger than 64 MB"},
        {"missing.xml", "cannot be read: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string protocol = write("p.xml", protocolText(c.link, {{"1 4", {"2 3"}}}));
        // A FIFO without a writer would hold the read for ever; the limit ends a hang.
        const CliResult result = runShell("exec timeout 20 \"$QV\" stats '" + protocol + "'");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "qv-protocol: " + protocol + ": links the Spread file " + path(c.link)
                                  + ", which " + c.reason + "\n");
    }
    // Named on the command line, the same FIFO is the user's choice and is read.
    write("line.xml", lineSpreadText());
    const std::string protocol = write("p.xml", protocolText("line.xml", {{"1 4", {"2 3"}}}));
    const CliResult named = runShell("cat '" + path("line.xml") + "' > '" + path("fifo.xml")
                                     + "' & exec timeout 20 \"$QV\" stats '" + protocol
                                     + "' --spread '" + path("fifo.xml") + "'");
    EXPECT_EQ(named.status, 0) << named.err;
}

}  // namespace
