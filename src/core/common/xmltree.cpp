/*
 * Parses XML bytes with expat into a flat XmlDocument and answers child queries by walking index
 * links. XmlTreeBuilder receives expat's start, end and text callbacks, appends each element to
 * `elements`, links it to its parent through firstChild and a per-element lastChild, and copies
 * text into one pool. Only after the whole input is parsed does finish point every element's text
 * into that pool. parseXml runs parseOnce with the declared encoding and, for an encoding failure
 * on bytes that are not UTF-8, once more on a Windows-1252 conversion.
 */
#include "common/xmltree.h"

#include <expat.h>

#include <array>
#include <limits>
#include <memory>

namespace qv {

std::vector<const XmlElement*> XmlDocument::children(const XmlElement& parent,
                                                     std::string_view name) const
{
    std::vector<const XmlElement*> found;
    // Children form a singly linked list of indexes: firstChild starts it and nextSibling ends
    // with none, so each query walks only the parent's direct children.
    for (std::uint32_t index = parent.firstChild; index != XmlElement::none;
         index = elements[index].nextSibling)
        if (elements[index].name == name)
            found.push_back(&elements[index]);
    return found;
}

std::vector<const XmlElement*> XmlDocument::children(const XmlElement& parent) const
{
    std::vector<const XmlElement*> found;
    for (std::uint32_t index = parent.firstChild; index != XmlElement::none;
         index = elements[index].nextSibling)
        found.push_back(&elements[index]);
    return found;
}

const XmlElement* XmlDocument::child(const XmlElement& parent, std::string_view name) const
{
    for (std::uint32_t index = parent.firstChild; index != XmlElement::none;
         index = elements[index].nextSibling)
        if (elements[index].name == name)
            return &elements[index];
    return nullptr;
}

// Builds a document from expat's callbacks. Text goes into one pool and names are kept once, so
// that a file of millions of elements stays a few dozen bytes per element.
class XmlTreeBuilder {
public:
    explicit XmlTreeBuilder(XmlDocument& document) : document_(document)
    {
        // Building into a document drops whatever it held before, so a reused document never mixes
        // two parses.
        document_.elements.clear();
        document_.textPool_.clear();
        document_.names_.clear();
    }

    static void XMLCALL start(void* data, const XML_Char* name, const XML_Char** /*attributes*/)
    {
        // Attributes are not read; only names, nesting and text are kept.
        static_cast<XmlTreeBuilder*>(data)->startElement(name);
    }
    static void XMLCALL end(void* data, const XML_Char* /*name*/)
    {
        // Each end callback closes the innermost open element.
        static_cast<XmlTreeBuilder*>(data)->open_.pop_back();
    }
    static void XMLCALL characters(void* data, const XML_Char* text, int length)
    {
        static_cast<XmlTreeBuilder*>(data)->addText(text, static_cast<std::size_t>(length));
    }

    // Points every element's text into the finished pool.
    void finish()
    {
        // Views are made only here because the pool vector reallocates as text is appended; a view
        // taken during parsing could be left pointing at freed storage.
        const char* pool = document_.textPool_.data();
        for (std::size_t i = 0; i < document_.elements.size(); ++i)
            document_.elements[i].text = std::string_view(pool + building_[i].textStart,
                                                          building_[i].textLength);
        // The per-element bookkeeping is not needed once the views are set, so its memory is
        // released.
        building_.clear();
        building_.shrink_to_fit();
    }

private:
    // Parse state kept beside each element at the same index: where its text starts in the pool,
    // how long it is, and its last child so far, so a new child is linked in constant time without
    // walking the sibling list.
    struct Building {
        std::size_t textStart = 0;
        std::uint32_t textLength = 0;
        std::uint32_t lastChild = XmlElement::none;
    };

    std::string_view intern(std::string_view name)
    {
        // Documents use a handful of names; the last few are checked before the set.
        for (std::string_view known : recent_)
            if (known == name)
                return known;
        // std::unordered_set keeps each string in its own node, which rehashing does not move, so
        // the returned view stays valid as more names are added.
        const std::string_view stored = *document_.names_.emplace(name).first;
        recent_[nextRecent_] = stored;
        // The cache is replaced round-robin: the ninth new name overwrites slot 0.
        nextRecent_ = (nextRecent_ + 1) % recent_.size();
        return stored;
    }

    void startElement(const char* name)
    {
        std::vector<XmlElement>& elements = document_.elements;
        const auto index = static_cast<std::uint32_t>(elements.size());
        // Text stays empty and both links none until later events fill them.
        elements.push_back({intern(name), {}, XmlElement::none, XmlElement::none});
        // textStart is the pool's current end, where this element's first text would land.
        building_.push_back({document_.textPool_.size(), 0, XmlElement::none});
        if (!open_.empty()) {
            const std::uint32_t parent = open_.back();
            const std::uint32_t previous = building_[parent].lastChild;
            // The first child sets the parent's firstChild; later ones chain from the previous
            // last child, keeping document order.
            if (previous == XmlElement::none)
                elements[parent].firstChild = index;
            else
                elements[previous].nextSibling = index;
            building_[parent].lastChild = index;
        }
        open_.push_back(index);
    }

    void addText(const char* text, std::size_t length)
    {
        // Text outside the root element has no element to belong to.
        if (open_.empty())
            return;
        const std::uint32_t current = open_.back();
        // Only the text before the first child counts; it arrives in one run of the pool.
        if (document_.elements[current].firstChild != XmlElement::none)
            return;
        // Example: for "<Rx>1 2<Channel>3</Channel></Rx>" expat may deliver "1 2" in several
        // pieces; each lands right after the previous one, "3" then belongs to Channel as the
        // innermost element, and Rx keeps the text "1 2".
        document_.textPool_.insert(document_.textPool_.end(), text, text + length);
        building_[current].textLength += static_cast<std::uint32_t>(length);
    }

