#pragma once

#include "Brannox/Controls/Weekdays.h"

#include <QDateTime>
#include <QString>

namespace Brannox {

class WeekCalendar;

/// What the alarm's face says: the time, its AM/PM marker and the repeat days, in the local
/// time and the user's locale.
class AlarmTexts
{
public:
    /// "07:05" on a 24-hour clock, "7:05" on a 12-hour one.
    static QString timeText(const QDateTime& time, bool is24Hour);
    /// "AM" or "PM".
    static QString amPmText(const QDateTime& time);
    /// "Never", "Every day", or the days' short names as the locale lists them ("Mon, Wed
    /// and Fri"), in the calendar's week order.
    static QString repeatText(Weekdays days, const WeekCalendar& calendar);
};

} // namespace Brannox
