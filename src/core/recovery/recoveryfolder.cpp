/*
 * Keeps one session's recovery files in a folder of its own under a root directory, owned by an
 * exclusive flock on its "lock" file for as long as the object holds the descriptor. Each write
 * saves a new generation (the Spread text, an optional Protocol file and a manifest naming both
 * with sizes and checksums), then deletes the previous generation's files. read checks every file
 * against the manifest. findLeftRecoveryFolders opens unlocked "session-" folders left by ended
 * programs. Those folders can then be read, removed, or renamed aside as "damaged-" so later
 * searches skip them.
 */
#include "recovery/recoveryfolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "common/filebytes.h"
#include "common/numbertext.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

const std::string lockName = "lock";
const std::string manifestName = "manifest.xml";
// Only folders with this prefix are searched for by findLeftRecoveryFolders.
const std::string sessionPrefix = "session-";
const std::string damagedPrefix = "damaged-";

std::string joined(const std::string& folder, const std::string& name)
{
    return (fs::path(folder) / name).string();
}

// The lock file opened (and made when `make`) and locked; -1 when another program holds it or
// it cannot be opened.
int takeLock(const std::string& path, bool make, std::string& error)
{
    // O_CLOEXEC keeps a started program from inheriting the descriptor, and with it the lock.
    const int flags = O_RDWR | O_CLOEXEC | (make ? O_CREAT : 0);
    const int descriptor = ::open(path.c_str(), flags, 0600);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return -1;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting. An interrupted
    // call is retried.
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        error = errno == EWOULDBLOCK ? "held by a running program" : std::strerror(errno);
        ::close(descriptor);
        return -1;
    }
    // The lock lasts while this descriptor stays open; closing it frees the folder for another
    // program.
    return descriptor;
}

std::string uniqueStamp()
{
    // The counter keeps two stamps made in the same millisecond by one process apart: pid 4211 at
    // millisecond 123456 gives "4211-123456-0", then "4211-123456-1".
    static std::atomic<unsigned> made{0};
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return formatInteger(static_cast<long long>(::getpid())) + "-"
           + formatInteger(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) + "-"
           + formatInteger(made++);
}

// `name` in `folder`, or with "-2", "-3" ... after it when that is taken.
std::string freeName(const std::string& folder, const std::string& name)
{
    std::string candidate = joined(folder, name);
    std::error_code ignored;
    // An error from exists counts as the name being free. With "session-a" and "session-a-2"
    // taken, the result is "session-a-3".
    for (int n = 2; fs::exists(candidate, ignored); ++n)
        candidate = joined(folder, name + "-" + formatInteger(n));
    return candidate;
}

// Example: stem "spread" and generation 3 give "spread-3.xml", so two generations never share a
// file name.
std::string fileName(const char* stem, std::uint64_t generation)
{
    return std::string(stem) + "-" + formatInteger(static_cast<long long>(generation)) + ".xml";
}

}  // namespace

RecoveryFolder::RecoveryFolder(std::string path, int lock) : path_(std::move(path)), lock_(lock)
{
}

RecoveryFolder::~RecoveryFolder()
{
    release();
}

// The moved-from object is left with lock -1, so its destructor does not close the lock now owned
// here.
RecoveryFolder::RecoveryFolder(RecoveryFolder&& other) noexcept
    : path_(std::move(other.path_)),
      lock_(std::exchange(other.lock_, -1)),
      manifest_(std::move(other.manifest_)),
      problem_(std::move(other.problem_))
{
}

RecoveryFolder& RecoveryFolder::operator=(RecoveryFolder&& other) noexcept
{
    if (this != &other) {
        // The lock held so far is closed before the other's is taken over.
        release();
        path_ = std::move(other.path_);
        lock_ = std::exchange(other.lock_, -1);
        manifest_ = std::move(other.manifest_);
        problem_ = std::move(other.problem_);
    }
    return *this;
}

void RecoveryFolder::release()
{
    if (lock_ >= 0)
        ::close(lock_);
    lock_ = -1;
}

