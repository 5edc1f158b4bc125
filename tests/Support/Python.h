#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace Tirvelle::Test {

/// Runs a python3 script with arguments and standard input; its standard output, or a text
/// beginning "python3 failed" that no comparison will accept.
inline QString runPython(const QString& script, const QStringList& arguments = {},
                         const QByteArray& input = {})
{
    // Debian's own python3 (a version manager's shim takes seconds to start).
    const QString program = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                ? QStringLiteral("/usr/bin/python3")
                                : QStringLiteral("python3");
    QProcess python;
    python.start(program, QStringList{QStringLiteral("-c"), script} + arguments);
    python.write(input);
    python.closeWriteChannel();
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        return QStringLiteral("python3 failed: ") +
               QString::fromUtf8(python.readAllStandardError());
    }
    return QString::fromUtf8(python.readAllStandardOutput());
}

} // namespace Tirvelle::Test
