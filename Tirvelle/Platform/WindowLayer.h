#pragma once

#include "Brannox/Foundation/RawEnum.h"

#include <array>
#include <string_view>

namespace Tirvelle {

/// Where the window manager keeps a window among the others: below every ordinary window
/// (a widget on the desktop), among them, or above them (a pinned widget, the dashboard).
enum class WindowLayer
{
    Below,
    Normal,
    Above,
};

} // namespace Tirvelle

template<>
struct Brannox::RawNames<Tirvelle::WindowLayer>
{
    static constexpr const char* typeName = "WindowLayer";
    static constexpr std::array<std::u16string_view, 3> names = {u"below", u"normal", u"above"};
};
