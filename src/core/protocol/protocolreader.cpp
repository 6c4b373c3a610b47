#include "protocol/protocolreader.h"

#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

#include "common/numbertext.h"
#include "common/progress.h"
#include "common/xmltree.h"

namespace qv {

namespace {

// Splits at single spaces, dropping empty pieces; false when a piece is not an integer.
bool readIds(std::string_view text, std::vector<int>& ids)
{
    ids.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start) {
            long long id = 0;
            if (!parseInteger(std::string(text.substr(start, end - start)), id) || id < INT32_MIN
                || id > INT32_MAX)
                return false;
            ids.push_back(static_cast<int>(id));
        }
        start = end + 1;
    }
    return true;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t skipSpace(std::string_view text, std::size_t at)
{
    while (at < text.size() && isSpace(text[at]))
        ++at;
    return at;
}

bool isNumberText(char c)
{
    return (c >= '0' && c <= '9') || c == ' ' || c == '-';
}

bool sameElectrodes(const IdPair& a, const IdPair& b)
{
    return (a[0] == b[0] && a[1] == b[1]) || (a[0] == b[1] && a[1] == b[0]);
}

std::optional<int> readInteger(std::string_view text)
{
    long long value = 0;
    if (parseInteger(trimmedText(text), value) && value >= INT32_MIN && value <= INT32_MAX)
        return static_cast<int>(value);
    return std::nullopt;
}

class IdTranslation {
public:
    explicit IdTranslation(const std::vector<int>* spreadid)
    {
        if (!spreadid)
            return;
        active_ = true;
        for (std::size_t i = 0; i < spreadid->size(); ++i)
            position_.emplace((*spreadid)[i], static_cast<int>(i) + 1);  // the first wins
    }
    bool translate(int& id) const
    {
        if (!active_ || id == 0)
            return true;
        const auto found = position_.find(id);
        if (found == position_.end())
            return false;
        id = found->second;
        return true;
    }

private:
    bool active_ = false;
    std::unordered_map<int, int> position_;
};

// The ids of one Rx electrode set, in order of first use, with a table of those already in it,
// so that a Measure of a million Rx pairs is read in time linear in its pairs.
class RxSetBuilder {
public:
    void start(std::size_t pairs)
    {
        std::size_t capacity = 16;
        while (capacity < 4 * pairs + 1)
            capacity *= 2;
        if (capacity > keys_.size()) {
            keys_.assign(capacity, 0);
            stamps_.assign(capacity, 0);
            currentStamp_ = 0;
        }
        mask_ = keys_.size() - 1;
        if (++currentStamp_ == 0) {
            std::fill(stamps_.begin(), stamps_.end(), 0);
            currentStamp_ = 1;
        }
    }

    // Appends `id` to `set` unless it is in it already.
    void add(int id, std::vector<int>& set)
    {
        const auto mixed = static_cast<std::uint32_t>(id) * 0x9E3779B1u;
        for (std::size_t i = (mixed ^ (mixed >> 15)) & mask_;; i = (i + 1) & mask_) {
            if (stamps_[i] != currentStamp_) {
                stamps_[i] = currentStamp_;
                keys_[i] = id;
                set.push_back(id);
                return;
            }
            if (keys_[i] == id)
                return;
        }
    }

private:
    std::vector<int> keys_;
    std::vector<std::uint32_t> stamps_;
    std::uint32_t currentStamp_ = 0;
    std::size_t mask_ = 0;
};

// Where an open element stands among the elements the reader takes.
enum class Role : std::uint8_t {
    Protocol,
    Name,
    Description,
    SpreadFile,
    Arraycode,
    Sequence,
    Measure,
    Tx,
    Rx,
    Channel,
    Other,  // read past: its text and its children mean nothing to a protocol
};

// One Rx element as read: its pair before translation, or why it gives none.
struct RxRead {
    enum class Kind : std::uint8_t { Pair, Nothing, Unreadable } kind = Kind::Nothing;
    IdPair pair{0, 0};
    std::optional<long long> channel;  // when the first Channel holds an integer
};

// Builds the protocol from expat's callbacks as the text goes by. Only the text before an
// element's first child counts (for a mixed-content Rx that is its pair); the first `Name`,
// `Description`, `Arraycode` and `Sequence` of the root, the first `Tx` of a Measure and the first
// `Channel` of an Rx are taken, every `SpreadFile`, `Measure` and `Rx`.
class ProtocolBuilder {
public:
    ProtocolBuilder(const std::vector<int>* spreadid, std::size_t measures, bool linksOnly)
        : translation_(spreadid), linksOnly_(linksOnly)
    {
        content_.dataset.reserve(measures);
    }

