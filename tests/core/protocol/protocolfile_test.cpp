/*
 * Tests the Protocol XML file. protocolFileText writes a dataset with its channels, switch
 * addresses and optional Spread file ids as text, and xmltodata or readProtocolText read such text
 * back into a ProtocolFileContent. Rx pairs are written in ascending switch address order, and ids
 * are translated through the Spread file's id list when one is given. Measures that cannot be
 * read, or that name unknown ids, are dropped and counted. Reading polls a WorkPoll between slices
 * and can be stopped; readProtocolSpreadFiles reads only the Spread file links, and
 * writeProtocolFile puts the text on disk.
 */
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/filebytes.h"
#include "common/progress.h"
#include "protocol/protocolfile.h"

using qv::Dataset;
using qv::DatasetEntry;

namespace {

// The exact bytes the writer produces for one measure: tab indentation, each Rx pair with its
// channel, and no newline after the closing tag.
const char* const exampleText =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Protocol>\n"
    "\t<Name>P</Name>\n"
    "\t<Description>D</Description>\n"
    "\t<SpreadFile>S.xml</SpreadFile>\n"
    "\t<Arraycode>11</Arraycode>\n"
    "\t<Sequence>\n"
    "\t\t<Measure>\n"
    "\t\t\t<Tx>1 4</Tx>\n"
    "\t\t\t<Rx>2 3<Channel>1</Channel></Rx>\n"
    "\t\t\t<Rx>5 6<Channel>2</Channel></Rx>\n"
    "\t\t</Measure>\n"
    "\t</Sequence>\n"
    "</Protocol>";

// Gives electrode k the switch address k, so the writer keeps each Rx pair in ascending id order.
std::vector<int> ascendingAddresses(int count)
{
    std::vector<int> table;
    for (int id = 1; id <= count; ++id)
        table.push_back(id);
    return table;
}

// A failed read marks the test failed with the text but returns an empty content, so the caller's
// later checks still run.
qv::ProtocolFileContent read(const std::string& text, const std::vector<int>* spreadid = nullptr)
{
    auto content = qv::xmltodata(text, spreadid);
    EXPECT_TRUE(content.has_value()) << text;
    return content.value_or(qv::ProtocolFileContent{});
}

// Absent fields become empty text or arraycode -1; input only points at content's dataset and
// channels, which stay alive until protocolFileText returns.
std::string write(const qv::ProtocolFileContent& content, std::vector<int> table)
{
    qv::ProtocolFileInput input;
    input.name = content.name.value_or("");
    input.description = content.description.value_or("");
    input.spreadfilenames = content.spreadfiles;
    input.arraycode = content.arraycode.value_or(-1);
    input.dataset = &content.dataset;
    input.channels = &content.channels;
    input.switchaddresses = std::move(table);
    return qv::protocolFileText(input);
}

TEST(ProtocolFile, WritesTheExampleExactly)
{
    const Dataset dataset{{{1, 4}, {2, 3, 5, 6}, {{2, 3}, {5, 6}}}};
    qv::ChannelAssignment channels;
    // Injection (1, 4) gets channel 1 on Rx pair (2, 3) and channel 2 on (5, 6), the channels the
    // example text carries.
    channels.assign({1, 4}, 8, {{{2, 3}, 1}, {{5, 6}, 2}});
    // Fields in order: name, description, Spread file links, arraycode, dataset, channels, switch
    // addresses.
    qv::ProtocolFileInput input{
        "P", "D", {"S.xml"}, 11, &dataset, &channels, ascendingAddresses(6)};
    EXPECT_EQ(qv::protocolFileText(input), exampleText);
}

TEST(ProtocolFile, ReadsTheExampleAndWritesTheSameBytes)
{
    const qv::ProtocolFileContent content = read(exampleText);
    EXPECT_EQ(content.name, "P");
    EXPECT_EQ(content.description, "D");
    EXPECT_EQ(content.spreadfiles, (std::vector<std::string>{"S.xml"}));
    EXPECT_EQ(content.arraycode, 11);
    ASSERT_EQ(content.dataset.size(), 1u);
    EXPECT_EQ(content.dataset[0], (DatasetEntry{{1, 4}, {2, 3, 5, 6}, {{2, 3}, {5, 6}}}));
    EXPECT_EQ(content.channels.channelsOf({1, 4}),
              (std::vector<qv::ChannelAssignment::PairChannel>{{{2, 3}, 1}, {{5, 6}, 2}}));
    // Writing what was read must give the same bytes, so nothing in the example is lost or
    // reformatted.
    EXPECT_EQ(write(content, ascendingAddresses(6)), exampleText);
}

TEST(ProtocolFile, EmptySequenceIsWrittenOnTwoLines)
{
    const Dataset dataset;
    const qv::ChannelAssignment channels;
    // With no Spread files and arraycode -1, the empty description still gets its element, no
    // SpreadFile is written, and -1 reads back as -1.
    const std::string text = qv::protocolFileText({"P", "", {}, -1, &dataset, &channels, {}});
    EXPECT_NE(text.find("\t<Description></Description>\n"), std::string::npos);
    EXPECT_NE(text.find("\t<Sequence>\n\t</Sequence>\n</Protocol>"), std::string::npos);
    EXPECT_EQ(text.find("SpreadFile"), std::string::npos);
    const qv::ProtocolFileContent content = read(text);
    EXPECT_TRUE(content.dataset.empty());
    EXPECT_EQ(content.arraycode, -1);
}

TEST(ProtocolFile, RxPairsFollowTheSwitchOrderAndTxNeverChanges)
{
    const Dataset dataset{{{4, 1}, {3, 2}, {{3, 2}}}, {{7, 8}, {0, 5}, {{5, 0}}}};
    const qv::ChannelAssignment none;
    // Electrode 3 sits on address 40, electrode 2 on 10; a remote electrode counts as address 0.
    const std::string text =
        qv::protocolFileText({"P", "", {}, 1, &dataset, &none, {1, 10, 40, 4, 5, 6, 7, 8}});
    // Addresses 40 and 10 put (3, 2) out as 2 3, while Tx (4, 1) is written as given; in (5, 0)
    // the remote 0 has address 0, below that of 5, so it leads.
    EXPECT_NE(text.find("<Tx>4 1</Tx>\n\t\t\t<Rx>2 3</Rx>"), std::string::npos);
    EXPECT_NE(text.find("<Rx>0 5</Rx>"), std::string::npos);
}

TEST(ProtocolFile, ChannelsStayWithTheirOwnPairs)
{
    const qv::ProtocolFileContent partly = read(R"(<Protocol><Name>P</Name><Sequence><Measure>
        <Tx>1 2</Tx><Rx>3 4</Rx><Rx>5 6<Channel>7</Channel></Rx><Rx>7 8<Channel>x</Channel></Rx>
        </Measure></Sequence></Protocol>)");
    // Rx (3, 4) has no channel and the channel x of (7, 8) is no number, so only (5, 6) gets one,
    // yet all three pairs stay in the dataset.
    EXPECT_EQ(partly.channels.channelsOf({1, 2}),
              (std::vector<qv::ChannelAssignment::PairChannel>{{{5, 6}, 7}}));
    // Written back, (7, 8) has no Channel element and (3, 4) stays without one.
    const std::string text = write(partly, ascendingAddresses(8));
    EXPECT_NE(text.find("<Rx>3 4</Rx>\n\t\t\t<Rx>5 6<Channel>7</Channel></Rx>\n\t\t\t<Rx>7 8</Rx>"),
              std::string::npos)
        << text;

    // The Tx pair in the other order is another injection; a repeated Rx pair is the same pair.
    const Dataset dataset{{{1, 2}, {3, 4, 5, 6}, {{3, 4}, {5, 6}, {4, 3}}},
                          {{2, 1}, {3, 4}, {{3, 4}}}};
    qv::ChannelAssignment channels;
    // Channels belong to an injection in its own order: (1, 2) and (2, 1) carry different channels
    // for the same Rx pair (3, 4).
    channels.assign({1, 2}, 8, {{{3, 4}, 5}, {{5, 6}, 2}});
    channels.assign({2, 1}, 12, {{{3, 4}, 9}});
    const std::string chosen =
        qv::protocolFileText({"P", "", {}, 1, &dataset, &channels, ascendingAddresses(6)});
    // The repeated pair (4, 3) is written as 3 4 and takes the channel of (3, 4).
    EXPECT_NE(chosen.find("<Rx>3 4<Channel>5</Channel></Rx>\n\t\t\t<Rx>5 6<Channel>2</Channel>"
                          "</Rx>\n\t\t\t<Rx>3 4<Channel>5</Channel></Rx>"),
              std::string::npos)
        << chosen;
    EXPECT_NE(chosen.find("<Tx>2 1</Tx>\n\t\t\t<Rx>3 4<Channel>9</Channel></Rx>"),
              std::string::npos)
        << chosen;
}

// One injection whose Rx pairs sit in several entries (as after opening a file that has a Measure
// per Rx pair): each pair keeps its own channel through saving and reading back any number of
// times, whatever the order of the entries.
TEST(ProtocolFile, ChannelsOfAnInjectionSpreadOverEntriesSurviveSavingAndReading)
{
    Dataset dataset{
        {{1, 4}, {2, 3}, {{2, 3}}}, {{5, 8}, {6, 7}, {{6, 7}}}, {{1, 4}, {5, 6}, {{5, 6}}}};
    qv::ChannelAssignment channels;
    channels.assign({1, 4}, 8, {{{2, 3}, 3}, {{5, 6}, 7}});
    channels.assign({5, 8}, 8, {{{6, 7}, 1}});
    // Entries 0 and 2 share injection (1, 4), but each writes only its own Rx pair with that
    // pair's channel.
    const std::string text =
        qv::protocolFileText({"P", "", {}, 1, &dataset, &channels, ascendingAddresses(8)});
    EXPECT_NE(text.find("<Tx>1 4</Tx>\n\t\t\t<Rx>2 3<Channel>3</Channel></Rx>\n"
                        "\t\t</Measure>\n\t\t<Measure>\n\t\t\t<Tx>5 8</Tx>\n"
                        "\t\t\t<Rx>6 7<Channel>1</Channel></Rx>\n"
                        "\t\t</Measure>\n\t\t<Measure>\n\t\t\t<Tx>1 4</Tx>\n"
                        "\t\t\t<Rx>5 6<Channel>7</Channel></Rx>"),
              std::string::npos)
        << text;

    // Reading back gives the same entries and channels, and writing again gives the same bytes.
    const qv::ProtocolFileContent content = read(text);
    EXPECT_EQ(content.dataset, dataset);
    EXPECT_EQ(content.channels, channels);
    EXPECT_EQ(write(content, ascendingAddresses(8)), text);

    // Reordered, as the optimiser or the split into start and end part do: the same channels.
    std::swap(dataset[0], dataset[2]);
    const std::string reordered =
        qv::protocolFileText({"P", "", {}, 1, &dataset, &channels, ascendingAddresses(8)});
    // After the swap, the entry with (5, 6) comes first and still carries channel 7.
    EXPECT_NE(reordered.find("<Tx>1 4</Tx>\n\t\t\t<Rx>5 6<Channel>7</Channel></Rx>"),
              std::string::npos);
    EXPECT_NE(reordered.find("<Tx>1 4</Tx>\n\t\t\t<Rx>2 3<Channel>3</Channel></Rx>"),
              std::string::npos);
}

// A Spread file whose ids are not its electrodes' places: the file names the Spread file's ids,
// and reading it translates them back, so a file read and written again is the same file.
TEST(ProtocolFile, WritesTheSpreadFilesOwnIds)
{
    const struct {
        const char* what;
        std::vector<int> fileIds;
    } spreads[] = {
        {"ids from 101", {101, 102, 103, 104, 105, 106}},
        {"reversed ids", {6, 5, 4, 3, 2, 1}},
        {"gaps in the ids", {1, 2, 10, 11, 30, 31}},
    };
    // The second entry has a remote electrode in both pairs, which must stay 0 whatever the Spread
    // file's ids.
    const Dataset dataset{{{1, 4}, {2, 3}, {{2, 3}}}, {{6, 0}, {0, 5}, {{0, 5}}}};
    qv::ChannelAssignment channels;
    channels.assign({1, 4}, 8, {{{2, 3}, 1}});
    for (const auto& spread : spreads) {
        SCOPED_TRACE(spread.what);
        qv::ProtocolFileInput input{
            "P", "D", {}, 11, &dataset, &channels, ascendingAddresses(6), spread.fileIds};
        const std::string text = qv::protocolFileText(input);
        // Electrode k is written as the k-th Spread file id, so with ids from 101, electrode 1
        // appears as 101 and electrode 4 as 104.
        const auto id = [&](int k) { return std::to_string(spread.fileIds[k - 1]); };
        EXPECT_NE(text.find("<Tx>" + id(1) + " " + id(4) + "</Tx>\n\t\t\t<Rx>" + id(2) + " " + id(3)
                            + "<Channel>1</Channel></Rx>"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("<Tx>" + id(6) + " 0</Tx>"), std::string::npos) << "0 stays remote";

        // Given the same id list, the reader turns the file's ids back into electrode places, so
        // dataset, channels and rewritten text all match.
        qv::ProtocolFileContent content = read(text, &spread.fileIds);
        EXPECT_EQ(content.dataset, dataset);
        EXPECT_EQ(content.channels, channels);
        qv::ProtocolFileInput again = input;
        again.dataset = &content.dataset;
        again.channels = &content.channels;
        EXPECT_EQ(qv::protocolFileText(again), text);
    }
}

TEST(ProtocolFile, TranslatesIdsIntoSpreadPositionsAndDropsUnknownOnes)
{
    std::vector<int> spreadid;
    for (int id = 101; id <= 116; ++id)
        spreadid.push_back(id);
    // Ids 101 to 116 stand for places 1 to 16: 105 reads as 5, 200 is not in the list and drops
    // its Measure, and 0 stays remote.
    const std::string text = R"(<Protocol><Sequence>
        <Measure><Tx>105 0</Tx><Rx>101 116</Rx></Measure>
        <Measure><Tx>105 200</Tx><Rx>101 102</Rx></Measure>
        <Measure><Tx>101 102</Tx><Rx>103 104</Rx><Rx>103 105</Rx></Measure>
        </Sequence></Protocol>)";
    const qv::ProtocolFileContent translated = read(text, &spreadid);
    ASSERT_EQ(translated.dataset.size(), 2u);
    EXPECT_EQ(translated.dataset[0], (DatasetEntry{{5, 0}, {1, 16}, {{1, 16}}}));
    // Rx pairs (103, 104) and (103, 105) become 3, 4, 5, with 3 counted once.
    EXPECT_EQ(translated.dataset[1].rxset, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(translated.dropped.unknownIds, 1u);
    EXPECT_EQ(translated.dropped.unreadable, 0u);
    EXPECT_EQ(qv::droppedMeasuresText(translated.dropped),
              "1 measurement of the file was left out:\n1 measurement names an electrode id that "
              "the Spread file does not have.");
    EXPECT_FALSE(translated.name.has_value()) << "a missing Name leaves the field alone";

    // Without an id list the ids are kept as written, so all three Measures are read and 200 is
    // just an id.
    const qv::ProtocolFileContent asRead = read(text);
    ASSERT_EQ(asRead.dataset.size(), 3u);
    EXPECT_EQ(asRead.dataset[0].tx, (qv::IdPair{105, 0}));
}

TEST(ProtocolFile, UnreadableMeasuresAreDroppedAndTheRestIsRead)
{
    const std::string text = R"(<Protocol><Sequence>
        <Measure><Rx>1 2</Rx></Measure>
        <Measure><Tx>1 2</Tx></Measure>
        <Measure><Tx>1</Tx><Rx>3 4</Rx></Measure>
        <Measure><Tx>1 2 3</Tx><Rx>3 4</Rx></Measure>
        <Measure><Tx>1 a</Tx><Rx>3 4</Rx></Measure>
        <Measure><Tx>1 2</Tx><Rx>3 b</Rx></Measure>
        <Measure><Tx>1 2</Tx><Rx>3<Channel>1</Channel></Rx></Measure>
        <Measure><Tx>1 2</Tx><Rx><Channel>1</Channel></Rx></Measure>
        <Measure><Tx>1 2</Tx><Rx>3 4 5</Rx></Measure>
        <Measure><Tx> 1  2 </Tx><Rx></Rx><Rx>3  4</Rx></Measure>
        <Measure><Tx>1 2</Tx><Rx>3 4<Channel>0</Channel></Rx></Measure>
        <Measure><Tx>1 2</Tx><Rx>3 4<Channel>12</Channel></Rx><Rx>5 6<Channel>13</Channel></Rx></Measure>
        <Measure><Tx>1 2</Tx><Rx>3 4<Channel>-3</Channel></Rx></Measure>
        <Measure><Tx>5 6</Tx><Rx>3 4<Channel>12</Channel></Rx><Rx>7 8<Channel>1</Channel></Rx></Measure>
        </Sequence></Protocol>)";
    // Of fourteen Measures two are read: the one with extra spaces and an empty Rx, which is
    // passed over, and the last with channels 12 and 1. A channel of 0, 13 or -3 drops its whole
    // Measure, as does a malformed pair.
    const qv::ProtocolFileContent content = read(text);
    ASSERT_EQ(content.dataset.size(), 2u);
    EXPECT_EQ(content.dataset[0], (DatasetEntry{{1, 2}, {3, 4}, {{3, 4}}}));
    EXPECT_EQ(content.dataset[1].tx, (qv::IdPair{5, 6}));
    EXPECT_EQ(content.channels.channelsOf({5, 6}),
              (std::vector<qv::ChannelAssignment::PairChannel>{{{3, 4}, 12}, {{7, 8}, 1}}));
    EXPECT_EQ(content.dropped.unreadable, 12u);
    EXPECT_EQ(content.dropped.unknownIds, 0u);
    EXPECT_EQ(qv::droppedMeasuresText(content.dropped),
              "12 measurements of the file were left out:\n12 measurements cannot be read (no Tx "
              "or Rx, a pair that is not two electrode ids, a pair that measures nothing, or a "
              "channel that is not 1 to 12).");
    // With nothing dropped the message is empty.
    EXPECT_EQ(qv::droppedMeasuresText({}), "");
}

TEST(ProtocolFile, MeasuresThatMeasureNothingAreUnreadable)
{
    // Each Measure after the first is of one electrode, or reads the current electrodes.
    const std::string text = R"(<Protocol><Sequence>
        <Measure><Tx>1 4</Tx><Rx>1 3</Rx><Rx>2 3</Rx></Measure>
        <Measure><Tx>3 3</Tx><Rx>1 2</Rx></Measure>
        <Measure><Tx>0 0</Tx><Rx>0 0</Rx></Measure>
        <Measure><Tx>1 4</Tx><Rx>2 3</Rx><Rx>1 4</Rx></Measure>
        <Measure><Tx>1 4</Tx><Rx>4 1</Rx></Measure>
        <Measure><Tx>1 0</Tx><Rx>0 1</Rx></Measure>
        <Measure><Tx>1 4</Tx><Rx>2 2</Rx></Measure>
        <Measure><Tx>1 0</Tx><Rx>0 0</Rx></Measure>
        </Sequence></Protocol>)";
    // Dropped in order: a Tx of one electrode, an all-remote measure, Rx equal to Tx, Rx equal to
    // Tx reversed, the same with a remote electrode, an Rx of one electrode, and an all-remote Rx.
    // An Rx pair sharing one electrode with Tx, as (1, 3), is kept.
    const qv::ProtocolFileContent content = read(text);
    ASSERT_EQ(content.dataset.size(), 1u);
    EXPECT_EQ(content.dataset[0].rxpairs, (std::vector<qv::IdPair>{{1, 3}, {2, 3}}));
    EXPECT_EQ(content.dropped.unreadable, 7u);
    EXPECT_EQ(content.dropped.unknownIds, 0u);
    // The same by the Spread file's ids, which are compared as written.
    const std::vector<int> reversed{4, 3, 2, 1};
    // A place comes from its id's position in the list, so file id 1 is place 4 and 3 is place 2,
    // and (1, 3), (2, 3) become (4, 2), (3, 2).
    const qv::ProtocolFileContent translated = read(text, &reversed);
    ASSERT_EQ(translated.dataset.size(), 1u);
    EXPECT_EQ(translated.dataset[0].rxpairs, (std::vector<qv::IdPair>{{4, 2}, {3, 2}}));
    EXPECT_EQ(translated.dropped.unreadable, 7u);
}

