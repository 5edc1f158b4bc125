#pragma once

#include "Tirvelle/Platform/StatusItem.h"

#include <QMenu>
#include <QPointer>

namespace Tirvelle::Test {

/// A tray icon the test clicks with `clicked(...)`; it records what the application sets.
class FakeStatusItem : public Tirvelle::StatusItem
{
public:
    QIcon icon;
    QString toolTip;
    QPointer<QMenu> menu;
    bool visible = false;
    int popUps = 0;

    void setIcon(const QIcon& value) override { icon = value; }
    void setToolTip(const QString& text) override { toolTip = text; }
    void setMenu(QMenu* value) override { menu = value; }
    void popUpMenu() override { ++popUps; }
    void setVisible(bool value) override { visible = value; }
    bool isVisible() const override { return visible; }
};

} // namespace Tirvelle::Test
