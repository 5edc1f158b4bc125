#pragma once

#include <Qt>

namespace Tirvelle {

/// The two modifier tests of widget windows and the tray icon. Control is Qt's Control,
/// Option is Alt and Command is Meta (the Super key); other flags (keypad, group switch) are
/// not looked at.
bool isOnlyControlPressed(Qt::KeyboardModifiers modifiers);
bool isOnlyOptionPressed(Qt::KeyboardModifiers modifiers);

} // namespace Tirvelle