std::optional<RecoveryFolder> RecoveryFolder::create(const std::string& root, std::string& error)
{
    std::error_code code;
    fs::create_directories(root, code);
    if (code) {
        error = root + ": " + code.message();
        return std::nullopt;
    }
    // Made and locked under a name no program looks at, then renamed: a program looking for left
    // folders never meets this one unlocked.
    const std::string stamp = uniqueStamp();
    const std::string making = joined(root, ".making-" + stamp);
    if (::mkdir(making.c_str(), 0700) != 0) {
        error = making + ": " + std::strerror(errno);
        return std::nullopt;
    }
    const int lock = takeLock(joined(making, lockName), true, error);
    if (lock < 0) {
        // A failed lock leaves nothing behind: the half-made folder is deleted.
        fs::remove_all(making, code);
        return std::nullopt;
    }
    const std::string path = freeName(root, sessionPrefix + stamp);
    if (::rename(making.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        ::close(lock);
        fs::remove_all(making, code);
        return std::nullopt;
    }
    // The returned folder has no manifest until the first write.
    return RecoveryFolder(path, lock);
}

bool RecoveryFolder::write(RecoverySet set, std::string& error)
{
    // The wrapper reads set.protocol only when called, which happens only when a pointer to it is
    // passed.
    const FilePieces protocol = [&set](const std::function<void(std::string_view)>& piece) {
        piece(*set.protocol);
    };
    return write(set.spread, set.protocol ? &protocol : nullptr, std::move(set.manifest), error);
}

bool RecoveryFolder::write(const std::string& spread,
                           const FilePieces* protocol,
                           RecoveryManifest manifest,
                           std::string& error)
{
    // The first write makes generation 1. Each later one counts up from the manifest held in
    // memory.
    manifest.generation = (manifest_ ? manifest_->generation : 0) + 1;
    manifest.spread = {fileName("spread", manifest.generation), spread.size(),
                       recoveryChecksum(spread)};
    // Cleared so that a set written without a Protocol file records none.
    manifest.protocol.reset();
    // The Protocol file is written as it comes and summed on the way; it replaces nothing until
    // it is committed, and goes unless the set is written.
    std::optional<FileWriter> protocolFile;
    std::string protocolPath;
    if (protocol) {
        // The checksum starts from the value of no bytes and is chained through every piece.
        RecoveryFile file{fileName("protocol", manifest.generation), 0, recoveryChecksumOfNothing};
        protocolPath = joined(path_, file.name);
        protocolFile.emplace(protocolPath);
        bool ok = protocolFile->open();
        (*protocol)([&](std::string_view piece) {
            file.size += piece.size();
            file.checksum = recoveryChecksum(piece, file.checksum);
            // After a failed write no further bytes are written, but the pieces are still counted
            // to the end.
            ok = ok && protocolFile->write(piece);
        });
        if (!ok) {
            error = protocolPath + ": " + protocolFile->error();
            return false;
        }
        manifest.protocol = std::move(file);
    }
    // When the new manifest and the held one match by sameWork, nothing is committed or written,
    // and the earlier generation stays in place.
    if (manifest_ && manifest.sameWork(*manifest_))
        return true;
    if (protocolFile && !protocolFile->commit()) {
        error = protocolPath + ": " + protocolFile->error();
        return false;
    }

    // Collects the paths written this round, so a failure removes all of them, the committed
    // Protocol file included.
    std::vector<std::string> written;
    if (protocolFile)
        written.push_back(protocolPath);
    const auto writeOne = [&](const std::string& name, const std::string& bytes) {
        const std::string path = joined(path_, name);
        std::string reason;
        if (!writeFile(path, bytes, reason)) {
            error = path + ": " + reason;
            return false;
        }
        written.push_back(path);
        return true;
    };
    // The Spread file comes before the manifest, so the manifest is written only once the file it
    // names exists.
    const bool done = writeOne(manifest.spread.name, spread)
                      && writeOne(manifestName, recoveryManifestText(manifest));
    if (!done) {
        for (const std::string& path : written)
            ::unlink(path.c_str());
        return false;
    }
    // The old generation's files are removed only after the new manifest names the new ones. Their
    // different names keep the new files from being touched.
    if (manifest_) {
        ::unlink(joined(path_, manifest_->spread.name).c_str());
        if (manifest_->protocol)
            ::unlink(joined(path_, manifest_->protocol->name).c_str());
    }
    manifest_ = std::move(manifest);
    problem_.clear();
    return true;
}

bool RecoveryFolder::read(RecoverySet& set, std::string& error) const
{
    if (!manifest_) {
        error = problem_.empty() ? "no recovery files" : problem_;
        return false;
    }
    const auto readOne = [&](const RecoveryFile& file, std::string& bytes) {
        const std::string path = joined(path_, file.name);
        std::string reason;
        if (!readWholeFile(path, bytes, reason)) {
            error = path + ": " + reason;
            return false;
        }
        // A file that reads but differs in length or checksum from the manifest fails the read.
        if (bytes.size() != file.size || recoveryChecksum(bytes) != file.checksum) {
            error = path + ": damaged (its size or checksum differs from the manifest's)";
            return false;
        }
        return true;
    };
    RecoverySet result;
    result.manifest = *manifest_;
    if (!readOne(manifest_->spread, result.spread))
        return false;
    if (manifest_->protocol) {
        result.protocol.emplace();
        if (!readOne(*manifest_->protocol, *result.protocol))
            return false;
    }
    // set is changed only when every file has been read and checked.
    set = std::move(result);
    return true;
}

bool RecoveryFolder::remove(std::string& error)
{
    // The manifest goes first: a folder left half removed offers nothing.
    const std::string manifest = joined(path_, manifestName);
    if (::unlink(manifest.c_str()) != 0 && errno != ENOENT) {
        error = manifest + ": " + std::strerror(errno);
        return false;
    }
    std::error_code code;
    // The lock descriptor stays open while its file is removed, and is closed only on success.
    fs::remove_all(path_, code);
    if (code) {
        error = path_ + ": " + code.message();
        return false;
    }
    manifest_.reset();
    release();
    return true;
}

bool RecoveryFolder::setAside(std::string& setAsidePath, std::string& error)
{
    const fs::path folder(path_);
    std::string name = folder.filename().string();
    // Example: "session-4211-123456-0" becomes "damaged-4211-123456-0". Without the "session-"
    // prefix, the folder is no longer found as a left folder.
    if (name.rfind(sessionPrefix, 0) == 0)
        name.erase(0, sessionPrefix.size());
    const std::string target = freeName(folder.parent_path().string(), damagedPrefix + name);
    if (::rename(path_.c_str(), target.c_str()) != 0) {
        error = path_ + ": " + std::strerror(errno);
        return false;
    }
    setAsidePath = target;
    // The object follows its folder to the new name but gives up the lock.
    path_ = target;
    release();
    return true;
}

std::vector<RecoveryFolder> findLeftRecoveryFolders(const std::string& root)
{
    std::vector<RecoveryFolder> found;
    std::error_code code;
    for (fs::directory_iterator entry(root, code), end; !code && entry != end;
         entry.increment(code)) {
        const std::string name = entry->path().filename().string();
        // Also skips entries that are not directories, or whose type cannot be read.
        if (name.rfind(sessionPrefix, 0) != 0 || !entry->is_directory(code))
            continue;
        std::string reason;
        const int lock = takeLock(joined(entry->path().string(), lockName), false, reason);
        // Skips a folder locked by any running program, this one included, because each call opens
        // the lock file anew.
        if (lock < 0)
            continue;
        RecoveryFolder folder(entry->path().string(), lock);
        const std::string manifestPath = joined(folder.path(), manifestName);
        std::string bytes;
        std::error_code missing;
        // A session that never completed a write has no manifest and offers nothing, so it is
        // deleted. A failed deletion is ignored.
        if (!fs::exists(manifestPath, missing)) {
            folder.remove(reason);
            continue;
        }
        RecoveryManifest manifest;
        // An unreadable manifest still yields the folder, with the reason kept for read to report.
        if (!readWholeFile(manifestPath, bytes, reason)
            || !readRecoveryManifest(bytes, manifest, reason))
            folder.problem_ = manifestPath + ": " + reason;
        else
            folder.manifest_ = std::move(manifest);
        found.push_back(std::move(folder));
    }
    // Newest savedAt first. Folders without a manifest count as INT64_MAX and come before all
    // others; ties keep directory order.
    std::stable_sort(found.begin(), found.end(),
                     [](const RecoveryFolder& a, const RecoveryFolder& b) {
                         const std::int64_t left = a.manifest_ ? a.manifest_->savedAt : INT64_MAX;
                         const std::int64_t right = b.manifest_ ? b.manifest_->savedAt : INT64_MAX;
                         return left > right;
                     });
    return found;
}

}  // namespace qv
