/*
 * Builds and wires the application's long-lived objects in one constructor: preferences, the
 * update manager, the desktop shell when there is a desktop server, the window manager and the
 * settings context. It then connects their signals and keeps the framework's default widget
 * colour, sandbox flag and icon placement current. The order matters: the settings context's
 * callbacks reach the window manager, and the window manager receives the settings context only
 * after both exist. The finished instance is published for current() and withdrawn by its
 * destructor. Hot keys, the feature notice and the plug-ins start only through later calls.
 */
#include "Tirvelle/Shell/AppContext.h"

#include "Tirvelle/Options/OptionsContext.h"
#include "Tirvelle/Platform/HotKeyService.h"
#include "Tirvelle/Platform/StatusItem.h"
#include "Tirvelle/Settings/FeatureNotice.h"
#include "Tirvelle/Settings/SettingsContext.h"
#include "Tirvelle/Shell/AppBundle.h"
#include "Tirvelle/Shell/Dashboard.h"
#include "Tirvelle/Shell/DesktopShell.h"
#include "Tirvelle/Shell/HotKeys.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/RequestReviewPlugin.h"
#include "Tirvelle/Shell/ScreenGridStyle.h"
#include "Tirvelle/Shell/Screens.h"
#include "Tirvelle/Shell/SupportContact.h"
#include "Tirvelle/Shell/SystemReport.h"
#include "Tirvelle/Shell/UpdateFeedReader.h"
#include "Tirvelle/Shell/UpdateManager.h"
#include "Tirvelle/Shell/WidgetType.h"
#include "Tirvelle/Shell/WindowManager.h"

#include "Brannox/Controls/ConfettiWindow.h"
#include "Brannox/Controls/ModalWindow.h"
#include "Brannox/Foundation/Appearance.h"
#include "Brannox/Foundation/BaseWidget.h"
#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/CompositingManager.h"
#include "Brannox/Foundation/NetworkStatusMonitor.h"
#include "Brannox/Foundation/OnDidChanged.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/SystemPreferences.h"
#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Foundation/WidgetRegistry.h"
#include "Brannox/Foundation/WidgetsContext.h"

#include <QPointer>
#include <QScopedValueRollback>