TEST(ProtocolFile, EscapedNamesReadBackUnchanged)
{
    const Dataset dataset;
    const qv::ChannelAssignment channels;
    const std::string text =
        qv::protocolFileText({"a < b & c", "x > y", {"S&T.xml"}, 3, &dataset, &channels, {}});
    // Name text is written with & and < as entities and reads back unchanged, as does the Spread
    // link.
    EXPECT_NE(text.find("<Name>a &lt; b &amp; c</Name>"), std::string::npos);
    const qv::ProtocolFileContent content = read(text);
    EXPECT_EQ(content.name, "a < b & c");
    EXPECT_EQ(content.description, "x > y");
    EXPECT_EQ(content.spreadfiles, (std::vector<std::string>{"S&T.xml"}));
}

// The reader takes the elements it needs as the text goes by; where they stand among the others
// must not matter, nor what else the file holds.
TEST(ProtocolFile, ElementsAreFoundWhereverTheyStand)
{
    const std::string text = R"(<?xml version="1.0"?>
        <Protocol>
          <Sequence>
            <Measure><Rx>3 4<Channel>2</Channel> 9 9</Rx><Tx>1 2</Tx><Tx>7 8</Tx><Other><Rx>5 6</Rx></Other></Measure>
            <Measure><Tx>5 6<b/> 7</Tx><Rx>7 8<Channel>x</Channel></Rx><Rx>9 10<Channel>4</Channel><Channel>5</Channel></Rx></Measure>
          </Sequence>
          <Sequence><Measure><Tx>1 2</Tx><Rx>3 4</Rx></Measure></Sequence>
          <Name>first<i>child</i>after</Name><Name>second</Name>
          <Arraycode> 7 </Arraycode><Arraycode>8</Arraycode>
          <SpreadFile>a.xml</SpreadFile><Other><SpreadFile>no.xml</SpreadFile></Other><SpreadFile>b.xml</SpreadFile>
        </Protocol>)";
    const qv::ProtocolFileContent content = read(text);
    // First Measure: the first Tx counts, Rx text after its Channel is ignored, and an Rx inside
    // another element is no pair. Second: Tx text after a child element is ignored, a non-number
    // channel leaves its pair without one, and of two channels the first holds. The second
    // Sequence is not read.
    EXPECT_EQ(content.dataset, (Dataset{DatasetEntry{{1, 2}, {3, 4}, {{3, 4}}},
                                        DatasetEntry{{5, 6}, {7, 8, 9, 10}, {{7, 8}, {9, 10}}}}));
    EXPECT_EQ(content.channels.channelsOf({1, 2}),
              (std::vector<qv::ChannelAssignment::PairChannel>{{{3, 4}, 2}}));
    EXPECT_EQ(content.channels.channelsOf({5, 6}),
              (std::vector<qv::ChannelAssignment::PairChannel>{{{9, 10}, 4}}));
    // Only the text before a child counts, and only the first Name; Arraycode is trimmed and taken
    // once; SpreadFile is taken from each direct child of Protocol, not from nested ones.
    EXPECT_EQ(content.name, "first");
    EXPECT_FALSE(content.description.has_value());
    EXPECT_EQ(content.arraycode, 7);
    EXPECT_EQ(content.spreadfiles, (std::vector<std::string>{"a.xml", "b.xml"}));
}

