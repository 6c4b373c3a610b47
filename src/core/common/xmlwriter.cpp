/*
 * Appends a pretty-printed document to one string, starting from the declaration passed in. Each
 * element begins with newLine, which writes "\n" and then level_ tabs, so the first element starts
 * on the line after the declaration and the text never ends with a line end. open and close raise
 * and lower level_ around the elements between them.
 */
#include "common/xmlwriter.h"

namespace qv {

XmlTextWriter::XmlTextWriter(std::string_view declaration) : text_(declaration)
{
}

void XmlTextWriter::newLine()
{
    text_ += '\n';
    text_.append(static_cast<std::size_t>(level_), '\t');
}

void XmlTextWriter::startTag(std::string_view name)
{
    text_ += '<';
    text_ += name;
    text_ += '>';
}

void XmlTextWriter::endTag(std::string_view name)
{
    text_ += "</";
    text_ += name;
    text_ += '>';
}

void XmlTextWriter::open(std::string_view name)
{
    newLine();
    startTag(name);
    ++level_;
}

void XmlTextWriter::close(std::string_view name)
{
    // Lowering first puts the end tag at its start tag's indentation: open("a"), textElement("b",
    // "1"), close("a") yields "\n<a>\n\t<b>1</b>\n</a>".
    --level_;
    newLine();
    endTag(name);
}

void XmlTextWriter::textElement(std::string_view name, std::string_view text)
{
    newLine();
    startTag(name);
    // The text goes between the tags with no line break, so its white space is kept as given.
    appendEscaped(text_, text);
    endTag(name);
}

void XmlTextWriter::textElementWithChild(std::string_view name,
                                         std::string_view text,
                                         std::string_view childName,
                                         std::string_view childText)
{
    newLine();
    startTag(name);
    appendEscaped(text_, text);
    startTag(childName);
    appendEscaped(text_, childText);
    endTag(childName);
    endTag(name);
}

void XmlTextWriter::appendEscaped(std::string& out, std::string_view text)
{
    // Most text (all numbers) holds nothing to escape.
    if (text.find_first_of("&<>") == std::string_view::npos) {
        out += text;
        return;
    }
    // Only these three characters are replaced; quotes pass through, as the writer puts text only
    // inside elements and writes no attributes.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
}

}  // namespace qv
