#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace Tirvelle {

/// Which grid the widgets snap to on the desktop. Stored as its raw value, a JSON string.
enum class ScreenGridStyle
{
    sonoma,   ///< 165.2-point cells with 15-point gaps
    tirvelle, ///< 155-point cells with 20-point gaps
};

inline constexpr std::array<std::pair<ScreenGridStyle, std::string_view>, 2> screenGridStyleNames{{
    {ScreenGridStyle::sonoma, "sonoma"},
    {ScreenGridStyle::tirvelle, "tirvelle"},
}};

inline constexpr std::array<ScreenGridStyle, 2> allScreenGridStyles{ScreenGridStyle::sonoma,
                                                                    ScreenGridStyle::tirvelle};

QString toRaw(ScreenGridStyle style);
/// Exact, case-sensitive match of the raw value.
std::optional<ScreenGridStyle> screenGridStyleFromRaw(QStringView raw);

QJsonValue toJson(ScreenGridStyle style);
std::optional<ScreenGridStyle> screenGridStyleFromJson(const QJsonValue& json);

} // namespace Tirvelle

Q_DECLARE_METATYPE(Tirvelle::ScreenGridStyle)