TEST(ProtocolFile, TextThatIsNoProtocolFileReadsAsNothing)
{
    // Empty text, another root element, unclosed or repeated roots and plain text all give no
    // content.
    for (const std::string text :
         {"", "<Spread></Spread>", "<Spread/>", "<Protocol><Sequence></Protocol>", "<Protocol>",
          "just text", "<Protocol/><Protocol/>"}) {
        EXPECT_FALSE(qv::xmltodata(text, nullptr).has_value()) << text;
    }
    // Windows-1252 bytes under a UTF-8 declaration, as older tools wrote them.
    const auto content = qv::xmltodata("<Protocol><Name>Gr\xfcn</Name></Protocol>", nullptr);
    ASSERT_TRUE(content.has_value());
    // The byte that is not valid UTF-8 is read as Windows-1252 and stored in its two-byte UTF-8
    // form.
    EXPECT_EQ(content->name, "Gr\xc3\xbcn");
}

// A Measure of many distinct Rx electrodes keeps them in order of first use, each once.
TEST(ProtocolFile, LargeRxSetKeepsTheOrderOfFirstUse)
{
    std::string text = "<Protocol><Sequence><Measure><Tx>1 2</Tx>";
    std::vector<int> expected;
    std::size_t pairs = 0;
    for (int k = 0; k < 5000; ++k) {
        // Multiplying k by two large numbers modulo 20000 spreads ids over 3 to 20002, clear of Tx
        // ids 1 and 2; the largest product, below 524 million, fits in an int.
        const int a = 3 + (k * 7919) % 20000;
        const int b = 3 + (k * 104729) % 20000;
        if (a == b)
            continue;  // a pair of one electrode would make the Measure unreadable
        ++pairs;
        text += "<Rx>" + std::to_string(a) + " " + std::to_string(b) + "</Rx>";
        // expected records each id at its first appearance, the order the reader must keep.
        for (int id : {a, b})
            if (std::find(expected.begin(), expected.end(), id) == expected.end())
                expected.push_back(id);
    }
    text += "</Measure></Sequence></Protocol>";
    const qv::ProtocolFileContent content = read(text);
    ASSERT_EQ(content.dataset.size(), 1u);
    EXPECT_EQ(content.dataset[0].rxset, expected);
    // Few pairs fall to a == b, so the Measure really holds thousands of Rx pairs.
    EXPECT_GT(pairs, 4900u);
    EXPECT_EQ(content.dataset[0].rxpairs.size(), pairs);
}

