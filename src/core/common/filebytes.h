#pragma once

#include <string>
#include <string_view>

namespace qv {

// Reads a whole file; false with the reason (a missing file, a directory, no rights) otherwise.
bool readWholeFile(const std::string& path, std::string& bytes, std::string& error);

// A file written through a temporary file in the target's directory that replaces the target
// only when `commit` succeeds, so a failed write leaves any old file exactly as it was. Every
// stage is checked (open, each write, flush to the disk, close, rename); the first failure is
// kept as the reason and every later call fails with it. A writer dropped without a successful
// commit removes its temporary file.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool open();
    // Appends bytes; they are held in a buffer and written out in large pieces.
    bool write(std::string_view bytes);
    bool commit();
    // Why the writer failed, as one line ("No space left on device").
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& reason);
    bool writeOut(std::string_view bytes);
    void discard();

    std::string path_;
    std::string temporary_;
    std::string buffer_;
    std::string error_;
    int descriptor_ = -1;
    bool failed_ = false;
    bool committed_ = false;
};

// Writes a whole file atomically; false with the reason.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace qv
