/*
 * Reads and writes whole files through POSIX descriptors. Reading ends in readAll, which appends
 * chunks until end of file, a size limit, a system error or a request from the poll to stop.
 * Writing goes through FileWriter: open resolves links and chooses either a direct descriptor or a
 * temporary file beside the target, write buffers, and commit flushes, syncs, renames and closes.
 * Any failure goes through fail, which keeps the first reason and discards the descriptor and the
 * temporary file. A temporary file stays locked while its writer lives, so that later writers can
 * tell leftovers from files in use.
 */
#include "common/filebytes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/hugepages.h"
#include "common/settingsfile.h"

namespace qv {

namespace {

// Writes are gathered in buffer_ until they would reach 1 MiB.
constexpr std::size_t bufferLimit = 1 << 20;
// The links a path may pass through before it counts as a loop, as the system counts them.
constexpr int linkLimit = 40;
// The temporary file of a target `name` is `.name` followed by this and six random characters.
constexpr std::string_view temporaryMark = ".qv-";
constexpr std::size_t temporaryRandom = 6;

std::string systemReason(int number)
{
    return std::strerror(number);
}

// A limit of at least 1 MiB is stated in whole megabytes, rounded down: 3 MiB plus 5 bytes reads
// "is larger than 3 MB", while 1000 reads "is larger than 1000 bytes".
std::string tooLarge(std::uint64_t limit)
{
    return limit >= (1u << 20) ? "is larger than " + std::to_string(limit >> 20) + " MB"
                               : "is larger than " + std::to_string(limit) + " bytes";
}

// Closes its descriptor when it leaves scope, so every early return closes the file; a negative
// value holds nothing. It cannot be copied, so no descriptor is closed twice.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// Appends the rest of the descriptor to bytes in 64 KiB chunks and retries interrupted reads. On a
// read error or an overflowing limit it fails with a reason, and bytes keep what was read before.
bool readAll(int descriptor,
             std::uint64_t limit,
             std::string& bytes,
             std::string& error,
             WorkPoll* poll = nullptr,
             std::size_t expected = 0)
{
    constexpr std::size_t pollEvery = std::size_t{4} << 20;
    std::size_t nextPoll = pollEvery;
    char chunk[1 << 16];
    for (;;) {
        // The poll is asked after each further 4 MiB. Its total is the larger of expected and what
        // has been read, so a file that grew past its size never shows progress beyond its total.
        // A stop gives false with an empty error, which tells it apart from a failure.
        if (poll && bytes.size() >= nextPoll) {
            nextPoll = bytes.size() + pollEvery;
            if (poll->poll(bytes.size(), std::max(expected, bytes.size()))) {
                error.clear();
                return false;
            }
        }
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = systemReason(errno);
            return false;
        }
        // Checked before the append, so bytes never grow beyond limit.
        if (bytes.size() + static_cast<std::size_t>(got) > limit) {
            error = tooLarge(limit);
            return false;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

bool isOwnTemporaryOf(std::string_view entry, std::string_view name)
{
    const std::size_t head = 1 + name.size() + temporaryMark.size();
    // For "a.txt", ".a.txt.qv-Ab12cd" matches, but ".a.txt.qv-Ab12c" and ".b.txt.qv-Ab12cd" do
    // not. The length test comes first, so entry is never empty when front is read.
    return entry.size() == head + temporaryRandom && entry.front() == '.'
           && entry.substr(1, name.size()) == name
           && entry.substr(1 + name.size(), temporaryMark.size()) == temporaryMark;
}

// Temporary files of a target that no writer holds any more: a writer locks its temporary file
// from its making to its rename, and the lock ends with the process, so a temporary file that can
// be locked was left by a program that was killed.
void removeStaleTemporaries(const std::string& directory, const std::string& name)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(directory.c_str()), ::closedir);
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder.get())) {
        if (!isOwnTemporaryOf(entry->d_name, name))
            continue;
        const std::string path = directory + "/" + entry->d_name;
        // O_NOFOLLOW keeps a link with a matching name from being followed, and O_NONBLOCK keeps a
        // FIFO from waiting for a writer. Anything other than a regular file is skipped.
        const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat status {};
        if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        // The lock succeeds only when no live writer holds one; it ends when file closes at the
        // end of this pass.
        if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
    }
}

}  // namespace