    XmlDocument& document_;
    std::vector<std::uint32_t> open_;  // path from the root to the element being read
    std::vector<Building> building_;
    // Holds the last eight interned names, checked before the set.
    std::array<std::string_view, 8> recent_{};
    std::size_t nextRecent_ = 0;
};

namespace {

struct ParserDeleter {
    // Lets unique_ptr release the parser on every return path of parseOnce.
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

bool parseOnce(std::string_view bytes,
               const char* forcedEncoding,
               XmlDocument& document,
               std::string* error,
               bool& failedOnEncoding)
{
    failedOnEncoding = false;
    // A non-null encoding overrides the document's declaration; nullptr lets expat follow the
    // declaration.
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate(forcedEncoding));
    if (!parser) {
        if (error)
            *error = "out of memory";
        return false;
    }
    // The builder is made only once the parser exists, so on "out of memory" the document keeps
    // its earlier content.
    XmlTreeBuilder builder(document);
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), &XmlTreeBuilder::start, &XmlTreeBuilder::end);
    XML_SetCharacterDataHandler(parser.get(), &XmlTreeBuilder::characters);
    // No external entity handler is installed and parameter entities are never parsed, so a
    // document cannot make the reader open another file.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    // Fed in slices: a length above INT_MAX cannot be passed at once.
    constexpr std::size_t slice = std::size_t{1} << 30;
    std::size_t offset = 0;
    bool ok = true;
    // The do-while makes one final XML_Parse call even for empty input, so expat still reports its
    // end-of-input error. Example: for three times 2^30 bytes, three slices of 2^30 are fed and
    // only the third is marked last.
    do {
        const std::size_t length = std::min(slice, bytes.size() - offset);
        const bool last = offset + length == bytes.size();
        if (XML_Parse(parser.get(), bytes.data() + offset, static_cast<int>(length), last)
            != XML_STATUS_OK) {
            ok = false;
            break;
        }
        offset += length;
    } while (offset < bytes.size());

    if (!ok) {
        const XML_Error code = XML_GetErrorCode(parser.get());
        // Only these three codes mark the failure as an encoding matter and allow the Windows-1252
        // retry in parseXml; any other error is final.
        failedOnEncoding = code == XML_ERROR_INVALID_TOKEN || code == XML_ERROR_UNKNOWN_ENCODING
                           || code == XML_ERROR_INCORRECT_ENCODING;
        if (error)
            *error = std::string(XML_ErrorString(code)) + " at line "
                     + std::to_string(XML_GetCurrentLineNumber(parser.get()));
        // Elements are cleared so no half-built tree is left behind; their text views would not
        // yet be set.
        document.elements.clear();
        return false;
    }
    if (document.elements.empty()) {
        if (error)
            *error = "no element";
        return false;
    }
    // finish runs only after a successful parse, when the pool has its final size.
    builder.finish();
    return true;
}

}  // namespace

bool parseXml(std::string_view bytes, XmlDocument& document, std::string* error)
{
    bool failedOnEncoding = false;
    if (parseOnce(bytes, nullptr, document, error, failedOnEncoding))
        return true;
    // A document that fails on encoding but is valid UTF-8 is not retried: converting it would
    // turn its multi-byte characters into different ones.
    if (!failedOnEncoding || isValidUtf8(bytes))
        return false;
    // Bytes that are not UTF-8 under a UTF-8 (or unknown) declaration: an older tool's code page.
    const std::string converted = windows1252ToUtf8(bytes);
    // Forcing "UTF-8" makes expat read the converted bytes as UTF-8 whatever the declaration says;
    // this second call's result and error message replace the first's.
    return parseOnce(converted, "UTF-8", document, error, failedOnEncoding);
}

bool isValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // ASCII bytes stand alone.
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned int codePoint = 0;
        // The lead byte's high bits give the sequence length and its low bits start the code
        // point; a stray continuation byte (0x80 to 0xBF) or a byte from 0xF8 up falls to the else
        // and fails.
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            codePoint = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            codePoint = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            codePoint = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of input fails.
        if (i + static_cast<std::size_t>(length) > n)
            return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms are rejected: C0 80 decodes to 0, below 0x80 for two bytes. Leads F5 to
        // F7 pass the mask but decode above 0x10FFFF, and 0xD800 to 0xDFFF are surrogate halves,
        // not characters.
        const bool overlong = (length == 2 && codePoint < 0x80) || (length == 3 && codePoint < 0x800)
                              || (length == 4 && codePoint < 0x10000);
        if (overlong || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

std::string windows1252ToUtf8(std::string_view bytes)
{
    // 0x80 to 0x9F differ from Latin-1; the five unassigned bytes keep their Latin-1 meaning.
    static constexpr std::array<unsigned int, 32> high = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    // The extra eighth leaves room for the two- and three-byte sequences that high bytes become.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        unsigned int codePoint = c;
        // Only 0x80 to 0x9F go through the table; every other byte is its own code point.
        if (c >= 0x80 && c <= 0x9F)
            codePoint = high[c - 0x80];
        // Every code point here is below 0x10000, so at most three bytes are written. Example:
        // 0xE9 gives 0xC0|(0xE9>>6) = 0xC3 and 0x80|(0xE9&0x3F) = 0xA9.
        if (codePoint < 0x80) {
            out += static_cast<char>(codePoint);
        } else if (codePoint < 0x800) {
            out += static_cast<char>(0xC0 | (codePoint >> 6));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (codePoint >> 12));
            out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
    }
    return out;
}

std::string trimmedText(std::string_view text)
{
    // The six ASCII white space characters, tested directly so no locale is involved.
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

}  // namespace qv
