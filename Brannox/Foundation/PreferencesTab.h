#pragma once

#include "Brannox/Foundation/RawEnum.h"

namespace Brannox {

/// The settings pages a widget can send the user to (a permission, the appearance, the online
/// account). Exchanged by raw value, which is the case's name.
enum class PreferencesTab
{
    automation,
    calendars,
    photos,
    reminders,
    appearance,
    notifications,
    iCloud,
};

template<>
struct RawNames<PreferencesTab>
{
    static constexpr const char* typeName = "PreferencesTab";
    static constexpr std::array<std::u16string_view, 7> names = {
        u"automation", u"calendars",     u"photos", u"reminders",
        u"appearance", u"notifications", u"iCloud"};
};

} // namespace Brannox
