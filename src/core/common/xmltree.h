#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace qv {

// One element of a parsed document. `text` is the character data before the first child element
// (for a mixed-content `Rx` that is the pair, before its `Channel`); it is kept as read, so each
// reader trims what it needs. Name and text point into the document that holds the element.
struct XmlElement {
    static constexpr std::uint32_t none = 0xFFFFFFFFu;
    std::string_view name;
    std::string_view text;
    std::uint32_t firstChild = none;
    std::uint32_t nextSibling = none;
};

// A parsed document held flat, so that even a very deep document is built and dropped without
// recursion, and a large one costs a few dozen bytes per element. The root is element 0. A
// document can be moved but not copied: its elements point into its own storage.
class XmlDocument {
public:
    XmlDocument() = default;
    XmlDocument(XmlDocument&&) = default;
    XmlDocument& operator=(XmlDocument&&) = default;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    std::vector<XmlElement> elements;

    const XmlElement& root() const { return elements.front(); }
    // Every child of that name, in document order: a repeated element is always a list.
    std::vector<const XmlElement*> children(const XmlElement& parent, std::string_view name) const;
    std::vector<const XmlElement*> children(const XmlElement& parent) const;
    // The first child of that name, or nullptr.
    const XmlElement* child(const XmlElement& parent, std::string_view name) const;

private:
    friend class XmlTreeBuilder;
    std::vector<char> textPool_;
    std::unordered_set<std::string> names_;
};

// Parses a whole document. The declared encoding is honoured (UTF-8 when none is declared); a
// document whose bytes are not valid UTF-8 and that fails to parse for that reason is read again
// as Windows-1252, the code page older tools wrote. External entities are never loaded, and
// expat's protection against entity expansion stays on. Returns false, with a reason in `error`,
// for anything that is not a well-formed document.
bool parseXml(std::string_view bytes, XmlDocument& document, std::string* error = nullptr);

bool isValidUtf8(std::string_view bytes);
std::string windows1252ToUtf8(std::string_view bytes);

// Element text without the white space around it.
std::string trimmedText(std::string_view text);

}  // namespace qv
