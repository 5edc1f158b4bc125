#pragma once

#include "Brannox/Foundation/NotificationCenter.h"
#include "Brannox/Platform/NotificationScheduler.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QHash>
#include <QMap>

#include <optional>

namespace Brannox {

class UserDefaults;

/// Local notifications through the desktop's notification server (org.freedesktop.Notifications
/// on the session bus), with our own scheduler in front of it. Answers are taken only from the
/// server that showed the notification, and only for notification ids it gave us (a signal
/// that speaks of an id before the server's reply to Notify has given it to us is not ours to
/// read, and is dropped). Bodies are escaped for servers that render markup in them. No call
/// waits on the bus: the server is called asynchronously, and whether one runs is followed
/// through the bus's owner changes.
class FreedesktopNotificationCenter : public NotificationCenter
{
    Q_OBJECT

public:
    static constexpr auto kService = QLatin1StringView("org.freedesktop.Notifications");
    static constexpr auto kPath = QLatin1StringView("/org/freedesktop/Notifications");
    static constexpr auto kInterface = QLatin1StringView("org.freedesktop.Notifications");

    FreedesktopNotificationCenter(QDBusConnection bus, UserDefaults& store,
                                  Clock& clock = Clock::shared(), QObject* parent = nullptr);

    std::expected<bool, QString> requestAuthorization() override;
    std::expected<void, QString> add(const NotificationRequest& request) override;
    void removePendingRequests(const QStringList& identifiers) override;
    void skipPendingOccurrence(const QString& identifier) override;
    QList<NotificationRequest> pendingRequests() const override;
    void setCategories(const QList<NotificationCategory>& categories) override;

    /// Shows a request now, as its trigger firing does.
    void deliver(const NotificationRequest& request);

    /// Text made safe for a server that reads body text as markup.
    static QString escapeMarkup(const QString& text);

Q_SIGNALS:
    /// A notification was handed to the server, which gave it this id (for tests and logs).
    void delivered(const QString& identifier, uint notificationId);

private Q_SLOTS:
    void onActionInvoked(const QDBusMessage& message);
    void onNotificationClosed(const QDBusMessage& message);

private:
    struct Shown
    {
        NotificationRequest request;
        QString server; // unique bus name of the server that issued the id
    };

    void notify(const NotificationRequest& request, bool bodyMarkup);
    void forgetServer();

    QDBusConnection m_bus;
    Clock& m_clock;
    NotificationScheduler m_scheduler;
    QMap<QString, NotificationCategory> m_categories;
    QHash<uint, Shown> m_shown;
    /// Whether a notification server owns the name, as last heard; none until first heard.
    std::optional<bool> m_serverRunning;
    std::optional<QDBusPendingCall> m_serverQuery;

    /// The notification a server signal (id first, one more argument) speaks of, when we
    /// issued that id and the signal comes from the server that showed it; else end().
    QHash<uint, Shown>::const_iterator shownFor(const QDBusMessage& message) const;
    QHash<QString, uint> m_idByIdentifier;
};

} // namespace Brannox
