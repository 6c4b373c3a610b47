/*
 * Round trips through import and export. A CSV scheme is imported into a Protocol, exported as CSV
 * or unified data, and imported again into a fresh Protocol; the Protocol file text, the channel
 * assignment and the CSV re-export of both must agree. Protocol wraps a GUIdata holding the
 * spread, a name and a description. take asserts a clean import before takeImport moves it into
 * data, so exported and protocolFile read what was taken. A second test checks that the design
 * view holds one data point for each imported Rx pair.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "app/protocolopening.h"
#include "export/measurementexport.h"
#include "import/measurementimport.h"
#include "importspread.h"
#include "protocol/protocolfile.h"
#include "view/visualmodel.h"

using qv::ImportFormat;
using qv::ImportOptions;

namespace {

// Measurements a Python script would write for the spread: dipoles along the surface, more Rx
// pairs for one Tx pair than there are channels, a gradient, the left borehole alone, across
// from the left borehole to the right one, pole-dipole with the remote C2 and, for 4 channels,
// pole-pole with both remote electrodes.
std::string schemeCsv(bool remotePotential)
{
    std::string text = "a,b,m,n\n";
    const auto row = [&text](int a, int b, int m, int n) {
        text += std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(m) + ","
                + std::to_string(n) + "\n";
    };
    // Tx 9,10 with Rx pairs 11-12 up to 23-24 gives 13 pairs, more than even 12 channels hold at
    // once.
    for (int m = 11; m <= 23; ++m)
        row(9, 10, m, m + 1);
    // The gradient: Tx 9,24 with seven Rx pairs 10-11, 12-13 and so on to 22-23.
    for (int m = 10; m <= 22; m += 2)
        row(9, 24, m, m + 1);
    for (int m = 3; m <= 7; ++m)
        row(1, 2, m, m + 1);
    row(1, 25, 2, 26);
    row(1, 25, 3, 27);
    // The remote C2 is written first in one row and second in the other; the import puts it second
    // in both.
    row(0, 11, 12, 13);
    row(11, 0, 13, 14);
    // Only for 4 channels: with more channels a remote potential electrode is a bad row, and take
    // asserts there are none.
    if (remotePotential)
        row(15, 0, 0, 16);
    return text;
}

struct Protocol {
    explicit Protocol(int channels) : channels(channels)
    {
        qvtest::buildLineWithTwoBoreholes(data);
        data.protocolname = "P";
        data.protocoldescription = "D";
    }
    void take(const std::string& text, ImportFormat format)
    {
        qv::MeasurementImport imported = qv::importMeasurements(
            data, text, ImportOptions{.format = format, .channels = channels});
        // A failing ASSERT returns from take, so takeImport never sees a refused file.
        ASSERT_FALSE(imported.fileProblem) << *imported.fileProblem;
        ASSERT_TRUE(imported.bad.empty()) << qv::badRowsText(imported.bad, 20);
        qv::takeImport(data, std::move(imported));
    }
    std::string exported(qv::ExportFormat format) const
    {
        std::string text;
        // Gathers each piece the writers emit into text and answers true to every piece.
        const qv::TextOut out = [&text](std::string_view piece) {
            text.append(piece);
            return true;
        };
        std::string error;
        if (format == qv::ExportFormat::Csv) {
            // The CSV writer needs the design view model; both writers use 2.0 as the spacing.
            const auto view = qv::protocolViewModel(data);
            EXPECT_TRUE(qv::writeMeasurementCsv(data, *view, 2.0, out, error)) << error;
        } else {
            EXPECT_TRUE(qv::writeUnifiedData(data, 2.0, out, error)) << error;
        }
        return text;
    }
    std::string protocolFile() const
    {
        // Both Protocols write their file with importedArraycode, so the texts can be compared
        // directly.
        return qv::protocolFileText(data.protocolFileInput(qv::importedArraycode));
    }

    int channels;
    qv::GUIdata data{""};
};

TEST(ImportRoundTrip, ExportThenImportGivesTheSameMeasurementsAndChannels)
{
    struct Case {
        int channels;
        qv::ExportFormat format;
    };
    for (const Case& c : {Case{12, qv::ExportFormat::UnifiedData}, Case{12, qv::ExportFormat::Csv},
                          Case{8, qv::ExportFormat::UnifiedData}, Case{4, qv::ExportFormat::Csv},
                          Case{4, qv::ExportFormat::UnifiedData}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, "
                     + (c.format == qv::ExportFormat::Csv ? "CSV" : "unified data"));
        Protocol original(c.channels);
        original.take(schemeCsv(c.channels == 4), ImportFormat::Csv);
        // Refers to the first Protocol's dataset, which take has just filled.
        const qv::Dataset& dataset = *original.data.dataset;
        // The injection of 13 Rx pairs runs in more than one.
        std::map<qv::IdPair, int> entriesOfTx;
        for (const qv::DatasetEntry& entry : dataset)
            ++entriesOfTx[entry.tx];
        // The 13 Rx pairs of Tx 9,10 must be split over more than one entry, even at 12 channels.
        EXPECT_GT(entriesOfTx[(qv::IdPair{9, 10})], 1);

        Protocol again(c.channels);
        again.take(original.exported(c.format), c.format == qv::ExportFormat::Csv
                                                    ? ImportFormat::Csv
                                                    : ImportFormat::UnifiedData);

        EXPECT_EQ(again.protocolFile(), original.protocolFile());
        EXPECT_EQ(again.data.channelassignment, original.data.channelassignment);
        // Only the 4-channel protocols have an empty channel assignment.
        EXPECT_EQ(original.data.channelassignment.empty(), c.channels == 4);
        // The check before a Protocol file is written finds every imported channel wired.
        qv::ChannelAssignment checked = original.data.channelassignment;
        const qv::ChannelCheck check =
            qv::checkChannels(dataset, checked, qv::switchAddressTable(original.data.spread),
                              original.data.channelTables());
        EXPECT_TRUE(check.reassigned.empty());
        EXPECT_TRUE(check.unassignable.empty());
        EXPECT_EQ(checked, original.data.channelassignment);
        // The second Protocol, re-exported as CSV, must give the first one's CSV text.
        EXPECT_EQ(again.exported(qv::ExportFormat::Csv), original.exported(qv::ExportFormat::Csv));
    }
}

TEST(ImportRoundTrip, EveryImportedMeasurementIsADataPointOfTheDesignView)
{
    Protocol imported(4);
    imported.take(schemeCsv(true), ImportFormat::Csv);
    const auto view = qv::protocolViewModel(imported.data);
    // Data points are summed over the surface configurations and every borehole list and
    // borehole-to-borehole list.
    std::size_t points = view->spearconfigs.size();
    for (const auto& configurations : view->borelogconfigs)
        points += configurations.size();
    for (const auto& configurations : view->boreboreconfigs)
        points += configurations.size();
    EXPECT_EQ(points, qv::rxPairCount(*imported.data.dataset));
    // The two rows from Tx 1,25 of schemeCsv.
    EXPECT_EQ(view->boreboreconfigs[0].size(), 2u) << "the two measurements across the boreholes";
    EXPECT_TRUE(imported.data.protocolchanged);
    // Taking an import marks the protocol changed and sets spreaddisabled.
    EXPECT_TRUE(imported.data.spread.spreaddisabled);
}

}  // namespace
