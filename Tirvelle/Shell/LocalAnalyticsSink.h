#pragma once

#include "Tirvelle/Shell/AnalyticsSink.h"

#include <QString>

#include <functional>
#include <memory>

namespace Tirvelle {

/// Writes each event to the log at debug level and, while `isRecordingToFile` says so, appends
/// it as one JSON line ({"date", "event", "parameters"}) to a private file. The file is started
/// afresh (the previous one kept as "<file>.1") once it passes `maximumFileSize`.
class LocalAnalyticsSink : public AnalyticsSink
{
public:
    LocalAnalyticsSink(QString filePath, std::function<bool()> isRecordingToFile,
                       qint64 maximumFileSize = 1024 * 1024);

    /// "analytics-events.jsonl" in the application's data folder.
    static QString defaultFilePath();
    /// The app's sink: the default file, recorded while the setting "recordAnalyticsEvents"
    /// of the standard store is on (off by default; read at each event).
    static std::shared_ptr<LocalAnalyticsSink> makeStandard();

    void record(const AnalyticsEvent& event) override;

    QString filePath() const { return m_filePath; }

private:
    void appendToFile(const AnalyticsEvent& event);

    QString m_filePath;
    std::function<bool()> m_isRecordingToFile;
    qint64 m_maximumFileSize;
};

} // namespace Tirvelle
