#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recovery/recoverymanifest.h"

namespace qv {

// The bytes of one recovery set: the Spread file and the Protocol file as a save writes them, and
// the manifest, whose file entries and generation are filled in by the write.
struct RecoverySet {
    std::string spread;
    std::optional<std::string> protocol;
    RecoveryManifest manifest;
};

// Hands the bytes of a file in order to `piece`, in pieces of any size, so that a large file is
// never held whole.
using FilePieces = std::function<void(const std::function<void(std::string_view)>& piece)>;

// One folder of recovery files under the recovery root, held by this program through a lock on
// its file "lock". The lock is an flock: the system lets it go when the process ends, however it
// ends, so a folder whose lock can be taken belongs to a program that is gone.
//
// A running program writes its sets into a folder of its own, "session-<pid>-<time>", made on its
// first write: "spread-<n>.xml", "protocol-<n>.xml" and last "manifest.xml", which names them,
// each replacing the file it renames over only once completely written, so that an end at any
// moment leaves the last whole set. The files of the set before are removed after the manifest.
class RecoveryFolder {
public:
    ~RecoveryFolder();
    RecoveryFolder(RecoveryFolder&& other) noexcept;
    RecoveryFolder& operator=(RecoveryFolder&& other) noexcept;
    RecoveryFolder(const RecoveryFolder&) = delete;
    RecoveryFolder& operator=(const RecoveryFolder&) = delete;

    // Makes a new folder of this program under `root` (made as needed), locked. None with the
    // reason when it cannot be made.
    static std::optional<RecoveryFolder> create(const std::string& root, std::string& error);

    const std::string& path() const { return path_; }
    // The manifest of the set in the folder; none before the first write, or when it could not
    // be read (then `problem` says why).
    const std::optional<RecoveryManifest>& manifest() const { return manifest_; }
    const std::string& problem() const { return problem_; }

    // Writes a new set; on failure the set before stays as it was. A set of the same work as the
    // one in the folder is not written again.
    bool write(RecoverySet set, std::string& error);
    // The same with the Protocol file (none without `protocol`) written as its pieces come.
    bool write(const std::string& spread,
               const FilePieces* protocol,
               RecoveryManifest manifest,
               std::string& error);
    // Reads the files the manifest names, each checked against its size and checksum.
    bool read(RecoverySet& set, std::string& error) const;
    // Removes the folder with everything in it and lets the lock go.
    bool remove(std::string& error);
    // Renames the folder to "damaged-<name>" beside it, where it is never offered again, and
    // lets the lock go; `setAsidePath` is the new name.
    bool setAside(std::string& setAsidePath, std::string& error);

private:
    friend std::vector<RecoveryFolder> findLeftRecoveryFolders(const std::string& root);
    RecoveryFolder(std::string path, int lock);
    void release();

    std::string path_;
    int lock_ = -1;
    std::optional<RecoveryManifest> manifest_;
    std::string problem_;
};

// The folders under `root` that programs now gone left with a recovery set, newest first, each
// locked by the caller while it is held, so that no other program takes it meanwhile. A folder
// whose manifest cannot be read is among them, with its problem. A folder of a program that
// ended before its first write holds nothing and is removed.
std::vector<RecoveryFolder> findLeftRecoveryFolders(const std::string& root);

}  // namespace qv
