/*
 * Tests GUIdata's file flows: opening and writing a spread, keeping the working directory in a
 * settings file, translating protocol electrode ids through the spread file's id list, and taking
 * Protocol files by opening or appending. Each test gets its own temporary directory, named after
 * the test and removed before and after it, with the settings path inside it. Spread documents are
 * parsed from text. Protocols are read from text with qv::xmltodata, using the translation that
 * GUIdata offers only while the spread still matches its file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/guidata.h"
#include "common/xmltree.h"
#include "protocol/protocolfile.h"

namespace fs = std::filesystem;

namespace {

class FileFlows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory is named after the test so each test's files stay apart. remove_all first
        // clears anything left by an earlier run.
        dir = fs::temp_directory_path()
              / ("qv-fileflows-"
                 + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        settings = (dir / "settings.ini").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // EXPECT_TRUE is used because ASSERT_* cannot appear in a function that returns a value. A
    // failed parse records a failure and still returns the document.
    static qv::XmlDocument parsed(const std::string& text)
    {
        qv::XmlDocument document;
        EXPECT_TRUE(qv::parseXml(text, document));
        return document;
    }

    // Sixteen electrodes with the ids 101 to 116, all active, on one surface cable.
    static std::string sixteenElectrodes()
    {
        std::string text =
            "<Spread><Name>S</Name><Description>d</Description><Cable><Name>1</Name>";
        // Ids run 101 to 116, X runs 0 to 15 and addresses run 1 to 16. Counter k therefore
        // belongs to id 100 + k.
        for (int i = 0; i < 16; ++i)
            text += "<Electrode><Id>" + std::to_string(101 + i) + "</Id><X>" + std::to_string(i)
                    + "</X><SwitchAddress>" + std::to_string(i + 1)
                    + "</SwitchAddress></Electrode>";
        return text + "</Cable></Spread>";
    }

    std::string settingsText() const
    {
        std::ifstream file(settings, std::ios::binary);
        // The whole file is read in binary, so the comparison sees its exact bytes with no newline
        // translation.
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
    std::string settings;
};

TEST_F(FileFlows, OpenedSpreadIsLinkedFirstAndRemembered)
{
    qv::GUIdata app(settings);
    app.spreadfilenames = {"other.xml", "a.xml"};
    // The directory in the path is dropped, and only the file name is linked.
    ASSERT_TRUE(app.openSpreadDocument(parsed(sixteenElectrodes()), "/data/field/a.xml"));
    // The opened file goes to the front of the list. The earlier a.xml stays, so opening can leave
    // duplicates.
    EXPECT_EQ(app.spreadfilenames, (std::vector<std::string>{"a.xml", "other.xml", "a.xml"}));
    EXPECT_TRUE(app.newprotocolenabled);
    EXPECT_TRUE(app.menu.openprotocol);
    EXPECT_TRUE(app.menu.savespread);
    // A spread that has just been opened counts as unmodified.
    EXPECT_FALSE(app.spread.spreadupdated);
}

TEST_F(FileFlows, AFailedOpenChangesNothing)
{
    qv::GUIdata app(settings);
    // A Spread whose only cable is bare is refused, and nothing from it is kept.
    EXPECT_FALSE(app.openSpreadDocument(parsed("<Spread><Cable/></Spread>"), "/x/bad.xml"));
    EXPECT_FALSE(app.spread.hasCables());
    EXPECT_TRUE(app.spreadfilenames.empty());
    EXPECT_FALSE(app.newprotocolenabled);
}

TEST_F(FileFlows, WrittenSpreadIsLinkedOnceAndSaved)
{
    qv::GUIdata app(settings);
    // Adding a cable marks the spread updated, and the write below clears that mark.
    app.insertnewcable({.rightofQV = true});
    ASSERT_TRUE(app.spread.spreadupdated);
    app.spreadfilenames = {"b.xml"};
    // a.xml is new and goes in front. b.xml is already linked, so writing it adds no second entry,
    // unlike opening.
    app.spreadFileWritten("/p/a.xml");
    app.spreadFileWritten("/p/b.xml");
    EXPECT_EQ(app.spreadfilenames, (std::vector<std::string>{"a.xml", "b.xml"}));
    EXPECT_FALSE(app.spread.spreadupdated);
    // The settings file holds only the directory of the last written file, with no trailing
    // newline.
    EXPECT_EQ(settingsText(), "workingdir=/p");
}

TEST_F(FileFlows, TheFormerSettingsFileGivesItsDirectoryOnceIntoTheConfigurationFolder)
{
    const std::string former = (dir / "settings.ini").string();
    const std::string configured = (dir / "config" / "qv-protocol-tool" / "settings.ini").string();
    std::ofstream(former, std::ios::binary) << "workingdir=/old/surveys";

    // The second path is the former settings file. Reading settings copies its directory into the
    // configured file.
    qv::GUIdata first(configured, former);
    first.readsettings();
    EXPECT_EQ(first.workingdir, "/old/surveys");
    ASSERT_TRUE(fs::is_regular_file(configured)) << "the configuration folder holds it from now on";

    // Later choices go to the configuration folder; the former file is read no more.
    first.rememberChosenFile("/new/p.xml");
    // Once the configured file exists, this change to the former file has no effect.
    std::ofstream(former, std::ios::binary) << "workingdir=/changed/later";
    qv::GUIdata second(configured, former);
    second.readsettings();
    // rememberChosenFile stored the directory of the chosen file, /new.
    EXPECT_EQ(second.workingdir, "/new");

    // Without either file the dialogs start in the current directory.
    qv::GUIdata fresh((dir / "none" / "settings.ini").string(), (dir / "absent.ini").string());
    fresh.readsettings();
    EXPECT_EQ(fresh.workingdir, ".");
}

TEST_F(FileFlows, ProtocolIdsTranslateOnlyWhileTheSpreadMatchesItsFile)
{
    qv::GUIdata app(settings);
    ASSERT_TRUE(app.openSpreadDocument(parsed(sixteenElectrodes()), "/d/s.xml"));
    const std::string protocol =
        "<Protocol><Sequence>"
        "<Measure><Tx>105 0</Tx><Rx>101 102</Rx></Measure>"
        "<Measure><Tx>200 101</Tx><Rx>101 102</Rx></Measure>"
        "</Sequence></Protocol>";

    const std::vector<int>* translation = app.protocolTranslation();
    ASSERT_NE(translation, nullptr);
    auto content = qv::xmltodata(protocol, translation);
    ASSERT_TRUE(content);
    // The Measure that names 200 is left out, because 200 has no place in the id list. 105 becomes
    // counter 5, and 0 stays 0.
    ASSERT_EQ(content->dataset.size(), 1u);
    EXPECT_EQ(content->dataset[0].tx, (qv::IdPair{5, 0}));
    EXPECT_FALSE(app.protocolMatchesSpread(*content)) << "the Spread file has no electrode 200";
    const std::string fitting =
        "<Protocol><Sequence>"
        "<Measure><Tx>105 0</Tx><Rx>101 102</Rx></Measure>"
        "<Measure><Tx>101</Tx><Rx>101 102</Rx></Measure>"
        "</Sequence></Protocol>";
    const auto read = qv::xmltodata(fitting, translation);
    ASSERT_TRUE(read);
    // A Tx with a single id is unreadable, so it is counted in dropped.unreadable and left out.
    EXPECT_EQ(read->dropped.unreadable, 1u);
    EXPECT_TRUE(app.protocolMatchesSpread(*read)) << "an unreadable Measure is only left out";

    // Turning off one electrode makes the spread differ from its file, so no translation is
    // offered after this.
    app.spread.surfaceCable(1).setElectrodebool(3, false);
    ASSERT_EQ(app.protocolTranslation(), nullptr);
    content = qv::xmltodata(protocol, app.protocolTranslation());
    // Without a translation, ids are kept as written, so both Measures are read and 105 stays 105.
    ASSERT_EQ(content->dataset.size(), 2u);
    EXPECT_EQ(content->dataset[0].tx, (qv::IdPair{105, 0}));
    EXPECT_FALSE(app.protocolMatchesSpread(*content)) << "the spread has no electrode 105";
}

TEST_F(FileFlows, ViewCountersTakeTheSpreadFileNumberingWhileItTranslates)
{
    qv::GUIdata app(settings);
    ASSERT_TRUE(app.openSpreadDocument(parsed(sixteenElectrodes()), "/d/s.xml"));
    // Counters are positions in the file's id list (101 ... 116); 0 and unknown counters stay.
    EXPECT_EQ(app.inSpreadFileNumbering({1, 5, 16, 17, 0}),
              (std::vector<int>{101, 105, 116, 17, 0}));
    app.spread.surfaceCable(1).setElectrodebool(3, false);
    // Once the spread no longer matches its file, counters pass through unchanged.
    EXPECT_EQ(app.inSpreadFileNumbering({1, 5}), (std::vector<int>{1, 5}));
}

TEST_F(FileFlows, OpeningReplacesAndAppendingExtends)
{
    qv::GUIdata app(settings);
    app.insertnewcable({.rightofQV = false});
    app.spreadfilenames = {"s.xml"};
    app.protocolname = "old";

    qv::ProtocolFileContent first;
    // One entry: the Tx pair, then the Rx electrodes in one list, then the same electrodes as Rx
    // pairs.
    first.dataset = {{{1, 2}, {3, 4}, {{3, 4}}}};
    first.channels.setChannel({1, 2}, {3, 4}, 1);
    first.name = "first";
    first.spreadfiles = {"s.xml", "t.xml"};
    // false means opening. The dataset, the name and the links are replaced, and the spread is
    // locked.
    app.takeProtocolFile(first, false);
    EXPECT_EQ(app.dataset->size(), 1u);
    EXPECT_EQ(app.protocolname, "first");
    EXPECT_EQ(app.spreadfilenames, (std::vector<std::string>{"s.xml", "t.xml"}));
    EXPECT_TRUE(app.spread.spreaddisabled);
    EXPECT_FALSE(app.protocolchanged);

    qv::ProtocolFileContent second;
    second.dataset = {{{5, 6}, {7, 8}, {{7, 8}}}};

    second.description = "appended";
    // Appending extends the dataset and the channels. An empty name leaves the old one, while the
    // description is replaced.
    app.takeProtocolFile(second, true);
    ASSERT_EQ(app.dataset->size(), 2u);
    EXPECT_EQ((*app.dataset)[1].tx, (qv::IdPair{5, 6}));
    EXPECT_EQ(app.channelassignment.channelOf({1, 2}, {3, 4}), 1);
    EXPECT_EQ(app.protocolname, "first") << "a file without Name keeps the name";
    EXPECT_EQ(app.protocoldescription, "appended");
    EXPECT_TRUE(app.protocolchanged);

    // Opening second replaces everything, so there is one entry, and no channels because second
    // carries none.
    app.takeProtocolFile(second, false);
    EXPECT_EQ(app.dataset->size(), 1u);
    EXPECT_TRUE(app.channelassignment.empty()) << "opening replaces the channels too";
}

// Two protocols that share a current injection: the appended Rx pairs come after the held ones,
// and each keeps the channel its own file gave it when the whole is saved.
TEST_F(FileFlows, AppendedMeasuresOfAHeldInjectionKeepTheirChannels)
{
    qv::GUIdata app(settings);
    app.insertnewcable({.rightofQV = false});
    qv::ProtocolFileContent first;
    // One injection (1, 2) with two Rx pairs, on channels 1 and 2.
    first.dataset = {{{1, 2}, {3, 4, 5, 6}, {{3, 4}, {5, 6}}}};
    first.channels.setChannel({1, 2}, {3, 4}, 1);
    first.channels.setChannel({1, 2}, {5, 6}, 2);
    app.takeProtocolFile(first, false);
    qv::ProtocolFileContent second;
    // The second file shares injection (1, 2) with a new Rx pair and adds injection (9, 10).
    second.dataset = {{{1, 2}, {7, 8}, {{7, 8}}}, {{9, 10}, {11, 12}, {{11, 12}}}};
    second.channels.setChannel({1, 2}, {7, 8}, 5);
    second.channels.setChannel({9, 10}, {11, 12}, 6);
    app.takeProtocolFile(second, true);

    const std::string text = qv::protocolFileText(app.protocolFileInput(1));
    for (const char* rx : {"<Rx>3 4<Channel>1</Channel>", "<Rx>5 6<Channel>2</Channel>",
                           "<Rx>7 8<Channel>5</Channel>", "<Rx>11 12<Channel>6</Channel>"})
        EXPECT_NE(text.find(rx), std::string::npos) << rx << "\n" << text;
}

TEST_F(FileFlows, NamesAreAskedWhileNameOrDescriptionIsEmpty)
{
    qv::GUIdata app(settings);
    EXPECT_TRUE(app.spreadNeedsNames());
    EXPECT_TRUE(app.protocolNeedsNames());
    app.spread.spreadname = "S";
    app.protocolname = "P";
    EXPECT_TRUE(app.spreadNeedsNames()) << "a description is wanted too";
    EXPECT_TRUE(app.protocolNeedsNames());
    app.spread.spreaddescription = "d";
    app.protocoldescription = "d";
    EXPECT_FALSE(app.spreadNeedsNames());
    EXPECT_FALSE(app.protocolNeedsNames());
}

TEST_F(FileFlows, SaveInputCarriesTheSwitchAddressesOfEveryElectrode)
{
    qv::GUIdata app(settings);
    app.spread.electrodes = 4;
    app.insertnewcable({.rightofQV = false});
    app.insertnewcable({.rightofQV = true});
    app.dataset = qv::Dataset{};
    const qv::ProtocolFileInput input = app.protocolFileInput(7);
    // The addresses are in line order: the left cable's 1 to 4, then the right cable's 33 to 36.
    EXPECT_EQ(input.switchaddresses, (std::vector<int>{1, 2, 3, 4, 33, 34, 35, 36}));
    EXPECT_EQ(input.arraycode, 7);
    // The save input points at the application's dataset.
    ASSERT_NE(input.dataset, nullptr);
}

}  // namespace
