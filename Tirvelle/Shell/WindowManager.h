#pragma once

#include "Tirvelle/Platform/StatusMenu.h"
#include "Tirvelle/Shell/PreferenceTab.h"
#include "Tirvelle/SidePanel/MenuWindowController.h"

#include "Brannox/Foundation/UserDefault.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QIcon;
class QWindow;

namespace Brannox {
class ClockTimer;
}

namespace Tirvelle {

class DesktopServer;
class HotKeyService;
class IntroWindow;
class Preferences;
class PreferencesWindowController;
class SettingsContext;
class StatusItem;
class ThemedAppearance;

/// The application's front door: the tray icon and its menu, the side panel and the settings
/// window (each made on first use and then kept), and the intro screens of the first start.
/// A plain click on the tray icon toggles the side panel; an Alt-click or the context click
/// shows the menu.
class WindowManager : public QObject
{
    Q_OBJECT

public:
    /// Everything given outlives the manager; `desktopServer` may be null (no desktop).
    WindowManager(Preferences& preferences, StatusItem& statusItem, HotKeyService& hotKeys,
                  DesktopServer* desktopServer, QObject* parent = nullptr);
    ~WindowManager() override;

    /// Opens the side panel when it is closed, closes it when it is open.
    void toggleMenuWindow();
    /// The same, for the widgets' own menus ("Add Widgets").
    void toggleSidePanel() { toggleMenuWindow(); }
    /// Opens the settings window on `tab`, with no back or forward history.
    void showPreferences(PreferenceTab tab);
    /// The settings window on its general page ("General Settings").
    void openSettings() { showPreferences(PreferenceTab::general); }

    /// What the settings window and the intro screens show and change; set once, before either
    /// opens.
    void setSettingsContext(SettingsContext* context) { m_settingsContext = context; }

    /// Shows the intro screens `delaySeconds` from now, once in the user's life.
    void showWelcomeIfNeeded(double delaySeconds);
    void showWelcomeWindow();

    /// What the side panel is made with on first use; without it the panel has no desktop.
    void setMenuWindowEnvironment(MenuWindowController::Environment environment);
    /// The open intro screens; none when closed.
    IntroWindow* welcomeWindow() const { return m_welcomeWindow.get(); }
    MenuWindowController& menuWindowController();
    PreferencesWindowController& preferencesWindowController();
    /// The menu built for the current hidden-widgets setting.
    const StatusMenu& statusMenu() const { return m_statusMenu; }
    StatusMenu makeStatusMenu(bool isWidgetsHidden);

    /// Shows the tray icon, and puts the settings window in the task bar or takes it out, as
    /// the icon placement says.
    void applyIconPlacement();

    /// The newer version the update checker found; the menu then offers it first.
    std::optional<QString> availableVersion() const { return m_availableVersion; }
    void setAvailableVersion(const std::optional<QString>& version);

    // The status menu's actions.
    void showHideAppPress();
    void preferencesAppPress();
    void helpAppPress();
    void faqPress();
    /// Every "Quit" of the app's own (tray menu, side panel menu, settings): the app ends once
    /// control is back in the event loop.
    void quitAppPress();
    void update();

    /// The support page, the same the settings' "Visit FAQ" opens.
    static QUrl faqUrl();
    /// How "FAQ" opens its page; the desktop's handler unless set.
    void setOpenUrl(std::function<void(const QUrl&)> openUrl) { m_openUrl = std::move(openUrl); }

Q_SIGNALS:
    /// "Contact Us": the support contact flow.
    void contactSupportRequested();
    /// "Update Available!": an interactive update check.
    void updateCheckRequested();

private:
    void rebuildStatusMenu(bool isWidgetsHidden);
    void statusItemClicked(Qt::KeyboardModifiers modifiers);
    void applyTaskbarPresence(QWindow* window);
    QIcon tinted(const QIcon& icon) const;

    Brannox::UserDefault<bool> m_isWelcomeWasPresented;
    Preferences& m_preferences;
    std::function<void(const QUrl&)> m_openUrl;
    StatusItem& m_statusItem;
    HotKeyService& m_hotKeys;
    DesktopServer* m_desktopServer;
    StatusMenu m_statusMenu;
    std::optional<MenuWindowController::Environment> m_menuWindowEnvironment;
    std::unique_ptr<MenuWindowController> m_menuWindowController;
    std::unique_ptr<PreferencesWindowController> m_preferencesWindowController;
    std::unique_ptr<Brannox::ClockTimer> m_welcomeTimer;
    SettingsContext* m_settingsContext = nullptr;
    std::unique_ptr<IntroWindow> m_welcomeWindow;
    // The theme over the desktop's appearance, for every window of the application.
    std::unique_ptr<ThemedAppearance> m_appearance;
    std::optional<QString> m_availableVersion;
};

} // namespace Tirvelle