    static void XMLCALL start(void* data, const XML_Char* name, const XML_Char** /*attributes*/)
    {
        ProtocolBuilder& builder = *static_cast<ProtocolBuilder*>(data);
        ++builder.events;
        builder.startElement(name);
    }
    static void XMLCALL end(void* data, const XML_Char* /*name*/)
    {
        ProtocolBuilder& builder = *static_cast<ProtocolBuilder*>(data);
        ++builder.events;
        builder.endElement();
    }
    static void XMLCALL characters(void* data, const XML_Char* text, int length)
    {
        ProtocolBuilder& builder = *static_cast<ProtocolBuilder*>(data);
        ++builder.events;
        if (!builder.open_.empty() && builder.open_.back().collecting)
            builder.text_.append(text, static_cast<std::size_t>(length));
    }

    bool notProtocol() const { return notProtocol_; }

    // Whether the parser stands just inside the protocol's first Sequence, whose start tag ends
    // at `offset` of the text, with nothing of the text after it read yet.
    bool justInsideFirstSequence(std::size_t offset) const
    {
        return open_.size() == 2 && open_.back().role == Role::Sequence && sequenceTagAt_ >= 0
               && static_cast<std::size_t>(sequenceTagAt_ + sequenceTagLength_) == offset;
    }

    // Takes the Measures that follow in the text from `from` on as this program writes them (the
    // Tx, Rx and Channel elements with their numbers, white space between elements) straight
    // from the text: the builder gets the same calls as from the parser. Stops before the first
    // Measure written in any other way, or anything else, and answers where the parser goes on;
    // everything skipped was a whole Measure or white space between Measures, so the parser
    // reads on as if the text went on from there. `poll` is asked about every megabyte.
    std::size_t takeMeasures(std::string_view text, std::size_t from, WorkPoll* poll, bool& stopped)
    {
        constexpr std::size_t pollEvery = std::size_t{1} << 20;
        std::size_t at = skipSpace(text, from);
        std::size_t polled = at;
        for (;;) {
            const std::size_t end = scanMeasure(text, at);
            if (end == std::string_view::npos)
                return at;
            for (const Piece& piece : pieces_) {
                ++events;
                switch (piece.kind) {
                    case Piece::Kind::Open:
                        startElement(piece.name);
                        break;
                    case Piece::Kind::Text:
                        if (!open_.empty() && open_.back().collecting)
                            text_.append(text.substr(piece.at, piece.length));
                        break;
                    case Piece::Kind::Close:
                        endElement();
                        break;
                }
            }
            at = skipSpace(text, end);
            if (poll && at - polled >= pollEvery) {
                polled = at;
                if (poll->poll(at, text.size())) {
                    stopped = true;
                    return at;
                }
            }
        }
    }
    bool sawRoot() const { return sawRoot_; }
    bool stoppedAtSequence() const { return stoppedAtSequence_; }
    ProtocolFileContent take() { return std::move(content_); }

    XML_Parser parser = nullptr;
    std::size_t events = 0;  // elements begun and ended and pieces of text seen, for the feeding

private:
    struct Open {
        Role role;
        bool collecting;  // its text is being gathered: no child element yet
    };

    // What the parser reports of a Measure written as this program writes it.
    struct Piece {
        enum class Kind : std::uint8_t { Open, Text, Close } kind;
        const char* name = nullptr;  // of an element opened
        std::size_t at = 0;          // of a text: where it stands in the text, and its length
        std::size_t length = 0;
    };