namespace Tirvelle {

namespace {

// Set at the end of the constructor and cleared by the destructor; nothing else in this file
// writes it.
AppContext* g_current = nullptr;

} // namespace

AppContext::AppContext(Services services, QObject* parent)
    : QObject(parent)
    , m_hotKeys(services.hotKeys)
    , m_preferences(std::make_unique<Preferences>(services.launchAtLogin))
    , m_updateManager(std::make_unique<UpdateManager>(UpdateManager::Environment{
          Brannox::UserDefaults::standard(), Brannox::NetworkStatusMonitor::shared(),
          Brannox::WidgetsContext::shared(), Brannox::Clock::shared(),
          AppBundle::main().appVersion(), services.openUrl,
          std::make_shared<FetchProgramFeedReader>()}))
    , m_desktopServer(services.desktopServer)
    , m_openUrl(services.openUrl)
{
    // Without a desktop server no shell is made, and widgetsScreen() then returns null for the
    // whole life of the context; each use below checks it.
    if (services.desktopServer)
        m_shell = std::make_unique<DesktopShell>(*services.desktopServer, services.compositing,
                                                 *m_preferences,
                                                 std::move(services.hiddenWidgetsQuestion));
    // The shortcuts' names exist from the start, so the menu can show them.
    HotKeys::addNames(m_hotKeys);
    // Needs the preferences and the hot keys made above; it must exist before the settings
    // context, whose callbacks call into it.
    m_windowManager = std::make_unique<WindowManager>(*m_preferences, services.statusItem,
                                                      m_hotKeys, services.desktopServer);
    connect(m_windowManager.get(), &WindowManager::contactSupportRequested, this,
            &AppContext::contactSupport);
    m_windowManager->setOpenUrl(services.openUrl);
    m_settingsContext = std::make_unique<SettingsContext>(SettingsContext::Environment{
        *m_preferences, services.launchAtLogin, m_hotKeys, m_updateManager.get(), AppBundle::main(),
        Brannox::Clock::shared().now().date().year(),
        [this] {
            // Resetting and gathering act only when there is a desktop; without one they do
            // nothing.
            if (WidgetsScreen* screen = widgetsScreen())
                screen->resetWidgets();
        },
        [this] {
            if (WidgetsScreen* screen = widgetsScreen())
                screen->gatherWidgets();
        },
        [this] { m_updateManager->openDownloadPage(); }, [this] { contactSupport(); },
        [this] { m_windowManager->showWelcomeWindow(); },
        [] { Brannox::SystemPreferences::shared()->open(Brannox::PreferencesTab::notifications); },
        [] { Brannox::SystemPreferences::shared()->open(Brannox::PreferencesTab::appearance); },
        [this] { m_windowManager->quitAppPress(); }, services.openUrl});
    // Handed over only now, because the settings context is made after the window manager.
    m_windowManager->setSettingsContext(m_settingsContext.get());
    if (m_shell) {
        WindowManager* windows = m_windowManager.get();
        // The options menu of the desktop shell can toggle the side menu and open the general
        // preferences through the window manager.
        m_shell->optionsContext().setToggleMenuWindow([windows] { windows->toggleMenuWindow(); });
        m_shell->optionsContext().setShowGeneralPreferences(
            [windows] { windows->showPreferences(PreferenceTab::general); });
    }
    // Its presence alone marks a sandboxed build.
    const bool sandboxed =
        services.environment.contains(QStringLiteral("APP_SANDBOX_CONTAINER_ID"));
    // widgetsScreen() is null and the engine pointer is null without a desktop; the compositing
    // state is sampled once, here.
    m_windowManager->setMenuWindowEnvironment({{*m_preferences,
                                                Brannox::UserDefaults::standard(),
                                                services.desktopServer,
                                                widgetsScreen(),
                                                m_updateManager.get(),
                                                {},
                                                {},
                                                sandboxed,
                                                services.compositing.isRunning(),
                                                services.openUrl},
                                               m_shell ? &m_shell->engine() : nullptr,
                                               services.pointerPresses});
    // An update check from the windows opens the download page instead of checking in place.
    connect(m_windowManager.get(), &WindowManager::updateCheckRequested, m_updateManager.get(),
            &UpdateManager::openDownloadPage);
    // Keeps the window manager's shown version equal to the update manager's latest known one.
    connect(m_updateManager.get(), &UpdateManager::availableVersionChanged, this,
            [this] { m_windowManager->setAvailableVersion(m_updateManager->availableVersion()); });
    // Asked only now, after the settings context and the menu environment are in place.
    m_windowManager->showWelcomeIfNeeded(1.0);

    // Stored in the framework's shared context; installPlugins() reads it back from there.
    Brannox::WidgetsContext::shared().setSandboxed(sandboxed);
    // Applied once now, then again on every change of the chosen widget colour.
    applyDefaultColor();
    Brannox::onDidChanged(m_preferences.get(), &Preferences::widgetsColorChanged,
                          &Preferences::widgetsColor, this,
                          [this](const auto&) { applyDefaultColor(); });
    // Without a chosen colour the widgets follow the desktop's accent colour.
    connect(&Brannox::Appearance::current(), &Brannox::Appearance::changed, this, [this] {
        if (!m_preferences->widgetsColor())
            applyDefaultColor();
    });

    // Applied now, and again whenever the placement preference or the set of widgets changes.
    applyIconPlacement();
    connect(m_preferences.get(), &Preferences::appIconPlacementChanged, this,
            &AppContext::applyIconPlacement);
    if (WidgetsScreen* screen = widgetsScreen())
        connect(screen, &WidgetsScreen::widgetsChanged, this, &AppContext::applyIconPlacement);

    // The very first launch lays its widgets out on the denser grid.
    if (WidgetsScreen* screen = widgetsScreen(); screen && screen->isFirstLaunch())
        m_preferences->setScreenGridStyle(ScreenGridStyle::sonoma);

    // Published last, so current() does not hand out a context whose members are still being made.
    g_current = this;
}

AppContext::~AppContext()
{
    // Only clears the pointer when it is this instance, so destroying an older context leaves a
    // newer one published.
    if (g_current == this)
        g_current = nullptr;
    // Reset in this order rather than by reverse declaration: the review plug-in and the notice go
    // first, then the window manager before the settings context it was given a pointer to, and
    // the shell last.
    m_reviewPlugin.reset();
    m_featureNotice.reset();
    m_windowManager.reset();
    m_settingsContext.reset();
    m_shell.reset();
}

AppContext* AppContext::current()
{
    return g_current;
}

WidgetsScreen* AppContext::widgetsScreen()
{
    return m_shell ? &m_shell->widgetsScreen() : nullptr;
}

QColor AppContext::platformColor(const std::optional<Brannox::WidgetColor>& color)
{
    // With no colour chosen this gives the desktop's accent colour, so it changes when the user
    // changes the system accent.
    return color ? color->color() : Brannox::Appearance::current().accentColor();
}

void AppContext::applyDefaultColor()
{
    Brannox::WidgetsContext::shared().setDefaultColor(platformColor(m_preferences->widgetsColor()));
}

void AppContext::applyIconPlacement()
{
    m_windowManager->applyIconPlacement();
}

void AppContext::registerHotKeys()
{
    // The hot key service outlives this context, so each handler checks the QPointer and does
    // nothing once the context is gone.
    const QPointer<AppContext> self(this);
    m_hotKeys.onKeyUp(HotKeys::showHideWidgets(), [self] {
        // Flips the stored hidden flag; whatever listens to the preference shows or hides the
        // widgets.
        if (self)
            self->m_preferences->setIsWidgetsHidden(!self->m_preferences->isWidgetsHidden());
    });
    m_hotKeys.onKeyUp(HotKeys::addNoteWidget(), [self] {
        if (self)
            self->addNoteWidget();
    });
    m_hotKeys.onKeyUp(HotKeys::showHideDashboard(), [self] {
        // The dashboard exists only with a desktop, so the shortcut does nothing without one.
        if (self && self->widgetsScreen())
            self->widgetsScreen()->dashboard().toggle();
    });
    m_hotKeys.onKeyUp(HotKeys::openSideMenu(), [self] {
        if (self)
            self->m_windowManager->toggleMenuWindow();
    });
}

void AppContext::addNoteWidget()
{
    WidgetsScreen* screen = widgetsScreen();
    // Made before the checks; on the early return the unique_ptr frees it.
    auto widget = Brannox::WidgetRegistry::makePreview(Brannox::toRaw(WidgetType::notes), false);
    if (!screen || !widget) {
        Brannox::Sherlog::warning(QStringLiteral("Cannot add a notes widget: ") +
                                  (screen ? QStringLiteral("this build has no notes widget")
                                          : QStringLiteral("there is no desktop")));
        return;
    }
    // The unique_ptr gives the widget up to the screen, which places it at the origin.
    screen->add(widget.release(), QPointF(0, 0));
}

void AppContext::contactSupport()
{
    // The update question waits in an event loop of its own, where more requests can come.
    if (m_contactingSupport) {
        Brannox::Sherlog::info(QStringLiteral("Support contact already in progress"));
        return;
    }
    // Restores the flag to false on every way out of this method, so the next request goes
    // through.
    const QScopedValueRollback busy(m_contactingSupport, true);
    DesktopServer* server = m_desktopServer;
    // The system report is built only when the flow asks for it; without a desktop server it is an
    // empty report.
    SupportContact contact({m_updateManager.get(),
                            {},
                            [server] {
                                if (!server)
                                    return SystemReport{};
                                return SystemReport::current(Screens(*server));
                            },
                            m_openUrl});
    Brannox::Sherlog::info(QStringLiteral("Support contact requested"));
    // Runs synchronously; a request arriving meanwhile finds the flag set and is dropped.
    contact.contactSupport();
}

void AppContext::showFeatureNotice()
{
    // Made at most once, and never without a desktop server.
    if (!m_desktopServer || m_featureNotice)
        return;
    m_featureNotice = std::make_unique<FeatureNotice>(
        FeatureNotice::Environment{*m_settingsContext, *m_desktopServer,
                                   Brannox::UserDefaults::standard(), Brannox::Clock::shared()});
    m_featureNotice->start();
}

void AppContext::installPlugins()
{
    // Installed at most once, and never without a shell.
    if (!m_shell || m_reviewPlugin)
        return;
    const QPointer<AppContext> self(this);
    m_reviewPlugin = std::make_unique<RequestReviewPlugin>(
        RequestReviewPlugin::Environment{Brannox::UserDefaults::standard(),
                                         Brannox::Clock::shared(),
                                         m_shell->engine(),
                                         [self](Brannox::BaseWidget* card) {
                                             // A card that cannot be placed, because the context
                                             // or the screen is gone, is deleted instead.
                                             if (self && self->widgetsScreen())
                                                 self->widgetsScreen()->add(card);
                                             else
                                                 delete card;
                                         },
                                         [] { Brannox::ConfettiWindow::shared().show(); },
                                         [self] {
                                             if (self)
                                                 self->contactSupport();
                                         },
                                         m_openUrl,
                                         {}});
    // The sandbox flag set in the constructor, read back from the framework's shared context.
    m_reviewPlugin->install(Brannox::WidgetsContext::shared().isSandboxed());
}

} // namespace Tirvelle
