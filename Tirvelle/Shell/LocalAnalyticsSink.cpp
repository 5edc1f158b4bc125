/*
 * Records analytics events. Each event goes to the debug log, and while the recording check
 * returns true it is also appended to a JSON-lines file, after a size check that may rotate the
 * file. If the folder cannot be created or the file cannot be opened, a warning is logged and the
 * event is dropped.
 */
#include "Tirvelle/Shell/LocalAnalyticsSink.h"

#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/UserDefault.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

using Brannox::Sherlog;

namespace Tirvelle {

LocalAnalyticsSink::LocalAnalyticsSink(QString filePath, std::function<bool()> isRecordingToFile,
                                       qint64 maximumFileSize)
    : m_filePath(std::move(filePath))
    , m_isRecordingToFile(std::move(isRecordingToFile))
    , m_maximumFileSize(maximumFileSize)
{}

QString LocalAnalyticsSink::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/analytics-events.jsonl");
}

std::shared_ptr<LocalAnalyticsSink> LocalAnalyticsSink::makeStandard()
{
    // A new UserDefault is made on every call, so the setting is read afresh at each event.
    return std::make_shared<LocalAnalyticsSink>(defaultFilePath(), [] {
        return Brannox::UserDefault<bool>(QStringLiteral("recordAnalyticsEvents"), false).value();
    });
}

void LocalAnalyticsSink::record(const AnalyticsEvent& event)
{
    Sherlog::debug(QStringLiteral("Analytics event \"%1\": %2 = \"%3\"")
                       .arg(event.name(), event.parameterKey(), event.parameterValue()));
    // An empty check means the file is never written.
    if (m_isRecordingToFile && m_isRecordingToFile())
        appendToFile(event);
}

void LocalAnalyticsSink::appendToFile(const AnalyticsEvent& event)
{
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath())) {
        Sherlog::warning(QStringLiteral("Cannot create the folder of %1").arg(m_filePath));
        return;
    }
    // Rotation is checked before writing. With the 1 MiB default, a file of 1048576 bytes or more
    // is renamed to ".1" after any older ".1" is removed, so a file can pass the limit by one
    // line.
    if (info.exists() && info.size() >= m_maximumFileSize) {
        const QString previous = m_filePath + QStringLiteral(".1");
        QFile::remove(previous);
        QFile::rename(m_filePath, previous);
    }
    const QJsonObject line{
        {QStringLiteral("date"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("event"), event.name()},
        {QStringLiteral("parameters"), QJsonObject{{event.parameterKey(), event.parameterValue()}}},
    };
    QFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        Sherlog::warning(QStringLiteral("Cannot open %1: %2").arg(m_filePath, file.errorString()));
        return;
    }
    // Events may name the user's files: keep them to the user.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // One write per line, so that an interrupted write never splices two events.
    const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    // A short write is only logged, never retried.
    if (file.write(bytes) != bytes.size())
        Sherlog::warning(QStringLiteral("Cannot write %1: %2").arg(m_filePath, file.errorString()));
}

} // namespace Tirvelle
