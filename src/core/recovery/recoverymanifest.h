#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// One file of a recovery set: its name in the recovery folder, its size and a checksum of its
// bytes, so that a damaged or half-written file is known before anything is taken from it.
struct RecoveryFile {
    std::string name;
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;
    bool operator==(const RecoveryFile&) const = default;
};

// What the design view showed beyond its points: whether generation was finalized and which
// entry of its "Showing" box was shown.
struct RecoveredView {
    bool finalized = false;
    std::string shown;
    bool operator==(const RecoveredView&) const = default;
};

// Everything besides the Spread and Protocol files that brings the work back as it was: when it
// was written, which of the two held unsaved changes, the names of the user's own files and the
// design view's state. The files themselves are those a save would have written.
struct RecoveryManifest {
    std::int64_t savedAt = 0;      // seconds since 1970-01-01 UTC
    std::uint64_t generation = 0;  // counts the writes of one folder; names the files
    RecoveryFile spread;
    std::optional<RecoveryFile> protocol;  // absent while no protocol is designed
    bool spreadChanged = false;
    bool protocolChanged = false;
    std::string workingdir;
    std::vector<std::string> spreadfilenames;  // the Spread files the protocol links
    std::string protocolfilename;
    std::optional<RecoveredView> view;  // absent without a design view

    bool operator==(const RecoveryManifest&) const = default;
    // The same work: everything but the time and the generation of the write.
    bool sameWork(const RecoveryManifest& other) const;
};

std::string recoveryManifestText(const RecoveryManifest& manifest);
// False with the reason when the text is not a manifest this program wrote.
bool readRecoveryManifest(std::string_view text, RecoveryManifest& manifest, std::string& error);

// A 64-bit FNV-1a checksum of the bytes; the checksum of bytes that follow others goes on from
// theirs, so that a file written in pieces is summed as it goes.
constexpr std::uint64_t recoveryChecksumOfNothing = 0xcbf29ce484222325ull;
std::uint64_t recoveryChecksum(std::string_view bytes,
                               std::uint64_t before = recoveryChecksumOfNothing);

}  // namespace qv
