#include "Tirvelle/Platform/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStandardPaths>

#include <unistd.h>

namespace Tirvelle {

SingleInstance::SingleInstance(QString serviceName, QObject* parent)
    : QObject(parent)
    , m_serviceName(std::move(serviceName))
{}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::claim(const QStringList& urls)
{
    if (QDBusConnection::sessionBus().isConnected())
        return claimBusName(urls);
    return claimLockFile();
}

SingleInstance::Role SingleInstance::claimBusName(const QStringList& urls)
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
                                               urls.isEmpty() ? QStringLiteral("Reopen")
                                                              : QStringLiteral("OpenUrls"));
    if (!urls.isEmpty())
        call << urls;
    const QDBusMessage answer = bus.call(call, QDBus::Block, 5000);
    if (answer.type() == QDBusMessage::ErrorMessage)
        qWarning("Could not reach the running instance: %s", qPrintable(answer.errorMessage()));
    return Role::Secondary;
}

SingleInstance::Role SingleInstance::claimLockFile()
{
    // Only a folder of this user's own: a lock in a shared one could be taken by anyone.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return Role::Failed;
    m_lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + m_serviceName +
                                         QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0); // only a dead owner makes the lock stale
    if (m_lock->tryLock(0))
        return Role::Primary;
    return m_lock->error() == QLockFile::LockFailedError ? Role::Secondary : Role::Failed;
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
    QList<QUrl> parsed;
    for (const QString& text : urls)
        parsed.append(QUrl(text, QUrl::StrictMode));
    Q_EMIT openUrlsRequested(parsed);
}

} // namespace Tirvelle