// Stands in for a progress dialog: asked between slices of the text, pressing Cancel at a share.
class CancelAt final : public qv::WorkPoll {
public:
    explicit CancelAt(std::size_t bytes) : bytes_(bytes) {}
    // Returns true, asking the reader to stop, once done reaches the given byte count, and checks
    // that each call reports more progress than the last.
    bool poll(std::size_t done, std::size_t total) override
    {
        EXPECT_GT(done, lastDone);
        lastDone = done;
        this->total = total;
        return done >= bytes_;
    }
    std::size_t lastDone = 0;
    std::size_t total = 0;

private:
    std::size_t bytes_;
};

TEST(ProtocolFile, ReadReportsItsProgressAndStopsWhenAsked)
{
    Dataset dataset;
    for (int k = 0; k < 40000; ++k)
        dataset.push_back(DatasetEntry{{1, 2}, {3, 4}, {{3, 4}}});
    const qv::ChannelAssignment channels;
    const std::string text = qv::protocolFileText({"P", "D", {}, 3, &dataset, &channels, {}});
    // 2u << 20 is 2 MiB; 40000 entries of text reach past that.
    ASSERT_GT(text.size(), 2u << 20) << "read in more than one slice";

    // A limit past the text's size never triggers, so the read completes and total shows that poll
    // was given the whole size.
    CancelAt never(text.size() + 1);
    const qv::ProtocolTextRead whole = qv::readProtocolText(text, nullptr, &never);
    EXPECT_FALSE(whole.stopped);
    ASSERT_TRUE(whole.content.has_value());
    EXPECT_EQ(whole.content->dataset, dataset);
    EXPECT_EQ(never.total, text.size());
    EXPECT_GT(never.lastDone, 0u);

    CancelAt early(1);
    // Stopping at the first poll leaves no content and ends before the last byte.
    const qv::ProtocolTextRead stopped = qv::readProtocolText(text, nullptr, &early);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_FALSE(stopped.content.has_value());
    EXPECT_LT(early.lastDone, text.size());
}

