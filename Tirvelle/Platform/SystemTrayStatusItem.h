#pragma once

#include "Tirvelle/Platform/StatusItem.h"

#include <QPointer>

class QMenu;

class QSystemTrayIcon;

namespace Tirvelle {

/// StatusItem on QSystemTrayIcon: StatusNotifierItem where a watcher runs, XEmbed otherwise.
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
    bool isVisible() const override;

private:
    QSystemTrayIcon* m_tray = nullptr;
    QPointer<QMenu> m_menu;
};

} // namespace Tirvelle
