/*
 * Holds the application's preferences in fields read once from user defaults at construction.
 * Setters update the field, write the stored key only when this instance is that key's registered
 * writer, and signal aboutToChange before and a per-setting signal after. Table is a short-lived
 * description of every key, type and default, made afresh wherever storage is touched. A
 * process-wide map gives each key to the newest instance, and instances unregister when destroyed.
 * A separate marker key records that the grid behind the stored places is unknown until a grid
 * setting is chosen.
 */
#include "Tirvelle/Shell/Preferences.h"

#include "Tirvelle/Platform/LaunchAtLogin.h"

#include "Brannox/Foundation/CodableUserDefault.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/UserDefault.h"

#include <QHash>

using Brannox::CodableUserDefault;
using Brannox::Sherlog;
using Brannox::UserDefault;
using Brannox::UserDefaults;
using Brannox::WidgetColor;

namespace Tirvelle {

/// Every preference: key, stored type and default. Nothing else spells these keys.
struct Preferences::Table
{
    UserDefault<bool> isWidgetsHidden{QStringLiteral("kUserdefaultsHideWidgets"), false};
    // The colour's text form; an absent key is no colour.
    UserDefault<std::optional<QString>> widgetsColor{QStringLiteral("kUserdefaultsWidgetColor"),
                                                     std::nullopt};
    UserDefault<bool> mirrorAllSpaces{QStringLiteral("kUserdefaultsMirrorAllSpaces"), false};
    UserDefault<bool> mirrorAllMonitors{QStringLiteral("MirrorAllMonitors"), false};
    UserDefault<bool> snapGrid{QStringLiteral("kUserdefaultsSnapGrid"), true};
    CodableUserDefault<Theme> theme{QStringLiteral("Theme"), Theme::system};
    CodableUserDefault<ScreenGridStyle> screenGridStyle{QStringLiteral("screenGridStyle"),
                                                        ScreenGridStyle::tirvelle};
    UserDefault<bool> hoverFocus{QStringLiteral("hoverFocus"), true};
    UserDefault<bool> pinWidgetsToScreen{QStringLiteral("pinWidgetsToScreen"), true};
    UserDefault<std::optional<bool>> showHiddenWidgetsOnStart{
        QStringLiteral("showHiddenWidgetsOnStart"), std::nullopt};
    CodableUserDefault<AppIconPlacement> appIconPlacement{QStringLiteral("appIconPlacement"),
                                                          AppIconPlacement::menu};
    UserDefault<bool> suppressHideIconsConfirmation{QStringLiteral("suppressHideIconsConfirmation"),
                                                    false};
    // Set while the grid the stored places were laid on is unknown (damage took the grid
    // style or the snapping switch, or the style stored does not read); gone once one is picked.
    UserDefault<bool> gridUnknown{QStringLiteral("kUserdefaultsGridUnknown"), false};

    // True when the store reports the grid style key or the snapping key as lost to damage; only
    // these two keys decide the grid.
    bool gridLost() const
    {
        return screenGridStyle.container().lostToDamage(screenGridStyle.key()) ||
               snapGrid.container().lostToDamage(snapGrid.key());
    }

