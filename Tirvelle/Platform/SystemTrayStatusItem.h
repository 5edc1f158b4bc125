#pragma once

#include "Tirvelle/Platform/StatusItem.h"

#include <QPointer>

#include <memory>

namespace Tirvelle {

class DBusMenuExporter;
class StatusMenuPopup;
class StatusNotifierItem;
class XEmbedTrayIcon;

/// StatusItem in the desktop's tray: a StatusNotifierItem with its menu over D-Bus where a
/// watcher with a host runs, an XEmbed tray icon with a menu of ours otherwise. It moves to
/// the watcher when one appears later, and back to the XEmbed tray when the watcher goes.
class SystemTrayStatusItem : public StatusItem
{
    Q_OBJECT

public:
    explicit SystemTrayStatusItem(QObject* parent = nullptr);
    ~SystemTrayStatusItem() override;

    void setIcon(const QIcon& icon) override;
    void setToolTip(const QString& text) override;
    void setMenu(const StatusMenu& menu) override;
    void popUpMenu() override;
    void setVisible(bool visible) override;
    bool isVisible() const override { return m_visible; }
    /// The XEmbed tray's; a StatusNotifierItem host does not tell where it stands.
    std::optional<QRect> trayArea() const override;

    /// The bus name the StatusNotifierItem is registered under, empty while it is not.
    QString serviceName() const { return m_registered ? m_serviceName : QString(); }

private Q_SLOTS:
    void registerWithWatcher();

private:
    void watchWatcher();
    void exportItem();
    void unexportItem();
    void useXEmbed();
    void popUpMenuAt(const QPoint& position);

    QIcon m_icon;
    QString m_toolTip;
    StatusMenu m_menu;
    bool m_visible = false;
    bool m_watching = false;
    bool m_exported = false;
    bool m_registered = false;
    QString m_serviceName;
    StatusNotifierItem* m_item = nullptr;
    DBusMenuExporter* m_dbusMenu = nullptr;
    std::unique_ptr<XEmbedTrayIcon> m_xembed;
    bool m_xembedTried = false;
    QPointer<StatusMenuPopup> m_popup;
};

} // namespace Tirvelle
