#pragma once

#include "Brannox/Foundation/NotificationRequest.h"

#include <QDateTime>
#include <QString>

namespace Brannox {

/// The user's answer to a delivered notification: the chosen action's identifier (or
/// `kDefaultActionIdentifier` for a click on the notification itself), the request, and when
/// the answer came (which tells a new answer from a replay of the same one).
struct NotificationResponse
{
    static constexpr auto kDefaultActionIdentifier = QLatin1StringView("default");

    QString actionIdentifier;
    NotificationRequest request;
    QDateTime date;

    friend bool operator==(const NotificationResponse&, const NotificationResponse&) = default;
};

} // namespace Brannox
