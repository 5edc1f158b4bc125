#pragma once

#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Tirvelle {

/// Keeps one running instance per set of settings. Every instance holds a lock (`flock`) on a
/// file beside the settings it guards, whether or not it reaches the session bus and whatever
/// its runtime folder: two instances on the same settings never run at once, also when one was
/// started without a session (a remote shell, a cron job). The instance also owns a well-known
/// name on the session bus, through which a later launch hands it its addresses (or, without
/// any, asks it to reopen) and then leaves. Only calls from this user's own processes are
/// taken. A name held by another program while no instance holds the lock fails the claim, with
/// the reason in `failure()`.
class SingleInstance : public QObject, protected QDBusContext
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

    /// `lockFolder`: the folder of the settings; made when missing.
    SingleInstance(QString serviceName, QString lockFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    /// `urls`: what this launch was asked to open, forwarded to a running instance.
    Role claim(const QStringList& urls = {});
    /// Why the claim failed, for the user.
    QString failure() const { return m_failure; }
    /// What one `OpenUrls` call may carry; more are not looked at.
    static constexpr qsizetype maximumUrls = 64;

    static QString objectPath() { return QStringLiteral("/org/tirvelle/Tirvelle"); }

public Q_SLOTS:
    /// Called over D-Bus by a second launch.
    Q_SCRIPTABLE void Reopen();
    /// Called over D-Bus by a second launch that was given addresses.
    Q_SCRIPTABLE void OpenUrls(const QStringList& urls);

Q_SIGNALS:
    void reopenRequested();
    void openUrlsRequested(const QStringList& urls);

private:
    bool isCallFromThisUser();
    Role claimBusName();
    void handOver(const QStringList& urls);
    bool takeLock();
    Role fail(const QString& why);

    QString m_serviceName;
    QString m_lockFolder;
    QString m_failure;
    /// The held lock's descriptor; -1 while none is held.
    int m_lock = -1;
};

} // namespace Tirvelle