// Comments and attribute values over many slices are read past whole, and the measurements
// around them are kept; the reader is still asked between slices, each time further on.
TEST(ProtocolFile, LongCommentsAndAttributeValuesAcrossSlicesAreReadPast)
{
    // 9 MiB of filler, placed in a comment, an attribute value or element text, spans several
    // slices.
    const std::string filler(9u << 20, 'c');
    const std::string measure = "<Measure><Tx>1 4</Tx><Rx>2 3</Rx></Measure>";
    for (const std::string& around : {"<!--" + filler + "-->", "<Note text=\"" + filler + "\"/>",
                                      "<Note>" + filler + "</Note>"}) {
        const std::string text = "<Protocol><Sequence>" + measure + around + measure + "</Sequence>"
                                 + around + "</Protocol>";
        CancelAt never(text.size() + 1);
        const qv::ProtocolTextRead read = qv::readProtocolText(text, nullptr, &never);
        ASSERT_TRUE(read.content.has_value());
        EXPECT_EQ(read.content->dataset.size(), 2u);
        EXPECT_GT(never.lastDone, 0u);
    }
}

TEST(ProtocolFile, SpreadFilesAreReadFromTheHeadOfTheText)
{
    using Links = std::optional<std::vector<std::string>>;
    struct Case {
        const char* text;
        Links links;
    };
    const Case cases[] = {
        {exampleText, std::vector<std::string>{"S.xml"}},
        // Found before the measurements, the links are all there is to read: what follows is
        // not looked at.
        {"<Protocol><SpreadFile>A.xml</SpreadFile><SpreadFile>B.xml</SpreadFile>"
         "<Sequence><Measure><Tx>1 2</Tx><Rx>3 4</Rx></Measure>",
         std::vector<std::string>{"A.xml", "B.xml"}},
        // A link after the measurements still counts.
        {"<Protocol><Sequence><Measure><Tx>1 2</Tx><Rx>3 4</Rx></Measure></Sequence>"
         "<SpreadFile>Late.xml</SpreadFile></Protocol>",
         std::vector<std::string>{"Late.xml"}},
        {"<Protocol><Sequence/></Protocol>", std::vector<std::string>{}},
        {"<Spread><SpreadFile>S.xml</SpreadFile></Spread>", std::nullopt},
        {"<Protocol><Name>", std::nullopt},
    };
    // Text that ends inside the Sequence still yields the links met before it, while text cut off
    // inside Name, or under another root, gives nullopt.
    for (const Case& c : cases)
        EXPECT_EQ(qv::readProtocolSpreadFiles(c.text), c.links) << c.text;
}

