#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

namespace Tirvelle {

/// Where the window manager keeps a window among the others: below every ordinary window
/// (a widget on the desktop), among them, or above them (a pinned widget, the dashboard).
enum class WindowLayer
{
    Below,
    Normal,
    Above,
};

inline constexpr std::array<std::pair<WindowLayer, const char16_t*>, 3> kWindowLayerNames{{
    {WindowLayer::Below, u"below"},
    {WindowLayer::Normal, u"normal"},
    {WindowLayer::Above, u"above"},
}};

inline QString toRaw(WindowLayer layer)
{
    for (const auto& [value, name] : kWindowLayerNames) {
        if (value == layer)
            return QString::fromUtf16(name);
    }
    return {};
}

inline std::optional<WindowLayer> windowLayerFromRaw(QStringView raw)
{
    for (const auto& [value, name] : kWindowLayerNames) {
        if (raw == QStringView(name))
            return value;
    }
    return std::nullopt;
}

} // namespace Tirvelle
