/*
 * Adapts the shared byte reader and writer to Qt: paths pass through QFile::encodeName into the
 * local file name encoding, and a failure's reason comes back as a QString, leaving `error`
 * untouched on success.
 */
#include "app/filebytes.h"

#include <QFile>

#include "common/filebytes.h"

namespace {

std::string localPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

}  // namespace

bool readFileBytes(const QString& path, std::string& bytes, QString& error, qv::WorkPoll* poll)
{
    std::string reason;
    if (qv::readWholeFile(localPath(path), bytes, reason, poll))
        return true;
    error = QString::fromStdString(reason);
    return false;
}

bool writeFileBytes(const QString& path, const std::string& bytes, QString& error)
{
    std::string reason;
    if (qv::writeFile(localPath(path), bytes, reason))
        return true;
    error = QString::fromStdString(reason);
    return false;
}
