/*
 * Points file descriptor 2 at a temporary file while `write` runs, then restores it and returns
 * the text; empty when the file cannot be opened.
 */
#pragma once

#include <QString>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace Tirvelle::Test {

/// What `write` printed on the process's standard error.
template<typename Write>
QString captureStandardError(Write write)
{
    QTemporaryFile capture;
    if (!capture.open())
        return {};
    // Flushing first keeps earlier buffered text out of the capture.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    write();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    capture.seek(0);
    return QString::fromUtf8(capture.readAll());
}

} // namespace Tirvelle::Test
