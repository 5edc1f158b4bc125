/*
 * Builds the alarm's display strings. Time and AM/PM come from DateFormatter patterns. The repeat
 * line uses ICU's short weekday names and its "and" list formatter, in the calendar's locale. When
 * ICU cannot make the formatter or format the list, the names are joined with commas instead.
 */
#include "Brannox/Time/AlarmTexts.h"

#include "Brannox/Controls/WeekCalendar.h"
#include "Brannox/Foundation/DateFormatter.h"

#include <memory>
#include <unicode/dtfmtsym.h>
#include <unicode/listformatter.h>
#include <unicode/locid.h>

namespace Brannox {

namespace {

QString fromIcu(const icu::UnicodeString& text)
{
    // ICU holds UTF-16 text, so its buffer is copied as the same number of QChar units.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Locale icuLocale(const QString& name)
{
    // POSIX names carry a codeset and a modifier that ICU does not want.
    QString base = name.section(u'@', 0, 0).section(u'.', 0, 0);
    // For example, "de_DE.UTF-8@euro" becomes "de_DE". An empty name, "C" or "POSIX" falls back to
    // en_US, so ICU always gets a language and region.
    if (base.isEmpty() || base == u"C" || base == u"POSIX")
        base = QStringLiteral("en_US");
    return icu::Locale(base.toUtf8().constData());
}

} // namespace

QString AlarmTexts::timeText(const QDateTime& time, bool is24Hour)
{
    DateFormatter formatter;
    formatter.setDateFormat(is24Hour ? QStringLiteral("HH:mm") : QStringLiteral("h:mm"));
    return formatter.string(time);
}

QString AlarmTexts::amPmText(const QDateTime& time)
{
    DateFormatter formatter;
    formatter.setDateFormat(QStringLiteral("a"));
    // Upper-cased, so a locale's lowercase marker such as "pm" is shown as "PM".
    return formatter.string(time).toUpper();
}

QString AlarmTexts::repeatText(Weekdays days, const WeekCalendar& calendar)
{
    const QList<Weekdays> members = days.days(calendar);
    if (members.size() == 7)
        return QStringLiteral("Every day");
    if (members.isEmpty())
        return QStringLiteral("Never");
    const icu::Locale locale = icuLocale(calendar.locale());
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(locale, status);
    int32_t count = 0;
    // ICU's list starts with an empty entry; Sunday is 1.
    const icu::UnicodeString* names = U_SUCCESS(status) ? symbols.getShortWeekdays(count) : nullptr;
    QList<icu::UnicodeString> items;
    for (const Weekdays member : members) {
        // Sunday's index 0 becomes 1 because ICU's list has a blank first entry. A day without an
        // index becomes 0 and gets an empty name, as does any index at or past count. Example:
        // Monday, Wednesday, Friday (1, 3, 5) read names[2], names[4] and names[6].
        const int index = member.weekdayIndex().value_or(-1) + 1;
        items.append(names && index > 0 && index < count ? names[index] : icu::UnicodeString());
    }
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::ListFormatter> list(
        icu::ListFormatter::createInstance(locale, ULISTFMT_TYPE_AND, ULISTFMT_WIDTH_WIDE, status));
    icu::UnicodeString joined;
    if (U_SUCCESS(status) && list)
        list->format(items.constData(), int32_t(items.size()), joined, status);
    // This branch is also taken when format itself reports failure. The short names are then
    // joined with ", ", for example "Mon, Wed, Fri".
    if (U_FAILURE(status) || !list) {
        QStringList plain;
        for (const auto& item : std::as_const(items))
            plain.append(fromIcu(item));
        return plain.join(QStringLiteral(", "));
    }
    return fromIcu(joined);
}

} // namespace Brannox
