/*
 * Reads one locale's week from ICU. The constructor turns a POSIX or ICU locale name into an ICU
 * locale, takes the first day of the week from its calendar, and takes the narrow weekday names in
 * format and stand-alone context. The query methods only read what it stored. When ICU fails, the
 * defaults stay: first weekday 1 (Sunday) and seven empty symbols.
 */
#include "Brannox/Controls/WeekCalendar.h"

#include <algorithm>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

namespace Brannox {

namespace {

QStringList symbols(const icu::DateFormatSymbols& source,
                    icu::DateFormatSymbols::DtContextType context)
{
    int32_t count = 0;
    // ICU's list starts with an empty entry at 0; Sunday is 1.
    const icu::UnicodeString* names =
        source.getWeekdays(count, context, icu::DateFormatSymbols::NARROW);
    QStringList result;
    // UChar and QChar are both 16-bit UTF-16 units, so each name is copied as it is. The padding
    // below keeps seven entries, so index n (0 = Sunday) is always there.
    for (int32_t index = 1; index < count && index <= 7; ++index) {
        result.append(QString(reinterpret_cast<const QChar*>(names[index].getBuffer()),
                              names[index].length()));
    }
    while (result.size() < 7)
        result.append(QString());
    return result;
}

} // namespace

WeekCalendar::WeekCalendar(const QString& locale)
    : m_locale(locale)
{
    // POSIX names carry a codeset and a modifier that ICU does not want.
    QString name = locale.section(u'@', 0, 0).section(u'.', 0, 0);
    if (name.isEmpty() || name == u"C" || name == u"POSIX")
        name = QStringLiteral("en_US_POSIX");
    const icu::Locale icuLocale(name.toUtf8().constData());

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icuLocale, status));
    if (U_SUCCESS(status) && calendar) {
        const UCalendarDaysOfWeek first = calendar->getFirstDayOfWeek(status);
        if (U_SUCCESS(status))
            m_firstWeekday = int(first);
    }
    // ICU calls do nothing when handed a status that is already a failure, so a calendar failure
    // must not carry over to the symbols.
    status = U_ZERO_ERROR;
    const icu::DateFormatSymbols names(icuLocale, status);
    if (U_SUCCESS(status)) {
        m_formatSymbols = symbols(names, icu::DateFormatSymbols::FORMAT);
        m_standaloneSymbols = symbols(names, icu::DateFormatSymbols::STANDALONE);
    } else {
        m_formatSymbols = m_standaloneSymbols = QStringList(7, QString());
    }
}

WeekCalendar WeekCalendar::current()
{
    return WeekCalendar(currentLocaleName());
}

QString WeekCalendar::currentLocaleName()
{
    // The order in which the C library picks the locale of dates.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    // The constructor maps "C" to en_US_POSIX.
    return QStringLiteral("C");
}

QList<int> WeekCalendar::orderedWeekdayIndices() const
{
    const QList<int> week{0, 1, 2, 3, 4, 5, 6};
    // With first weekday 2 (Monday), start is 1 and the result is 1…6 then 0. The clamp keeps mid
    // and first within the list.
    const qsizetype start = std::clamp<qsizetype>(m_firstWeekday - 1, 0, week.size());
    return week.mid(start) + week.first(start);
}

int WeekCalendar::weekdayColumnIndex(int number) const
{
    // With first weekday 2, Sunday (0) gives (0+7-2+1)%7 = 6 and Monday gives 0. For numbers 0 to
    // 6 and first weekdays 1 to 7, the sum never goes negative.
    return (number + 7 - m_firstWeekday + 1) % 7;
}

QString WeekCalendar::veryShortWeekdaySymbol(int number) const
{
    // An out-of-range number yields an empty string.
    return m_standaloneSymbols.value(number);
}

} // namespace Brannox
