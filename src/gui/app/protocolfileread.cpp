#include "app/protocolfileread.h"

#include <string>

#include "app/busycursor.h"
#include "app/filebytes.h"
#include "app/workprogress.h"

ProtocolFileRead readProtocolFileWithProgress(QWidget* parent,
                                              const QString& path,
                                              const std::vector<int>* spreadid)
{
    BusyCursor busy;
    ProtocolFileRead read;
    std::string bytes;
    QString error;
    if (!readFileBytes(path, bytes, error))
        return read;
    WorkProgress progress(QStringLiteral("Open Protocol File"),
                          QStringLiteral("Reading the protocol file"),
                          QStringLiteral("protocolReadProgress"), parent);
    qv::ProtocolTextRead text = qv::readProtocolText(bytes, spreadid, &progress);
    read.cancelled = text.stopped;
    read.content = std::move(text.content);
    return read;
}
