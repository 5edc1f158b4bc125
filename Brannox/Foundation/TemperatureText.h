#pragma once

#include "Brannox/Weather/TemperatureType.h"

#include <QString>

namespace Brannox {

/// The temperature text of the weather views: the Celsius value, converted to Fahrenheit for
/// that unit, rounded to a whole number (halves away from zero) and followed by "º" (U+00BA,
/// as in the unit's raw values), with no unit letter: 21.5 gives "22º" or "71º". Values that
/// round to zero from below give "0º", never "-0º".
QString formatTemperature(double celsius, TemperatureType type);

} // namespace Brannox
