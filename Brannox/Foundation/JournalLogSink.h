#pragma once

#include "Brannox/Foundation/LogSink.h"

#include <QString>

namespace Brannox {

/// Writes log lines to the systemd journal (identifier = the application id, CATEGORY=Brannox,
/// CODE_FILE/CODE_FUNC/CODE_LINE), and to standard error when no journal takes them. Which
/// levels are enabled follows the Qt logging category "brannox" (debug off unless enabled with
/// QT_LOGGING_RULES="brannox.debug=true").
class JournalLogSink : public LogSink
{
public:
    /// An empty identifier means the application id, read at each write (it may be set after
    /// the first line is logged).
    explicit JournalLogSink(QString identifier = {});

    bool isEnabled(LogLevel level) const override;
    void write(LogLevel level, const QString& text, const LogOrigin& origin) override;

    /// syslog priority of each level: errors and warnings both at LOG_ERR.
    static int priority(LogLevel level);
    /// The application id: the desktop file name, else the application name, else "Brannox".
    static QString applicationIdentifier();

private:
    QString m_identifier;
};

} // namespace Brannox
