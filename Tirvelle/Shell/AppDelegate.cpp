#include "Tirvelle/Shell/AppDelegate.h"

#include "Tirvelle/Platform/DesktopServer.h"
#include "Tirvelle/Platform/LaunchAtLogin.h"
#include "Tirvelle/Platform/StatusItem.h"
#include "Tirvelle/Shell/DesktopShell.h"
#include "Tirvelle/Shell/Preferences.h"
#include "Tirvelle/Shell/ScreenGridStyle.h"

#include "Brannox/Platform/CompositingManager.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QTimer>

namespace Tirvelle {

AppDelegate::AppDelegate(std::unique_ptr<StatusItem> statusItem,
                         std::unique_ptr<DesktopServer> desktopServer,
                         std::unique_ptr<LaunchAtLogin> launchAtLogin, QObject* parent)
    : QObject(parent)
    , m_statusItem(std::move(statusItem))
    , m_desktopServer(std::move(desktopServer))
    , m_launchAtLogin(std::move(launchAtLogin))
{}

AppDelegate::~AppDelegate() = default;

std::optional<double> AppDelegate::systemUptime()
{
    QFile file(QStringLiteral("/proc/uptime"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const double seconds = QString::fromLatin1(file.readLine()).section(u' ', 0, 0).toDouble(&ok);
    return ok ? std::optional(seconds) : std::nullopt;
}

void AppDelegate::applicationDidFinishLaunching()
{
    const auto uptime = systemUptime();
    if (uptime && *uptime < freshBootSeconds)
        QTimer::singleShot(std::chrono::seconds(deferredStartSeconds), this,
                           &AppDelegate::startApplication);
    else
        startApplication();
}

void AppDelegate::startApplication()
{
    m_statusMenu = std::make_unique<QMenu>();
    QAction* quit = m_statusMenu->addAction(QStringLiteral("Quit"));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    m_statusItem->setIcon(QIcon(QStringLiteral(":/qt/qml/Tirvelle/Resources/AppIcon.svg")));
    m_statusItem->setToolTip(QApplication::applicationDisplayName());
    m_statusItem->setMenu(m_statusMenu.get());
    m_statusItem->setVisible(true);

    if (!m_desktopServer)
        return;
    m_shell = std::make_unique<DesktopShell>(
        *m_desktopServer, Brannox::CompositingManager::current(), *m_launchAtLogin, nullptr);
    // The very first launch lays its widgets out on the denser grid.
    if (!m_shell->widgetsScreen().isDefaultWidgetsWasCreated())
        m_shell->preferences().setScreenGridStyle(ScreenGridStyle::sonoma);
    m_shell->widgetsScreen().loadOrMakeDefaultContainers();
}

void AppDelegate::applicationShouldHandleReopen()
{
    Q_EMIT reopened();
}

void AppDelegate::applicationWillTerminate()
{
    if (m_shell)
        m_shell->widgetsScreen().saveWidgetsOnQuit();
}

} // namespace Tirvelle
