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

SystemTrayStatusItem::~SystemTrayStatusItem() = default;

void SystemTrayStatusItem::setIcon(const QIcon& icon)
{
    m_tray->setIcon(icon);
}

void SystemTrayStatusItem::setToolTip(const QString& text)
{
    m_tray->setToolTip(text);
}

void SystemTrayStatusItem::setMenu(QMenu* menu)
{
    m_menu = menu;
    // The desktop shows it on a secondary click (and exports it for StatusNotifierItem hosts).
    m_tray->setContextMenu(menu);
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
