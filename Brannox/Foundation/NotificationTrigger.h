#pragma once

#include "Brannox/Foundation/DateComponents.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <expected>
#include <optional>

namespace Brannox {

/// When a local notification fires: a number of seconds after it was added, or the next local
/// time that matches date components; either once or again and again.
class NotificationTrigger
{
public:
    enum class Kind
    {
        timeInterval,
        calendar,
    };

    static NotificationTrigger timeInterval(double seconds, bool repeats);
    static NotificationTrigger calendar(const DateComponents& components, bool repeats);

    Kind kind() const { return m_kind; }
    bool isCalendar() const { return m_kind == Kind::calendar; }
    bool repeats() const { return m_repeats; }
    double interval() const { return m_interval; }
    const DateComponents& dateComponents() const { return m_components; }

    /// A positive interval (at least 1 ms when it repeats), or valid components; the error
    /// says what is wrong.
    std::expected<void, QString> validate() const;
    /// The first fire date after `from`: from + interval, or the next matching local time.
    std::optional<QDateTime> nextDate(const QDateTime& from) const;
    /// The next fire date from now of a calendar trigger; none for other triggers.
    std::optional<QDateTime> nextTriggerDate() const;

    QJsonObject toJson() const;
    static std::optional<NotificationTrigger> fromJson(const QJsonValue& json);

    friend bool operator==(const NotificationTrigger&, const NotificationTrigger&) = default;

private:
    Kind m_kind = Kind::timeInterval;
    double m_interval = 0;
    DateComponents m_components;
    bool m_repeats = false;
};

} // namespace Brannox
