#pragma once

#include "Brannox/Foundation/LogLevel.h"

#include <QString>

namespace Brannox {

/// Where a log line was written in the code: the file identifier ("Tirvelle/WidgetsScreen"),
/// the function's signature and the line.
struct LogOrigin
{
    QString file;
    QString function;
    qint64 line = 0;

    bool operator==(const LogOrigin&) const = default;
};

/// Destination of `Sherlog`'s lines: the system journal in the running app, a recording fake in
/// tests. Called from any thread, so implementations guard their own state.
class LogSink
{
public:
    virtual ~LogSink() = default;

    /// Whether lines of this level are kept at all; a disabled level is not written, but
    /// `Sherlog` still counts it in its table.
    virtual bool isEnabled(LogLevel level) const = 0;
    virtual void write(LogLevel level, const QString& text, const LogOrigin& origin) = 0;
};

} // namespace Brannox
