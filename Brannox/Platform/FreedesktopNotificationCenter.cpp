/*
 * Shows scheduled notifications through the freedesktop notification service on the session bus.
 * The scheduler emits due, deliver() asks for the server's capabilities, and notify() sends Notify
 * and records the server's id both by request identifier and by id with the sender. Server signals
 * pass through shownFor(), which accepts only recorded ids from the sender that issued them.
 * ActionInvoked becomes responseReceived, and NotificationClosed drops both records. A change of
 * service owner clears everything.
 */
#include "Brannox/Platform/FreedesktopNotificationCenter.h"

#include "Brannox/Foundation/Sherlog.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QGuiApplication>

namespace Brannox {

namespace {

// The sound of the freedesktop sound naming specification for an ordinary message.
constexpr auto kDefaultSoundName = QLatin1StringView("message-new-instant");

} // namespace

FreedesktopNotificationCenter::FreedesktopNotificationCenter(QDBusConnection bus,
                                                             UserDefaults& store, Clock& clock,
                                                             QObject* parent)
    : NotificationCenter(parent)
    , m_bus(std::move(bus))
    , m_clock(clock)
    , m_scheduler(store, clock)
{
    // Connected even without a bus, so due requests still reach deliver(), which logs and drops
    // them.
    connect(&m_scheduler, &NotificationScheduler::due, this,
            &FreedesktopNotificationCenter::deliver);
    // Without a bus, m_serverQuery stays empty, and requestAuthorization reports that as no
    // session bus.
    if (!m_bus.isConnected())
        return;
    m_bus.connect(QString(kService), QString(kPath), QString(kInterface),
                  QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(QDBusMessage)));
    m_bus.connect(QString(kService), QString(kPath), QString(kInterface),
                  QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(QDBusMessage)));
    // Ids are the server's own: a new server knows nothing of the old one's.
    auto* watcher = new QDBusServiceWatcher(QString(kService), m_bus,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // An empty new owner means the service is gone.
                m_serverRunning = !newOwner.isEmpty();
                forgetServer();
            });
    // Whether a server runs is followed here, so that adding a request never waits on the bus.
    QDBusMessage query = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    query << QString(kService);
    // The pending answer is kept so that requestAuthorization can wait on it if asked first.
    m_serverQuery = m_bus.asyncCall(query);
    auto* answer = new QDBusPendingCallWatcher(*m_serverQuery, this);
    connect(answer, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<bool> reply = *finished;
                // An owner change seen meanwhile is newer than this answer.
                if (!m_serverRunning && !reply.isError())
                    m_serverRunning = reply.value();
            });
}

std::expected<bool, QString> FreedesktopNotificationCenter::requestAuthorization()
{
    if (!m_bus.isConnected() || !m_serverQuery)
        return std::unexpected(QStringLiteral("No session bus"));
    if (!m_serverRunning) {
        // Asked before the bus daemon's first answer came (only just after start): wait for
        // it. The daemon answers by itself; the notification server is not involved.
        m_serverQuery->waitForFinished();
        const QDBusPendingReply<bool> reply = *m_serverQuery;
        if (reply.isError())
            return std::unexpected(reply.error().message());
        // The owner watcher may have set the state during the wait; that value is newer and is
        // kept.
        if (!m_serverRunning)
            m_serverRunning = reply.value();
    }
    // True means only that a server owns the service name; no permission is asked for.
    return *m_serverRunning;
}

std::expected<void, QString> FreedesktopNotificationCenter::add(const NotificationRequest& request)
{
    return m_scheduler.add(request);
}

void FreedesktopNotificationCenter::removePendingRequests(const QStringList& identifiers)
{
    m_scheduler.remove(identifiers);
}

void FreedesktopNotificationCenter::skipPendingOccurrence(const QString& identifier)
{
    m_scheduler.skip(identifier);
}

QList<NotificationRequest> FreedesktopNotificationCenter::pendingRequests() const
{
    return m_scheduler.pending();
}

void FreedesktopNotificationCenter::setCategories(const QList<NotificationCategory>& categories)
{
    // Replaced as a whole; of two categories with the same identifier, the later one is kept.
    m_categories.clear();
    for (const NotificationCategory& category : categories)
        m_categories.insert(category.identifier, category);
}

QString FreedesktopNotificationCenter::escapeMarkup(const QString& text)
{
    // Escapes <, >, & and quotes, so "a<b" is shown literally on a server that reads markup.
    return text.toHtmlEscaped();
}

