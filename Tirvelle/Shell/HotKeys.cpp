/*
 * Maps the four shortcut names to their default key combinations and registers them all with a
 * hot-key service in settings order.
 */
#include "Tirvelle/Shell/HotKeys.h"

#include "Tirvelle/Platform/HotKeyService.h"

namespace Tirvelle {

QStringList HotKeys::allNames()
{
    return {showHideWidgets(), showHideDashboard(), openSideMenu(), addNoteWidget()};
}

std::optional<QKeyCombination> HotKeys::defaultShortcut(const QString& name)
{
    if (name == showHideWidgets())
        return QKeyCombination(Qt::AltModifier | Qt::MetaModifier, Qt::Key_T);
    if (name == showHideDashboard())
        return QKeyCombination(Qt::Key_F4);
    if (name == openSideMenu())
        return QKeyCombination(Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_W);
    if (name == addNoteWidget())
        return QKeyCombination(Qt::AltModifier | Qt::MetaModifier, Qt::Key_N);
    // Any other name, including a differently spelled one, has no default.
    return std::nullopt;
}

void HotKeys::addNames(HotKeyService& service)
{
    // Every name in allNames() has a default, so this loop never passes nullopt to the service.
    for (const QString& name : allNames())
        service.addName(name, defaultShortcut(name));
}

} // namespace Tirvelle
