#pragma once

#include "Brannox/Foundation/RawEnum.h"

#include <QString>

namespace Brannox {

/// The unit temperatures are shown in. The raw values begin with U+00BA (the masculine
/// ordinal indicator), not the degree sign.
enum class TemperatureType
{
    celsius,
    fahrenheit,
};

template<>
struct RawNames<TemperatureType>
{
    static constexpr const char* typeName = "TemperatureType";
    static constexpr std::array<std::u16string_view, 2> names = {u"\u00BAC", u"\u00BAF"};
};

/// The temperature text of the weather views: the Celsius value, converted to Fahrenheit for
/// that unit, rounded to a whole number (halves away from zero) and followed by "º" (U+00BA,
/// as in the unit's raw values), with no unit letter: 21.5 gives "22º" or "71º". Values that
/// round to zero from below give "0º", never "-0º".
QString formatTemperature(double celsius, TemperatureType type);

} // namespace Brannox
