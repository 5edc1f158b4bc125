#pragma once

#include "Tirvelle/Shell/WidgetsScreen.h"

#include "Brannox/Foundation/WidgetColor.h"

#include <QColor>
#include <QDesktopServices>
#include <QObject>
#include <QProcessEnvironment>
#include <QUrl>

#include <functional>

#include <memory>
#include <optional>

namespace Brannox {
class CompositingManager;
}

namespace Tirvelle {

class DesktopServer;
class DesktopShell;
class FeatureNotice;
class HotKeyService;
class LaunchAtLogin;
class PointerPressMonitor;
class Preferences;
class RequestReviewPlugin;
class SettingsContext;
class StatusItem;
class UpdateManager;
class WindowManager;

/// The running application's long-lived parts, made once at start and kept for the process:
/// the preferences, the widgets on the desktop, the window manager with the tray icon, and the
/// global shortcuts. It also hands the framework the default widget colour and the sandbox
/// flag, and keeps them current.
class AppContext : public QObject
{
    Q_OBJECT

public:
    /// What the composition root gives the context; all of it outlives the context.
    struct Services
    {
        StatusItem& statusItem;
        HotKeyService& hotKeys;
        LaunchAtLogin& launchAtLogin;
        /// None: no desktop to put widgets on (the tray and the windows still work).
        DesktopServer* desktopServer = nullptr;
        const Brannox::CompositingManager& compositing;
        /// Asked when widgets are hidden at launch; none asks with a message box.
        WidgetsScreen::HiddenWidgetsQuestion hiddenWidgetsQuestion;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        /// Opens web and mail addresses in the user's programs.
        std::function<void(const QUrl&)> openUrl = [](const QUrl& url) {
            QDesktopServices::openUrl(url);
        };
        /// Presses outside the application, which close the side panel; none leaves it open.
        PointerPressMonitor* pointerPresses = nullptr;
    };

    explicit AppContext(Services services, QObject* parent = nullptr);
    ~AppContext() override;

    /// The running application's context; none before the start and outside the application.
    static AppContext* current();

    Preferences& preferences() { return *m_preferences; }
    WindowManager& windowManager() { return *m_windowManager; }
    /// None without a desktop.
    WidgetsScreen* widgetsScreen();
    DesktopShell* desktopShell() { return m_shell.get(); }
    HotKeyService& hotKeys() { return m_hotKeys; }
    UpdateManager& updateManager() { return *m_updateManager; }
    SettingsContext& settingsContext() { return *m_settingsContext; }

    /// Gives the four global shortcuts their handlers.
    void registerHotKeys();
    /// The support contact flow; one at a time (a request while one runs is dropped).
    void contactSupport();
    /// Starts the wait of the grid-style notice (after the widgets are loaded); nothing
    /// without a desktop.
    void showFeatureNotice();
    FeatureNotice* featureNotice() const { return m_featureNotice.get(); }
    /// The plug-ins (the review prompt), once the stored widgets have their windows: a card
    /// added earlier would take a stored widget's place. Runs once; nothing without a desktop.
    void installPlugins();

    /// The colour of widgets without one of their own: the chosen colour, else the desktop's
    /// accent colour.
    static QColor platformColor(const std::optional<Brannox::WidgetColor>& color);

private:
    void applyDefaultColor();
    void applyIconPlacement();
    void addNoteWidget();

    HotKeyService& m_hotKeys;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<UpdateManager> m_updateManager;
    std::unique_ptr<DesktopShell> m_shell;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<SettingsContext> m_settingsContext;
    std::unique_ptr<FeatureNotice> m_featureNotice;
    std::unique_ptr<RequestReviewPlugin> m_reviewPlugin;
    DesktopServer* m_desktopServer = nullptr;
    std::function<void(const QUrl&)> m_openUrl;
    bool m_contactingSupport = false;
};

} // namespace Tirvelle
