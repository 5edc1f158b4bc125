#pragma once

#include "Brannox/Foundation/RawEnum.h"
#include "Tirvelle/Shell/RawEnumJsonCoding.h"

#include <QMetaType>

namespace Tirvelle {

/// Where the application shows its icon: the tray, the task bar, or both. Stored as its raw
/// value, a JSON string.
enum class AppIconPlacement
{
    menu,
    dock,
    menuAndDock,
};

} // namespace Tirvelle

template<>
struct Brannox::RawNames<Tirvelle::AppIconPlacement>
{
    static constexpr const char* typeName = "AppIconPlacement";
    static constexpr std::array<std::u16string_view, 3> names = {u"menu", u"dock", u"menuAndDock"};
};

template<>
struct Brannox::JsonCoding<Tirvelle::AppIconPlacement>
    : Tirvelle::RawEnumJsonCoding<Tirvelle::AppIconPlacement>
{};

Q_DECLARE_METATYPE(Tirvelle::AppIconPlacement)
