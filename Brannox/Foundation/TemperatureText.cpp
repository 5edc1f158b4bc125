#include "Brannox/Foundation/TemperatureText.h"

#include <cmath>

namespace Brannox {

QString formatTemperature(double celsius, TemperatureType type)
{
    const double value = type == TemperatureType::fahrenheit ? celsius * 9.0 / 5.0 + 32.0 : celsius;
    // std::round keeps the sign of -0.4, which "%.0f" prints as "-0"; adding zero drops it.
    const double rounded = std::round(value) + 0.0;
    return QString::asprintf("%.0f", rounded) + QChar(0x00BA);
}

} // namespace Brannox
