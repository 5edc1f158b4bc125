#pragma once

#include "Brannox/Foundation/JsonCoding.h"

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include <array>
#include <expected>
#include <optional>

namespace Tirvelle {

/// The application's light or dark appearance. Its raw value is a number, and so is its JSON
/// form.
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
/// Reads the JSON number of a raw value; a string, a fraction or an unknown number is
/// corrupted data.
std::expected<Theme, QString> themeFromJson(const QJsonValue& json);

} // namespace Tirvelle

template<>
struct Brannox::JsonCoding<Tirvelle::Theme> : Brannox::JsonCodingBase<Tirvelle::Theme>
{
    static std::expected<QJsonValue, CodingError> encode(Tirvelle::Theme theme)
    {
        return Tirvelle::toJson(theme);
    }
    static std::expected<Tirvelle::Theme, CodingError> decode(const QJsonValue& json)
    {
        auto theme = Tirvelle::themeFromJson(json);
        if (!theme)
            return std::unexpected(CodingError{theme.error()});
        return *theme;
    }
};

Q_DECLARE_METATYPE(Tirvelle::Theme)