    // The pieces of the Measure at `at`, written with nothing but the elements of a Measure,
    // numbers and white space between elements; the offset after it, or npos (and no pieces
    // to go by) for anything else.
    std::size_t scanMeasure(std::string_view text, std::size_t at)
    {
        pieces_.clear();
        const auto take = [&text, &at](std::string_view tag) {
            if (text.compare(at, tag.size(), tag) != 0)
                return false;
            at += tag.size();
            return true;
        };
        const auto number = [&text, &at, this] {
            const std::size_t start = at;
            while (at < text.size() && isNumberText(text[at]))
                ++at;
            if (at > start)
                pieces_.push_back({Piece::Kind::Text, nullptr, start, at - start});
        };
        const auto element = [&](const char* name, std::string_view close) {
            pieces_.push_back({Piece::Kind::Open, name});
            number();
            if (!take(close))
                return false;
            pieces_.push_back({Piece::Kind::Close});
            return true;
        };
        if (!take("<Measure>"))
            return std::string_view::npos;
        pieces_.push_back({Piece::Kind::Open, "Measure"});
        for (;;) {
            at = skipSpace(text, at);
            if (take("</Measure>")) {
                pieces_.push_back({Piece::Kind::Close});
                return at;
            }
            if (take("<Tx>")) {
                if (!element("Tx", "</Tx>"))
                    return std::string_view::npos;
            } else if (take("<Rx>")) {
                pieces_.push_back({Piece::Kind::Open, "Rx"});
                number();
                if (take("<Channel>") && !element("Channel", "</Channel>"))
                    return std::string_view::npos;
                if (!take("</Rx>"))
                    return std::string_view::npos;
                pieces_.push_back({Piece::Kind::Close});
            } else {
                return std::string_view::npos;
            }
        }
    }

    Role roleOf(const char* name) const
    {
        const Role parent = open_.back().role;
        const auto is = [name](const char* wanted) { return std::strcmp(name, wanted) == 0; };
        switch (parent) {
            case Role::Protocol:
                if (is("Name"))
                    return firstName_ ? Role::Name : Role::Other;
                if (is("Description"))
                    return firstDescription_ ? Role::Description : Role::Other;
                if (is("SpreadFile"))
                    return Role::SpreadFile;
                if (is("Arraycode"))
                    return firstArraycode_ ? Role::Arraycode : Role::Other;
                if (is("Sequence"))
                    return firstSequence_ ? Role::Sequence : Role::Other;
                return Role::Other;
            case Role::Sequence:
                return is("Measure") ? Role::Measure : Role::Other;
            case Role::Measure:
                if (is("Tx"))
                    return hasTx_ ? Role::Other : Role::Tx;
                return is("Rx") ? Role::Rx : Role::Other;
            case Role::Rx:
                return is("Channel") && !rxHasChannel_ ? Role::Channel : Role::Other;
            default:
                return Role::Other;
        }
    }

    void startElement(const char* name)
    {
        if (open_.empty()) {
            sawRoot_ = true;
            if (std::strcmp(name, "Protocol") != 0) {
                notProtocol_ = true;
                XML_StopParser(parser, XML_FALSE);
                return;
            }
            open_.push_back({Role::Protocol, false});
            return;
        }
        Open& parent = open_.back();
        if (parent.collecting) {
            // The parent's text ends where its first child begins.
            parent.collecting = false;
            finishText(parent.role);
        }
        Role role = roleOf(name);
        if (linksOnly_ && role == Role::Sequence) {
            if (!content_.spreadfiles.empty()) {
                // The links stand before the measurements in every file the program writes.
                stoppedAtSequence_ = true;
                XML_StopParser(parser, XML_FALSE);
                return;
            }
            role = Role::Other;  // a link may still follow; the measurements are passed over
        }
        bool collecting = false;
        switch (role) {
            case Role::Name:
            case Role::Description:
            case Role::SpreadFile:
            case Role::Arraycode:
            case Role::Tx:
            case Role::Rx:
            case Role::Channel:
                collecting = true;
                break;
            case Role::Measure:
                hasTx_ = false;
                rxElements_ = 0;
                rxReads_.clear();
                break;
            case Role::Sequence:
                firstSequence_ = false;
                if (parser) {
                    sequenceTagAt_ = XML_GetCurrentByteIndex(parser);
                    sequenceTagLength_ = XML_GetCurrentByteCount(parser);
                }
                break;
            default:
                break;
        }
        if (role == Role::Rx) {
            ++rxElements_;
            rxHasChannel_ = false;
            rxReads_.emplace_back();
        }
        if (role == Role::Channel)
            rxHasChannel_ = true;
        if (role == Role::Tx)
            hasTx_ = true;
        text_.clear();
        open_.push_back({role, collecting});
    }

