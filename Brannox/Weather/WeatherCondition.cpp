/*
 * Links each Condition to its service code, English text and day and night icon names through one
 * constant table indexed by the enumeration's value. Lookups by Condition read a row directly, and
 * condition() goes the other way by scanning the codes. Returned strings point into the static
 * literals without copying them.
 */
#include "Brannox/Weather/WeatherCondition.h"

#include <array>
#include <string_view>

namespace Brannox::WeatherKitAPI {

namespace {

// One table entry: the service code, the shown text, and the icon names for daylight and night.
struct Row
{
    std::u16string_view code;
    std::u16string_view description;
    std::u16string_view daySymbol;
    std::u16string_view nightSymbol;
};

// In the order of the enumeration.
constexpr std::array<Row, 34> rows = {{
    {u"blizzard", u"Blizzard", u"wind.snow", u"wind.snow"},
    {u"blowingDust", u"Dust", u"wind", u"wind"},
    {u"blowingSnow", u"Blowing Snow", u"wind.snow", u"wind.snow"},
    {u"breezy", u"Breezy", u"wind", u"wind"},
    {u"clear", u"Clear", u"sun.max.fill", u"moon.stars.fill"},
    {u"cloudy", u"Cloudy", u"cloud.sun.fill", u"cloud.moon.fill"},
    {u"drizzle", u"Drizzle", u"cloud.drizzle.fill", u"cloud.drizzle.fill"},
    {u"flurries", u"Flurries", u"snowflake", u"snowflake"},
    {u"foggy", u"Fog", u"cloud.fog.fill", u"cloud.fog.fill"},
    {u"freezingDrizzle", u"Freezing Drizzle", u"cloud.sleet.fill", u"cloud.sleet.fill"},
    {u"freezingRain", u"Freezing Rain", u"cloud.sleet.fill", u"cloud.sleet.fill"},
    {u"frigid", u"Cold", u"thermometer.snowflake", u"thermometer.snowflake"},
    {u"hail", u"Hail", u"cloud.hail.fill", u"cloud.hail.fill"},
    {u"haze", u"Haze", u"sun.haze.fill", u"moon.haze.fill"},
    {u"heavyRain", u"Heavy Rain", u"cloud.heavyrain.fill", u"cloud.heavyrain.fill"},
    {u"heavySnow", u"Heavy Snow", u"cloud.snow.fill", u"cloud.snow.fill"},
    {u"hot", u"Hot", u"thermometer.sun.fill", u"thermometer.sun.fill"},
    {u"hurricane", u"Hurricane", u"hurricane", u"hurricane"},
    {u"isolatedThunderstorms", u"Isolated Thunderstorms", u"cloud.bolt.fill",
     u"cloud.moon.bolt.fill"},
    {u"mostlyClear", u"Mostly Clear", u"sun.max.fill", u"moon.stars.fill"},
    {u"mostlyCloudy", u"Mostly Cloudy", u"cloud.fill", u"cloud.fill"},
    {u"partlyCloudy", u"Partly Cloudy", u"cloud.sun.fill", u"cloud.moon.fill"},
    {u"rain", u"Rain", u"cloud.rain.fill", u"cloud.moon.rain.fill"},
    {u"scatteredThunderstorms", u"Scattered Thunderstorms", u"cloud.sun.bolt.fill",
     u"cloud.moon.bolt.fill"},
    {u"sleet", u"Sleet", u"cloud.sleet.fill", u"cloud.sleet.fill"},
    {u"smoky", u"Smoke", u"smoke.fill", u"smoke.fill"},
    {u"snow", u"Snow", u"cloud.snow.fill", u"cloud.snow.fill"},
    {u"strongStorms", u"Severe Thunderstorm", u"cloud.bolt.rain.fill", u"cloud.bolt.rain.fill"},
    {u"sunFlurries", u"Flurries", u"snowflake", u"snowflake"},
    {u"sunShowers", u"Sun Showers", u"cloud.sun.rain.fill", u"cloud.moon.rain.fill"},
    {u"thunderstorms", u"Thunderstorm", u"cloud.bolt.rain.fill", u"cloud.bolt.rain.fill"},
    {u"tropicalStorm", u"Tropical Storm", u"tropicalstorm", u"tropicalstorm"},
    {u"windy", u"Windy", u"wind", u"wind"},
    {u"wintryMix", u"Wintry Mix", u"cloud.sleet.fill", u"cloud.sleet.fill"},
}};

// The enumeration's integer value is the row index, so the table must stay in enumeration order;
// for example Condition::clear is 4, which selects the "clear" row.
const Row& row(Condition condition)
{
    return rows[size_t(condition)];
}

// QString::fromRawData shares the UTF-16 literal instead of copying it, which holds because the
// table's literals live for the whole program.
QString text(std::u16string_view view)
{
    return QString::fromRawData(reinterpret_cast<const QChar*>(view.data()),
                                qsizetype(view.size()));
}

} // namespace

// The index of the matching row becomes the Condition, so "mostlyClear" matches row 19 and gives
// Condition::mostlyClear; "MostlyClear" or empty text matches no row.
std::optional<Condition> condition(QStringView rawValue)
{
    for (size_t index = 0; index < rows.size(); ++index) {
        if (rawValue == QStringView(rows[index].code))
            return Condition(index);
    }
    return std::nullopt;
}

// Gives back exactly the text that condition() accepts, so the two round-trip.
QString conditionRawValue(Condition condition)
{
    return text(row(condition).code);
}

QString conditionDescription(Condition condition)
{
    return text(row(condition).description);
}

// Many rows use one name for both; for example clear gives "sun.max.fill" by day and
// "moon.stars.fill" at night.
QString conditionSymbol(Condition condition, bool daylight)
{
    return text(daylight ? row(condition).daySymbol : row(condition).nightSymbol);
}

} // namespace Brannox::WeatherKitAPI