void FreedesktopNotificationCenter::deliver(const NotificationRequest& request)
{
    if (!m_bus.isConnected()) {
        Sherlog::warning(
            QStringLiteral("No session bus to show notification %1").arg(request.identifier));
        return;
    }
    // Ask first whether this server reads markup in bodies, so that "<" in a label shows.
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QString(kService), QString(kPath), QString(kInterface), QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QStringList> reply = *finished;
                // Without an answer the request is only logged and dropped; the scheduler is not
                // told.
                if (reply.isError()) {
                    Sherlog::warning(QStringLiteral("Notification server did not answer: %1")
                                         .arg(reply.error().message()));
                    return;
                }
                notify(request, reply.value().contains(QStringLiteral("body-markup")));
            });
}

void FreedesktopNotificationCenter::notify(const NotificationRequest& request, bool bodyMarkup)
{
    // The list alternates identifier and label: the default action first, then the category's
    // actions in order.
    QStringList actions{QString(NotificationResponse::kDefaultActionIdentifier),
                        QStringLiteral("Open")};
    if (auto category = m_categories.constFind(request.content.categoryIdentifier);
        category != m_categories.cend()) {
        for (const NotificationAction& action : category->actions)
            actions << action.identifier << action.title;
    }
    QVariantMap hints;
    if (const QString entry = QGuiApplication::desktopFileName(); !entry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), entry);
    // The default sound becomes the standard sound name, an absolute path a sound file, and any
    // other name a sound name.
    if (const auto& sound = request.content.sound) {
        if (sound->isDefault())
            hints.insert(QStringLiteral("sound-name"), QString(kDefaultSoundName));
        else if (QDir::isAbsolutePath(sound->name))
            hints.insert(QStringLiteral("sound-file"), sound->name);
        else
            hints.insert(QStringLiteral("sound-name"), sound->name);
    }
    QString appName = QGuiApplication::applicationDisplayName();
    if (appName.isEmpty())
        appName = QStringLiteral("Tirvelle");

    QDBusMessage call = QDBusMessage::createMethodCall(
        QString(kService), QString(kPath), QString(kInterface), QStringLiteral("Notify"));
    // Passing the id already shown for this identifier replaces that notification; 0 asks for a
    // new one. An expiry of -1 leaves the duration to the server.
    call << appName << m_idByIdentifier.value(request.identifier, 0u)
         << QGuiApplication::desktopFileName() << request.content.title
         << (bodyMarkup ? escapeMarkup(request.content.body) : request.content.body) << actions
         << hints << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isError()) {
                    Sherlog::warning(QStringLiteral("Notification %1 was not shown: %2")
                                         .arg(request.identifier, reply.error().message()));
                    return;
                }
                const uint id = reply.value();
                // A server may answer a replacement with a new id; the old one is gone.
                if (const uint old = m_idByIdentifier.value(request.identifier); old != id)
                    m_shown.remove(old);
                // The sender's unique name is stored so shownFor can check who sends later
                // signals.
                m_shown.insert(id, {request, reply.reply().service()});
                m_idByIdentifier.insert(request.identifier, id);
                Q_EMIT delivered(request.identifier, id);
            });
}

QHash<uint, FreedesktopNotificationCenter::Shown>::const_iterator
FreedesktopNotificationCenter::shownFor(const QDBusMessage& message) const
{
    const QVariantList arguments = message.arguments();
    // Both signals carry two arguments: the id, then the action key or the close reason.
    if (arguments.size() != 2)
        return m_shown.cend();
    const auto shown = m_shown.constFind(arguments.at(0).toUInt());
    // Only the server that issued the id may speak for it.
    if (shown == m_shown.cend() || shown->server != message.service())
        return m_shown.cend();
    return shown;
}

void FreedesktopNotificationCenter::onActionInvoked(const QDBusMessage& message)
{
    const auto shown = shownFor(message);
    if (shown == m_shown.cend())
        return;
    // The second argument is the action key, for example the default action identifier when the
    // body is clicked.
    Q_EMIT responseReceived({message.arguments().at(1).toString(), shown->request, m_clock.now()});
}

void FreedesktopNotificationCenter::onNotificationClosed(const QDBusMessage& message)
{
    const auto shown = shownFor(message);
    if (shown == m_shown.cend())
        return;
    // Both records go, so a later request with the same identifier gets a new id rather than a
    // replacement.
    m_idByIdentifier.remove(shown->request.identifier);
    m_shown.erase(shown);
}

void FreedesktopNotificationCenter::forgetServer()
{
    // Ids from the previous server cannot be matched any more, so keeping them would only pass
    // stale ids to Notify.
    m_shown.clear();
    m_idByIdentifier.clear();
}

} // namespace Brannox