    void endElement()
    {
        if (open_.empty())
            return;  // the end of a root that is not `Protocol`, which stopped the parse
        const Open closing = open_.back();
        open_.pop_back();
        if (closing.collecting)
            finishText(closing.role);
        if (closing.role == Role::Rx)
            finishRx();
        else if (closing.role == Role::Measure)
            finishMeasure();
    }

    // The element's text is complete (its end or its first child came).
    void finishText(Role role)
    {
        switch (role) {
            case Role::Name:
                content_.name = trimmedText(text_);
                firstName_ = false;
                break;
            case Role::Description:
                content_.description = trimmedText(text_);
                firstDescription_ = false;
                break;
            case Role::SpreadFile:
                content_.spreadfiles.push_back(trimmedText(text_));
                break;
            case Role::Arraycode:
                content_.arraycode = readInteger(text_);
                firstArraycode_ = false;
                break;
            case Role::Tx:
                txText_ = trimmedText(text_);
                break;
            case Role::Rx:
                rxText_ = trimmedText(text_);
                break;
            case Role::Channel:
                if (long long number = 0; parseInteger(trimmedText(text_), number))
                    rxReads_.back().channel = number;
                break;
            default:
                break;
        }
        text_.clear();
    }

    void finishRx()
    {
        RxRead& rx = rxReads_.back();
        if (!readIds(rxText_, ids_))
            rx.kind = RxRead::Kind::Unreadable;
        else if (ids_.empty() && !rxHasChannel_)
            rx.kind = RxRead::Kind::Nothing;  // an Rx without text contributes nothing
        else if (ids_.size() != 2)
            rx.kind = RxRead::Kind::Unreadable;  // a pair needs exactly two electrodes
        else
            rx = {RxRead::Kind::Pair, {ids_[0], ids_[1]}, rx.channel};
        rxText_.clear();
        rxHasChannel_ = false;
    }

    void finishMeasure()
    {
        DroppedMeasures& dropped = content_.dropped;
        if (!hasTx_ || rxElements_ == 0 || !readIds(txText_, ids_) || ids_.size() != 2) {
            ++dropped.unreadable;
            return;
        }
        int c1 = ids_[0];
        int c2 = ids_[1];
        // No current flows between an electrode and itself, nor between two remote ones.
        if (c1 == c2) {
            ++dropped.unreadable;
            return;
        }
        const IdPair fileTx{c1, c2};
        bool translated = translation_.translate(c1) && translation_.translate(c2);
        std::size_t pairs = 0;
        for (const RxRead& rx : rxReads_)
            pairs += rx.kind == RxRead::Kind::Pair ? 1 : 0;
        DatasetEntry entry;
        entry.tx = {c1, c2};
        entry.rxpairs.reserve(pairs);
        channelsRead_.clear();
        rxSet_.start(pairs);
        // In the order of the Rx elements: the first fault decides why the Measure is left out.
        for (const RxRead& rx : rxReads_) {
            if (!translated)
                break;
            // An instrument has 4, 8 or 12 receiver channels.
            if (rx.channel && (*rx.channel < 1 || *rx.channel > 12)) {
                ++dropped.unreadable;
                return;
            }
            if (rx.kind == RxRead::Kind::Unreadable) {
                ++dropped.unreadable;
                return;
            }
            if (rx.kind == RxRead::Kind::Nothing)
                continue;
            // A pair of one electrode, or the current electrodes themselves, measures nothing.
            if (rx.pair[0] == rx.pair[1] || sameElectrodes(rx.pair, fileTx)) {
                ++dropped.unreadable;
                return;
            }
            IdPair pair = rx.pair;
            translated = translation_.translate(pair[0]) && translation_.translate(pair[1]);
            if (!translated)
                break;
            entry.rxpairs.push_back(pair);
            if (rx.channel)
                channelsRead_.push_back({pair, static_cast<int>(*rx.channel)});
            rxSet_.add(pair[0], entry.rxset);
            rxSet_.add(pair[1], entry.rxset);
        }
        if (!translated) {
            ++dropped.unknownIds;
            return;
        }
        entry.rxset.shrink_to_fit();
        // Each channel stays with its own Rx pair.
        content_.channels.setChannels(entry.tx, channelsRead_);
        content_.dataset.push_back(std::move(entry));
    }