// Reads with no size limit. For a non-empty regular file, bytes are reserved to its size and
// advised for huge pages, and the capacity then serves the poll as the expected total.
bool readWholeFile(const std::string& path, std::string& bytes, std::string& error, WorkPoll* poll)
{
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        error = systemReason(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        error = systemReason(errno);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        error = "is a directory";
        return false;
    }
    // Failures before this point leave bytes as they were.
    bytes.clear();
    if (S_ISREG(status.st_mode) && status.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(status.st_size));
        adviseHugePages(bytes.data(), bytes.capacity());
    }
    return readAll(file.get(), static_cast<std::uint64_t>(-1), bytes, error, poll,
                   bytes.capacity());
}

bool readLinkedFile(const std::string& path,
                    std::uint64_t limit,
                    std::string& bytes,
                    std::string& error)
{
    // Looked at before the opening, since opening a FIFO waits for a writer.
    struct stat status {};
    // stat follows links, so a link to a regular file is accepted.
    if (::stat(path.c_str(), &status) != 0) {
        error = systemReason(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = S_ISDIR(status.st_mode) ? "is a directory" : "is not a regular file";
        return false;
    }
    // O_NONBLOCK keeps a FIFO swapped in after the stat from blocking the open.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0) {
        error = systemReason(errno);
        return false;
    }
    // The name may have been given to another file in between.
    if (!S_ISREG(status.st_mode)) {
        error = "is not a regular file";
        return false;
    }
    bytes.clear();
    // Refuses an oversized file without reading it; readAll still holds to limit if the file grows
    // meanwhile.
    if (static_cast<std::uint64_t>(status.st_size) > limit) {
        error = tooLarge(limit);
        return false;
    }
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    return readAll(file.get(), limit, bytes, error);
}

bool followLinks(const std::string& path, std::string& target, std::string& error)
{
    target = path;
    // With steps 0 to 40, a chain of 40 links ending in a file succeeds, and 41 links give ELOOP.
    // A path whose lstat fails, such as a dangling link's target, is returned as it is.
    for (int step = 0; step <= linkLimit; ++step) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return true;
        // One byte more than the reported size, or 256 when that is 0, since readlink writes no
        // terminating null; the length it returns trims the text.
        std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1,
                         '\0');
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length < 0) {
            error = systemReason(errno);
            return false;
        }
        link.resize(static_cast<std::size_t>(length));
        // A relative link is joined to the link's own directory: /a/b/out pointing to ../c gives
        // /a/b/../c.
        target = link.starts_with('/') ? link : directoryOfPath(target) + "/" + link;
    }
    error = systemReason(ELOOP);
    return false;
}

