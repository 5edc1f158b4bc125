/*
 * Lays out the small calendar's month for QML: a grid of dates starting on the locale's first
 * weekday, the weekday letters, weekend marks and the current day. The static helpers do the date
 * arithmetic and the ICU weekend lookup. The instance holds only the shown moment and a locale
 * name, and it rebuilds every property from them on each read. Both setters emit the single
 * changed signal, which notifies all the properties at once.
 */
#include "Brannox/Calendar/CalendarMonth.h"

#include "Brannox/Controls/WeekCalendar.h"
#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/WidgetColor.h"

#include <QLocale>

#include <memory>
#include <unicode/calendar.h>
#include <unicode/locid.h>

namespace Brannox {

namespace {

// Weekday numbers 1 (Sunday) to 7 of Qt's Monday-first days.
int weekdayNumber(const QDate& date)
{
    // Qt numbers Monday 1 to Sunday 7, so Monday gives 1 % 7 + 1 = 2 and Sunday gives 7 % 7 + 1 =
    // 1.
    return date.dayOfWeek() % 7 + 1;
}

QDate startOfWeek(const QDate& date, int firstWeekday)
{
    // Steps back to the nearest first weekday. For a Sunday (1) with a Monday start (2), (1 - 2 +
    // 7) % 7 = 6 days back.
    return date.addDays(-((weekdayNumber(date) - firstWeekday + 7) % 7));
}

QString icuName(const QString& locale)
{
    // Drops an "@..." modifier and a ".encoding" part, so "de_DE.UTF-8@euro" becomes "de_DE".
    QString name = locale.section(u'@', 0, 0).section(u'.', 0, 0);
    if (name.isEmpty() || name == u"C" || name == u"POSIX")
        name = QStringLiteral("en_US_POSIX");
    return name;
}

} // namespace

QList<QDate> CalendarMonth::monthDays(const QDate& today, int firstWeekday)
{
    if (!today.isValid())
        return {};
    // Example with a Sunday start in February 2026: the grid starts on Sunday 1 February. The last
    // day, Saturday 28, belongs to the week of the 22nd, so the grid ends on 1 March, which gives
    // 29 dates.
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate gridStart = startOfWeek(monthStart, firstWeekday);
    const QDate lastDay = monthStart.addMonths(1).addDays(-1);
    const QDate gridEnd = startOfWeek(lastDay, firstWeekday).addDays(7);
    QList<QDate> dates;
    // The 42 cap can cut the trailing day. With a Sunday start in June 2024 the range runs from 26
    // May to 7 July, 43 dates, and stops at 6 July.
    for (QDate date = gridStart; date <= gridEnd && dates.size() < 42; date = date.addDays(1))
        dates.append(date);
    return dates;
}

QSet<int> CalendarMonth::weekendDays(const QString& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::Locale(icuName(locale).toUtf8().constData()), status));
    // If ICU cannot build a calendar, the weekend falls back to Sunday and Saturday.
    if (U_FAILURE(status) || !calendar)
        return {1, 7};
    QSet<int> days;
    for (int day = UCAL_SUNDAY; day <= UCAL_SATURDAY; ++day) {
        // The status is reset for each day, so that one failed lookup does not make ICU skip the
        // days after it.
        status = U_ZERO_ERROR;
        const UCalendarWeekdayType type =
            calendar->getDayOfWeekType(UCalendarDaysOfWeek(day), status);
        // A day on which the weekend starts or ends part-way counts as a weekend day.
        if (U_SUCCESS(status) && type != UCAL_WEEKDAY)
            days.insert(day);
    }
    return days;
}

CalendarMonth::Tone CalendarMonth::todayNumberTone(const QColor& widgetColor)
{
    if (isSimilar(widgetColor, Qt::white))
        return Tone::black;
    if (isSimilar(widgetColor, Qt::black))
        return Tone::white;
    return Tone::text;
}

CalendarMonth::CalendarMonth(QObject* parent)
    : QObject(parent)
    , m_today(Clock::shared().now())
{}

void CalendarMonth::setToday(const QDateTime& today)
{
    // Equal values return early, so no changed signal is emitted and QML does not re-read every
    // property.
    if (m_today == today)
        return;
    m_today = today;
    Q_EMIT changed();
}

void CalendarMonth::setLocale(const QString& locale)
{
    if (m_locale == locale)
        return;
    m_locale = locale;
    Q_EMIT changed();
}

QString CalendarMonth::localeName() const
{
    return m_locale.isEmpty() ? WeekCalendar::currentLocaleName() : m_locale;
}

QString CalendarMonth::monthName() const
{
    // The month name uses the same reduced locale name as the ICU lookup, so POSIX-style names
    // also work with QLocale.
    return QLocale(icuName(localeName()))
        .monthName(m_today.toLocalTime().date().month(), QLocale::LongFormat);
}

QString CalendarMonth::yearText() const
{
    return QString::number(m_today.toLocalTime().date().year());
}

QStringList CalendarMonth::weekdayLetters() const
{
    const WeekCalendar week(localeName());
    QStringList letters;
    for (const int number : week.orderedWeekdayIndices())
        letters.append(week.veryShortWeekdaySymbol(number));
    return letters;
}

QVariantList CalendarMonth::weekendLetterColumns() const
{
    const WeekCalendar week(localeName());
    QVariantList columns;
    for (const int number : week.orderedWeekdayIndices())
        columns.append(number == 0 || number == 6);
    return columns;
}

QVariantList CalendarMonth::days() const
{
    const WeekCalendar week(localeName());
    const QSet<int> weekend = weekendDays(localeName());
    const QDate shownDay = m_today.toLocalTime().date();
    // The grid's month comes from m_today, but isToday compares against the clock. When another
    // month is shown, isToday can be false for every date.
    const QDate current = Clock::shared().now().toLocalTime().date();
    QVariantList days;
    for (const QDate& date : monthDays(shownDay, week.firstWeekday())) {
        days.append(QVariantMap{
            {QStringLiteral("date"), date},
            {QStringLiteral("day"), date.day()},
            {QStringLiteral("inMonth"), date.month() == shownDay.month()},
            {QStringLiteral("isToday"), date == current},
            {QStringLiteral("isWeekend"), weekend.contains(weekdayNumber(date))},
        });
    }
    return days;
}

} // namespace Brannox
