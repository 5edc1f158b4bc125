#pragma once

#include "Brannox/Foundation/LogLevel.h"
#include "Brannox/Foundation/LogSink.h"

#include <QDateTime>
#include <QDebug>
#include <QList>
#include <QString>

#include <concepts>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>

namespace Brannox {

/// The one logger of Brannox and Tirvelle. Every line goes to the system journal; errors,
/// warnings and infos are also counted in memory (one entry per distinct message, file,
/// function, line and level, with its latest date and a repeat count) for the support report.
///
/// Every log line is public: it is stored unredacted in the journal and the report goes into
/// the support mail. Never log a token, key, password, precise coordinate or IP address.
///
/// Each level takes the message (a string, a number, or anything with a QDebug stream
/// operator or a toString()) and either the caller's file identifier, function and line, or,
/// when those are left out, the caller's source location. Callable from any thread; a call
/// never waits on anything but a short lock.
class Sherlog
{
public:
    /// One row of the in-memory table.
    struct Entry
    {
        LogLevel level = LogLevel::Info;
        QString message;
        LogOrigin origin;
        QDateTime date;
        qint64 count = 0;
    };

    /// How many of the newest entries the report lists.
    static constexpr qsizetype kReportLength = 20;
    /// Beyond this many distinct entries the least recently recorded ones are dropped.
    static constexpr qsizetype kCapacity = 1000;

    template<typename Message>
    static void error(const Message& message, QString file, QString function, qint64 line)
    {
        log(LogLevel::Error, describe(message), {std::move(file), std::move(function), line});
    }
    template<typename Message>
    static void error(const Message& message,
                      const std::source_location& where = std::source_location::current())
    {
        log(LogLevel::Error, describe(message), originOf(where));
    }
    template<typename Message>
    static void warning(const Message& message, QString file, QString function, qint64 line)
    {
        log(LogLevel::Warning, describe(message), {std::move(file), std::move(function), line});
    }
    template<typename Message>
    static void warning(const Message& message,
                        const std::source_location& where = std::source_location::current())
    {
        log(LogLevel::Warning, describe(message), originOf(where));
    }
    template<typename Message>
    static void info(const Message& message, QString file, QString function, qint64 line)
    {
        log(LogLevel::Info, describe(message), {std::move(file), std::move(function), line});
    }
    template<typename Message>
    static void info(const Message& message,
                     const std::source_location& where = std::source_location::current())
    {
        log(LogLevel::Info, describe(message), originOf(where));
    }
    template<typename Message>
    static void debug(const Message& message, QString file, QString function, qint64 line)
    {
        log(LogLevel::Debug, describe(message), {std::move(file), std::move(function), line});
    }
    template<typename Message>
    static void debug(const Message& message,
                      const std::source_location& where = std::source_location::current())
    {
        log(LogLevel::Debug, describe(message), originOf(where));
    }

    /// Records (unless debug) and writes one line.
    static void log(LogLevel level, const QString& text, const LogOrigin& origin);
    /// Whether the installed sink writes lines of `level`: a caller skips building lines that
    /// would go nowhere.
    static bool isEnabled(LogLevel level);

    /// The 20 most recently recorded entries, oldest first, one per line: level, file,
    /// function, line, ": ", message, " [count]". Empty when nothing was recorded.
    static QString generateReport();
    /// Every recorded entry, least recently recorded first.
    static QList<Entry> entries();

    /// Replaces where lines are written (the journal by default); returns the previous sink.
    static std::shared_ptr<LogSink> setSink(std::shared_ptr<LogSink> sink);
    /// Empties the in-memory table (a new process starts with it empty; tests start over).
    static void clear();

    /// "Module/File" and a short signature for a source location: the module is the Brannox or
    /// Tirvelle folder the file lies in, the function loses its return type and namespace.
    static LogOrigin originOf(const std::source_location& where);

    /// The text of a logged value: a string unchanged, a number in decimal, anything else as
    /// its toString() or QDebug text.
    template<typename Message>
    static QString describe(const Message& message)
    {
        if constexpr (std::is_same_v<Message, QString>) {
            return message;
        } else if constexpr (std::is_same_v<Message, std::string> ||
                             std::is_same_v<Message, std::string_view>) {
            return QString::fromUtf8(message.data(), qsizetype(message.size()));
        } else if constexpr (std::is_convertible_v<Message, QString>) {
            return QString(message);
        } else if constexpr (std::is_same_v<Message, bool>) {
            return message ? QStringLiteral("true") : QStringLiteral("false");
        } else if constexpr (std::is_arithmetic_v<Message>) {
            return QString::number(message);
        } else if constexpr (requires {
                                 {
                                     message.toString()
                                     } -> std::convertible_to<QString>;
                             }) {
            return message.toString();
        } else {
            static_assert(
                requires(QDebug stream) { stream << message; },
                "Sherlog cannot describe this type");
            QString text;
            QDebug(&text).noquote().nospace() << message;
            return text;
        }
    }
};

} // namespace Brannox
