#pragma once

#include "Brannox/Foundation/SystemStatistics.h"
#include "Brannox/Platform/DesktopEntries.h"

#include <QProcess>
#include <QString>

#include <memory>

namespace Brannox {

/// The Linux backend: /proc/stat and /proc/meminfo, statvfs of "/", the programs of the X
/// desktop's top-level windows named and iconed from their desktop entries, and
/// "/bin/ps -A -o pid,pcpu,pmem" started with an argument list (no shell; procps refuses the
/// BSD form "A").
class ProcSystemStatistics : public SystemStatistics
{
    Q_OBJECT

public:
    /// `procRoot`, `ps` and `volume` (a path on the file system measured as the start
    /// volume) are for tests; the defaults are the system's.
    explicit ProcSystemStatistics(QString procRoot = QStringLiteral("/proc"),
                                  QString ps = QStringLiteral("/bin/ps"),
                                  QString volume = QStringLiteral("/"), QObject* parent = nullptr);
    ~ProcSystemStatistics() override;

    std::optional<QByteArray> processorTimes() override;
    std::optional<QByteArray> memoryInfo() override;
    std::optional<VolumeCapacity> startVolumeCapacity() override;
    QList<Application> applications() override;
    bool listProcesses(std::function<void(std::optional<QByteArray>)> done) override;

    static QStringList listingArguments();

private:
    std::optional<QByteArray> read(const QString& name) const;
    QString executableName(qint64 pid) const;

    QString m_procRoot;
    QString m_ps;
    QString m_volume;
    std::unique_ptr<DesktopEntries> m_entries;
    std::unique_ptr<QProcess> m_listing;
};

} // namespace Brannox
