#pragma once

#include <QString>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace Tirvelle::Test {

/// Everything written to standard output while `work` runs (print-style logs go there).
template<typename Work>
QString captureStdout(Work work)
{
    QTemporaryFile capture;
    if (!capture.open())
        return QStringLiteral("<no capture>");
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(capture.handle(), STDOUT_FILENO);
    work();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    capture.seek(0);
    return QString::fromUtf8(capture.readAll());
}

} // namespace Tirvelle::Test
