/*
 * Writes log lines to standard error, with enabled levels read from the Qt logging category
 * "brannox" and the prefix from a fixed or application identifier.
 */
#include "Brannox/Foundation/StandardErrorLogSink.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <utility>

namespace Brannox {

namespace {

// QtInfoMsg enables info and above by default, leaving debug off until logging rules turn it on.
Q_LOGGING_CATEGORY(lcBrannox, "brannox", QtInfoMsg)

} // namespace

StandardErrorLogSink::StandardErrorLogSink(QString identifier)
    : m_identifier(std::move(identifier))
{}

bool StandardErrorLogSink::isEnabled(LogLevel level) const
{
    switch (level) {
    case LogLevel::Error:
        // Errors map to Qt's critical level.
        return lcBrannox().isCriticalEnabled();
    case LogLevel::Warning:
        return lcBrannox().isWarningEnabled();
    case LogLevel::Info:
        return lcBrannox().isInfoEnabled();
    case LogLevel::Debug:
        return lcBrannox().isDebugEnabled();
    }
    // Only a value outside the four cases gets here.
    return false;
}

QString StandardErrorLogSink::applicationIdentifier()
{
    QString id = QGuiApplication::desktopFileName();
    if (id.isEmpty())
        id = QCoreApplication::applicationName();
    return id.isEmpty() ? QStringLiteral("Brannox") : id;
}

QString StandardErrorLogSink::identifier() const
{
    return m_identifier.isEmpty() ? applicationIdentifier() : m_identifier;
}

void StandardErrorLogSink::write(LogLevel level, const QString& text, const LogOrigin& origin)
{
    const QByteArray levelText = toRaw(level).toUtf8();
    // Each text is converted to UTF-8 first, and the line is cast to long long to match %lld.
    std::fprintf(stderr, "%s[Brannox] %s: %s (%s %s:%lld)\n", identifier().toUtf8().constData(),
                 levelText.constData(), text.toUtf8().constData(), origin.file.toUtf8().constData(),
                 origin.function.toUtf8().constData(), static_cast<long long>(origin.line));
}

} // namespace Brannox
