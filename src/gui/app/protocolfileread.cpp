/*
 * Reads a Protocol file in two steps, first the bytes and then the text, both asking the same
 * poll. The Slices adapter remembers the poll's last answer, which tells a cancelled byte read
 * apart from an unreadable file.
 */
#include "app/protocolfileread.h"

#include <string>

#include "app/filebytes.h"

ProtocolFileRead readProtocolFile(const QString& path,
                                  const std::vector<int>* spreadid,
                                  qv::WorkPoll& poll)
{
    ProtocolFileRead read;
    std::string bytes;
    QString error;
    // The bytes come in slices too; the bar moves with the text read after them.
    class Slices final : public qv::WorkPoll {
    public:
        explicit Slices(qv::WorkPoll& poll) : poll_(poll) {}
        // Each slice passes 0 of 1 to the outer poll, so the bytes report no progress, only the
        // chance to stop.
        bool poll(std::size_t, std::size_t) override { return stopped = poll_.poll(0, 1); }
        bool stopped = false;

    private:
        qv::WorkPoll& poll_;
    } slices(poll);
    if (!readFileBytes(path, bytes, error, &slices)) {
        read.cancelled = slices.stopped;
        return read;
    }
    qv::ProtocolTextRead text = qv::readProtocolText(bytes, spreadid, &poll);
    read.cancelled = text.stopped;
    read.content = std::move(text.content);
    return read;
}
