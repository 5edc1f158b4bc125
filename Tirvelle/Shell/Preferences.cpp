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

    QStringList keys() const
    {
        return {isWidgetsHidden.key(),    widgetsColor.key(),
                mirrorAllSpaces.key(),    mirrorAllMonitors.key(),
                snapGrid.key(),           theme.key(),
                screenGridStyle.key(),    hoverFocus.key(),
                pinWidgetsToScreen.key(), showHiddenWidgetsOnStart.key(),
                appIconPlacement.key(),   suppressHideIconsConfirmation.key()};
    }
};

namespace {

// Which instance writes each key back: the newest one made.
QHash<QString, const Preferences*>& writers()
{
    static QHash<QString, const Preferences*> table;
    return table;
}

std::optional<WidgetColor> readColor(const UserDefault<std::optional<QString>>& setting)
{
    const auto text = setting.value();
    return text ? WidgetColor::fromRaw(*text) : std::nullopt;
}

void writeColor(UserDefault<std::optional<QString>>& setting,
                const std::optional<WidgetColor>& color)
{
    setting.setValue(color ? std::optional<QString>(color->rawValue()) : std::nullopt);
}

} // namespace

Preferences::Preferences(LaunchAtLogin& launchAtLogin, QObject* parent)
    : QObject(parent)
    , m_launchAtLogin(launchAtLogin)
{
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

    for (const QString& key : table.keys())
        writers().insert(key, this);
    // The colour alone is written back at once: an unreadable text is removed, and other
    // spellings of a colour are stored in their one text form.
    writeColor(table.widgetsColor, m_widgetsColor);
}

Preferences::~Preferences()
{
    for (auto it = writers().begin(); it != writers().end();) {
        if (it.value() == this)
            it = writers().erase(it);
        else
            ++it;
    }
}

bool Preferences::ownsKey(const QString& key) const
{
    return writers().value(key) == this;
}

template<typename T, typename Write, typename Signal>
void Preferences::assign(T& field, const T& value, const QString& key, Write write, Signal changed)
{
    Q_EMIT aboutToChange();
    field = value;
    if (ownsKey(key))
        write(value);
    Q_EMIT(this->*changed)(value);
}

void Preferences::setIsWidgetsHidden(bool value)
{
    Table table;
    assign(
        m_isWidgetsHidden, value, table.isWidgetsHidden.key(),
        [&](bool v) { table.isWidgetsHidden.setValue(v); }, &Preferences::isWidgetsHiddenChanged);
}

void Preferences::setWidgetsColor(const std::optional<WidgetColor>& value)
{
    Table table;
    assign(
        m_widgetsColor, value, table.widgetsColor.key(),
        [&](const std::optional<WidgetColor>& v) { writeColor(table.widgetsColor, v); },
        &Preferences::widgetsColorChanged);
}

void Preferences::setMirrorAllSpaces(bool value)
{
    Table table;
    assign(
        m_mirrorAllSpaces, value, table.mirrorAllSpaces.key(),
        [&](bool v) { table.mirrorAllSpaces.setValue(v); }, &Preferences::mirrorAllSpacesChanged);
}

void Preferences::setMirrorAllMonitors(bool value)
{
    Table table;
    assign(
        m_mirrorAllMonitors, value, table.mirrorAllMonitors.key(),
        [&](bool v) { table.mirrorAllMonitors.setValue(v); },
        &Preferences::mirrorAllMonitorsChanged);
}

void Preferences::setSnapGrid(bool value)
{
    Table table;
    assign(
        m_snapGrid, value, table.snapGrid.key(), [&](bool v) { table.snapGrid.setValue(v); },
        &Preferences::snapGridChanged);
}

void Preferences::setTheme(Theme value)
{
    Table table;
    assign(
        m_theme, value, table.theme.key(), [&](Theme v) { table.theme.setValue(v); },
        &Preferences::themeChanged);
}

void Preferences::setScreenGridStyle(ScreenGridStyle value)
{
    Table table;
    assign(
        m_screenGridStyle, value, table.screenGridStyle.key(),
        [&](ScreenGridStyle v) { table.screenGridStyle.setValue(v); },
        &Preferences::screenGridStyleChanged);
}

void Preferences::setHoverFocus(bool value)
{
    Table table;
    assign(
        m_hoverFocus, value, table.hoverFocus.key(), [&](bool v) { table.hoverFocus.setValue(v); },
        &Preferences::hoverFocusChanged);
}

void Preferences::setPinWidgetsToScreen(bool value)
{
    Table table;
    assign(
        m_pinWidgetsToScreen, value, table.pinWidgetsToScreen.key(),
        [&](bool v) { table.pinWidgetsToScreen.setValue(v); },
        &Preferences::pinWidgetsToScreenChanged);
}

void Preferences::setShowHiddenWidgetsOnStart(std::optional<bool> value)
{
    Table table;
    assign(
        m_showHiddenWidgetsOnStart, value, table.showHiddenWidgetsOnStart.key(),
        [&](std::optional<bool> v) { table.showHiddenWidgetsOnStart.setValue(v); },
        &Preferences::showHiddenWidgetsOnStartChanged);
}

void Preferences::setAppIconPlacement(AppIconPlacement value)
{
    Table table;
    assign(
        m_appIconPlacement, value, table.appIconPlacement.key(),
        [&](AppIconPlacement v) { table.appIconPlacement.setValue(v); },
        &Preferences::appIconPlacementChanged);
}

void Preferences::setSuppressHideIconsConfirmation(bool value)
{
    Table table;
    assign(
        m_suppressHideIconsConfirmation, value, table.suppressHideIconsConfirmation.key(),
        [&](bool v) { table.suppressHideIconsConfirmation.setValue(v); },
        &Preferences::suppressHideIconsConfirmationChanged);
}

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
    if (const auto turnedOff = m_launchAtLogin.setEnabled(false); !turnedOff) {
        Sherlog::warning(
            QStringLiteral("Could not turn off launching at login: %1").arg(turnedOff.error()));
    }
}

} // namespace Tirvelle
