#pragma once

#include <QJsonValue>
#include <QMetaType>

#include <array>
#include <optional>

namespace Tirvelle {

/// The application's light or dark appearance. Stored as its raw value, a JSON number.
enum class Theme
{
    system = 0, ///< follow the desktop
    dark = 1,
    light = 2,
};

inline constexpr std::array<Theme, 3> allThemes{Theme::system, Theme::dark, Theme::light};

constexpr int toRaw(Theme theme)
{
    return static_cast<int>(theme);
}

/// Only 0, 1 and 2 name a theme.
constexpr std::optional<Theme> themeFromRaw(int raw)
{
    for (Theme theme : allThemes) {
        if (toRaw(theme) == raw)
            return theme;
    }
    return std::nullopt;
}

QJsonValue toJson(Theme theme);
/// Decodes the JSON number of a raw value; anything else (a string, 1.5, 3) is not a theme.
std::optional<Theme> themeFromJson(const QJsonValue& json);

} // namespace Tirvelle

Q_DECLARE_METATYPE(Tirvelle::Theme)
