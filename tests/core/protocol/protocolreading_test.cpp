/*
 * Tests the protocol reader qv::xmltodata in two ways. First, a text whose Measures are read
 * without the XML parser must give exactly the same ProtocolFileContent as the same text sent
 * through the parser, both with and without an id list. Second, a text that is cut off or has a
 * second root gives no read at all, while a well-formed one gives its single Measure.
 * expectSameRead compares every field of two reads, including what was dropped. protocolWith wraps
 * the Measure text in a fixed Protocol document, so two texts differ only inside the Sequence.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "protocol/protocolreader.h"

namespace {

// Everything a read gives, compared as a whole.
void expectSameRead(const std::optional<qv::ProtocolFileContent>& read,
                    const std::optional<qv::ProtocolFileContent>& expected,
                    const std::string& what)
{
    // When exactly one read exists, this ASSERT returns from the helper, so the dereferences below
    // never touch an empty optional. Two empty reads count as the same read.
    ASSERT_EQ(read.has_value(), expected.has_value()) << what;
    if (!read)
        return;
    EXPECT_EQ(read->dataset, expected->dataset) << what;
    EXPECT_EQ(read->channels, expected->channels) << what;
    EXPECT_EQ(read->name, expected->name) << what;
    EXPECT_EQ(read->description, expected->description) << what;
    EXPECT_EQ(read->spreadfiles, expected->spreadfiles) << what;
    EXPECT_EQ(read->arraycode, expected->arraycode) << what;
    EXPECT_EQ(read->dropped.unknownIds, expected->dropped.unknownIds) << what;
    EXPECT_EQ(read->dropped.unreadable, expected->dropped.unreadable) << what;
}

// Name, one SpreadFile and Arraycode 3 never change, so any difference between two reads comes
// from the Sequence alone. The text after the Sequence stays at its default newline in every case
// here.
std::string protocolWith(const std::string& measures, const std::string& afterSequence = "\n")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Protocol>\n\t<Name>n</Name>\n"
           "\t<SpreadFile>a.xml</SpreadFile>\n\t<Arraycode>3</Arraycode>\n\t<Sequence>"
           + measures + "</Sequence>" + afterSequence + "</Protocol>\n";
}

// The Measures of a file as the program writes it are taken without the XML parser. Whatever
// the text, the read must equal that of the parser alone, which a comment right after the
// Sequence's start tag forces: it is nothing to the protocol, but no Measure follows the tag.
TEST(ProtocolReading, MeasuresTakenAsWrittenReadAsTheParserReadsThem)
{
    const std::string usual =
        "\n\t\t<Measure>\n\t\t\t<Tx>1 2</Tx>\n\t\t\t<Rx>3 4<Channel>2</Channel></Rx>\n"
        "\t\t\t<Rx>5 6</Rx>\n\t\t</Measure>\n";
    const struct {
        const char* what;
        std::string measures;
    } cases[] = {
        {"as written", usual + usual},
        {"no white space", "<Measure><Tx>7 8</Tx><Rx>1 2<Channel>12</Channel></Rx></Measure>"},
        {"a Measure with an attribute in the middle",
         usual + "<Measure id=\"x\"><Tx>1 3</Tx><Rx>4 5</Rx></Measure>" + usual},
        {"a comment between Measures", usual + "<!-- c -->" + usual},
        {"a character reference", usual + "<Measure><Tx>1 &#50;</Tx><Rx>3 4</Rx></Measure>"},
        {"CDATA in an Rx", usual + "<Measure><Tx>1 2</Tx><Rx><![CDATA[3 4]]></Rx></Measure>"},
        {"an unknown element in a Measure", "<Measure><Tx>1 2</Tx><X/><Rx>3 4</Rx></Measure>"},
        {"two Tx", "<Measure><Tx>1 2</Tx><Tx>9 8</Tx><Rx>3 4</Rx></Measure>"},
        {"Rx before Tx", "<Measure><Rx>3 4</Rx><Tx>1 2</Tx></Measure>"},
        {"unreadable numbers", "<Measure><Tx>1 -2 3</Tx><Rx>3 4</Rx></Measure>" + usual},
        {"a channel out of range",
         "<Measure><Tx>1 2</Tx><Rx>3 4<Channel>13</Channel></Rx></Measure>"},
        {"an empty Rx and Channel",
         "<Measure><Tx>1 2</Tx><Rx></Rx><Rx>3 4<Channel></Channel></Rx></Measure>"},
        {"a repeated pair",
         "<Measure><Tx>1 2</Tx><Rx>3 4<Channel>1</Channel></Rx><Rx>4 "
         "3<Channel>5</Channel></Rx></Measure>"},
        {"tabs inside the numbers", "<Measure><Tx>1\t2</Tx><Rx>3 4</Rx></Measure>"},
        {"spaces in an end tag", "<Measure><Tx>1 2</Tx ><Rx>3 4</Rx></Measure>"},
        {"no Measures", "\n\t"},
    };
    // Each case covers a kind of text the reader without the parser might handle differently:
    // comments, character references, CDATA, attributes, unknown or repeated elements, odd
    // whitespace, out-of-range channels and repeated pairs.
    for (const auto& c : cases) {
        const std::string text = protocolWith(c.measures);
        const std::string parsed = protocolWith("<!---->" + c.measures);
        expectSameRead(qv::xmltodata(text, nullptr), qv::xmltodata(parsed, nullptr), c.what);
        // The same two texts are read again with an id list, so the two paths must also agree when
        // ids are given, including on dropped.unknownIds.
        const std::vector<int> ids{5, 6, 1, 2, 3, 4, 7, 8, 9};
        expectSameRead(qv::xmltodata(text, &ids), qv::xmltodata(parsed, &ids), c.what);
    }
}

// A text cut off anywhere, or followed by a second root, gives std::nullopt rather than the
// Measures read so far. A Sequence tag inside a comment, or a Sequence nested in another element,
// is not the one that gets read.
TEST(ProtocolReading, TextsThatAreNotWellFormedStayUnread)
{
    const std::string measure = "<Measure><Tx>1 2</Tx><Rx>3 4</Rx></Measure>";
    const std::string head = "<?xml version=\"1.0\"?><Protocol><Sequence>";
    const struct {
        const char* what;
        std::string text;
        bool readable;
    } cases[] = {
        {"ends after the Measures", head + measure + measure, false},
        {"ends inside a Measure", head + measure + "<Measure><Tx>1 2</Tx>", false},
        {"the Sequence never closed", head + measure + "</Protocol>", false},
        {"a second root after it", head + measure + "</Sequence></Protocol><Protocol/>", false},
        {"complete", head + measure + "</Sequence></Protocol>", true},
        {"the tag inside a comment first",
         "<?xml version=\"1.0\"?><Protocol><!-- <Sequence> --><Sequence>" + measure
             + "</Sequence></Protocol>",
         true},
        {"a Sequence inside another element",
         "<Protocol><Other><Sequence>" + measure + "</Sequence></Other><Sequence>" + measure
             + "</Sequence></Protocol>",
         true},
    };
    for (const auto& c : cases) {
        const std::optional<qv::ProtocolFileContent> read = qv::xmltodata(c.text, nullptr);
        EXPECT_EQ(read.has_value(), c.readable) << c.what;
        // Each readable case has one Measure in the Sequence directly under Protocol, so it gives
        // one dataset entry. In the nested case, the Measure inside Other must not add a second
        // one.
        if (read)
            EXPECT_EQ(read->dataset.size(), 1u) << c.what;
    }
}

}  // namespace
