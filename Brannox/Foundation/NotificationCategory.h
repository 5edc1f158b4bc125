#pragma once

#include <QList>
#include <QString>

namespace Brannox {

/// A button offered on a notification; its identifier comes back in the response.
struct NotificationAction
{
    QString identifier;
    QString title;
    /// Asks to bring the application forward when chosen.
    bool foreground = false;

    friend bool operator==(const NotificationAction&, const NotificationAction&) = default;
};

/// A named set of actions that notifications refer to by `categoryIdentifier`.
struct NotificationCategory
{
    QString identifier;
    QList<NotificationAction> actions;

    friend bool operator==(const NotificationCategory&, const NotificationCategory&) = default;
};

} // namespace Brannox