    // A key missing from this list is never given a writer, so its setter would keep the value
    // only in memory.
    QStringList keys() const
    {
        return {isWidgetsHidden.key(),    widgetsColor.key(),
                mirrorAllSpaces.key(),    mirrorAllMonitors.key(),
                snapGrid.key(),           theme.key(),
                screenGridStyle.key(),    hoverFocus.key(),
                pinWidgetsToScreen.key(), showHiddenWidgetsOnStart.key(),
                appIconPlacement.key(),   suppressHideIconsConfirmation.key(),
                gridUnknown.key()};
    }
};

namespace {

// Which instance writes each key back: the newest one made.
QHash<QString, const Preferences*>& writers()
{
    // Function-local static, so the map exists before the first Preferences is made, whatever the
    // order of static initialisation.
    static QHash<QString, const Preferences*> table;
    return table;
}

std::optional<WidgetColor> readColor(const UserDefault<std::optional<QString>>& setting)
{
    const auto text = setting.value();
    // An absent key reads as no colour; present text goes through WidgetColor::fromRaw.
    return text ? WidgetColor::fromRaw(*text) : std::nullopt;
}

void writeColor(UserDefault<std::optional<QString>>& setting,
                const std::optional<WidgetColor>& color)
{
    // No colour is stored as nullopt, the form that reads back as no colour.
    setting.setValue(color ? std::optional<QString>(color->rawValue()) : std::nullopt);
}

} // namespace

Preferences::Preferences(LaunchAtLogin& launchAtLogin, QObject* parent)
    : QObject(parent)
    , m_launchAtLogin(launchAtLogin)
{
    // Fields are read from storage only here; afterwards only the setters change them.
    Table table;
    m_isWidgetsHidden = table.isWidgetsHidden.value();
    m_widgetsColor = readColor(table.widgetsColor);
    m_mirrorAllSpaces = table.mirrorAllSpaces.value();
    m_mirrorAllMonitors = table.mirrorAllMonitors.value();
    m_snapGrid = table.snapGrid.value();
    m_theme = table.theme.value();
    m_screenGridStyle = table.screenGridStyle.value();
    m_hoverFocus = table.hoverFocus.value();
    m_pinWidgetsToScreen = table.pinWidgetsToScreen.value();
    m_showHiddenWidgetsOnStart = table.showHiddenWidgetsOnStart.value();
    m_appIconPlacement = table.appIconPlacement.value();
    m_suppressHideIconsConfirmation = table.suppressHideIconsConfirmation.value();

    // Insert replaces any earlier owner, so the newest instance writes every key. An older
    // instance still updates its fields and signals, but stores nothing.
    for (const QString& key : table.keys())
        writers().insert(key, this);
    // Kept in the file: the next start, which no longer sees the damage, keeps the places too.
    if (table.gridLost() && !table.gridUnknown.value())
        table.gridUnknown.setValue(true);
    // The colour alone is written back at once: an unreadable text is removed, and other
    // spellings of a colour are stored in their one text form.
    writeColor(table.widgetsColor, m_widgetsColor);
}

Preferences::~Preferences()
{
    // Only keys still held by this instance are erased. A key taken by a newer instance stays with
    // it, and an older instance that lost the key does not get it back.
    for (auto it = writers().begin(); it != writers().end();) {
        if (it.value() == this)
            it = writers().erase(it);
        else
            ++it;
    }
}

// Reads storage on each call. The result is true while damage is visible or the marker is set, so
// it outlives the damage until a grid is picked.
bool Preferences::isGridLostToDamage() const
{
    Table table;
    return table.gridLost() || table.gridUnknown.value();
}

void Preferences::gridPicked()
{
    Table table;
    // The marker is removed rather than set to false, and only by the owner of its key.
    if (ownsKey(table.gridUnknown.key()))
        table.gridUnknown.container().removeObject(table.gridUnknown.key());
}

bool Preferences::ownsKey(const QString& key) const
{
    // A key with no writer yields nullptr, which never matches this.
    return writers().value(key) == this;
}

template<typename T, typename Setting, typename Signal>
void Preferences::assign(T& field, const T& value, Setting Table::*setting, Signal changed)
{
    // Listeners to aboutToChange still see the old field, and both signals are sent even when the
    // value equals the current one.
    Table table;
    Q_EMIT aboutToChange();
    field = value;
    if (ownsKey((table.*setting).key())) {
        // The colour is stored in its text form; every other type is stored as it is.
        if constexpr (std::is_same_v<T, std::optional<WidgetColor>>)
            writeColor(table.*setting, value);
        else
            (table.*setting).setValue(value);
    }
    Q_EMIT(this->*changed)(value);
}

void Preferences::setIsWidgetsHidden(bool value)
{
    assign(m_isWidgetsHidden, value, &Table::isWidgetsHidden, &Preferences::isWidgetsHiddenChanged);
}

void Preferences::setWidgetsColor(const std::optional<WidgetColor>& value)
{
    assign(m_widgetsColor, value, &Table::widgetsColor, &Preferences::widgetsColorChanged);
}

void Preferences::setMirrorAllSpaces(bool value)
{
    assign(m_mirrorAllSpaces, value, &Table::mirrorAllSpaces, &Preferences::mirrorAllSpacesChanged);
}

void Preferences::setMirrorAllMonitors(bool value)
{
    assign(m_mirrorAllMonitors, value, &Table::mirrorAllMonitors,
           &Preferences::mirrorAllMonitorsChanged);
}

void Preferences::setSnapGrid(bool value)
{
    // Choosing snapping clears the unknown-grid marker before storing, as choosing a grid style
    // does.
    gridPicked();
    assign(m_snapGrid, value, &Table::snapGrid, &Preferences::snapGridChanged);
}

void Preferences::setTheme(Theme value)
{
    assign(m_theme, value, &Table::theme, &Preferences::themeChanged);
}

void Preferences::setScreenGridStyle(ScreenGridStyle value)
{
    gridPicked();
    assign(m_screenGridStyle, value, &Table::screenGridStyle, &Preferences::screenGridStyleChanged);
}

void Preferences::setHoverFocus(bool value)
{
    assign(m_hoverFocus, value, &Table::hoverFocus, &Preferences::hoverFocusChanged);
}

void Preferences::setPinWidgetsToScreen(bool value)
{
    assign(m_pinWidgetsToScreen, value, &Table::pinWidgetsToScreen,
           &Preferences::pinWidgetsToScreenChanged);
}

void Preferences::setShowHiddenWidgetsOnStart(std::optional<bool> value)
{
    assign(m_showHiddenWidgetsOnStart, value, &Table::showHiddenWidgetsOnStart,
           &Preferences::showHiddenWidgetsOnStartChanged);
}

void Preferences::setAppIconPlacement(AppIconPlacement value)
{
    assign(m_appIconPlacement, value, &Table::appIconPlacement,
           &Preferences::appIconPlacementChanged);
}

void Preferences::setSuppressHideIconsConfirmation(bool value)
{
    assign(m_suppressHideIconsConfirmation, value, &Table::suppressHideIconsConfirmation,
           &Preferences::suppressHideIconsConfirmationChanged);
}

// Resets through the setters, so every field signals and is stored by its owner; setting the grid
// style and snapping also clears the unknown-grid marker.
void Preferences::reset()
{
    setIsWidgetsHidden(false);
    setWidgetsColor(std::nullopt);
    setMirrorAllSpaces(false);
    setMirrorAllMonitors(false);
    setSnapGrid(true);
    setTheme(Theme::system);
    setScreenGridStyle(ScreenGridStyle::sonoma);
    setHoverFocus(true);
    setPinWidgetsToScreen(true);
    setShowHiddenWidgetsOnStart(std::nullopt);
    setAppIconPlacement(AppIconPlacement::menu);
    setSuppressHideIconsConfirmation(false);
    // In line with the toggle's changes, and never waited for: the outcome comes later.
    m_launchAtLogin.changeLater(false, [](const std::expected<void, QString>& turnedOff,
                                          bool replaced) {
        // A later change replacing this one is logged as info, a failure as a warning, and success
        // not at all.
        if (replaced)
            Sherlog::info(QStringLiteral("Launching at login was turned on again after the reset"));
        else if (!turnedOff)
            Sherlog::warning(
                QStringLiteral("Could not turn off launching at login: %1").arg(turnedOff.error()));
    });
}

} // namespace Tirvelle
