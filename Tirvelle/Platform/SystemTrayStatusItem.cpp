#include "Tirvelle/Platform/SystemTrayStatusItem.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>

namespace Tirvelle {

SystemTrayStatusItem::SystemTrayStatusItem(QObject* parent)
    : StatusItem(parent)
    , m_tray(new QSystemTrayIcon(this))
{
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                switch (reason) {
                // A second click soon after the first comes as a double click: still a click.
                case QSystemTrayIcon::Trigger:
                case QSystemTrayIcon::DoubleClick:
                    Q_EMIT clicked(QGuiApplication::queryKeyboardModifiers());
                    break;
                case QSystemTrayIcon::Context:
                    Q_EMIT menuRequested();
                    break;
                default:
                    break;
                }
            });
}

SystemTrayStatusItem::~SystemTrayStatusItem()
{
    delete m_menu;
}

void SystemTrayStatusItem::setIcon(const QIcon& icon)
{
    m_tray->setIcon(icon);
}

void SystemTrayStatusItem::setToolTip(const QString& text)
{
    m_tray->setToolTip(text);
}

void SystemTrayStatusItem::setMenu(const StatusMenu& menu)
{
    auto* qmenu = new QMenu;
    qmenu->setObjectName(QStringLiteral("StatusMenu"));
    for (const StatusMenuRow& row : menu.rows) {
        if (row.isSeparator) {
            qmenu->addSeparator();
            continue;
        }
        QAction* action = qmenu->addAction(row.icon, row.title);
        action->setShortcut(row.shortcut);
        connect(action, &QAction::triggered, this, row.action);
    }
    // An open menu may be the old one; it goes once it has closed.
    if (m_menu && m_menu->isVisible())
        m_menu->deleteLater();
    else
        delete m_menu;
    m_menu = qmenu;
    // The desktop shows it on a secondary click (and exports it for StatusNotifierItem hosts).
    m_tray->setContextMenu(qmenu);
}

void SystemTrayStatusItem::popUpMenu()
{
    if (m_menu)
        m_menu->popup(QCursor::pos());
}

void SystemTrayStatusItem::setVisible(bool visible)
{
    m_tray->setVisible(visible);
}

bool SystemTrayStatusItem::isVisible() const
{
    return m_tray->isVisible();
}

} // namespace Tirvelle
