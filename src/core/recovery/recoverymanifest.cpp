/*
 * Turns a RecoveryManifest into XML text and back, and gives the running checksum that the
 * manifest's file entries carry. recoveryManifestText writes every field under a "Recovery" root,
 * leaving out the optional protocol entry and view when they are absent. readRecoveryManifest
 * parses the text and reads each field through a FieldReader, which keeps only the first failure
 * as the error and lets reading go on. The parsed manifest is handed to the caller only when every
 * field read.
 */
#include "recovery/recoverymanifest.h"

#include <charconv>

#include "common/numbertext.h"
#include "common/xmltree.h"
#include "common/xmlwriter.h"

namespace qv {

namespace {

// Written into each manifest; a manifest whose Version differs is refused, so a change to the
// layout needs a new value here.
constexpr std::string_view formatVersion = "1";

// Always gives exactly 16 lowercase digits, filled from the last one while the value shifts right
// four bits at a time; 255 becomes "00000000000000ff". FieldReader::checksum accepts nothing
// shorter, so the zero padding must stay.
std::string hexText(std::uint64_t value)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = digits[value & 0xF];
    return text;
}

std::string flagText(bool flag)
{
    return flag ? "true" : "false";
}

// Writes the Name, Size and Checksum children that FieldReader::file reads back.
void writeFile(XmlTextWriter& writer, std::string_view element, const RecoveryFile& file)
{
    writer.open(element);
    writer.textElement("Name", file.name);
    writer.textElement("Size", formatInteger(static_cast<long long>(file.size)));
    writer.textElement("Checksum", hexText(file.checksum));
    writer.close(element);
}

// Reads the fields of one document, remembering the first field that fails.
class FieldReader {
public:
    // `error` belongs to the caller and is written only by the first failure.
    FieldReader(const XmlDocument& document, std::string& error)
        : document_(document), error_(error)
    {
    }

    bool ok() const { return ok_; }

    // A missing optional element gives null without failing; a missing required one fails with "no
    // <name>".
    const XmlElement* element(const XmlElement& parent, std::string_view name, bool required = true)
    {
        const XmlElement* found = document_.child(parent, name);
        if (!found && required)
            fail(std::string("no ") + std::string(name));
        return found;
    }
    // Names are kept exactly as written: a file name may begin or end with a blank.
    std::string text(const XmlElement& parent, std::string_view name, bool required = true)
    {
        const XmlElement* found = element(parent, name, required);
        return found ? std::string(found->text) : std::string();
    }
    // Gives 0 when the element is missing or is not a count, so callers must check ok(); negatives
    // fail, so the casts to unsigned in the callers never wrap.
    long long integer(const XmlElement& parent, std::string_view name)
    {
        long long value = 0;
        const XmlElement* found = element(parent, name);
        if (found && (!parseInteger(trimmedText(found->text), value) || value < 0))
            fail(std::string(name) + " is not a count");
        return value;
    }
    // After trimming, only the exact words "true" and "false" are taken; anything else fails and
    // reads as false.
    bool flag(const XmlElement& parent, std::string_view name)
    {
        const XmlElement* found = element(parent, name);
        const std::string value = found ? trimmedText(found->text) : std::string();
        if (found && value != "true" && value != "false")
            fail(std::string(name) + " is neither true nor false");
        return value == "true";
    }
    std::uint64_t checksum(const XmlElement& parent)
    {
        const XmlElement* found = element(parent, "Checksum");
        std::uint64_t value = 0;
        if (found) {
            const std::string text = trimmedText(found->text);
            const auto [end, code] =
                std::from_chars(text.data(), text.data() + text.size(), value, 16);
            // from_chars alone would take "ff" or stop at a stray character, so the end and the
            // length are checked too, matching the 16 digits hexText writes; a value too large
            // fails through `code`.
            if (code != std::errc() || end != text.data() + text.size() || text.size() != 16)
                fail("Checksum is not 16 hexadecimal digits");
        }
        return value;
    }
    // A missing optional entry gives none without failing; a present entry is read whole, and its
    // name must stay inside the folder.
    std::optional<RecoveryFile> file(const XmlElement& parent, std::string_view name, bool required)
    {
        const XmlElement* found = element(parent, name, required);
        if (!found)
            return std::nullopt;
        RecoveryFile file;
        file.name = text(*found, "Name");
        file.size = static_cast<std::uint64_t>(integer(*found, "Size"));
        file.checksum = checksum(*found);
        // A name leading out of the folder would take a file that is not the set's.
        if (file.name.empty() || file.name.find('/') != std::string::npos || file.name == "."
            || file.name == "..")
            fail("a file name leads out of the recovery folder");
        return file;
    }

