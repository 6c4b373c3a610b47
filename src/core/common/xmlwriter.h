#pragma once

#include <string>
#include <string_view>

namespace qv {

// Builds the text of a pretty-printed document: one element per line, one tab of indentation per
// level, "&", "<" and ">" in text written as entities. Lines are separated by "\n"; the document
// ends with the last end tag, without a line end.
class XmlTextWriter {
public:
    explicit XmlTextWriter(std::string_view declaration);

    void open(std::string_view name);   // a start tag on its own line
    void close(std::string_view name);  // an end tag on its own line
    void textElement(std::string_view name, std::string_view text);
    // An element whose text is followed directly by one child element, on one line.
    void textElementWithChild(std::string_view name,
                              std::string_view text,
                              std::string_view childName,
                              std::string_view childText);

    const std::string& text() const { return text_; }
    std::string take() { return std::move(text_); }
    // The text written since the last call, handed on (to a file) and forgotten; the document
    // goes on where it stood.
    std::string_view pending() const { return text_; }
    void forgetPending() { text_.clear(); }

    static void appendEscaped(std::string& out, std::string_view text);

private:
    void newLine();
    void startTag(std::string_view name);
    void endTag(std::string_view name);

    std::string text_;
    int level_ = 0;
};

}  // namespace qv
