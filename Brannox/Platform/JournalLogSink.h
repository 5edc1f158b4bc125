#pragma once

#include "Brannox/Foundation/StandardErrorLogSink.h"

namespace Brannox {

/// Writes log lines to the systemd journal (identifier = the application id, CATEGORY=Brannox,
/// CODE_FILE/CODE_FUNC/CODE_LINE), and to standard error when no journal takes them.
class JournalLogSink : public StandardErrorLogSink
{
public:
    using StandardErrorLogSink::StandardErrorLogSink;

    void write(LogLevel level, const QString& text, const LogOrigin& origin) override;

    /// syslog priority of each level: errors and warnings both at LOG_ERR.
    static int priority(LogLevel level);
};

} // namespace Brannox
