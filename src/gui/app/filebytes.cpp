#include "app/filebytes.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool readFileBytes(const QString& path, std::string& bytes, QString& error)
{
    if (QFileInfo(path).isDir()) {
        error = QStringLiteral("%1 is a directory.").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    // Read into the string itself, so that a large file is held once.
    bytes.clear();
    const qint64 size = file.isSequential() ? 0 : file.size();
    bytes.resize(static_cast<std::size_t>(std::max<qint64>(size, 0)));
    qint64 got = 0;
    while (got < size) {
        const qint64 read = file.read(bytes.data() + got, size - got);
        if (read < 0) {
            error = file.errorString();
            return false;
        }
        if (read == 0)
            break;
        got += read;
    }
    bytes.resize(static_cast<std::size_t>(got));
    // Whatever the size did not tell (a growing file, a device).
    const QByteArray rest = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    bytes.append(rest.constData(), static_cast<std::size_t>(rest.size()));
    return true;
}

bool writeFileAtomically(const QString& path, const std::string& bytes, QString& error)
{
    if (QFileInfo(path).isDir()) {
        error = QStringLiteral("%1 is a directory.").arg(path);
        return false;
    }
    // Unbuffered, so that a full disk shows at the write itself; the flush and the commit are
    // checked too, since a file system may report it only there. Whatever stage fails, the
    // temporary file goes and the old file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = file.errorString();
        return false;
    }
    const auto fail = [&file, &error] {
        error = file.errorString();
        file.cancelWriting();
        return false;
    };
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size()))
        != static_cast<qint64>(bytes.size()))
        return fail();
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return fail();
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