TEST(ProtocolSpreadTest, ListsUnusedAndMissingIds)
{
    // Protocol ids 1, 2, 2, 9 against Spread ids 1 to 4: 3 and 4 are never used, 9 is missing from
    // the Spread, and the repeated 2 counts once.
    const qv::SpreadMatch match = qv::protocolspreadtest({1, 2, 2, 9}, {1, 2, 3, 4});
    EXPECT_EQ(match.unusedSpreadIds, (std::vector<int>{3, 4}));
    EXPECT_EQ(match.missingFromSpread, (std::vector<int>{9}));
    // With no Spread ids, nothing is reported either way.
    const qv::SpreadMatch noSpread = qv::protocolspreadtest({1, 9}, {});
    EXPECT_TRUE(noSpread.unusedSpreadIds.empty());
    EXPECT_TRUE(noSpread.missingFromSpread.empty());
}

}  // namespace

// The file is written in pieces of about a megabyte: the pieces join into exactly the text, and a
// failing write is reported with its reason.
TEST(ProtocolFile, AFileWrittenInPiecesHoldsTheWholeTextAndAFailureIsReported)
{
    Dataset dataset;
    // Thirty thousand entries with distinct ids push the text past 2 MiB.
    for (int k = 1; k <= 30000; ++k)
        dataset.push_back(DatasetEntry{{k, k + 1}, {k + 2, k + 3}, {{k + 2, k + 3}}});
    const qv::ChannelAssignment channels;
    const qv::ProtocolFileInput input{"P", "D", {"S.xml"}, 3, &dataset, &channels, {}};
    const std::string text = qv::protocolFileText(input);
    ASSERT_GT(text.size(), 2u << 20) << "written in more than one piece";

    const std::string path = ::testing::TempDir() + "pieces.xml";
    std::string error;
    ASSERT_TRUE(qv::writeProtocolFile(path, input, error)) << error;
    std::string written;
    // The file read back must equal the text byte for byte; it is removed afterwards.
    ASSERT_TRUE(qv::readWholeFile(path, written, error)) << error;
    EXPECT_EQ(written, text);
    std::remove(path.c_str());

    // /dev/full fails every write for lack of space, and error carries the system's reason as
    // text.
    EXPECT_FALSE(qv::writeProtocolFile("/dev/full", input, error));
    EXPECT_EQ(error, "No space left on device");
}