    IdTranslation translation_;
    ProtocolFileContent content_;
    std::vector<Open> open_;
    std::string text_;
    bool linksOnly_ = false;
    bool stoppedAtSequence_ = false;
    bool sawRoot_ = false;
    bool notProtocol_ = false;
    bool firstName_ = true;
    bool firstDescription_ = true;
    bool firstArraycode_ = true;
    bool firstSequence_ = true;

    // The Measure being read.
    bool hasTx_ = false;
    std::size_t rxElements_ = 0;
    bool rxHasChannel_ = false;
    std::string txText_;
    std::string rxText_;
    std::vector<RxRead> rxReads_;
    std::vector<int> ids_;
    RxSetBuilder rxSet_;
    std::vector<ChannelAssignment::PairChannel> channelsRead_;  // of the Measure being read

    XML_Index sequenceTagAt_ = -1;  // where the start tag of the first Sequence stands
    int sequenceTagLength_ = 0;
    std::vector<Piece> pieces_;
};

struct ParserDeleter {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// Passes reports on with the work done rising at every report: the count of the tags, before
// the text is read, reports nothing done yet.
class RisingPoll final : public WorkPoll {
public:
    explicit RisingPoll(WorkPoll* poll) : poll_(poll) {}
    bool poll(std::size_t done, std::size_t total) override
    {
        last_ = std::max(done, last_ + 1);
        return poll_->poll(last_, total);
    }

private:
    WorkPoll* poll_;
    std::size_t last_ = 0;
};

// An upper bound of the Measures, for the reservation: every Measure starts with this text.
// Counted a few megabytes at a time, `poll` asked in between; nothing when it stops the count.
std::optional<std::size_t> countMeasureTags(std::string_view text, WorkPoll* poll)
{
    static constexpr std::string_view tag = "<Measure";
    constexpr std::size_t stretch = std::size_t{4} << 20;
    std::size_t count = 0;
    for (std::size_t from = 0; from < text.size(); from += stretch) {
        // The tags that start in this stretch.
        const std::string_view window = text.substr(from, stretch + tag.size() - 1);
        for (std::size_t at = window.find(tag); at != std::string_view::npos && at < stretch;
             at = window.find(tag, at + tag.size()))
            ++count;
        if (poll && poll->poll(0, text.size()))
            return std::nullopt;
    }
    return count;
}

// XML_Parse takes an int length.
constexpr std::size_t maximumSlice = std::size_t{1} << 30;

enum class Outcome { Read, NotWellFormed, NotWellFormedEncoding, NotProtocol, Stopped };

Outcome readOnce(std::string_view text,
                 const char* forcedEncoding,
                 const std::vector<int>* spreadid,
                 WorkPoll* poll,
                 bool linksOnly,
                 ProtocolFileContent& content)
{
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate(forcedEncoding));
    if (!parser)
        return Outcome::NotWellFormed;
    std::optional<RisingPoll> rising;
    if (poll)
        poll = &rising.emplace(poll);
    std::size_t measures = 0;
    if (!linksOnly) {
        const std::optional<std::size_t> counted = countMeasureTags(text, poll);
        if (!counted)
            return Outcome::Stopped;
        measures = *counted;
    }
    ProtocolBuilder builder(spreadid, measures, linksOnly);
    builder.parser = parser.get();
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), &ProtocolBuilder::start, &ProtocolBuilder::end);
    XML_SetCharacterDataHandler(parser.get(), &ProtocolBuilder::characters);
    // No external entity handler is installed and parameter entities are never parsed, so a
    // file cannot make the reader open another file.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    // Fed in slices, between which the caller may show progress and stop the read. A token
    // that a slice leaves unfinished (a long comment or attribute value) is scanned again from
    // its start with the next slice, so while slices end without anything read the next one is
    // twice as long: the rescans then add up to at most the token's length again.
    const auto failure = [&]() -> std::optional<Outcome> {
        if (builder.notProtocol())
            return Outcome::NotProtocol;
        if (builder.stoppedAtSequence()) {
            content = builder.take();
            return Outcome::Read;
        }
        const XML_Error code = XML_GetErrorCode(parser.get());
        const bool encoding = code == XML_ERROR_INVALID_TOKEN || code == XML_ERROR_UNKNOWN_ENCODING
                              || code == XML_ERROR_INCORRECT_ENCODING;
        return encoding ? Outcome::NotWellFormedEncoding : Outcome::NotWellFormed;
    };
    // The Measures of a file this program wrote are taken without the parser, which reads the
    // rest: the first slice ends with the start tag of the Sequence.
    std::size_t measuresFrom = std::string_view::npos;
    if (!linksOnly) {
        static constexpr std::string_view sequenceTag = "<Sequence>";
        if (const std::size_t tag = text.find(sequenceTag); tag != std::string_view::npos)
            measuresFrom = tag + sequenceTag.size();
    }
    constexpr std::size_t firstSlice = std::size_t{1} << 20;
    std::size_t slice = firstSlice;
    std::size_t offset = 0;
    bool ended = false;
    do {
        std::size_t length = std::min(slice, text.size() - offset);
        if (offset < measuresFrom)
            length = std::min(length, measuresFrom - offset);
        const std::size_t eventsBefore = builder.events;
        const bool last = offset + length == text.size();
        if (XML_Parse(parser.get(), text.data() + offset, static_cast<int>(length), last)
            != XML_STATUS_OK)
            return *failure();
        ended = last;
        offset += length;
        if (offset == measuresFrom && builder.justInsideFirstSequence(offset)) {
            bool stopped = false;
            offset = builder.takeMeasures(text, offset, poll, stopped);
            if (stopped)
                return Outcome::Stopped;
        }
        slice = builder.events == eventsBefore ? std::min(slice * 2, maximumSlice) : firstSlice;
        if (poll && offset < text.size() && poll->poll(offset, text.size()))
            return Outcome::Stopped;
    } while (offset < text.size());
    // Measures up to the very end leave the parser waiting for the rest: there is none.
    if (!ended && XML_Parse(parser.get(), text.data() + offset, 0, true) != XML_STATUS_OK)
        return *failure();
    if (!builder.sawRoot())
        return Outcome::NotWellFormed;
    content = builder.take();
    return Outcome::Read;
}