    // Only the first reason is kept, so the error names the earliest field that failed; later
    // failures only keep ok_ false.
    void fail(std::string reason)
    {
        if (ok_)
            error_ = std::move(reason);
        ok_ = false;
    }

private:
    const XmlDocument& document_;
    std::string& error_;
    bool ok_ = true;
};

}  // namespace

// Copies this manifest, takes the time, generation and file names from `other`, then compares
// everything; when only one side has a protocol entry, the names are not copied and the comparison
// is false.
bool RecoveryManifest::sameWork(const RecoveryManifest& other) const
{
    RecoveryManifest mine = *this;
    mine.savedAt = other.savedAt;
    mine.generation = other.generation;
    // The file names carry the generation; their sizes and checksums tell the contents.
    mine.spread.name = other.spread.name;
    if (mine.protocol && other.protocol)
        mine.protocol->name = other.protocol->name;
    return mine == other;
}

std::string recoveryManifestText(const RecoveryManifest& manifest)
{
    XmlTextWriter writer(R"(<?xml version="1.0" encoding="UTF-8"?>)");
    writer.open("Recovery");
    writer.textElement("Version", formatVersion);
    writer.textElement("SavedAt", formatInteger(manifest.savedAt));
    writer.textElement("Generation", formatInteger(static_cast<long long>(manifest.generation)));
    writeFile(writer, "SpreadRecovery", manifest.spread);
    if (manifest.protocol)
        writeFile(writer, "ProtocolRecovery", *manifest.protocol);
    writer.textElement("SpreadChanged", flagText(manifest.spreadChanged));
    writer.textElement("ProtocolChanged", flagText(manifest.protocolChanged));
    writer.textElement("WorkingDirectory", manifest.workingdir);
    for (const std::string& name : manifest.spreadfilenames)
        writer.textElement("SpreadFile", name);
    writer.textElement("ProtocolFileName", manifest.protocolfilename);
    if (manifest.view) {
        writer.open("View");
        writer.textElement("Finalized", flagText(manifest.view->finalized));
        writer.textElement("Shown", manifest.view->shown);
        writer.close("View");
    }
    writer.close("Recovery");
    std::string text = writer.take();
    // Ends the text with a newline.
    text += '\n';
    return text;
}

// The manifest passed in is left untouched on any failure, because the result is moved into it
// only at the end.
bool readRecoveryManifest(std::string_view text, RecoveryManifest& manifest, std::string& error)
{
    XmlDocument document;
    if (!parseXml(text, document, &error))
        return false;
    const XmlElement& root = document.root();
    if (root.name != "Recovery") {
        error = "not a recovery manifest";
        return false;
    }
    FieldReader read(document, error);
    // The `read.ok()` test lets a missing Version fall through, so that the error stays "no
    // Version" instead of being overwritten; reading then ends false below.
    if (trimmedText(read.text(root, "Version")) != formatVersion && read.ok()) {
        error = "a manifest of another version";
        return false;
    }
    RecoveryManifest result;
    result.savedAt = read.integer(root, "SavedAt");
    result.generation = static_cast<std::uint64_t>(read.integer(root, "Generation"));
    // SpreadRecovery is required; when it fails, result.spread stays default and the failure is
    // recorded.
    if (std::optional<RecoveryFile> spread = read.file(root, "SpreadRecovery", true))
        result.spread = *spread;
    result.protocol = read.file(root, "ProtocolRecovery", false);
    result.spreadChanged = read.flag(root, "SpreadChanged");
    result.protocolChanged = read.flag(root, "ProtocolChanged");
    result.workingdir = read.text(root, "WorkingDirectory");
    // SpreadFile names are taken in document order, any number of them including none, and are not
    // checked.
    for (const XmlElement* name : document.children(root, "SpreadFile"))
        result.spreadfilenames.emplace_back(name->text);
    result.protocolfilename = read.text(root, "ProtocolFileName");
    // View is optional, but when present both Finalized and Shown must be in it.
    if (const XmlElement* view = read.element(root, "View", false)) {
        RecoveredView shown;
        shown.finalized = read.flag(*view, "Finalized");
        shown.shown = read.text(*view, "Shown");
        result.view = shown;
    }
    if (!read.ok())
        return false;
    manifest = std::move(result);
    return true;
}

// FNV-1a step for each byte, xor then multiply, wrapping modulo 2^64; passing an earlier result as
// `before` goes on from it, so summing "a" and then "b" equals summing "ab". No bytes give
// `before` unchanged.
std::uint64_t recoveryChecksum(std::string_view bytes, std::uint64_t before)
{
    std::uint64_t hash = before;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace qv
