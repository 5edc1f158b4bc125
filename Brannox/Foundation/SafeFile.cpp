#include "Brannox/Foundation/SafeFile.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Brannox {

std::expected<void, QString> SafeFile::write(const QString& path, const QByteArray& bytes,
                                             std::optional<QFileDevice::Permissions> permissions)
{
    QSaveFile file(path);
    // Unbuffered: through the buffer, a write that does not fit on the disk reports success,
    // and commit() renames the cut temporary file over the old one when the flush fails.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return std::unexpected(file.errorString());
    if (permissions)
        file.setPermissions(*permissions);
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0) {
            const QString why = file.errorString();
            file.cancelWriting();
            return std::unexpected(why);
        }
        written += count;
    }
    // On disk before it replaces the old file: a crash after the rename keeps the new bytes.
    if (::fsync(file.handle()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return std::unexpected(why);
    }
    if (!file.commit())
        return std::unexpected(file.errorString());
    return {};
}

} // namespace Brannox
