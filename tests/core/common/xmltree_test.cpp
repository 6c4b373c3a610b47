/*
 * Checks the XML reader. parseXml fills an XmlDocument, whose root, child and children calls find
 * elements by name. trimmedText and isValidUtf8 are checked alongside it. The cases cover text
 * mixed with child elements, the refusal of broken or entity-expanding input, external entities
 * that are skipped, very deep nesting, random bytes, and single-byte text re-encoded into UTF-8.
 */
#include <gtest/gtest.h>

#include <random>

#include "common/xmltree.h"

namespace {

// Parses into a local document and moves it to out only when the caller passes one, so the refusal
// cases can check the return value alone. The document is moved even when parsing failed.
bool parses(const std::string& text, qv::XmlDocument* out = nullptr)
{
    qv::XmlDocument document;
    const bool ok = qv::parseXml(text, document);
    if (out)
        *out = std::move(document);
    return ok;
}

TEST(XmlTree, RepeatedElementsAreListsAndMixedTextStopsAtTheFirstChild)
{
    qv::XmlDocument document;
    ASSERT_TRUE(parses("<a><b>1</b><c/><b> 2 </b><rx>5 6<Channel>3</Channel>tail</rx></a>", &document));
    const qv::XmlElement& root = document.root();
    EXPECT_EQ(root.name, "a");
    // Both b elements come back in document order, and the c between them is skipped. The second b
    // keeps its surrounding spaces, which trimmedText strips.
    const auto bs = document.children(root, "b");
    ASSERT_EQ(bs.size(), 2u);
    EXPECT_EQ(qv::trimmedText(bs[1]->text), "2");
    EXPECT_EQ(document.children(root, "missing").size(), 0u);
    const qv::XmlElement* rx = document.child(root, "rx");
    ASSERT_NE(rx, nullptr);
    // The element's text holds only what comes before its first child. The "tail" after Channel is
    // not appended to it.
    EXPECT_EQ(rx->text, "5 6");
    EXPECT_EQ(document.child(*rx, "Channel")->text, "3");
}

TEST(XmlTree, HostileAndBrokenDocumentsAreRefused)
{
    // Builds a chain of entities: lol1 holds ten lol references, and each lolN for N from 2 to 9
    // holds ten references to the level below, so expanding lol9 once would give 10^9 copies of
    // "lol".
    std::string laughs = R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">)";
    laughs += R"(<!ENTITY lol1 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">)";
    for (int i = 2; i <= 9; ++i)
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"" + [&] {
            std::string refs;
            for (int k = 0; k < 10; ++k)
                refs += "&lol" + std::to_string(i - 1) + ";";
            return refs;
        }() + "\">";
    laughs += "]><Protocol><Name>&lol9;</Name></Protocol>";

    // Each case must fail to parse. The label is streamed into the failed expectation so the
    // report names the case.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not xml", "this is not xml"},
        {"empty", ""},
        {"truncated", "<Protocol><Name>P</Name><Seq"},
        {"two roots", "<a/><b/>"},
        {"billion laughs", laughs},
    };
    for (const auto& [what, text] : cases) {
        EXPECT_FALSE(parses(text)) << what;
    }
}

TEST(XmlTree, ExternalEntitiesAreNeverLoaded)
{
    // The DOCTYPE declares an entity that points at a local file by SYSTEM, and parsing must still
    // succeed.
    const std::string text = R"(<?xml version="1.0"?>
        <!DOCTYPE Protocol [<!ENTITY secret SYSTEM "file:///etc/hostname">]>
        <Protocol><Name>&secret;</Name></Protocol>)";
    qv::XmlDocument document;
    ASSERT_TRUE(qv::parseXml(text, document));
    const qv::XmlElement* name = document.child(document.root(), "Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, "") << "the entity is skipped, its file never read";
}

TEST(XmlTree, DeepNestingIsReadWithoutRecursion)
{
    // Builds 100000 nested opening tags followed by as many closing tags. A reader that recursed
    // per level would need that many stack frames.
    constexpr int depth = 100000;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    qv::XmlDocument document;
    ASSERT_TRUE(qv::parseXml(text, document));
    // Each nesting level yields one element, so the document's flat elements store holds exactly
    // depth entries.
    EXPECT_EQ(document.elements.size(), static_cast<std::size_t>(depth));
}

TEST(XmlTree, RandomBytesNeverCrash)
{
    // The fixed seed makes the 200 rounds the same on every run. Each round is 0 to 399 random
    // bytes.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(static_cast<std::size_t>(random() % 400), '\0');
        for (char& c : bytes)
            c = static_cast<char>(random() % 256);
        // Odd rounds put an opening root tag in front, so the reader gets inside an element before
        // it meets the random bytes.
        if (round % 2)
            bytes = "<Protocol>" + bytes;
        qv::XmlDocument document;
        // The result is ignored. The round passes as long as parseXml returns.
        qv::parseXml(bytes, document);
    }
}

TEST(XmlTree, WindowsCodePageUnderAUtf8DeclarationStillOpens)
{
    // "Mølle Süd" and a euro sign in Windows-1252 bytes.
    const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Spread><Name>M\xf8lle "
                             "S\xfc" "d \x80</Name></Spread>";
    qv::XmlDocument document;
    ASSERT_TRUE(qv::parseXml(text, document));
    // The single-byte characters come out re-encoded as UTF-8, even though the declaration already
    // claimed UTF-8.
    EXPECT_EQ(document.child(document.root(), "Name")->text, "M\xc3\xb8lle S\xc3\xbc" "d \xe2\x82\xac");

    // Sound UTF-8 is read as it is.
    ASSERT_TRUE(qv::parseXml("<a>\xc3\xb8</a>", document));
    EXPECT_EQ(document.root().text, "\xc3\xb8");
    // A declared Latin-1 file is honoured.
    ASSERT_TRUE(qv::parseXml("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xf8</a>", document));
    EXPECT_EQ(document.root().text, "\xc3\xb8");
}

TEST(XmlTree, Utf8Validation)
{
    // One string mixes valid sequences of two, three and four bytes.
    EXPECT_TRUE(qv::isValidUtf8("plain \xc3\xb8 \xe2\x82\xac \xf0\x9f\x98\x80"));
    // Each byte string here must be rejected, and the raw bytes are streamed into the failure
    // message to show which one failed.
    for (const char* bad : {"\xff", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"})
        EXPECT_FALSE(qv::isValidUtf8(bad)) << bad;
}

}  // namespace
