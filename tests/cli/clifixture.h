#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "clirun.h"

// A folder of Spread and Protocol files written by hand, as a user would have them.
namespace qvtest {

struct FileMeasure {
    std::string tx;               // "1 4"
    std::vector<std::string> rx;  // "2 3", or "2 3|1" for a pair with channel 1
};

struct LineOptions {
    int electrodes = 16;
    std::vector<int> inactive;  // electrode ids written with switch address 0
    bool remoteC2 = false;
    bool remoteP2 = false;
    double yOfThird = 0.0;  // Y of electrode 3
};

// One surface cable: ids 1 to n, X 0 to n - 1, switch addresses 1 to n, then the panel cable
// when a remote electrode is asked for.
std::string lineSpreadText(const LineOptions& options = {});

std::string protocolText(const std::string& spreadLink, const std::vector<FileMeasure>& measures);

class CliFiles : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string write(const std::string& name, const std::string& text) const;

    std::filesystem::path dir;
};

}  // namespace qvtest
