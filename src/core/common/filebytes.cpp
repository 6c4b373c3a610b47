#include "common/filebytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/settingsfile.h"

namespace qv {

namespace {

constexpr std::size_t bufferLimit = 1 << 20;

std::string systemReason(int number)
{
    return std::strerror(number);
}

}  // namespace

bool readWholeFile(const std::string& path, std::string& bytes, std::string& error)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = systemReason(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        error = systemReason(errno);
        ::close(descriptor);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        error = "is a directory";
        ::close(descriptor);
        return false;
    }
    bytes.clear();
    if (S_ISREG(status.st_mode) && status.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = systemReason(errno);
            ::close(descriptor);
            return false;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    return true;
}

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path))
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (!committed_)
        discard();
}

bool AtomicFileWriter::fail(const std::string& reason)
{
    if (!failed_)
        error_ = reason;
    failed_ = true;
    discard();
    return false;
}

void AtomicFileWriter::discard()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    buffer_.clear();
}

bool AtomicFileWriter::open()
{
    if (failed_)
        return false;
    struct stat status {};
    if (::stat(path_.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return fail("is a directory");
    // The temporary file sits beside the target, so that the rename never crosses file systems.
    std::string pattern = directoryOfPath(path_) + "/." + fileNameOfPath(path_) + ".XXXXXX";
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
        return fail(systemReason(errno));
    descriptor_ = descriptor;
    temporary_ = pattern;
    // mkstemp makes the file readable by its owner alone; a written file gets the usual rights.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(descriptor_, 0666 & ~mask) != 0)
        return fail(systemReason(errno));
    return true;
}

bool AtomicFileWriter::writeOut(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(systemReason(errno));
        }
        if (written == 0)
            return fail("the file system took no more bytes");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool AtomicFileWriter::write(std::string_view bytes)
{
    if (failed_ || descriptor_ < 0)
        return failed_ ? false : fail("the file is not open");
    if (buffer_.size() + bytes.size() < bufferLimit) {
        buffer_.append(bytes);
        return true;
    }
    if (!writeOut(buffer_))
        return false;
    buffer_.clear();
    return bytes.size() < bufferLimit ? (buffer_.append(bytes), true) : writeOut(bytes);
}

bool AtomicFileWriter::commit()
{
    if (failed_ || descriptor_ < 0)
        return failed_ ? false : fail("the file is not open");
    if (!writeOut(buffer_))
        return false;
    buffer_.clear();
    // A full disk or a failing device may show only when the data reaches the disk.
    if (::fsync(descriptor_) != 0)
        return fail(systemReason(errno));
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0)
        return fail(systemReason(errno));
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0)
        return fail(systemReason(errno));
    temporary_.clear();
    committed_ = true;
    return true;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error)
{
    AtomicFileWriter writer(path);
    if (writer.open() && writer.write(bytes) && writer.commit())
        return true;
    error = writer.error();
    return false;
}

}  // namespace qv
