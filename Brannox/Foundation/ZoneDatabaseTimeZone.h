#pragma once

#include <QTimeZone>

#include <unicode/timezone.h>

namespace Brannox {

/// An ICU time zone whose offsets come from the system's zone database through QTimeZone, the
/// data GNU date and the rest of the desktop use; ICU's bundled rules age with the library.
/// It keeps the zone's identifier, so ICU still finds the zone's display names where it knows
/// the zone, and falls back to "GMT-06:00" style names where it does not.
class ZoneDatabaseTimeZone : public icu::TimeZone
{
public:
    /// An invalid zone stands for the system's zone.
    explicit ZoneDatabaseTimeZone(const QTimeZone& zone);

    ZoneDatabaseTimeZone* clone() const override;
    bool operator==(const icu::TimeZone& other) const override;
    UBool hasSameRules(const icu::TimeZone& other) const override;

    void getOffset(UDate date, UBool local, int32_t& rawOffset, int32_t& dstOffset,
                   UErrorCode& status) const override;
    int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                      int32_t millis, UErrorCode& status) const override;
    int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                      int32_t millis, int32_t monthLength, UErrorCode& status) const override;
    void setRawOffset(int32_t offsetMillis) override;
    int32_t getRawOffset() const override;
    UBool useDaylightTime() const override;
    UBool inDaylightTime(UDate date, UErrorCode& status) const override;

    static UClassID getStaticClassID();
    UClassID getDynamicClassID() const override;

private:
    QTimeZone m_zone;
};

} // namespace Brannox
