/*
 * Builds, checks, dates and serializes the two trigger kinds. The factories store their arguments
 * unchecked, and `validate` is the gate that both `nextDate` and `fromJson` run. So an invalid
 * trigger never yields a date and never loads from JSON. Calendar dates come from DateComponents,
 * and "now" comes from the shared Clock.
 */
#include "Brannox/Foundation/NotificationTrigger.h"

#include "Brannox/Foundation/Clock.h"

#include <QJsonValue>

#include <cmath>

namespace Brannox {

NotificationTrigger NotificationTrigger::timeInterval(double seconds, bool repeats)
{
    NotificationTrigger trigger;
    trigger.m_kind = Kind::timeInterval;
    trigger.m_interval = seconds;
    trigger.m_repeats = repeats;
    return trigger;
}

NotificationTrigger NotificationTrigger::calendar(const DateComponents& components, bool repeats)
{
    NotificationTrigger trigger;
    trigger.m_kind = Kind::calendar;
    trigger.m_components = components;
    trigger.m_repeats = repeats;
    return trigger;
}

std::expected<void, QString> NotificationTrigger::validate() const
{
    if (m_kind == Kind::timeInterval) {
        // The isfinite test must come first: NaN compares false with everything, so `m_interval <=
        // 0` alone would let NaN through. Zero, negatives and infinities fail here as well.
        if (!std::isfinite(m_interval) || m_interval <= 0)
            return std::unexpected(QStringLiteral("Time interval must be greater than 0"));
        // Ten years: beyond that the date arithmetic below stops being meaningful.
        if (m_interval > 315576000.0)
            return std::unexpected(QStringLiteral("Time interval is too long"));
        // Dates are kept in whole milliseconds: a repeat of 0 ms would never move on.
        if (m_repeats && std::llround(m_interval * 1000.0) == 0)
            return std::unexpected(
                QStringLiteral("A repeating time interval must be at least 1 ms"));
        return {};
    }
    // For calendar triggers only the components' own validity is checked; `repeats` adds no rule.
    if (!m_components.isValid())
        return std::unexpected(QStringLiteral("Date components do not describe a time"));
    return {};
}

std::optional<QDateTime> NotificationTrigger::nextDate(const QDateTime& from) const
{
    // An invalid trigger or an invalid `from` (such as a default QDateTime) gives no date.
    if (!validate() || !from.isValid())
        return std::nullopt;
    // Rounded to whole milliseconds: 1.5 s adds 1500 ms. A non-repeating 0.0004 s rounds to 0 ms,
    // so the date equals `from`.
    if (m_kind == Kind::timeInterval)
        return from.addMSecs(qint64(std::llround(m_interval * 1000.0)));
    return m_components.nextDate(from);
}

std::optional<QDateTime> NotificationTrigger::nextTriggerDate() const
{
    // The object records no time at which an interval trigger was added, so only calendar triggers
    // answer.
    if (m_kind != Kind::calendar)
        return std::nullopt;
    return nextDate(Clock::shared().now());
}

QJsonObject NotificationTrigger::toJson() const
{
    // Exactly one of "timeInterval" or "dateComponents" is written, and `fromJson` tells the kind
    // by which key is present.
    QJsonObject object{{QStringLiteral("repeats"), m_repeats}};
    if (m_kind == Kind::timeInterval)
        object.insert(QStringLiteral("timeInterval"), m_interval);
    else
        object.insert(QStringLiteral("dateComponents"), m_components.toJson());
    return object;
}

std::optional<NotificationTrigger> NotificationTrigger::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    const bool repeats = object.value(QStringLiteral("repeats")).toBool();
    std::optional<NotificationTrigger> trigger;
    // A numeric "timeInterval" wins. A non-numeric one falls through to "dateComponents". A
    // missing "repeats" reads as false.
    if (const QJsonValue interval = object.value(QStringLiteral("timeInterval"));
        interval.isDouble()) {
        trigger = timeInterval(interval.toDouble(), repeats);
    } else if (auto components =
                   DateComponents::fromJson(object.value(QStringLiteral("dateComponents")))) {
        trigger = calendar(*components, repeats);
    }
    // Both factories skip checks, so validating again here keeps a stored zero, negative or
    // over-long interval from loading.
    if (!trigger || !trigger->validate())
        return std::nullopt;
    return trigger;
}

} // namespace Brannox
