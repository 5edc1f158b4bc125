#include "Tirvelle/Platform/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Tirvelle {

SingleInstance::SingleInstance(QString serviceName, QString lockFolder, QObject* parent)
    : QObject(parent)
    , m_serviceName(std::move(serviceName))
    , m_lockFolder(std::move(lockFolder))
{}

SingleInstance::~SingleInstance()
{
    if (m_lock >= 0)
        ::close(m_lock);
}

SingleInstance::Role SingleInstance::fail(const QString& why)
{
    m_failure = why;
    return Role::Failed;
}

SingleInstance::Role SingleInstance::claim(const QStringList& urls)
{
    if (!takeLock()) {
        if (!m_failure.isEmpty())
            return Role::Failed;
        handOver(urls);
        return Role::Secondary;
    }
    if (QDBusConnection::sessionBus().isConnected())
        return claimBusName();
    // Without the bus the lock alone keeps this the only instance; later launches cannot
    // reach it and say so.
    return Role::Primary;
}

bool SingleInstance::takeLock()
{
    // Beside the settings, not in the runtime folder: a launch without a session (no
    // XDG_RUNTIME_DIR, no bus) must still find the lock of the instance using them.
    if (m_lockFolder.isEmpty() || !QDir().mkpath(m_lockFolder)) {
        m_failure =
            QStringLiteral("cannot make the folder %1 for the instance lock").arg(m_lockFolder);
        return false;
    }
    const QByteArray path = QFile::encodeName(m_lockFolder + QLatin1Char('/') + m_serviceName +
                                              QStringLiteral(".lock"));
    // Not handed to the programs this one starts: a mail program that outlives the
    // application would keep the next launch out.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_failure = QStringLiteral("cannot open the instance lock %1: %2")
                        .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_lock = fd;
        return true;
    }
    const int error = errno;
    ::close(fd);
    if (error != EWOULDBLOCK) {
        m_failure = QStringLiteral("cannot take the instance lock %1: %2")
                        .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(error)));
    }
    return false;
}

SingleInstance::Role SingleInstance::claimBusName()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object must exist before the name does, or a quick second launch finds nothing.
    bus.registerObject(objectPath(), this, QDBusConnection::ExportScriptableSlots);
    const auto reply =
        bus.interface()->registerService(m_serviceName, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return Role::Primary;
    bus.unregisterObject(objectPath());
    if (!reply.isValid())
        return fail(QStringLiteral("cannot own %1 on the session bus: %2")
                        .arg(m_serviceName, reply.error().message()));
    // This process holds the lock, so no instance owns the name: another program does.
    QString owner;
    if (const auto pid = bus.interface()->servicePid(m_serviceName); pid.isValid())
        owner = QStringLiteral(" (process %1)").arg(pid.value());
    return fail(QStringLiteral("%1 on the session bus is held by another program%2")
                    .arg(m_serviceName, owner));
}

void SingleInstance::handOver(const QStringList& urls)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qWarning("Tirvelle already runs; without a session bus this launch cannot reach it");
        return;
    }
    auto call = QDBusMessage::createMethodCall(m_serviceName, objectPath(), m_serviceName,
                                               urls.isEmpty() ? QStringLiteral("Reopen")
                                                              : QStringLiteral("OpenUrls"));
    if (!urls.isEmpty())
        call << urls.mid(0, maximumUrls);
    const QDBusMessage answer = bus.call(call, QDBus::Block, 5000);
    if (answer.type() == QDBusMessage::ErrorMessage)
        qWarning("Tirvelle already runs but could not be reached: %s",
                 qPrintable(answer.errorMessage()));
}

bool SingleInstance::isCallFromThisUser()
{
    if (!calledFromDBus())
        return true;
    const auto user = connection().interface()->serviceUid(message().service());
    if (user.isValid() && user.value() == ::getuid())
        return true;
    qWarning("Ignored a call from another user's process");
    return false;
}

void SingleInstance::Reopen()
{
    if (isCallFromThisUser())
        Q_EMIT reopenRequested();
}

void SingleInstance::OpenUrls(const QStringList& urls)
{
    if (!isCallFromThisUser())
        return;
    if (urls.size() > maximumUrls)
        qWarning("Only the first %lld of %lld addresses are opened", qlonglong(maximumUrls),
                 qlonglong(urls.size()));
    Q_EMIT openUrlsRequested(urls.mid(0, maximumUrls));
}

} // namespace Tirvelle
