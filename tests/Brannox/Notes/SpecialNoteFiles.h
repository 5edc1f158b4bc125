#pragma once

#include <QFile>
#include <QString>
#include <QTest>

#include <sys/stat.h>

// Things named like a note that are no regular file: a FIFO, a link to one, a link to a device.
inline void addSpecialNoteFileRows()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("link to a FIFO") << QStringLiteral("link to fifo");
    QTest::newRow("link to /dev/zero") << QStringLiteral("link to zero");
}

// Puts one of those at `path`; a linked FIFO is made at `fifo`.
[[nodiscard]] inline bool placeSpecialNoteFile(const QString& kind, const QString& path,
                                               const QString& fifo)
{
    if (kind != u"link to zero" &&
        ::mkfifo(QFile::encodeName(kind == u"fifo" ? path : fifo).constData(), 0600) != 0)
        return false;
    if (kind == u"link to fifo")
        return QFile::link(fifo, path);
    if (kind == u"link to zero")
        return QFile::link(QStringLiteral("/dev/zero"), path);
    return true;
}
