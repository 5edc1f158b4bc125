#pragma once

#include "Brannox/Foundation/RawEnum.h"

#include <QMetaType>
#include <QString>

namespace Tirvelle {

/// The pages of the settings window. Exchanged by raw value, which is the case's name.
enum class PreferenceTab
{
    update,
    general,
    appearance,
    shortcuts,
    support,
    about,
};

/// The page's title, shown in the sidebar and as the window title.
QString preferenceTabTitle(PreferenceTab tab);

} // namespace Tirvelle

template<>
struct Brannox::RawNames<Tirvelle::PreferenceTab>
{
    static constexpr const char* typeName = "PreferenceTab";
    static constexpr std::array<std::u16string_view, 6> names = {
        u"update", u"general", u"appearance", u"shortcuts", u"support", u"about"};
};

Q_DECLARE_METATYPE(Tirvelle::PreferenceTab)
