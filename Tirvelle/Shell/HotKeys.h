#pragma once

#include <QKeyCombination>
#include <QString>
#include <QStringList>

#include <optional>

namespace Tirvelle {

class HotKeyService;

/// The application's four global shortcuts: their names (also how the settings list them and
/// how their choices are stored) and defaults. Option is Alt and Command is Super (Meta).
class HotKeys
{
public:
    static QString showHideWidgets() { return QStringLiteral("Show/Hide Widgets"); }
    static QString showHideDashboard() { return QStringLiteral("Show/Hide Dashboard"); }
    static QString openSideMenu() { return QStringLiteral("Open Side Menu"); }
    static QString addNoteWidget() { return QStringLiteral("Add Note Widget"); }

    /// In the order the settings list them.
    static QStringList allNames();
    static std::optional<QKeyCombination> defaultShortcut(const QString& name);
    /// Makes every name known to `service` with its default.
    static void addNames(HotKeyService& service);
};

} // namespace Tirvelle
