/*
 * Gives a reminder's due moment and the priority mark shown before its title.
 */
#include "Brannox/Calendar/CalendarItems.h"

namespace Brannox {

QDateTime ReminderDue::dateTime() const
{
    // Without a time of day the due moment is midnight at the start of the date.
    return QDateTime(date, time.value_or(QTime(0, 0)));
}

std::optional<QString> EMReminder::priorityString() const
{
    // iCalendar's ranges: 1-4 high, 5 medium, 6-9 low.
    if (priority >= 1 && priority <= 4)
        return QStringLiteral("!!!");
    if (priority == 5)
        return QStringLiteral("!!");
    if (priority >= 6 && priority <= 9)
        return QStringLiteral("!");
    return std::nullopt;
}

} // namespace Brannox
