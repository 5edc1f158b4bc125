#include "Tirvelle/Platform/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QStandardPaths>

namespace Tirvelle {

SingleInstance::SingleInstance(QString serviceName, QObject* parent)
    : QObject(parent)
    , m_serviceName(std::move(serviceName))
{}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::claim()
{
    if (QDBusConnection::sessionBus().isConnected())
        return claimBusName();
    return claimLockFile();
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
        return Role::Failed;
    auto call = QDBusMessage::createMethodCall(m_serviceName, objectPath(), m_serviceName,
                                               QStringLiteral("Reopen"));
    const QDBusMessage answer = bus.call(call, QDBus::Block, 5000);
    if (answer.type() == QDBusMessage::ErrorMessage)
        qWarning("Could not ask the running instance to reopen: %s",
                 qPrintable(answer.errorMessage()));
    return Role::Secondary;
}

SingleInstance::Role SingleInstance::claimLockFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + m_serviceName +
                                         QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0); // only a dead owner makes the lock stale
    if (m_lock->tryLock(0))
        return Role::Primary;
    return m_lock->error() == QLockFile::LockFailedError ? Role::Secondary : Role::Failed;
}

void SingleInstance::Reopen()
{
    Q_EMIT reopenRequested();
}

} // namespace Tirvelle
