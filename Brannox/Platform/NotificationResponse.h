#pragma once

#include "Brannox/Platform/NotificationRequest.h"

#include <QString>

namespace Brannox {

/// The user's answer to a delivered notification: the chosen action's identifier (or
/// `kDefaultActionIdentifier` for a click on the notification itself) and the request.
struct NotificationResponse
{
    static constexpr auto kDefaultActionIdentifier = QLatin1StringView("default");

    QString actionIdentifier;
    NotificationRequest request;

    friend bool operator==(const NotificationResponse&, const NotificationResponse&) = default;
};

} // namespace Brannox
