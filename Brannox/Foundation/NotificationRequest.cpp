/*
 * Converts a notification request to and from a JSON object, handing the trigger to
 * NotificationTrigger's own conversion.
 */
#include "Brannox/Foundation/NotificationRequest.h"

#include <QJsonValue>

namespace Brannox {

QJsonObject NotificationRequest::toJson() const
{
    QJsonObject content{{QStringLiteral("title"), this->content.title},
                        {QStringLiteral("body"), this->content.body},
                        {QStringLiteral("categoryIdentifier"), this->content.categoryIdentifier}};
    // A silent notification omits the key, while a default sound stores an empty name. `fromJson`
    // reads these back apart: a missing key means no sound, and an empty string means the default
    // sound.
    if (this->content.sound)
        content.insert(QStringLiteral("sound"), this->content.sound->name);
    return {{QStringLiteral("identifier"), identifier},
            {QStringLiteral("content"), content},
            {QStringLiteral("trigger"), trigger.toJson()}};
}

std::optional<NotificationRequest> NotificationRequest::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    const QJsonObject content = object.value(QStringLiteral("content")).toObject();
    const auto trigger = NotificationTrigger::fromJson(object.value(QStringLiteral("trigger")));
    const QJsonValue identifier = object.value(QStringLiteral("identifier"));
    // Only a string identifier and a trigger that parses and validates are required. A missing or
    // non-string title, body or category becomes an empty string through toString. A non-object
    // value yields an empty object, so its trigger fails here.
    if (!trigger || !identifier.isString())
        return std::nullopt;
    NotificationRequest request{identifier.toString(),
                                {content.value(QStringLiteral("title")).toString(),
                                 content.value(QStringLiteral("body")).toString(),
                                 content.value(QStringLiteral("categoryIdentifier")).toString(),
                                 std::nullopt},
                                *trigger};
    if (const QJsonValue sound = content.value(QStringLiteral("sound")); sound.isString())
        request.content.sound = NotificationSound{sound.toString()};
    return request;
}

} // namespace Brannox
