/*
 * Runs the update check. The constructor starts a daily timer and a first check; checkForUpdate
 * waits for reachability if needed, fetchUpdate validates the feed address and hands it to the
 * reader, and finished publishes a newer release and posts its notification. A known version, a
 * read in progress and a pending network wait each stop a new check.
 */
#include "Tirvelle/Shell/UpdateManager.h"

#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/NetworkStatusMonitor.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/WidgetsContext.h"
#include "Tirvelle/Shell/UpdateFeed.h"

#include <chrono>

using namespace std::chrono_literals;

namespace Tirvelle {

namespace {

constexpr auto kCheckInterval = 86400s;

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme();
    // Only http and https addresses with a host count.
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

} // namespace

// m_environment is declared first, so defaults is ready before the two settings use it.
UpdateManager::UpdateManager(Environment environment, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
    , m_feedUrl(QStringLiteral("updateFeedURL"),
                QStringLiteral("https://tirvelle.org/releases/latest.txt"), m_environment.defaults)
    , m_downloadUrl(QStringLiteral("updateDownloadURL"),
                    QStringLiteral("https://tirvelle.org/download"), m_environment.defaults)
{
    m_dailyTimer = m_environment.clock.startRepeating(kCheckInterval, [this] { checkForUpdate(); });
    // The latest answer is replayed, so a click that launched the application still counts.
    m_environment.context.observeNotificationResponses(
        this, [this](const std::optional<Brannox::NotificationResponse>& response) {
            if (response && response->request.identifier == kNotificationIdentifier)
                openDownloadPage();
        });
    checkForUpdate();
}

// A read under way ends with this object (see UpdateFeedReader::read).
UpdateManager::~UpdateManager() = default;

void UpdateManager::checkForUpdate()
{
    // Once a version is known, every later check, the daily ones included, returns here.
    if (m_availableVersion || m_reading || m_waitForNetwork)
        return;
    if (m_environment.network.isReachable()) {
        fetchUpdate();
        return;
    }
    // The stored connection marks the wait, so later calls return early until it is cleared.
    m_waitForNetwork = connect(&m_environment.network,
                               &Brannox::NetworkStatusMonitor::reachabilityChanged, this, [this] {
                                   if (!m_environment.network.isReachable())
                                       return;
                                   disconnect(std::exchange(m_waitForNetwork, {}));
                                   fetchUpdate();
                               });
}

void UpdateManager::fetchUpdate()
{
    const QUrl url(m_feedUrl.value());
    if (!isWebAddress(url)) {
        Brannox::Sherlog::warning(QStringLiteral("The update feed address is not a web address"));
        // checkFinished is emitted even without a read, so observers are not left waiting.
        Q_EMIT checkFinished();
        return;
    }
    if (!m_environment.feedReader) {
        Q_EMIT checkFinished();
        return;
    }
    // Set before read because a reader may call back before read returns, as the fetch-program
    // reader does for a relative path; finished then clears it.
    m_reading = true;
    m_environment.feedReader->read(
        url, kMaximumFeedBytes, this,
        [this](const UpdateFeedReader::Result& result) { finished(result); });
}

void UpdateManager::finished(const UpdateFeedReader::Result& result)
{
    m_reading = false;
    // Any status but 200, an undecodable body, a non-release version or one not newer leaves the
    // state unchanged.
    if (result && result->status == 200) {
        if (const auto feed = UpdateFeed::parse(result->body);
            feed && feed->hasReleaseVersion() &&
            UpdateFeed::isNewer(feed->version, runningVersion())) {
            m_availableVersion = feed->version;
            m_updateDescription = feed->description(runningVersion(), kMaximumFeedBytes);
            Q_EMIT availableVersionChanged();
            Q_EMIT updateDescriptionChanged();
            showUpdateNotificationIfNeeded(feed->version);
        }
    }
    Q_EMIT checkFinished();
}

void UpdateManager::showUpdateNotificationIfNeeded(const QString& version)
{
    // One flag per version, e.g. key "update-notification-2.1", so each version is announced once.
    Brannox::UserDefault<bool> notified(kNotifiedKeyPrefix + version, false,
                                        m_environment.defaults);
    if (notified.value())
        return;
    Brannox::NotificationRequest request;
    request.identifier = kNotificationIdentifier;
    request.content.title = kNotificationTitle;
    QString body = m_updateDescription.value_or(QString());
    if (body.size() > kMaximumNotificationBody)
        body = body.left(kMaximumNotificationBody - 1) + QChar(0x2026);
    request.content.body = body;
    request.content.sound = Brannox::NotificationSound::defaultSound();
    request.trigger = Brannox::NotificationTrigger::timeInterval(1, false);
    // After a failed post the flag stays false, so the version still counts as unannounced.
    if (const auto added = m_environment.context.add(request); added)
        notified.setValue(true);
    else
        Brannox::Sherlog::info(QStringLiteral("Update notification not posted: ") + added.error());
}

void UpdateManager::openDownloadPage()
{
    const QUrl url(m_downloadUrl.value());
    if (!isWebAddress(url)) {
        Brannox::Sherlog::warning(QStringLiteral("The download page address is not a web address"));
        return;
    }
    if (m_environment.openUrl)
        m_environment.openUrl(url);
}

QString UpdateManager::runningVersion() const
{
    // Against "Unknown", a version starting with a digit orders first, since U outranks every
    // digit, so nothing is announced.
    return m_environment.runningVersion.value_or(QStringLiteral("Unknown"));
}

} // namespace Tirvelle
