#include "Brannox/Platform/ProcSystemStatistics.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Brannox {

ProcSystemStatistics::ProcSystemStatistics(QString procRoot, QString ps, QString volume,
                                           QObject* parent)
    : SystemStatistics(parent)
    , m_procRoot(std::move(procRoot))
    , m_ps(std::move(ps))
    , m_volume(std::move(volume))
{}

ProcSystemStatistics::~ProcSystemStatistics()
{
    if (m_listing) {
        m_listing->disconnect(this);
        m_listing->kill();
        m_listing->waitForFinished(1000);
    }
}

QStringList ProcSystemStatistics::listingArguments()
{
    return {QStringLiteral("-A"), QStringLiteral("-o"), QStringLiteral("pid,pcpu,pmem")};
}

std::optional<QByteArray> ProcSystemStatistics::read(const QString& name) const
{
    // procfs files report no size: read to the end.
    QFile file(m_procRoot + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

std::optional<QByteArray> ProcSystemStatistics::processorTimes()
{
    return read(QStringLiteral("stat"));
}

std::optional<QByteArray> ProcSystemStatistics::memoryInfo()
{
    return read(QStringLiteral("meminfo"));
}

std::optional<SystemStatistics::VolumeCapacity> ProcSystemStatistics::startVolumeCapacity()
{
    struct statvfs volume
    {};
    if (::statvfs(QFile::encodeName(m_volume).constData(), &volume) != 0)
        return std::nullopt;
    const double block = double(volume.f_frsize);
    return VolumeCapacity{double(volume.f_blocks) * block, double(volume.f_bavail) * block,
                          double(volume.f_bfree) * block};
}

QList<SystemStatistics::Process> ProcSystemStatistics::userProcesses()
{
    const uid_t user = ::getuid();
    QList<Process> processes;
    const QDir proc(m_procRoot);
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        const QByteArray path = QFile::encodeName(m_procRoot + u'/' + entry);
        struct stat info
        {};
        if (::stat(path.constData(), &info) != 0 || info.st_uid != user)
            continue;
        QFile comm(m_procRoot + u'/' + entry + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        processes.append({pid, QString::fromUtf8(comm.readAll()).trimmed()});
    }
    std::ranges::sort(processes, {}, &Process::pid);
    return processes;
}

bool ProcSystemStatistics::listProcesses(std::function<void(std::optional<QByteArray>)> done)
{
    if (m_listing)
        return false;
    m_listing = std::make_unique<QProcess>();
    m_listing->setProgram(m_ps);
    m_listing->setArguments(listingArguments());
    m_listing->setStandardInputFile(QProcess::nullDevice());
    m_listing->setStandardErrorFile(QProcess::nullDevice());
    // The whole output is read once the listing has ended; a pipe never fills up, since Qt
    // reads it as it comes.
    const auto finish = [this, done = std::move(done)](bool succeeded) {
        if (!m_listing)
            return;
        std::unique_ptr<QProcess> listing = std::move(m_listing);
        listing->disconnect(this);
        std::optional<QByteArray> output;
        if (succeeded)
            output = listing->readAllStandardOutput();
        listing.release()->deleteLater();
        done(std::move(output));
    };
    connect(m_listing.get(), &QProcess::finished, this,
            [this, finish](int exitCode, QProcess::ExitStatus status) {
                finish(status == QProcess::NormalExit && exitCode == 0);
            });
    connect(m_listing.get(), &QProcess::errorOccurred, this,
            [finish](QProcess::ProcessError error) {
                if (error == QProcess::FailedToStart)
                    finish(false);
            });
    m_listing->start();
    return true;
}

} // namespace Brannox
