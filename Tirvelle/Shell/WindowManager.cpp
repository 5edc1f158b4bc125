/*
 * Runs the tray side of the application: the status icon and its menu, the lazily built menu panel
 * and settings window, and the one-time welcome window. The menu is rebuilt whole whenever the
 * hidden flag, the widgets color, the show/hide shortcut or the available version changes, and
 * each row queues its action on this object. The settings window needs `setSettingsContext` first,
 * or `qFatal` stops the process. A menu-panel environment set through `setMenuWindowEnvironment`
 * before first use replaces the default one. When a desktop server is given, task-bar presence
 * follows the icon-placement preference.
 */
#include "Tirvelle/Shell/WindowManager.h"

#include "Tirvelle/Platform/DesktopServer.h"
#include "Tirvelle/Platform/HotKeyService.h"
#include "Tirvelle/Platform/StatusItem.h"
#include "Tirvelle/Settings/IntroWindow.h"
#include "Tirvelle/Settings/SettingsContext.h"
#include "Tirvelle/Settings/ThemedAppearance.h"
#include "Tirvelle/Shell/AnalyticsEvent.h"
#include "Tirvelle/Shell/AnalyticsSink.h"
#include "Tirvelle/Shell/AppImage.h"
#include "Tirvelle/Shell/EventModifiers.h"
#include "Tirvelle/Shell/HotKeys.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/PreferencesWindowController.h"

#include "Brannox/Foundation/Appearance.h"
#include "Brannox/Foundation/Clock.h"
#include "Brannox/Foundation/OnDidChanged.h"
#include "Brannox/Foundation/Sherlog.h"
#include "Brannox/Foundation/UserDefaults.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QQuickWindow>
#include <QTimer>

