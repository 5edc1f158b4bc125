#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <memory>

namespace Brannox {

/// Formats dates with Unicode (ICU) patterns such as "h:mm a" or "EEEE, d MMMM" - not Qt's
/// own format strings, which read "h:mm" as a 24-hour time. Holds a pattern, a time zone and
/// an ICU locale ("en_US" by default). Offsets come from the system's zone database (see
/// ZoneDatabaseTimeZone), names and patterns from ICU.
class DateFormatter
{
public:
    DateFormatter();
    /// The clock widgets' formatter: the time zone, the pattern, and the locale "en_GB" for a
    /// 24-hour clock or "en_US" for a 12-hour one.
    DateFormatter(const QString& dateFormat, const QTimeZone& timeZone, bool is24Hour);
    DateFormatter(const DateFormatter& other);
    DateFormatter& operator=(const DateFormatter& other);
    ~DateFormatter();

    QString dateFormat() const { return m_pattern; }
    void setDateFormat(const QString& pattern);
    QTimeZone timeZone() const { return m_timeZone; }
    void setTimeZone(const QTimeZone& timeZone);
    QString locale() const { return m_locale; }
    void setLocale(const QString& icuLocale);
    /// Sets the pattern that the locale prefers for a skeleton such as "jmm" or "MMMd".
    void setLocalizedDateFormatFromTemplate(const QString& skeleton);

    QString string(const QDateTime& date) const;

    /// The locale's pattern for a skeleton ("j" is the locale's hour: "h a" or "HH").
    static QString bestPattern(const QString& skeleton, const QString& icuLocale);

private:
    void reset();

    QString m_pattern;
    QTimeZone m_timeZone;
    QString m_locale = QStringLiteral("en_US");
    struct Cache;
    // The ICU formatter, made on first use after a change.
    mutable std::unique_ptr<Cache> m_format;
};

} // namespace Brannox
