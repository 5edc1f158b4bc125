#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace Brannox::WeatherKitAPI {

/// The weather service's condition codes, first letter lower case ("mostlyClear").
enum class Condition
{
    blizzard,
    blowingDust,
    blowingSnow,
    breezy,
    clear,
    cloudy,
    drizzle,
    flurries,
    foggy,
    freezingDrizzle,
    freezingRain,
    frigid,
    hail,
    haze,
    heavyRain,
    heavySnow,
    hot,
    hurricane,
    isolatedThunderstorms,
    mostlyClear,
    mostlyCloudy,
    partlyCloudy,
    rain,
    scatteredThunderstorms,
    sleet,
    smoky,
    snow,
    strongStorms,
    sunFlurries,
    sunShowers,
    thunderstorms,
    tropicalStorm,
    windy,
    wintryMix,
};

/// The case whose code equals the text exactly (letter case counts); none for any other text.
std::optional<Condition> condition(QStringView rawValue);
QString conditionRawValue(Condition condition);
/// The English text shown for the condition ("Mostly Clear").
QString conditionDescription(Condition condition);
/// The icon name for daylight or night; it also names the weather animation.
QString conditionSymbol(Condition condition, bool daylight);

} // namespace Brannox::WeatherKitAPI
