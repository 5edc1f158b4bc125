#pragma once

#include "Brannox/Calendar/CalendarItems.h"

namespace Brannox {

/// What the calendar and reminders widgets show without access to the user's data: one sample
/// list, fourteen all-day days of the year and eight reminders.
namespace PreviewCalendarData {

/// "To-do", red, with an identifier made once per process.
const EMCalendar& sampleCalendar();

/// The sample day `day`.`month` at its next midnight after `now` (local time), this year or the
/// next; lasting one day. Its identity is new on every call.
EMEvent sampleEvent(const QString& title, int day, int month, const QDateTime& now);
/// The fourteen days, in the order of the year from January (not from `now`).
QList<EMEvent> sampleEvents(const QDateTime& now);
/// The eight reminders, with new identities on every call.
QList<EMReminder> sampleReminders();

} // namespace PreviewCalendarData

} // namespace Brannox
