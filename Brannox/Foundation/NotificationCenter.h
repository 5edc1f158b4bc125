#pragma once

#include "Brannox/Foundation/NotificationCategory.h"
#include "Brannox/Foundation/NotificationRequest.h"
#include "Brannox/Foundation/NotificationResponse.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <expected>

namespace Brannox {

/// Local notifications on the desktop: requests wait here until their trigger fires, then the
/// desktop shows them; the user's answers come back as `responseReceived`. Pending requests
/// survive a restart of the application. Used on the main thread.
class NotificationCenter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Whether notifications can be shown: true when a notification server runs. An error
    /// when that cannot be told (no session bus).
    virtual std::expected<bool, QString> requestAuthorization() = 0;
    /// Schedules the request, replacing a pending one with the same identifier.
    virtual std::expected<void, QString> add(const NotificationRequest& request) = 0;
    /// Withdraws pending requests; shown notifications stay. Unknown identifiers are ignored.
    virtual void removePendingRequests(const QStringList& identifiers) = 0;
    /// Withdraws only the next occurrence of a pending request: a one-shot request goes, a
    /// repeating one moves on to its following date. Unknown identifiers are ignored.
    virtual void skipPendingOccurrence(const QString& identifier) = 0;
    /// The pending requests, the one due first first.
    virtual QList<NotificationRequest> pendingRequests() const = 0;
    /// Replaces the known categories.
    virtual void setCategories(const QList<NotificationCategory>& categories) = 0;

Q_SIGNALS:
    void responseReceived(const Brannox::NotificationResponse& response);
};

} // namespace Brannox
