#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Brannox {

/// The week of one locale as ICU knows it: which day it starts on and the days' short symbols.
/// Weekday numbers here run 0 = Sunday ... 6 = Saturday; `firstWeekday` is ICU's own number
/// (1 = Sunday ... 7 = Saturday).
class WeekCalendar
{
public:
    /// `locale` is an ICU or POSIX locale name ("de_DE", "en_US.UTF-8").
    explicit WeekCalendar(const QString& locale);
    /// The user's calendar, from the locale of dates in the environment (LC_ALL, LC_TIME,
    /// LANG), read anew on every call.
    static WeekCalendar current();
    /// The ICU name of the environment's locale for dates.
    static QString currentLocaleName();

    QString locale() const { return m_locale; }
    int firstWeekday() const { return m_firstWeekday; }
    /// The weekday numbers from the first day of the week on.
    QList<int> orderedWeekdayIndices() const;
    /// The column (0 to 6) of weekday `number` in a week starting on `firstWeekday`.
    int weekdayColumnIndex(int number) const;
    /// The very short stand-alone symbol of weekday `number`.
    QString veryShortWeekdaySymbol(int number) const;
    /// The very short symbols in format context, Sunday first.
    QStringList veryShortWeekdaySymbols() const { return m_formatSymbols; }

private:
    QString m_locale;
    int m_firstWeekday = 1;
    QStringList m_formatSymbols;
    QStringList m_standaloneSymbols;
};

} // namespace Brannox
