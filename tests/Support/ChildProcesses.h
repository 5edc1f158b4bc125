#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>

#include <unistd.h>

namespace Tirvelle::Test {

// Our children still running or not yet reaped, by name (the kernel's, cut at 15 characters).
inline QStringList childProcesses()
{
    QStringList names;
    const QString parent = QString::number(getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": the name may hold spaces, so split after its ')'.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (close > 0 && rest.size() > 1 && rest[1] == parent.toLatin1())
            names.append(
                QString::fromUtf8(line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1)));
    }
    return names;
}

} // namespace Tirvelle::Test
