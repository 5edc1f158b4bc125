#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace Tirvelle {

/// Where the application shows its icon: the tray, the task bar, or both. Stored as its raw
/// value, a JSON string.
enum class AppIconPlacement
{
    menu,
    dock,
    menuAndDock,
};

inline constexpr std::array<std::pair<AppIconPlacement, std::string_view>, 3> appIconPlacementNames{
    {
        {AppIconPlacement::menu, "menu"},
        {AppIconPlacement::dock, "dock"},
        {AppIconPlacement::menuAndDock, "menuAndDock"},
    }};

inline constexpr std::array<AppIconPlacement, 3> allAppIconPlacements{
    AppIconPlacement::menu, AppIconPlacement::dock, AppIconPlacement::menuAndDock};

QString toRaw(AppIconPlacement placement);
/// Exact, case-sensitive match of the raw value.
std::optional<AppIconPlacement> appIconPlacementFromRaw(QStringView raw);

QJsonValue toJson(AppIconPlacement placement);
std::optional<AppIconPlacement> appIconPlacementFromJson(const QJsonValue& json);

} // namespace Tirvelle

Q_DECLARE_METATYPE(Tirvelle::AppIconPlacement)
