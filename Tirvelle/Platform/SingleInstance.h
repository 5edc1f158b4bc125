#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace Tirvelle {

/// Keeps one running instance per user session. The first instance owns a well-known name on
/// the session bus; a later launch asks it to reopen and then leaves. Without a session bus a
/// lock file in the runtime folder decides instead (the later launch then just leaves).
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tirvelle.Tirvelle")

public:
    enum class Role
    {
        Primary,   // this process is the instance
        Secondary, // another instance runs; it has been asked to reopen where possible
        Failed,    // neither the bus name nor the lock could be had or checked
    };

    explicit SingleInstance(QString serviceName, QObject* parent = nullptr);
    ~SingleInstance() override;

    Role claim();

    static QString objectPath() { return QStringLiteral("/org/tirvelle/Tirvelle"); }

public Q_SLOTS:
    /// Called over D-Bus by a second launch.
    Q_SCRIPTABLE void Reopen();

Q_SIGNALS:
    void reopenRequested();

private:
    Role claimBusName();
    Role claimLockFile();

    QString m_serviceName;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace Tirvelle
