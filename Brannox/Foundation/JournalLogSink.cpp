/*
 * Sends each log line to the systemd journal with its priority, identifier and code-origin fields.
 * When the journal socket is not writable or the send fails, it writes one formatted line to
 * standard error instead. The "brannox" Qt logging category decides which levels are enabled, and
 * it enables info and above by default. The identifier is the one given at construction or, when
 * that is empty, the application id looked up again at every write.
 */
#include "Brannox/Foundation/JournalLogSink.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <syslog.h>
#include <systemd/sd-journal.h>
#include <unistd.h>
#include <utility>

namespace Brannox {

namespace {

Q_LOGGING_CATEGORY(lcBrannox, "brannox", QtInfoMsg)

} // namespace

JournalLogSink::JournalLogSink(QString identifier)
    : m_identifier(std::move(identifier))
{}

bool JournalLogSink::isEnabled(LogLevel level) const
{
    // Error is checked against Qt's critical level, since the category has no level named error.
    switch (level) {
    case LogLevel::Error:
        return lcBrannox().isCriticalEnabled();
    case LogLevel::Warning:
        return lcBrannox().isWarningEnabled();
    case LogLevel::Info:
        return lcBrannox().isInfoEnabled();
    case LogLevel::Debug:
        return lcBrannox().isDebugEnabled();
    }
    // Reached only for a value outside the enum's four members, which then counts as disabled.
    return false;
}

int JournalLogSink::priority(LogLevel level)
{
    switch (level) {
    case LogLevel::Error:
    case LogLevel::Warning:
        return LOG_ERR;
    case LogLevel::Info:
        return LOG_INFO;
    case LogLevel::Debug:
        return LOG_DEBUG;
    }
    return LOG_ERR;
}

QString JournalLogSink::applicationIdentifier()
{
    QString id = QGuiApplication::desktopFileName();
    if (id.isEmpty())
        id = QCoreApplication::applicationName();
    return id.isEmpty() ? QStringLiteral("Brannox") : id;
}

void JournalLogSink::write(LogLevel level, const QString& text, const LogOrigin& origin)
{
    const QByteArray identifier =
        (m_identifier.isEmpty() ? applicationIdentifier() : m_identifier).toUtf8();
    const QByteArray message = text.toUtf8();
    const QByteArray file = origin.file.toUtf8();
    const QByteArray function = origin.function.toUtf8();

    // sd_journal_send reports success when the journal is missing, so look for its socket.
    const bool hasJournal = ::access("/run/systemd/journal/socket", W_OK) == 0;
    // sd_journal_send takes printf formats; every outside text goes through "%s" only.
    const int result =
        !hasJournal
            ? -1
            : sd_journal_send("MESSAGE=%s", message.constData(), "PRIORITY=%d", priority(level),
                              "SYSLOG_IDENTIFIER=%s", identifier.constData(), "CATEGORY=Brannox",
                              "CODE_FILE=%s", file.constData(), "CODE_FUNC=%s",
                              function.constData(), "CODE_LINE=%lld",
                              static_cast<long long>(origin.line), nullptr);
    // A negative result, including the forced -1 when the socket is absent, means the journal did
    // not take the line.
    if (result >= 0)
        return;

    // The fallback line reads: identifier, "[Brannox]", the level's raw text, the message, and
    // then file, function and line in parentheses.
    const QByteArray levelText = toRaw(level).toUtf8();
    std::fprintf(stderr, "%s[Brannox] %s: %s (%s %s:%lld)\n", identifier.constData(),
                 levelText.constData(), message.constData(), file.constData(), function.constData(),
                 static_cast<long long>(origin.line));
}

} // namespace Brannox