bool sameExistingFile(const std::string& first, const std::string& second)
{
    struct stat one {};
    struct stat two {};
    return ::stat(first.c_str(), &one) == 0 && ::stat(second.c_str(), &two) == 0
           && one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

void reportFileSizeLimitAsError()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

FileWriter::FileWriter(std::string path) : path_(std::move(path))
{
}

// A writer destroyed without a commit closes its descriptor and unlinks its temporary file.
FileWriter::~FileWriter()
{
    if (!committed_)
        discard();
}

// Only the first reason is kept. Discarding here means no descriptor or temporary file remains,
// and later calls stop at their failed_ check.
bool FileWriter::fail(const std::string& reason)
{
    if (!failed_)
        error_ = reason;
    failed_ = true;
    discard();
    return false;
}

void FileWriter::discard()
{
    if (descriptor_ >= 0) {
        // Standard output is not closed, since ownsDescriptor_ is false for it.
        if (ownsDescriptor_)
            ::close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    buffer_.clear();
}

bool FileWriter::open()
{
    if (failed_)
        return false;
    if (path_ == "-") {
        direct_ = true;
        ownsDescriptor_ = false;
        descriptor_ = STDOUT_FILENO;
        return true;
    }
    std::string reason;
    // Links are resolved first, so the target is replaced and the link itself stays a link.
    if (!followLinks(path_, target_, reason))
        return fail(reason);
    struct stat status {};
    // An existing device or FIFO is opened directly; a stat failure, such as a name that does not
    // exist yet, goes to a temporary file.
    if (::stat(target_.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return fail("is a directory");
        if (!S_ISREG(status.st_mode))
            return openDirectly(target_);
    }
    return openTemporary(target_);
}

bool FileWriter::openDirectly(const std::string& target)
{
    direct_ = true;
    // Without O_CREAT or O_TRUNC only an existing file is opened; O_NOCTTY keeps a terminal from
    // becoming the controlling terminal.
    const int descriptor = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return fail(systemReason(errno));
    descriptor_ = descriptor;
    return true;
}

bool FileWriter::openTemporary(const std::string& target)
{
    const std::string directory = directoryOfPath(target);
    const std::string name = fileNameOfPath(target);
    removeStaleTemporaries(directory, name);
    // The temporary file sits beside the target, so that the rename never crosses file systems.
    std::string pattern =
        directory + "/." + name + std::string(temporaryMark) + std::string(temporaryRandom, 'X');
    // mkstemp replaces the six X's in place, so pattern ends up as the real name of the file it
    // created.
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
        return fail(systemReason(errno));
    descriptor_ = descriptor;
    temporary_ = pattern;
    // Held until the rename: a temporary file nobody holds is a killed program's leftover.
    ::flock(descriptor_, LOCK_EX | LOCK_NB);

    // mkstemp makes the file readable by its owner alone: a new file gets the usual rights, a
    // replaced one its own, and its owner and group where the system lets us give them.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        // The full owner first, then the group alone; when neither is allowed the file is simply
        // ours. The mode & 07777 keeps the permission, set-id and sticky bits.
        const bool owned = ::fchown(descriptor_, old.st_uid, old.st_gid) == 0
                           || ::fchown(descriptor_, static_cast<uid_t>(-1), old.st_gid) == 0;
        static_cast<void>(owned);  // otherwise the file becomes ours, with its old rights
        if (::fchmod(descriptor_, old.st_mode & 07777) != 0)
            return fail(systemReason(errno));
        return true;
    }
    // umask can only be read by setting it, so it is restored at once; a mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(descriptor_, 0666 & ~mask) != 0)
        return fail(systemReason(errno));
    return true;
}

bool FileWriter::writeOut(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(systemReason(errno));
        }
        // A write of zero bytes counts as failure, so the loop cannot spin.
        if (written == 0)
            return fail("the file system took no more bytes");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool FileWriter::write(std::string_view bytes)
{
    if (failed_ || descriptor_ < 0)
        return failed_ ? false : fail("the file is not open");
    // With 900 KiB buffered, 200 KiB more reach the limit: the 900 KiB are written and the 200 KiB
    // are buffered. A piece of 2 MiB goes straight to the file.
    if (buffer_.size() + bytes.size() < bufferLimit) {
        buffer_.append(bytes);
        return true;
    }
    if (!writeOut(buffer_))
        return false;
    buffer_.clear();
    return bytes.size() < bufferLimit ? (buffer_.append(bytes), true) : writeOut(bytes);
}

bool FileWriter::commit()
{
    if (failed_ || descriptor_ < 0)
        return failed_ ? false : fail("the file is not open");
    if (!writeOut(buffer_))
        return false;
    buffer_.clear();
    // A full disk or a failing device may show only when the data reaches the disk. A terminal,
    // a pipe or a device without a disk behind it has nothing to flush.
    if (::fsync(descriptor_) != 0 && !(direct_ && (errno == EINVAL || errno == ENOTSUP)))
        return fail(systemReason(errno));
    if (!direct_ && std::rename(temporary_.c_str(), target_.c_str()) != 0)
        return fail(systemReason(errno));
    // Cleared so that a later discard unlinks nothing.
    temporary_.clear();
    const int descriptor = descriptor_;
    // Reset before the close, so that a failing close makes fail close nothing twice; the target
    // is already replaced, yet commit reports the failure.
    descriptor_ = -1;
    if (ownsDescriptor_ && ::close(descriptor) != 0)
        return fail(systemReason(errno));
    committed_ = true;
    return true;
}

bool writeFile(const std::string& path, std::string_view bytes, std::string& error)
{
    FileWriter writer(path);
    // Each step runs only when the one before succeeded; the destructor then cleans up after any
    // failure.
    if (writer.open() && writer.write(bytes) && writer.commit())
        return true;
    error = writer.error();
    return false;
}

}  // namespace qv
