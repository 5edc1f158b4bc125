/*
 * Shows the application's tray icon by one of two routes chosen at runtime. setVisible asks the
 * session bus whether a StatusNotifierWatcher runs; if so, registerWithWatcher checks that the
 * watcher has a host, exports the StatusNotifierItem and its dbusmenu under a per-process bus
 * name, and registers it. Without a watcher, or when a step fails, useXEmbed falls back to an X11
 * tray icon. A service watcher and the host-registered signal move the item between the routes as
 * the watcher comes and goes. Icon, tool tip and menu are cached here so a backend created later
 * starts from current values, and both backends feed the same StatusItem signals.
 */
#include "Tirvelle/Platform/SystemTrayStatusItem.h"

#include "Tirvelle/Platform/DBusMenuExporter.h"
#include "Tirvelle/Platform/StatusMenuPopup.h"
#include "Tirvelle/Platform/StatusNotifierItem.h"
#include "Tirvelle/Platform/XEmbedTrayIcon.h"

#include "Brannox/Foundation/Appearance.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QGuiApplication>

namespace Tirvelle {

namespace {

// Well-known watcher name and path, and the paths this item exports; kMenuPath matches what
// StatusNotifierItem::menu returns.
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuPath = QStringLiteral("/MenuBar");

// The interface argument picks between the watcher's own methods and
// org.freedesktop.DBus.Properties on the same object.
QDBusMessage watcherCall(const QString& interface, const QString& method)
{
    return QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, interface, method);
}

} // namespace

// Example: pid 4242 gives org.kde.StatusNotifierItem-4242-1.
SystemTrayStatusItem::SystemTrayStatusItem(QObject* parent)
    : StatusItem(parent)
    , m_serviceName(
          QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid()))
{}

// m_popup is a QPointer, so the delete does nothing if the popup already removed itself after
// closing.
SystemTrayStatusItem::~SystemTrayStatusItem()
{
    unexportItem();
    delete m_popup;
}

// Both backends can exist at once, since registering only hides the XEmbed icon, so each existing
// one gets the change.
void SystemTrayStatusItem::setIcon(const QIcon& icon)
{
    m_icon = icon;
    if (m_item)
        m_item->setIcon(icon);
    if (m_xembed)
        m_xembed->setIcon(icon);
}

void SystemTrayStatusItem::setToolTip(const QString& text)
{
    m_toolTip = text;
    if (m_item)
        m_item->setToolTip(text);
    if (m_xembed)
        m_xembed->setToolTip(text);
}

void SystemTrayStatusItem::setMenu(const StatusMenu& menu)
{
    // An open popup keeps the menu it opened with.
    m_menu = menu;
    if (m_dbusMenu)
        m_dbusMenu->setMenu(menu);
}

void SystemTrayStatusItem::popUpMenu()
{
    popUpMenuAt(QCursor::pos());
}

// Replaces any open popup. deleteLater on closed keeps the popup from being destroyed inside its
// own signal, and the QPointer clears itself once it goes.
void SystemTrayStatusItem::popUpMenuAt(const QPoint& position)
{
    delete m_popup;
    m_popup = new StatusMenuPopup(m_menu, Brannox::Appearance::current().colorScheme());
    connect(m_popup, &StatusMenuPopup::closed, m_popup, &QObject::deleteLater);
    m_popup->popUp(position);
}

// Only the XEmbed route knows a position: nullopt while hidden, while registered with a watcher,
// or when no XEmbed icon exists.
std::optional<QRect> SystemTrayStatusItem::trayArea() const
{
    if (!m_visible || m_registered || !m_xembed)
        return std::nullopt;
    return m_xembed->trayGeometry();
}

// Hiding withdraws the bus name and hides the XEmbed icon but keeps both objects for a later show.
// Showing starts watching the watcher first, so its arrival or departure is seen even when the
// check below picks XEmbed.
void SystemTrayStatusItem::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (!visible) {
        unexportItem();
        if (m_xembed)
            m_xembed->setVisible(false);
        return;
    }
    watchWatcher();
    QDBusConnection bus = QDBusConnection::sessionBus();
    // isServiceRegistered is a blocking round trip to the bus daemon. With no bus or no watcher,
    // the item goes straight to XEmbed.
    if (bus.isConnected() && bus.interface()->isServiceRegistered(kWatcherService))
        registerWithWatcher();
    else
        useXEmbed();
}

// Sets up once per object; with the bus down it returns without setting m_watching, so a later
// show tries again.
void SystemTrayStatusItem::watchWatcher()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (m_watching || !bus.isConnected())
        return;
    m_watching = true;
    auto* watcher = new QDBusServiceWatcher(kWatcherService, bus,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // Any owner change drops the registration, since a new watcher does not know the
                // item. An empty new owner means the watcher quit.
                m_registered = false;
                if (!m_visible)
                    return;
                if (newOwner.isEmpty())
                    useXEmbed();
                else
                    registerWithWatcher();
            });
    // A panel that starts after the watcher makes the item worth showing.
    bus.connect(kWatcherService, kWatcherPath, kWatcherService,
                QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(registerWithWatcher()));
}

