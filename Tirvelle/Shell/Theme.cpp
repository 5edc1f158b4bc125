#include "Tirvelle/Shell/Theme.h"

#include <cmath>

namespace Tirvelle {

QJsonValue toJson(Theme theme)
{
    return QJsonValue(toRaw(theme));
}

std::optional<Theme> themeFromJson(const QJsonValue& json)
{
    if (!json.isDouble())
        return std::nullopt;
    const double number = json.toDouble();
    // A fraction is not an integer raw value, even if it truncates to one.
    if (number != std::trunc(number) || number < -1e9 || number > 1e9)
        return std::nullopt;
    return themeFromRaw(static_cast<int>(number));
}

} // namespace Tirvelle
