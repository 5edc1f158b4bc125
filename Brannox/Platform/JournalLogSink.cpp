/*
 * Sends each log line to the systemd journal as structured fields when the journal's socket is
 * writable. It falls back to the standard-error sink when that socket is absent or the send fails.
 * The level is turned into a syslog priority by priority().
 */
#include "Brannox/Platform/JournalLogSink.h"

#include <syslog.h>
#include <systemd/sd-journal.h>
#include <unistd.h>

namespace Brannox {

// Warning shares LOG_ERR with Error; Info and Debug map to their own priorities.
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
    // Reached only for a value outside the listed enumerators.
    return LOG_ERR;
}

void JournalLogSink::write(LogLevel level, const QString& text, const LogOrigin& origin)
{
    // sd_journal_send reports success when the journal is missing, so look for its socket.
    if (::access("/run/systemd/journal/socket", W_OK) == 0) {
        // These byte arrays must outlive the call, because only their raw pointers are passed on.
        const QByteArray identifier = this->identifier().toUtf8();
        const QByteArray message = text.toUtf8();
        const QByteArray file = origin.file.toUtf8();
        const QByteArray function = origin.function.toUtf8();
        // sd_journal_send takes printf formats; every outside text goes through "%s" only.
        if (sd_journal_send("MESSAGE=%s", message.constData(), "PRIORITY=%d", priority(level),
                            "SYSLOG_IDENTIFIER=%s", identifier.constData(), "CATEGORY=Brannox",
                            "CODE_FILE=%s", file.constData(), "CODE_FUNC=%s", function.constData(),
                            "CODE_LINE=%lld", static_cast<long long>(origin.line), nullptr) >= 0)
            return;
    }
    // Reached when the socket is not writable or sd_journal_send returns a negative error.
    StandardErrorLogSink::write(level, text, origin);
}

} // namespace Brannox
