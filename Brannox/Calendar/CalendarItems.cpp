#include "Brannox/Calendar/CalendarItems.h"

namespace Brannox {

QDateTime ReminderDue::dateTime() const
{
    return QDateTime(date, time.value_or(QTime(0, 0)));
}

std::optional<QString> Reminder::priorityString() const
{
    switch (priority) {
    case 1:
        return QStringLiteral("!!!");
    case 5:
        return QStringLiteral("!!");
    case 9:
        return QStringLiteral("!");
    default:
        return std::nullopt;
    }
}

} // namespace Brannox
