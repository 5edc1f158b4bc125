/*
 * Formats instants with an ICU SimpleDateFormat, which is built on first use from the pattern,
 * locale and time zone, then cached. Each setter drops the cache, so the next string call rebuilds
 * the formatter with the new settings. Copies take the settings but not the cache.
 */
#include "Brannox/Foundation/DateFormatter.h"

#include "Brannox/Foundation/ZoneDatabaseTimeZone.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

namespace Brannox {

namespace {

icu::UnicodeString toIcu(const QString& text)
{
    // QString and ICU both hold UTF-16, so code units pass through unchanged, and the length
    // counts code units.
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()),
                              int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

struct DateFormatter::Cache
{
    std::unique_ptr<icu::SimpleDateFormat> format;
};

DateFormatter::DateFormatter()
    : m_timeZone(QTimeZone::systemTimeZone())
{}

// The two locales differ in their usual hour cycle, which bestPattern applies when it turns a
// skeleton into a pattern.
DateFormatter::DateFormatter(const QString& dateFormat, const QTimeZone& timeZone, bool is24Hour)
    : m_pattern(dateFormat)
    , m_timeZone(timeZone)
    , m_locale(is24Hour ? QStringLiteral("en_GB") : QStringLiteral("en_US"))
{}

// The cache is not copied: the copy builds its own formatter on first use, so no two objects share
// one.
DateFormatter::DateFormatter(const DateFormatter& other)
    : m_pattern(other.m_pattern)
    , m_timeZone(other.m_timeZone)
    , m_locale(other.m_locale)
{}

DateFormatter& DateFormatter::operator=(const DateFormatter& other)
{
    if (this != &other) {
        m_pattern = other.m_pattern;
        m_timeZone = other.m_timeZone;
        m_locale = other.m_locale;
        reset();
    }
    return *this;
}

DateFormatter::~DateFormatter() = default;

void DateFormatter::reset()
{
    m_format.reset();
}

void DateFormatter::setDateFormat(const QString& pattern)
{
    m_pattern = pattern;
    reset();
}

void DateFormatter::setTimeZone(const QTimeZone& timeZone)
{
    m_timeZone = timeZone;
    reset();
}

void DateFormatter::setLocale(const QString& icuLocale)
{
    m_locale = icuLocale;
    reset();
}

void DateFormatter::setLocalizedDateFormatFromTemplate(const QString& skeleton)
{
    setDateFormat(bestPattern(skeleton, m_locale));
}

QString DateFormatter::string(const QDateTime& date) const
{
    if (!date.isValid())
        return {};
    if (!m_format) {
        UErrorCode status = U_ZERO_ERROR;
        auto format = std::make_unique<icu::SimpleDateFormat>(
            toIcu(m_pattern), icu::Locale(m_locale.toUtf8().constData()), status);
        // A failed build returns an empty string and leaves the cache empty, so each later call
        // tries again.
        if (U_FAILURE(status))
            return {};
        // ICU takes ownership of the zone adapter and deletes it along with the formatter.
        format->adoptTimeZone(new ZoneDatabaseTimeZone(m_timeZone));
        m_format = std::make_unique<Cache>(Cache{std::move(format)});
    }
    icu::UnicodeString out;
    m_format->format->format(UDate(date.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

QString DateFormatter::bestPattern(const QString& skeleton, const QString& icuLocale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(icuLocale.toUtf8().constData()),
                                                      status));
    // On any ICU failure the skeleton itself is returned, and setLocalizedDateFormatFromTemplate
    // then uses it as the pattern.
    if (U_FAILURE(status))
        return skeleton;
    const icu::UnicodeString pattern = generator->getBestPattern(toIcu(skeleton), status);
    return U_FAILURE(status) ? skeleton : fromIcu(pattern);
}

} // namespace Brannox
