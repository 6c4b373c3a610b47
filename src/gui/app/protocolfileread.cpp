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
    if (!readFileBytes(path, bytes, error))
        return read;
    qv::ProtocolTextRead text = qv::readProtocolText(bytes, spreadid, &poll);
    read.cancelled = text.stopped;
    read.content = std::move(text.content);
    return read;
}