// Two asynchronous steps: read the watcher's IsStatusNotifierHostRegistered property, then export
// and call RegisterStatusNotifierItem. The guard skips the whole thing while hidden or already
// registered.
void SystemTrayStatusItem::registerWithWatcher()
{
    if (!m_visible || m_registered)
        return;
    QDBusMessage ask =
        watcherCall(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    // Properties.Get takes the interface name, then the property name; the watcher's interface has
    // the same name as its service.
    ask << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* hostReply =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(ask), this);
    connect(hostReply, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                // deleteLater, not delete, since the watcher is still emitting finished.
                call->deleteLater();
                // A failed Get leaves the reply invalid and export goes ahead; only an explicit
                // false sends the item to XEmbed. m_visible is checked again because the item may
                // have been hidden while waiting.
                const QDBusPendingReply<QDBusVariant> reply = *call;
                // With no panel to show it, the item would be nowhere.
                if (!m_visible || (reply.isValid() && !reply.value().variant().toBool())) {
                    useXEmbed();
                    return;
                }
                // Export comes first so the object and m_serviceName exist when the watcher looks
                // for them after registration.
                exportItem();
                QDBusMessage registration =
                    watcherCall(kWatcherService, QStringLiteral("RegisterStatusNotifierItem"));
                registration << m_serviceName;
                auto* registered = new QDBusPendingCallWatcher(
                    QDBusConnection::sessionBus().asyncCall(registration), this);
                connect(registered, &QDBusPendingCallWatcher::finished, this,
                        [this](QDBusPendingCallWatcher* call) {
                            call->deleteLater();
                            // A refused registration or a hide while waiting leads to useXEmbed,
                            // which unexports first and shows the tray icon only while still
                            // visible.
                            if (call->isError() || !m_visible) {
                                useXEmbed();
                                return;
                            }
                            // The XEmbed icon is hidden, not destroyed, so a later watcher loss
                            // can show it again at once.
                            m_registered = true;
                            if (m_xembed)
                                m_xembed->setVisible(false);
                        });
            });
}

// The item and menu exporter are created on the first export only, seeded with the cached icon,
// tool tip and menu; later exports reuse them. Objects are registered before the name is claimed.
void SystemTrayStatusItem::exportItem()
{
    if (m_exported)
        return;
    if (!m_item) {
        m_item = new StatusNotifierItem(this);
        m_item->setIcon(m_icon);
        m_item->setToolTip(m_toolTip);
        // Host activation becomes clicked with the modifier keys held at that moment, since the
        // D-Bus call carries none.
        connect(m_item, &StatusNotifierItem::activated, this,
                [this] { Q_EMIT clicked(QGuiApplication::queryKeyboardModifiers()); });
        connect(m_item, &StatusNotifierItem::contextMenuRequested, this,
                [this](const QPoint& position) {
                    popUpMenuAt(position);
                    Q_EMIT menuRequested();
                });
        m_dbusMenu = new DBusMenuExporter(this);
        m_dbusMenu->setMenu(m_menu);
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    // These flags match what StatusNotifierItem's header asks for: slots and properties, plus only
    // the scriptable signals.
    bus.registerObject(kItemPath, m_item,
                       QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties |
                           QDBusConnection::ExportScriptableSignals);
    bus.registerObject(kMenuPath, m_dbusMenu, QDBusConnection::ExportAllContents);
    bus.registerService(m_serviceName);
    m_exported = true;
}

// Runs on hide and on every fall-back to XEmbed. Clearing m_registered makes serviceName() empty
// and lets registerWithWatcher run again.
void SystemTrayStatusItem::unexportItem()
{
    if (!m_exported)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The watcher drops the item when its name goes.
    bus.unregisterService(m_serviceName);
    bus.unregisterObject(kItemPath);
    bus.unregisterObject(kMenuPath);
    m_exported = false;
    m_registered = false;
}

// Creation is tried once per object, so a null result from create (no X11 connection or no screen)
// is not retried; showing then does nothing.
void SystemTrayStatusItem::useXEmbed()
{
    unexportItem();
    if (!m_visible)
        return;
    if (!m_xembed && !m_xembedTried) {
        m_xembedTried = true;
        m_xembed = XEmbedTrayIcon::create();
        if (m_xembed) {
            m_xembed->setIcon(m_icon);
            m_xembed->setToolTip(m_toolTip);
            // Both backends feed the same clicked and menuRequested signals, so the owner does not
            // see which route is in use.
            connect(m_xembed.get(), &XEmbedTrayIcon::clicked, this, &StatusItem::clicked);
            connect(m_xembed.get(), &XEmbedTrayIcon::menuRequested, this,
                    [this](const QPoint& position) {
                        popUpMenuAt(position);
                        Q_EMIT menuRequested();
                    });
        }
    }
    if (m_xembed)
        m_xembed->setVisible(true);
}

} // namespace Tirvelle
