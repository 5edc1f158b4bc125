#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

namespace Brannox {

/// The settings pages a widget can send the user to (a permission, the appearance, the online
/// account). Stored and exchanged by raw value, which is the case's name.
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

inline constexpr std::array<std::pair<PreferencesTab, const char16_t*>, 7> preferencesTabNames{{
    {PreferencesTab::automation, u"automation"},
    {PreferencesTab::calendars, u"calendars"},
    {PreferencesTab::photos, u"photos"},
    {PreferencesTab::reminders, u"reminders"},
    {PreferencesTab::appearance, u"appearance"},
    {PreferencesTab::notifications, u"notifications"},
    {PreferencesTab::iCloud, u"iCloud"},
}};

QString toRaw(PreferencesTab tab);
/// Exact, case-sensitive match of a raw value; anything else names no tab.
std::optional<PreferencesTab> preferencesTabFromRaw(QStringView raw);

} // namespace Brannox
