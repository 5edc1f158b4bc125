#pragma once

#include "Tirvelle/Platform/StatusItem.h"

namespace Tirvelle::Test {

/// A tray icon the test clicks with `clicked(...)`; it records what the application sets.
class FakeStatusItem : public Tirvelle::StatusItem
{
public:
    QIcon icon;
    QString toolTip;
    StatusMenu menu;
    int menusSet = 0;
    bool visible = false;
    int popUps = 0;

    void setIcon(const QIcon& value) override { icon = value; }
    void setToolTip(const QString& text) override { toolTip = text; }
    void setMenu(const StatusMenu& value) override
    {
        menu = value;
        ++menusSet;
    }
    void popUpMenu() override { ++popUps; }
    void setVisible(bool value) override { visible = value; }
    bool isVisible() const override { return visible; }
};

} // namespace Tirvelle::Test
