#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace Tirvelle::Test {

/// A small tmpfs of its own: a real file system that runs out of room, with nothing of the
/// file layer faked. Mounting takes root, as CI has; elsewhere `error()` says why there is
/// none (tests skip then).
class FullFilesystem
{
public:
    explicit FullFilesystem(const QByteArray& size = "256k")
    {
        if (!m_dir.isValid()) {
            m_error = QStringLiteral("no temporary folder");
            return;
        }
        const QByteArray where = QFile::encodeName(m_dir.path());
        if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    ("size=" + size + ",mode=0700").constData()) != 0) {
            m_error = QStringLiteral("cannot mount a tmpfs (%1): needs root")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~FullFilesystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    FullFilesystem(const FullFilesystem&) = delete;
    FullFilesystem& operator=(const FullFilesystem&) = delete;

    QString error() const { return m_error; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    /// Takes every byte that is left with a junk file, but `room` bytes (a write that fits in
    /// part: the disk fills while it is written).
    void fill(qint64 room = 0)
    {
        const QByteArray junk = filePath(QStringLiteral(".junk")).toLocal8Bit();
        const int fd = ::open(junk.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        const QByteArray block(4096, 'j');
        while (::write(fd, block.constData(), block.size()) > 0) {
        }
        // The last page or so.
        while (::write(fd, block.constData(), 1) > 0) {
        }
        if (room > 0) {
            const off_t size = ::lseek(fd, 0, SEEK_END);
            (void)::ftruncate(fd, size > room ? size - room : 0);
        }
        ::close(fd);
    }
    /// Nothing more can be written, not even a new name.
    bool makeReadOnly()
    {
        return ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                       MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }
    bool makeWritable()
    {
        return ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                       MS_REMOUNT | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }
    /// Gives the room back.
    void empty() { QFile::remove(filePath(QStringLiteral(".junk"))); }

private:
    QTemporaryDir m_dir;
    QString m_error;
    bool m_mounted = false;
};

} // namespace Tirvelle::Test
