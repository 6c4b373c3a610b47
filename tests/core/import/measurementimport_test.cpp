/*
 * Tests importMeasurements on the spread that buildLineWithTwoBoreholes makes. The cases cover CSV
 * rows read by electrode ids or by positions, unified data files with their own electrode list,
 * the bad rows with their line numbers and reasons, problems that refuse a whole file, and a stop
 * asked for through a WorkPoll. The Imports fixture builds the spread in its constructor, and run
 * hands that data to the import with the given options, so a test that changes the spread must do
 * so before calling run. The free tests cover importFormatOf, importOptionsFor and
 * rowsRefusedText.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/progress.h"
#include "import/measurementimport.h"
#include "importspread.h"

using qv::BadRow;
using qv::CsvMatch;
using qv::DatasetEntry;
using qv::IdPair;
using qv::ImportFormat;
using qv::ImportOptions;
using qv::MeasurementImport;

namespace {

// googletest constructs a new fixture for each test, so a change to data.spread in one test does
// not reach the next.
struct Imports : ::testing::Test {
    Imports() { qvtest::buildLineWithTwoBoreholes(data); }

    // Calls importMeasurements without a WorkPoll; options left at {} are that struct's defaults.
    MeasurementImport run(const std::string& text, ImportOptions options = {}) const
    {
        return qv::importMeasurements(data, text, options);
    }
    // Only the format and the channel count are set; every other option keeps its default. The
    // default of 12 channels is the one the bad-row test relies on.
    static ImportOptions unified(int channels = 12)
    {
        return {.format = ImportFormat::UnifiedData, .channels = channels};
    }

    qv::GUIdata data{""};
};

// The measurements of an import in order: Tx pair and Rx pairs of each entry.
std::vector<std::pair<IdPair, std::vector<IdPair>>> entriesOf(const MeasurementImport& imported)
{
    std::vector<std::pair<IdPair, std::vector<IdPair>>> entries;
    for (const DatasetEntry& entry : imported.dataset)
        entries.emplace_back(entry.tx, entry.rxpairs);
    return entries;
}

std::vector<std::size_t> linesOf(const std::vector<BadRow>& bad)
{
    std::vector<std::size_t> lines;
    for (const BadRow& row : bad)
        lines.push_back(row.line);
    return lines;
}

using Entries = std::vector<std::pair<IdPair, std::vector<IdPair>>>;

TEST_F(Imports, CsvByIdsGroupsTheRowsByTxPairInTheOrderTheyFirstAppear)
{
    // As numpy writes it: a commented header, reals for ids; blank and comment lines between.
    const std::string text =
        "# a,b,m,n\n"
        "9.000000000000000000e+00,12.0,10,11\n"
        "\n"
        "13,16,14,15\r\n"
        "# the next Tx pair again\n"
        "9,12,13,14\n"
        " 1 , 4 , 2 , 3 \n";
    const MeasurementImport imported = run(text);

    ASSERT_FALSE(imported.fileProblem);
    EXPECT_TRUE(imported.bad.empty());
    // Counts the four data rows, not the three entries they are grouped into.
    EXPECT_EQ(imported.measurements, 4u);
    EXPECT_EQ(
        entriesOf(imported),
        (Entries{{{9, 12}, {{10, 11}, {13, 14}}}, {{13, 16}, {{14, 15}}}, {{1, 4}, {{2, 3}}}}));
    EXPECT_EQ(imported.dataset[0].rxset, (std::vector<int>{10, 11, 13, 14}));
}

// With the default channel count a remote potential electrode is a bad row (see the bad-row test),
// so this file is imported for 4 channels. Row 1 gives c1 = 0 and becomes Tx {9, 0}; row 2 gives
// p2 = 0 and becomes Rx {0, 14}.
TEST_F(Imports, CsvOfTheExportIsReadByItsIdColumnsAndRemoteElectrodesTakeNormalForm)
{
    // The export's own header; its remote electrodes are 0 and have no position. A remote
    // current electrode goes second in its Tx pair, a remote potential electrode first.
    const std::string text =
        "injection,c1,c2,p1,p2,c1_x,c1_y,c1_depth,c2_x,c2_y,c2_depth,p1_x,p1_y,p1_depth,p2_x,"
        "p2_y,p2_depth,k,channel\n"
        "1,0,9,10,11,,,,0.0,0.0,0.0,2.0,0.0,0.0,4.0,0.0,0.0,25.1,1\n"
        "2,12,13,14,0,6.0,0.0,0.0,8.0,0.0,0.0,10.0,0.0,0.0,,,,3.0,\n";
    const MeasurementImport imported = run(text, {.channels = 4});

    ASSERT_FALSE(imported.fileProblem);
    EXPECT_TRUE(imported.bad.empty());
    EXPECT_EQ(entriesOf(imported), (Entries{{{9, 0}, {{10, 11}}}, {{12, 13}, {{0, 14}}}}));
}

// At 5 m, the surface x 0, 5, 10 and 15 match ids 9 to 12. The left borehole at x 0 holds 1 to 4
// at depths 5 to 20, and the right one at x 75 holds 25 and 26 at depths 5 and 10. In row 1, x
// 0.04 is 0.04 off 0 and x 9.97 is 0.03 off 10, both within 0.05. Empty depth cells count as the
// surface, and the empty b_x in the last row gives the remote electrode 0.
TEST_F(Imports, CsvByPositionsMatchesEachElectrodeWithinTheTolerance)
{
    // 5 m between electrodes; the boreholes by their depth, a remote electrode by an empty cell.
    const std::string text =
        "a_x;b_x;m_x;n_x;a_depth;b_depth;m_depth;n_depth\n"
        "0.04;15;5;9.97;;;;\n"
        "0;0;0;0;5;20;10;15\n"   // the left borehole
        "0;75;0;75;5;5;10;10\n"  // across from the left borehole to the right one
        "0;;5;10;;;;\n";         // pole-dipole on the surface
    const MeasurementImport imported = run(text, {.spacing = 5.0, .tolerance = 0.05});

    ASSERT_FALSE(imported.fileProblem);
    EXPECT_TRUE(imported.bad.empty()) << qv::badRowsText(imported.bad, 10);
    EXPECT_EQ(entriesOf(imported), (Entries{{{9, 12}, {{10, 11}}},
                                            {{1, 4}, {{2, 3}}},
                                            {{1, 25}, {{2, 26}}},
                                            {{9, 0}, {{10, 11}}}}));
}

// The file's electrodes 1 to 4 match ids 9 to 12; 3.01 lies 0.01 off 3, within 0.02. Electrode 5
// at z -1 is 1 m down at x 0, so it matches in the left borehole. The measurement "1 0 2 3" has b
// = 0 and becomes Tx {9, 0}.
TEST_F(Imports, UnifiedDataMatchesTheFilesElectrodesByPositionAndReadsTheNamedColumns)
{
    // As the inversion packages write it for the spread at 1 m spacing: "x z" positions (z the
    // height), further data columns, the topography after the measurements.
    const std::string text =
        "5\n"
        "# x z\n"
        "0 0\n"
        "1 0\n"
        "2 0\n"
        "3.01 0\n"
        "0 -1\n"
        "3\n"
        "# rhoa a b m n k\n"
        "100.5 1 4 2 3 6.28\n"
        "99 1 0 2 3 1\n"
        "98 5 4 1 2 1\n"
        "0\n";
    ImportOptions options = unified();
    options.spacing = 1.0;
    options.tolerance = 0.02;
    const MeasurementImport imported = run(text, options);

    ASSERT_FALSE(imported.fileProblem) << *imported.fileProblem;
    EXPECT_THAT(imported.bad, testing::ElementsAre(testing::Field(&BadRow::line, 12u)))
        << "electrode 5 stands in the left borehole, the others on the surface";
    EXPECT_EQ(entriesOf(imported), (Entries{{{9, 12}, {{10, 11}}}, {{9, 0}, {{10, 11}}}}));
}

TEST_F(Imports, EveryBadRowIsListedWithItsLineAndTheGoodOnesAreKept)
{
    struct Case {
        std::string row;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"9,12,10,99", "electrode 99 in column n is not in the spread"},
        {"9,9,10,11", "a and b are the same electrode"},
        {"9,12,11,11", "m and n are the same electrode"},
        {"9,12,12,13", "electrode 12 carries the current and is read as a potential electrode"},
        {"9,twelve,10,11", "text \"twelve\" in column b"},
        {"9,12,10", "no value in column n"},
        {"9,12,2,3", "the design view cannot place it"},
        {"9,12,0,11", "a remote potential electrode cannot be wired"},
        {"9,12,10,11", "the same measurement as line 2"},
        {"12,9,11,10", "the same measurement as line 2"},
    };
    std::string text = "a,b,m,n\n9,12,10,11\n";
    for (const Case& c : cases)
        text += c.row + "\n";
    text += "13,16,14,15\n";

    const MeasurementImport imported = run(text);

    // ASSERT rather than EXPECT, so that bad[k] below stays in range.
    ASSERT_EQ(imported.bad.size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        EXPECT_EQ(imported.bad[k].line, k + 3) << cases[k].row;
        EXPECT_THAT(imported.bad[k].reason, testing::HasSubstr(cases[k].reason)) << cases[k].row;
    }
    EXPECT_EQ(entriesOf(imported), (Entries{{{9, 12}, {{10, 11}}}, {{13, 16}, {{14, 15}}}}));
}

TEST_F(Imports, PositionsAndUnifiedElectrodesThatMatchNothingAreBadRows)
{
    const MeasurementImport byPosition =
        run("a_x,b_x,m_x,n_x\n0,6,2,4\n0,6,2,4.5\n0,6,x2,4\n", {.tolerance = 0.1});
    EXPECT_EQ(linesOf(byPosition.bad), (std::vector<std::size_t>{3, 4}));
    EXPECT_THAT(byPosition.bad[0].reason,
                testing::HasSubstr("the position x 4.5 (n) matches no electrode of the spread "
                                   "within 0.1 m"));
    EXPECT_THAT(byPosition.bad[1].reason, testing::HasSubstr("text \"x2\" in column m_x"));

    const MeasurementImport byIndex =
        run("3\n# x y z\n0 0 0\n2 0 0\n3 0 0\n2\n# a b m n\n1 2 7 3\n2 1 3 0\n", unified(4));
    EXPECT_EQ(linesOf(byIndex.bad), (std::vector<std::size_t>{8, 9}));
    EXPECT_THAT(byIndex.bad[0].reason,
                testing::HasSubstr("electrode 7 in column m is not in the file's list of 3"));
    EXPECT_THAT(byIndex.bad[1].reason,
                testing::HasSubstr("electrode 3 of the file (line 5) at x 3.0, y 0.0, z 0.0 "
                                   "matches no electrode"));
}

TEST_F(Imports, RemoteElectrodesAndIdleElectrodesTheSpreadLacksAreBadRows)
{
    // Both remote electrodes are switched off in the fixture's spread before run. The import for 4
    // channels makes the remote P2 row fail on the spread, not on the wiring.
    data.spread.spreadremotec2 = false;
    data.spread.spreadremotep2 = false;
    const MeasurementImport imported = run("a,b,m,n\n9,0,10,11\n9,12,0,11\n", {.channels = 4});
    ASSERT_EQ(imported.bad.size(), 2u);
    EXPECT_EQ(imported.bad[0].reason,
              "a remote current electrode, but the spread has no remote C2");
    EXPECT_EQ(imported.bad[1].reason,
              "a remote potential electrode, but the spread has no remote P2");
}

// Every case must set fileProblem and leave the dataset empty, so no row of such a file is kept.
TEST_F(Imports, AFileThatCannotBeReadAtAllSaysWhy)
{
    struct Case {
        std::string text;
        ImportOptions options;
        std::string problem;
    };
    const std::vector<Case> cases{
        {"", {}, "no header"},
        {"x,y,z\n1,2,3\n", {}, "names neither the columns a, b, m, n"},
        {"a_x,b_x,m_x,n_x\n", {.match = CsvMatch::Ids}, "does not name the columns a, b, m, n"},
        {"a,b,m,n\n", {.match = CsvMatch::Positions}, "does not name the position columns"},
        {"# nothing\nelectrodes\n", unified(), "line 2: the number of electrodes is missing"},
        {"2\n0 0 0\n", unified(), "the file ends after 1 of its 2 electrodes"},
        {"1\n0 0 0\n4\n1 1 1 1\n", unified(), "the file ends after 1 of its 4 measurements"},
    };
    for (const Case& c : cases) {
        const MeasurementImport imported = run(c.text, c.options);
        ASSERT_TRUE(imported.fileProblem) << c.text;
        EXPECT_THAT(*imported.fileProblem, testing::HasSubstr(c.problem)) << c.text;
        EXPECT_TRUE(imported.dataset.empty());
    }
}

TEST_F(Imports, AStopAskedForDropsTheImport)
{
    struct StopAt final : qv::WorkPoll {
        explicit StopAt(std::size_t calls) : left(calls) {}
        // Post-decrement: poll answers true on call number calls + 1. After that left wraps to the
        // largest size_t, so later polls answer false.
        bool poll(std::size_t, std::size_t) override { return left-- == 0; }
        std::size_t left;
    };
    const std::string text = "a,b,m,n\n9,12,10,11\n13,16,14,15\n";
    // The three counts stop the import at its first, second and third poll; each one must leave
    // stopped set.
    for (std::size_t calls : {0u, 1u, 2u}) {
        StopAt stop(calls);
        const MeasurementImport imported = qv::importMeasurements(data, text, {}, &stop);
        EXPECT_TRUE(imported.stopped) << calls;
    }
    // 100 polls are more than this three-line file reaches, so the import must run through.
    StopAt never(100);
    EXPECT_FALSE(qv::importMeasurements(data, text, {}, &never).stopped);
}

TEST(ImportFormats, ACsvFileIsReadAsCsvAndAnyOtherAsUnifiedData)
{
    EXPECT_EQ(qv::importFormatOf("scheme.csv"), ImportFormat::Csv);
    // The extension is matched regardless of case and regardless of the directories before the
    // file name.
    EXPECT_EQ(qv::importFormatOf("/data/SCHEME.CSV"), ImportFormat::Csv);
    EXPECT_EQ(qv::importFormatOf("scheme.dat"), ImportFormat::UnifiedData);
    EXPECT_EQ(qv::importFormatOf("scheme.ohm"), ImportFormat::UnifiedData);
}

TEST(ImportFormats, AnImportStartsFromTheFilesFormatAndTheOverviewsChannelCount)
{
    struct Case {
        const char* path;
        int channeltype;
        ImportFormat format;
        int channels;
    };
    // A channeltype of 0 gives 12 channels; 4, 8 and 12 are taken as they stand.
    for (const Case& c :
         {Case{"a.csv", 0, ImportFormat::Csv, 12}, Case{"a.dat", 4, ImportFormat::UnifiedData, 4},
          Case{"a.CSV", 8, ImportFormat::Csv, 8},
          Case{"a.ohm", 12, ImportFormat::UnifiedData, 12}}) {
        const qv::ImportOptions options = qv::importOptionsFor(c.path, c.channeltype);
        EXPECT_EQ(options.format, c.format) << c.path;
        EXPECT_EQ(options.channels, c.channels) << c.path;
    }
}

}  // namespace

TEST(MeasurementImport, TheCountOfRefusedRowsReadsRight)
{
    // One row takes the singular, and any other count the plural.
    const std::vector<std::pair<std::size_t, std::string>> cases = {
        {1, "1 row cannot be imported"}, {2, "2 rows cannot be imported"},
        {1000, "1000 rows cannot be imported"}};
    for (const auto& [rows, text] : cases)
        EXPECT_EQ(qv::rowsRefusedText(rows), text);
}