ProtocolTextRead readText(std::string_view text,
                          const std::vector<int>* spreadid,
                          WorkPoll* poll,
                          bool linksOnly)
{
    ProtocolTextRead read;
    ProtocolFileContent content;
    Outcome outcome = readOnce(text, nullptr, spreadid, poll, linksOnly, content);
    if (outcome == Outcome::NotWellFormedEncoding && !isValidUtf8(text)) {
        // Bytes that are not UTF-8 under a UTF-8 (or unknown) declaration: an older tool's
        // code page.
        const std::string converted = windows1252ToUtf8(text);
        outcome = readOnce(converted, "UTF-8", spreadid, poll, linksOnly, content);
    }
    read.stopped = outcome == Outcome::Stopped;
    if (outcome == Outcome::Read)
        read.content = std::move(content);
    return read;
}

}  // namespace

ProtocolTextRead readProtocolText(std::string_view text,
                                  const std::vector<int>* spreadid,
                                  WorkPoll* poll)
{
    return readText(text, spreadid, poll, false);
}

std::optional<std::vector<std::string>> readProtocolSpreadFiles(std::string_view text)
{
    std::optional<ProtocolFileContent> content = readText(text, nullptr, nullptr, true).content;
    if (!content)
        return std::nullopt;
    return std::move(content->spreadfiles);
}

std::optional<ProtocolFileContent> xmltodata(std::string_view text,
                                             const std::vector<int>* spreadid)
{
    return readProtocolText(text, spreadid, nullptr).content;
}

}  // namespace qv
