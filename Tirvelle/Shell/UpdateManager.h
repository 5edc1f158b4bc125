#pragma once

#include "Brannox/Foundation/UserDefault.h"
#include "Tirvelle/Shell/UpdateFeedReader.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace Brannox {
class Clock;
class ClockTimer;
class NetworkStatusMonitor;
class WidgetsContext;
} // namespace Brannox

namespace Tirvelle {

/// Finds out, at start and once a day, whether a newer version has been published, and then
/// publishes it with its release notes and posts one notification per version. Installing is
/// the user's business: answering the notification opens the download page; nothing downloaded
/// is ever run.
class UpdateManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString availableVersion READ availableVersionText NOTIFY availableVersionChanged)
    Q_PROPERTY(QString updateDescription READ updateDescriptionText NOTIFY updateDescriptionChanged)

public:
    static constexpr auto kNotificationIdentifier =
        QLatin1StringView("org.tirvelle.Tirvelle-update");
    static constexpr auto kNotificationTitle = QLatin1StringView("Update available!");
    static constexpr auto kNotifiedKeyPrefix = QLatin1StringView("update-notification-");
    /// Release notes are the server's text; a notification shows at most this much of them.
    static constexpr qsizetype kMaximumNotificationBody = 500;
    static constexpr qint64 kMaximumFeedBytes = 64 * 1024;

    struct Environment
    {
        Brannox::UserDefaults& defaults;
        Brannox::NetworkStatusMonitor& network;
        Brannox::WidgetsContext& context;
        Brannox::Clock& clock;
        /// The running version; none reads as "Unknown" (then no update is ever announced).
        std::optional<QString> runningVersion;
        /// Opens a web address in the user's browser.
        std::function<void(const QUrl&)> openUrl;
        /// Reads the feed; none reads nothing and every check fails.
        std::shared_ptr<UpdateFeedReader> feedReader;
    };

    /// Starts the first check at once.
    explicit UpdateManager(Environment environment, QObject* parent = nullptr);
    ~UpdateManager() override;

    std::optional<QString> availableVersion() const { return m_availableVersion; }
    std::optional<QString> updateDescription() const { return m_updateDescription; }
    QString availableVersionText() const { return m_availableVersion.value_or(QString()); }
    QString updateDescriptionText() const { return m_updateDescription.value_or(QString()); }

    /// Reads the feed unless a newer version is known already or a read is under way; waits
    /// for the network first.
    Q_INVOKABLE void checkForUpdate();
    /// Where the user installs an update: the download page in the browser.
    Q_INVOKABLE void openDownloadPage();

    /// The settings naming the feed and the download page (https; http only on loopback for
    /// tests is accepted too).
    Brannox::UserDefault<QString>& feedUrl() { return m_feedUrl; }
    Brannox::UserDefault<QString>& downloadUrl() { return m_downloadUrl; }

Q_SIGNALS:
    void availableVersionChanged();
    void updateDescriptionChanged();
    /// A read of the feed finished, whatever its outcome (for observers that wait on it).
    void checkFinished();

private:
    void fetchUpdate();
    void finished(const UpdateFeedReader::Result& result);
    void showUpdateNotificationIfNeeded(const QString& version);
    QString runningVersion() const;

    Environment m_environment;
    Brannox::UserDefault<QString> m_feedUrl;
    Brannox::UserDefault<QString> m_downloadUrl;
    std::optional<QString> m_availableVersion;
    std::optional<QString> m_updateDescription;
    std::unique_ptr<Brannox::ClockTimer> m_dailyTimer;
    bool m_reading = false;
    QMetaObject::Connection m_waitForNetwork;
};

} // namespace Tirvelle