namespace Tirvelle {

namespace {

// A name the theme lacks gives a null icon, which `tinted` returns unchanged.
QIcon themeIcon(const char* name)
{
    return QIcon::fromTheme(QString::fromLatin1(name));
}

} // namespace

WindowManager::WindowManager(Preferences& preferences, StatusItem& statusItem,
                             HotKeyService& hotKeys, DesktopServer* desktopServer, QObject* parent)
    : QObject(parent)
    , m_isWelcomeWasPresented(QStringLiteral("kUserDefaultsWelcomePresented"), false)
    , m_preferences(preferences)
    , m_statusItem(statusItem)
    , m_hotKeys(hotKeys)
    , m_desktopServer(desktopServer)
    , m_appearance(ThemedAppearance::install(preferences))
{
    // The installed icon where the desktop's theme has it, the built-in picture otherwise.
    m_statusItem.setIcon(QIcon::fromTheme(QStringLiteral("org.tirvelle.Tirvelle"),
                                          AppImage{QStringLiteral("status-icon")}.icon()));
    m_statusItem.setToolTip(QGuiApplication::applicationDisplayName());
    connect(&m_statusItem, &StatusItem::clicked, this, &WindowManager::statusItemClicked);

    // Built once now, so the tray has a menu before any change signal arrives.
    rebuildStatusMenu(m_preferences.isWidgetsHidden());
    connect(&m_preferences, &Preferences::isWidgetsHiddenChanged, this,
            &WindowManager::rebuildStatusMenu);
    // A new widgets color rebuilds the menu so the tinted rows take it.
    Brannox::onDidChanged(
        &m_preferences, &Preferences::widgetsColorChanged, &Preferences::widgetsColor, this,
        [this](const auto&) { rebuildStatusMenu(m_preferences.isWidgetsHidden()); });
    // Only the show/hide shortcut appears in the menu, so other shortcut changes are ignored.
    connect(&m_hotKeys, &HotKeyService::shortcutChanged, this, [this](const QString& name) {
        if (name == HotKeys::showHideWidgets())
            rebuildStatusMenu(m_preferences.isWidgetsHidden());
    });
}

WindowManager::~WindowManager() = default;

void WindowManager::setMenuWindowEnvironment(MenuWindowController::Environment environment)
{
    // Takes effect only before the first `menuWindowController()` call; after that the controller
    // exists and this value is never read.
    m_menuWindowEnvironment.emplace(std::move(environment));
}

MenuWindowController& WindowManager::menuWindowController()
{
    // A tray icon has no highlight to set or clear while the panel is open.
    if (!m_menuWindowController) {
        // The two callbacks are always replaced with this object's actions. `trayArea` is filled
        // only when the environment lacks one.
        auto environment = m_menuWindowEnvironment.value_or(
            MenuWindowController::Environment{{m_preferences, Brannox::UserDefaults::standard()}});
        environment.content.showPreferences = [this](PreferenceTab tab) { showPreferences(tab); };
        environment.content.quit = [this] { quitAppPress(); };
        if (!environment.trayArea)
            environment.trayArea = [this] { return m_statusItem.trayArea(); };
        m_menuWindowController = std::make_unique<MenuWindowController>(std::move(environment));
    }
    return *m_menuWindowController;
}

PreferencesWindowController& WindowManager::preferencesWindowController()
{
    // Built on first use; without a settings context `qFatal` ends the process.
    if (!m_preferencesWindowController) {
        if (!m_settingsContext)
            qFatal("The settings window needs the settings context (setSettingsContext)");
        m_preferencesWindowController =
            std::make_unique<PreferencesWindowController>(*m_settingsContext);
    }
    return *m_preferencesWindowController;
}

void WindowManager::toggleMenuWindow()
{
    menuWindowController().toggle();
}

void WindowManager::showPreferences(PreferenceTab tab)
{
    PreferencesWindowController& controller = preferencesWindowController();
    // Resetting the history to the one tab at index 0 opens that tab, whatever was visited before.
    controller.preferenceRouter().setHistory({tab});
    controller.preferenceRouter().setIndex(0);
    // Set before showing: `winId()` creates the native window if needed, so the task-bar hint is
    // in place when it appears.
    applyTaskbarPresence(controller.window());
    controller.showWindow();
    controller.centerWindow();
    controller.window()->requestActivate();
}

void WindowManager::showWelcomeIfNeeded(double delaySeconds)
{
    if (m_isWelcomeWasPresented.value())
        return;
    // A damaged settings file that lost the flag is no first launch.
    const bool lost =
        m_isWelcomeWasPresented.container().lostToDamage(m_isWelcomeWasPresented.key());
    // The flag is set before the timer starts, so the welcome is offered at most once, even if the
    // app quits first or no settings context exists.
    m_isWelcomeWasPresented.setValue(true);
    if (lost)
        return;
    // A `delaySeconds` of 1.5 becomes 1500 ms. Holding the timer handle keeps it alive until it
    // fires.
    m_welcomeTimer = Brannox::Clock::shared().startSingleShot(
        std::chrono::milliseconds(qRound64(delaySeconds * 1000)), [this] {
            m_welcomeTimer.reset();
            showWelcomeWindow();
        });
}

void WindowManager::showWelcomeWindow()
{
    if (!m_settingsContext)
        return;
    m_welcomeWindow = std::make_unique<IntroWindow>(*m_settingsContext, [this] {
        // Called while the window closes: it goes once control is back in the event loop.
        if (m_welcomeWindow)
            m_welcomeWindow.release()->deleteLater();
    });
    m_welcomeWindow->show();
    logAnalyticsEvent(AnalyticsEvent::activeWindow(QStringLiteral("Welcome")));
}

void WindowManager::setAvailableVersion(const std::optional<QString>& version)
{
    // An unchanged version skips the rebuild.
    if (version == m_availableVersion)
        return;
    m_availableVersion = version;
    rebuildStatusMenu(m_preferences.isWidgetsHidden());
}

StatusMenu WindowManager::makeStatusMenu(bool isWidgetsHidden)
{
    StatusMenu menu;
    // Returns the new row so callers can set its shortcut. Each reference is used before the next
    // append, since appending may move the rows.
    auto add = [&](const QString& title, const char* iconName, bool isTinted,
                   void (WindowManager::*action)()) -> StatusMenuRow& {
        const QIcon icon = themeIcon(iconName);
        menu.rows.append({.title = title,
                          .iconName = QString::fromLatin1(iconName),
                          .isTinted = isTinted,
                          .icon = isTinted ? tinted(icon) : icon,
                          // Runs once the menu has closed and its click is over.
                          .action = [this, action] {
                              QMetaObject::invokeMethod(
                                  this, [this, action] { (this->*action)(); },
                                  Qt::QueuedConnection);
                          }});
        return menu.rows.last();
    };
    // The update row comes first and appears only while a version is known.
    if (m_availableVersion)
        add(QStringLiteral("Update Available!"), "system-software-update", true,
            &WindowManager::update);
    add(QStringLiteral("Add Widgets"), "list-add", false, &WindowManager::toggleMenuWindow);
    // Only "Show Widgets" is tinted, marking that widgets are hidden.
    StatusMenuRow& showHide = isWidgetsHidden ? add(QStringLiteral("Show Widgets"), "view-visible",
                                                    true, &WindowManager::showHideAppPress)
                                              : add(QStringLiteral("Hide Widgets"), "view-hidden",
                                                    false, &WindowManager::showHideAppPress);
    // A shortcut is shown only when one is bound.
    if (const auto shortcut = m_hotKeys.shortcut(HotKeys::showHideWidgets()))
        showHide.shortcut = QKeySequence(*shortcut);
    menu.rows.append(StatusMenuRow::separator());
    add(QStringLiteral("Settings"), "preferences-system", false,
        &WindowManager::preferencesAppPress);
    add(QStringLiteral("Contact Us"), "mail-message-new", false, &WindowManager::helpAppPress);
    add(QStringLiteral("FAQ"), "help-faq", false, &WindowManager::faqPress);
    menu.rows.append(StatusMenuRow::separator());
    add(QStringLiteral("Quit"), "application-exit", false, &WindowManager::quitAppPress).shortcut =
        QKeySequence(Qt::ControlModifier | Qt::Key_Q);
    return menu;
}

void WindowManager::rebuildStatusMenu(bool isWidgetsHidden)
{
    // Kept as a member and handed to the status item on every rebuild.
    m_statusMenu = makeStatusMenu(isWidgetsHidden);
    m_statusItem.setMenu(m_statusMenu);
}

void WindowManager::statusItemClicked(Qt::KeyboardModifiers modifiers)
{
    // When `isOnlyOptionPressed` accepts the modifiers, the classic menu opens; any other click,
    // including one with no modifier, toggles the panel.
    if (isOnlyOptionPressed(modifiers))
        m_statusItem.popUpMenu();
    else
        toggleMenuWindow();
}

void WindowManager::showHideAppPress()
{
    m_preferences.setIsWidgetsHidden(!m_preferences.isWidgetsHidden());
}

void WindowManager::preferencesAppPress()
{
    showPreferences(PreferenceTab::general);
}

void WindowManager::helpAppPress()
{
    Q_EMIT contactSupportRequested();
}

QUrl WindowManager::faqUrl()
{
    return SettingsContext::faqUrl();
}

void WindowManager::faqPress()
{
    // An injected opener takes precedence over the desktop's default handler.
    if (m_openUrl)
        m_openUrl(faqUrl());
    else
        QDesktopServices::openUrl(faqUrl());
}

void WindowManager::quitAppPress()
{
    // Queued, and exit() as for the termination signals: the press that asked returns first,
    // and no window is closed while the application still walks its list (quit() would).
    // aboutToQuit still comes, so every save at quit runs.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void WindowManager::update()
{
    Q_EMIT updateCheckRequested();
}

void WindowManager::applyIconPlacement()
{
    // Linux has no per-application dock: the tray icon stays whatever the placement, so the
    // application can always be reached; "dock" shows the windows in the task bar instead.
    m_statusItem.setVisible(true);
    // Only a settings window already built is updated here; a new one gets its hint in
    // `showPreferences`.
    if (m_preferencesWindowController)
        applyTaskbarPresence(m_preferencesWindowController->window());
}

void WindowManager::applyTaskbarPresence(QWindow* window)
{
    if (!m_desktopServer)
        return;
    // Only the "menu" placement hides the window from task bar and pager. A failure is logged and
    // the window stays as it was.
    const bool skip = m_preferences.appIconPlacement() == AppIconPlacement::menu;
    if (auto set = m_desktopServer->setWindowSkipsTaskbarAndPager(window->winId(), skip); !set)
        Brannox::Sherlog::warning(set.error().text);
}

QIcon WindowManager::tinted(const QIcon& icon) const
{
    if (icon.isNull())
        return icon;
    const auto color = m_preferences.widgetsColor();
    // A chosen widgets color wins; without one, the current accent color is used.
    const QColor tint = color ? color->color() : Brannox::Appearance::current().accentColor();
    QIcon result;
    // Each size is painted with SourceIn, so every pixel keeps its alpha and takes the tint. The
    // painter ends before the pixmap is added.
    for (const int side : {16, 24, 32}) {
        QPixmap pixmap = icon.pixmap(side, side);
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), tint);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

} // namespace Tirvelle
