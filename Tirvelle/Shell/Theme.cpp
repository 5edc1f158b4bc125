#include "Tirvelle/Shell/Theme.h"

#include <cmath>

namespace Tirvelle {

QJsonValue toJson(Theme theme)
{
    return QJsonValue(toRaw(theme));
}

std::expected<Theme, QString> themeFromJson(const QJsonValue& json)
{
    if (!json.isDouble())
        return std::unexpected(QStringLiteral("Expected to decode Theme from an Int"));
    const double number = json.toDouble();
    // A fraction is not an integer raw value, even if it truncates to one.
    if (number == std::trunc(number) && std::abs(number) < 1e9) {
        if (auto theme = themeFromRaw(static_cast<int>(number)))
            return *theme;
    }
    return std::unexpected(
        QStringLiteral("Cannot initialize Theme from invalid Int value %1").arg(number));
}

} // namespace Tirvelle
