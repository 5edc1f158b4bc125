#pragma once

#include "Brannox/Foundation/LogSink.h"

#include <QString>

namespace Brannox {

/// Writes log lines to standard error as "<identifier>[Brannox] <Level>: <text> (<origin>)".
/// `Sherlog` writes here until a program installs another sink. Which levels are enabled follows
/// the Qt logging category "brannox" (debug off unless enabled with
/// QT_LOGGING_RULES="brannox.debug=true").
class StandardErrorLogSink : public LogSink
{
public:
    /// An empty identifier means the application id, read at each write (it may be set after
    /// the first line is logged).
    explicit StandardErrorLogSink(QString identifier = {});

    bool isEnabled(LogLevel level) const override;
    void write(LogLevel level, const QString& text, const LogOrigin& origin) override;

    /// The application id: the desktop file name, else the application name, else "Brannox".
    static QString applicationIdentifier();

protected:
    QString identifier() const;

private:
    QString m_identifier;
};

} // namespace Brannox
