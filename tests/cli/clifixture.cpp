/*
 * Writes hand-made Spread and Protocol XML texts for the command-line tests and gives each test a
 * fresh folder to put them in. lineSpreadText builds one surface cable, plus a panel cable for
 * remote electrodes, and protocolText builds a sequence of measures that may link to a spread
 * file. A CliFiles test gets its folder in SetUp, stores texts there with write, and has it
 * removed in TearDown.
 */
#include "clifixture.h"

namespace qvtest {

std::string lineSpreadText(const LineOptions& options)
{
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Spread>\n<Name>Line</Name>\n"
        "<Description>test line</Description>\n<Rollalong><X>"
        + std::to_string(options.electrodes) + "</X></Rollalong>\n<Cable><Name>1</Name>\n";
    // With 4 electrodes and inactive {2}, ids 1 to 4 get X 0.0 to 3.0 and switch addresses 1, 0,
    // 3, 4.
    for (int id = 1; id <= options.electrodes; ++id) {
        bool inactive = false;
        for (int off : options.inactive)
            inactive = inactive || off == id;
        text +=
            "<Electrode><Id>" + std::to_string(id) + "</Id><X>" + std::to_string(id - 1) + ".0</X>";
        // Only electrode 3 can get a Y, and only when yOfThird is not 0, so the default writes no
        // Y at all.
        if (id == 3 && options.yOfThird != 0.0)
            text += "<Y>" + std::to_string(options.yOfThird) + "</Y>";
        text += "<Name>1-" + std::to_string(id) + "</Name><SwitchAddress>"
                + std::to_string(inactive ? 0 : id) + "</SwitchAddress></Electrode>\n";
    }
    text += "</Cable>\n";
    // The panel cable is written only when at least one remote electrode is asked for: C2 as id
    // 102 on switch address 2, P2 as id 104 on address 4.
    if (options.remoteC2 || options.remoteP2) {
        text += "<Cable><Name>QV Panel</Name>\n";
        if (options.remoteC2)
            text +=
                "<Electrode><Id>102</Id><Name>C2 Current</Name><SwitchId>0</SwitchId>"
                "<SwitchAddress>2</SwitchAddress></Electrode>\n";
        if (options.remoteP2)
            text +=
                "<Electrode><Id>104</Id><Name>P2 Potential</Name><SwitchId>0</SwitchId>"
                "<SwitchAddress>4</SwitchAddress></Electrode>\n";
        text += "</Cable>\n";
    }
    return text + "</Spread>\n";
}

std::string protocolText(const std::string& spreadLink, const std::vector<FileMeasure>& measures)
{
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Protocol>\n<Name>P</Name>\n"
        "<Description>D</Description>\n";
    // An empty link writes no SpreadFile element.
    if (!spreadLink.empty())
        text += "<SpreadFile>" + spreadLink + "</SpreadFile>\n";
    text += "<Arraycode>11</Arraycode>\n<Sequence>\n";
    for (const FileMeasure& measure : measures) {
        text += "<Measure><Tx>" + measure.tx + "</Tx>";
        for (const std::string& rx : measure.rx) {
            // Only the first bar splits, so "2 3|1" becomes an Rx of "2 3" with Channel 1.
            const auto bar = rx.find('|');
            if (bar == std::string::npos)
                text += "<Rx>" + rx + "</Rx>";
            else
                text += "<Rx>" + rx.substr(0, bar) + "<Channel>" + rx.substr(bar + 1)
                        + "</Channel></Rx>";
        }
        text += "</Measure>\n";
    }
    return text + "</Sequence>\n</Protocol>\n";
}

void CliFiles::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("qv-cli-") + info->test_suite_name() + "-" + info->name();
    // Slashes in parameterised test names are replaced so the folder name stays one path
    // component.
    for (char& c : name)
        if (c == '/')
            c = '-';
    dir = std::filesystem::temp_directory_path() / name;
    // Any folder left by an earlier run of the same test is removed before the new one is made.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
}

void CliFiles::TearDown()
{
    std::filesystem::remove_all(dir);
}

// The full path is returned so it can be passed straight to the program.
std::string CliFiles::write(const std::string& name, const std::string& text) const
{
    writeText(path(name), text);
    return path(name);
}

}  // namespace qvtest
