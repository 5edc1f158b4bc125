#pragma once

#include "Brannox/Foundation/NotificationTrigger.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace Brannox {

/// A notification's sound: the desktop's default message sound when `name` is empty, else a
/// sound theme name or an absolute path to a sound file.
struct NotificationSound
{
    QString name;

    static NotificationSound defaultSound() { return {}; }
    bool isDefault() const { return name.isEmpty(); }

    friend bool operator==(const NotificationSound&, const NotificationSound&) = default;
};

/// What a notification shows. Every text is plain text.
struct NotificationContent
{
    QString title;
    QString body;
    /// The category whose actions the notification offers; empty for none.
    QString categoryIdentifier;
    /// None for a silent notification.
    std::optional<NotificationSound> sound;

    friend bool operator==(const NotificationContent&, const NotificationContent&) = default;
};

/// A local notification to show when its trigger fires. A request added with the identifier
/// of a pending one replaces it.
struct NotificationRequest
{
    QString identifier;
    NotificationContent content;
    NotificationTrigger trigger;

    /// The trigger's next date from now when it is a calendar trigger.
    std::optional<QDateTime> nextTriggerDate() const { return trigger.nextTriggerDate(); }

    QJsonObject toJson() const;
    static std::optional<NotificationRequest> fromJson(const QJsonValue& json);

    friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};

} // namespace Brannox
