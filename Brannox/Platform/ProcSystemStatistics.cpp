/*
 * Gathers Linux system figures for SystemStatistics. Processor and memory figures are raw file
 * contents read under the proc root. Disk figures come from statvfs on the volume path.
 * Applications are the X window programs, named and given icons through the desktop entries.
 * Process figures come from one asynchronous ps run at a time, owned by m_listing until it
 * finishes.
 */
#include "Brannox/Platform/ProcSystemStatistics.h"

#include "Brannox/Platform/X11WindowPrograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

namespace Brannox {

ProcSystemStatistics::ProcSystemStatistics(QString procRoot, QString ps, QString volume,
                                           QObject* parent)
    : SystemStatistics(parent)
    , m_procRoot(std::move(procRoot))
    , m_ps(std::move(ps))
    , m_volume(std::move(volume))
    , m_entries(std::make_unique<DesktopEntries>())
{}

// Signals are disconnected before the kill, so the pending callback never runs during destruction.
// The wait is bounded at 1000 ms.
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

// A file that cannot be opened gives nullopt. An empty file gives an empty array instead.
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
    // f_frsize is the unit of the block counts. For example, 1000 blocks of 4096 bytes give
    // 4,096,000 bytes. The three values are total, available without privilege (f_bavail) and free
    // including reserved blocks (f_bfree), all in bytes.
    const double block = double(volume.f_frsize);
    return VolumeCapacity{double(volume.f_blocks) * block, double(volume.f_bavail) * block,
                          double(volume.f_bfree) * block};
}

QString ProcSystemStatistics::executableName(qint64 pid) const
{
    // argv[0] as started, whole: comm is cut at 15 bytes.
    if (const auto cmdline = read(QString::number(pid) + QStringLiteral("/cmdline"))) {
        // indexOf gives -1 when there is no NUL, and left(-1) then keeps the whole array. For
        // "/usr/bin/foo\0--x\0" the result is "foo". An empty cmdline falls through to comm.
        const QByteArray first = cmdline->left(cmdline->indexOf('\0'));
        if (!first.isEmpty())
            return QFileInfo(QString::fromLocal8Bit(first)).fileName();
    }
    if (const auto comm = read(QString::number(pid) + QStringLiteral("/comm")))
        return QString::fromUtf8(*comm).trimmed();
    // Empty when neither file can be read.
    return {};
}

QList<SystemStatistics::Application> ProcSystemStatistics::applications()
{
    QList<Application> applications;
    const qint64 self = QCoreApplication::applicationPid();
    // The list already holds each process once, so each application appears once.
    for (const X11WindowPrograms::Program& program : X11WindowPrograms::list()) {
        // Our own windows are the widgets, not a program the user runs.
        if (program.pid == self)
            continue;
        const QString executable = executableName(program.pid);
        const DesktopEntries::Found found =
            m_entries->find({program.windowClass, program.windowInstance, executable});
        applications.append({program.pid, found.name, found.iconData});
    }
    return applications;
}

// Returns false, without calling done, while a listing is still running. Otherwise done is called
// exactly once: with the output after exit code 0, or with nullopt after a crash, a non-zero exit
// or a failure to start.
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
        // finished and errorOccurred can both arrive. The first one takes m_listing, and the
        // second finds it empty and returns.
        if (!m_listing)
            return;
        // m_listing is cleared before done runs, so done may start the next listing.
        std::unique_ptr<QProcess> listing = std::move(m_listing);
        listing->disconnect(this);
        std::optional<QByteArray> output;
        if (succeeded)
            output = listing->readAllStandardOutput();
        // deleteLater, because this runs inside a signal of that same process.
        listing.release()->deleteLater();
        done(std::move(output));
    };
    connect(m_listing.get(), &QProcess::finished, this,
            [this, finish](int exitCode, QProcess::ExitStatus status) {
                finish(status == QProcess::NormalExit && exitCode == 0);
            });
    connect(m_listing.get(), &QProcess::errorOccurred, this,
            [finish](QProcess::ProcessError error) {
                // Other errors, a crash for example, are followed by finished, which reports the
                // failure.
                if (error == QProcess::FailedToStart)
                    finish(false);
            });
    m_listing->start();
    return true;
}

} // namespace Brannox
