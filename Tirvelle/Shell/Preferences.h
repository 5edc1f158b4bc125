#pragma once

#include "Tirvelle/Shell/AppIconPlacement.h"
#include "Tirvelle/Shell/ScreenGridStyle.h"
#include "Tirvelle/Shell/Theme.h"

#include "Brannox/Foundation/WidgetColor.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Tirvelle {

class LaunchAtLogin;

/// The application's user settings, each backed by one key of the standard settings store:
/// read once when the object is made, written back at every assignment. Every assignment is
/// announced (aboutToChange, then the property's signal with the value), also when the value
/// does not change, and then writes the key explicitly.
///
/// One instance lives in the application context. Write-backs are process-wide per key: a newer
/// instance takes over writing a key from an older one.
class Preferences : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Preferences belongs to the application context")
    Q_PROPERTY(bool isWidgetsHidden READ isWidgetsHidden WRITE setIsWidgetsHidden NOTIFY
                   isWidgetsHiddenChanged)
    Q_PROPERTY(bool mirrorAllSpaces READ mirrorAllSpaces WRITE setMirrorAllSpaces NOTIFY
                   mirrorAllSpacesChanged)
    Q_PROPERTY(bool mirrorAllMonitors READ mirrorAllMonitors WRITE setMirrorAllMonitors NOTIFY
                   mirrorAllMonitorsChanged)
    Q_PROPERTY(bool snapGrid READ snapGrid WRITE setSnapGrid NOTIFY snapGridChanged)
    Q_PROPERTY(bool hoverFocus READ hoverFocus WRITE setHoverFocus NOTIFY hoverFocusChanged)
    Q_PROPERTY(bool pinWidgetsToScreen READ pinWidgetsToScreen WRITE setPinWidgetsToScreen NOTIFY
                   pinWidgetsToScreenChanged)
    Q_PROPERTY(bool suppressHideIconsConfirmation READ suppressHideIconsConfirmation WRITE
                   setSuppressHideIconsConfirmation NOTIFY suppressHideIconsConfirmationChanged)

public:
    /// Reads every setting from the standard store. `launchAtLogin` is what reset() turns off.
    explicit Preferences(LaunchAtLogin& launchAtLogin, QObject* parent = nullptr);
    ~Preferences() override;

    bool isWidgetsHidden() const { return m_isWidgetsHidden; }
    void setIsWidgetsHidden(bool value);
    /// None: widgets without a colour of their own take the desktop's accent colour.
    std::optional<Brannox::WidgetColor> widgetsColor() const { return m_widgetsColor; }
    void setWidgetsColor(const std::optional<Brannox::WidgetColor>& value);
    bool mirrorAllSpaces() const { return m_mirrorAllSpaces; }
    void setMirrorAllSpaces(bool value);
    bool mirrorAllMonitors() const { return m_mirrorAllMonitors; }
    void setMirrorAllMonitors(bool value);
    bool snapGrid() const { return m_snapGrid; }
    void setSnapGrid(bool value);
    Theme theme() const { return m_theme; }
    void setTheme(Theme value);
    ScreenGridStyle screenGridStyle() const { return m_screenGridStyle; }
    /// Whether damage to the settings file took the grid style or the snapping switch, or the
    /// stored style does not read, at this start or an earlier one, and neither has been set
    /// since: the grid in force may not be the one widgets were placed on.
    bool isGridLostToDamage() const;
    void setScreenGridStyle(ScreenGridStyle value);
    bool hoverFocus() const { return m_hoverFocus; }
    void setHoverFocus(bool value);
    bool pinWidgetsToScreen() const { return m_pinWidgetsToScreen; }
    void setPinWidgetsToScreen(bool value);
    /// The remembered answer to the start-up question about hidden widgets; none: ask.
    std::optional<bool> showHiddenWidgetsOnStart() const { return m_showHiddenWidgetsOnStart; }
    void setShowHiddenWidgetsOnStart(std::optional<bool> value);
    AppIconPlacement appIconPlacement() const { return m_appIconPlacement; }
    void setAppIconPlacement(AppIconPlacement value);
    bool suppressHideIconsConfirmation() const { return m_suppressHideIconsConfirmation; }
    void setSuppressHideIconsConfirmation(bool value);

    /// Every setting back to its reset value (the grid style to `sonoma`, not its creation
    /// default), each key written explicitly, and launching at login asked off (in turn with the
    /// toggle's asks, without waiting for the write).
    Q_INVOKABLE void reset();

Q_SIGNALS:
    /// Before any setting is assigned.
    void aboutToChange();
    void isWidgetsHiddenChanged(bool value);
    void widgetsColorChanged(const std::optional<Brannox::WidgetColor>& value);
    void mirrorAllSpacesChanged(bool value);
    void mirrorAllMonitorsChanged(bool value);
    void snapGridChanged(bool value);
    void themeChanged(Tirvelle::Theme value);
    void screenGridStyleChanged(Tirvelle::ScreenGridStyle value);
    void hoverFocusChanged(bool value);
    void pinWidgetsToScreenChanged(bool value);
    void showHiddenWidgetsOnStartChanged(std::optional<bool> value);
    void appIconPlacementChanged(Tirvelle::AppIconPlacement value);
    void suppressHideIconsConfirmationChanged(bool value);

private:
    struct Table;

    template<typename T, typename Setting, typename Signal>
    void assign(T& field, const T& value, Setting Table::*setting, Signal changed);
    bool ownsKey(const QString& key) const;
    void gridPicked();

    LaunchAtLogin& m_launchAtLogin;
    bool m_isWidgetsHidden;
    std::optional<Brannox::WidgetColor> m_widgetsColor;
    bool m_mirrorAllSpaces;
    bool m_mirrorAllMonitors;
    bool m_snapGrid;
    Theme m_theme;
    ScreenGridStyle m_screenGridStyle;
    bool m_hoverFocus;
    bool m_pinWidgetsToScreen;
    std::optional<bool> m_showHiddenWidgetsOnStart;
    AppIconPlacement m_appIconPlacement;
    bool m_suppressHideIconsConfirmation;
};

} // namespace Tirvelle
