#pragma once

#include <QDBusContext>
#include <QList>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace Tirvelle {

/// Keeps one running instance per user session. The first instance owns a well-known name on
/// the session bus; a later launch hands it its addresses (or, without any, asks it to reopen)
/// and then leaves. Only calls from this user's own processes are taken. Without a session
/// bus a lock file in the user's runtime folder decides instead (the later launch then just
/// leaves); without a runtime folder the claim fails.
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

    explicit SingleInstance(QString serviceName, QObject* parent = nullptr);
    ~SingleInstance() override;

    /// `urls`: what this launch was asked to open, forwarded to a running instance.
    Role claim(const QStringList& urls = {});

    static QString objectPath() { return QStringLiteral("/org/tirvelle/Tirvelle"); }

public Q_SLOTS:
    /// Called over D-Bus by a second launch.
    Q_SCRIPTABLE void Reopen();
    /// Called over D-Bus by a second launch that was given addresses.
    Q_SCRIPTABLE void OpenUrls(const QStringList& urls);

Q_SIGNALS:
    void reopenRequested();
    void openUrlsRequested(const QList<QUrl>& urls);

private:
    bool isCallFromThisUser();
    Role claimBusName(const QStringList& urls);
    Role claimLockFile();

    QString m_serviceName;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace Tirvelle
