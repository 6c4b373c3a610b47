#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/progress.h"

namespace qv {

// Reads a whole file; false with the reason (a missing file, a directory, no rights) otherwise.
// With `poll`, it is asked every few megabytes (bytes read of the file's size); when it asks to
// stop, the answer is false with an empty reason.
bool readWholeFile(const std::string& path,
                   std::string& bytes,
                   std::string& error,
                   WorkPoll* poll = nullptr);

// Reads a file that another file names (a Protocol file's Spread file): only a regular file, at
// most `limit` bytes, so that a name leading to a device, a FIFO or an endless file is refused
// with the reason instead of read without end.
bool readLinkedFile(const std::string& path,
                    std::uint64_t limit,
                    std::string& bytes,
                    std::string& error);

// The one writer of every file the program makes. `path` is what the user named:
// - "-" is the standard output, written directly;
// - a symbolic link is followed, and its target is written, so the link stays a link;
// - a device or a FIFO is written directly, as a shell's redirection would;
// - a regular file, or a name that does not exist yet, is written through a temporary file beside
//   it that replaces it only when `commit` succeeds, so a failed write leaves the old file exactly
//   as it was; the new file keeps the old one's mode (and owner and group where allowed).
// Every stage is checked (open, each write, flush to the disk, close, rename); the first failure
// is kept as the reason and every later call fails with it. A writer dropped without a
// successful commit removes its temporary file. Temporary files of this naming that a killed
// program left beside the target are removed when the target is written next.
class FileWriter {
public:
    explicit FileWriter(std::string path);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    bool open();
    // Appends bytes; they are held in a buffer and written out in large pieces.
    bool write(std::string_view bytes);
    bool commit();
    // Why the writer failed, as one line ("No space left on device").
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& reason);
    bool writeOut(std::string_view bytes);
    bool openDirectly(const std::string& target);
    bool openTemporary(const std::string& target);
    void discard();

    std::string path_;
    std::string target_;
    std::string temporary_;
    std::string buffer_;
    std::string error_;
    int descriptor_ = -1;
    bool direct_ = false;
    bool ownsDescriptor_ = true;
    bool failed_ = false;
    bool committed_ = false;
};

// Writes a whole file with a `FileWriter`; false with the reason.
bool writeFile(const std::string& path, std::string_view bytes, std::string& error);

// The file a path leads to once every symbolic link on the way is followed; the path itself when
// it leads to nothing that exists. False with the reason for a loop of links.
bool followLinks(const std::string& path, std::string& target, std::string& error);

// Whether two paths name one existing file (after links), such as an output named like an input.
bool sameExistingFile(const std::string& first, const std::string& second);

// A file size limit (ulimit -f) stops a process with SIGXFSZ at the write that passes it; once
// ignored, that write fails with "File too large" and is reported like a full disk.
void reportFileSizeLimitAsError();

}  // namespace qv
