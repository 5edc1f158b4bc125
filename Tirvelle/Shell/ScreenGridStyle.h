#pragma once

#include "Brannox/Foundation/RawEnum.h"
#include "Tirvelle/Shell/RawEnumJsonCoding.h"

#include <QMetaType>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Tirvelle {
// The namespace's enumerations reach QML as `Tirvelle.ScreenGridStyle.sonoma`.
Q_NAMESPACE
QML_ELEMENT

/// Which grid the widgets snap to on the desktop. Stored as its raw value, a JSON string.
enum class ScreenGridStyle
{
    sonoma,   ///< 165.2-point cells with 15-point gaps
    tirvelle, ///< 155-point cells with 20-point gaps
};
Q_ENUM_NS(ScreenGridStyle)

} // namespace Tirvelle

template<>
struct Brannox::RawNames<Tirvelle::ScreenGridStyle>
{
    static constexpr const char* typeName = "ScreenGridStyle";
    static constexpr std::array<std::u16string_view, 2> names = {u"sonoma", u"tirvelle"};
};

template<>
struct Brannox::JsonCoding<Tirvelle::ScreenGridStyle>
    : Tirvelle::RawEnumJsonCoding<Tirvelle::ScreenGridStyle>
{};

Q_DECLARE_METATYPE(Tirvelle::ScreenGridStyle)
