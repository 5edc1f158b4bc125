/*
 * Adapts a QTimeZone to ICU's TimeZone interface, so ICU calendars and formatting take their
 * offsets from Qt's zone data. The ICU base gets the zone's identifier, and the QTimeZone is kept
 * for lookups; an invalid zone is replaced by the system zone in both places. Every offset query
 * ends in the instant-based getOffset, which splits Qt's total and daylight offsets into ICU's raw
 * and DST parts.
 */
#include "Brannox/Foundation/ZoneDatabaseTimeZone.h"

#include <QDateTime>

#include <unicode/unistr.h>

namespace Brannox {

namespace {

QTimeZone orSystem(const QTimeZone& zone)
{
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

icu::UnicodeString identifier(const QTimeZone& zone)
{
    const QByteArray id = orSystem(zone).id();
    // QTimeZone identifiers are byte arrays; they are read as UTF-8 for ICU.
    return icu::UnicodeString::fromUTF8(icu::StringPiece(id.constData(), int32_t(id.size())));
}

} // namespace

ZoneDatabaseTimeZone::ZoneDatabaseTimeZone(const QTimeZone& zone)
    : icu::TimeZone(identifier(zone))
    , m_zone(orSystem(zone))
{}

ZoneDatabaseTimeZone* ZoneDatabaseTimeZone::clone() const
{
    return new ZoneDatabaseTimeZone(*this);
}

bool ZoneDatabaseTimeZone::operator==(const icu::TimeZone& other) const
{
    // Equal only if the base comparison passes and the other zone is of this class and wraps an
    // equal QTimeZone.
    return icu::TimeZone::operator==(other) && hasSameRules(other);
}

UBool ZoneDatabaseTimeZone::hasSameRules(const icu::TimeZone& other) const
{
    const auto* same = dynamic_cast<const ZoneDatabaseTimeZone*>(&other);
    return same && same->m_zone == m_zone;
}

void ZoneDatabaseTimeZone::getOffset(UDate date, UBool local, int32_t& rawOffset,
                                     int32_t& dstOffset, UErrorCode& status) const
{
    if (U_FAILURE(status))
        return;
    auto at = [this](qint64 utcMs) {
        return QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc());
    };
    qint64 utc = qint64(date);
    if (local) {
        // A wall time: the offset that, taken away, lands on an instant with that offset.
        utc -= qint64(m_zone.offsetFromUtc(at(utc))) * 1000;
        utc = qint64(date) - qint64(m_zone.offsetFromUtc(at(utc))) * 1000;
    }
    const QDateTime instant = at(utc);
    const int total = m_zone.offsetFromUtc(instant);
    const int daylight = m_zone.daylightTimeOffset(instant);
    // ICU expects daylight saving to add time; a zone whose "summer" takes time away (Morocco
    // in Ramadan) is given as a plain offset.
    dstOffset = daylight > 0 ? daylight * 1000 : 0;
    // Example: a total of 7200 s with 3600 s of daylight gives dstOffset 3600000 and rawOffset
    // 3600000 ms.
    rawOffset = total * 1000 - dstOffset;
}

int32_t ZoneDatabaseTimeZone::getOffset(uint8_t era, int32_t year, int32_t month, int32_t day,
                                        uint8_t dayOfWeek, int32_t millis, UErrorCode& status) const
{
    return getOffset(era, year, month, day, dayOfWeek, millis, 0, status);
}

int32_t ZoneDatabaseTimeZone::getOffset(uint8_t era, int32_t year, int32_t month, int32_t day,
                                        uint8_t /*dayOfWeek*/, int32_t millis,
                                        int32_t /*monthLength*/, UErrorCode& status) const
{
    if (U_FAILURE(status))
        return 0;
    // ICU's months count from 0; era 0 is BC.
    const int fullYear = era == 0 ? 1 - year : year;
    const QDate date(fullYear, month + 1, day);
    if (!date.isValid()) {
        status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    // Midnight of the date read as UTC, plus millis, is the wall time in milliseconds, which is
    // then resolved as local time; dayOfWeek and monthLength play no part.
    const qint64 wall = QDateTime(date, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch() + millis;
    int32_t raw = 0;
    int32_t dst = 0;
    getOffset(UDate(wall), true, raw, dst, status);
    return raw + dst;
}

void ZoneDatabaseTimeZone::setRawOffset(int32_t /*offsetMillis*/)
{
    // The zone database decides.
}

int32_t ZoneDatabaseTimeZone::getRawOffset() const
{
    return m_zone.standardTimeOffset(QDateTime::currentDateTimeUtc()) * 1000;
}

UBool ZoneDatabaseTimeZone::useDaylightTime() const
{
    return m_zone.hasDaylightTime();
}

UBool ZoneDatabaseTimeZone::inDaylightTime(UDate date, UErrorCode& status) const
{
    int32_t raw = 0;
    int32_t dst = 0;
    getOffset(date, false, raw, dst, status);
    // A zone whose daylight offset is zero or negative reports no daylight time, because getOffset
    // sets dstOffset to 0 for it.
    return dst != 0;
}

UClassID ZoneDatabaseTimeZone::getStaticClassID()
{
    static char classID = 0;
    return &classID;
}

UClassID ZoneDatabaseTimeZone::getDynamicClassID() const
{
    return getStaticClassID();
}

} // namespace Brannox
