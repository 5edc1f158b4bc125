#pragma once

#include <QtGlobal>

class QWindow;

namespace Brannox {

/// Moves the keyboard between the application's own windows. When the window that holds the
/// keyboard goes away, the window manager chooses who gets it next, often another program; a
/// window that hands it on first, while it still holds it, keeps it where the user was.
class KeyboardFocus
{
public:
    virtual ~KeyboardFocus();

    /// Gives the keyboard to `window` (shown) for the user's input at `userTime`: that event's
    /// timestamp on the window system's clock, 0 when there is none. Only the application that
    /// holds the keyboard may hand it on, and only to a window the user has not left since.
    virtual void handTo(QWindow* window, quint64 userTime) const = 0;

    /// The installed one, through an object that stays the same across installations, so it
    /// can be kept (asking it before anything is installed ends the process).
    static const KeyboardFocus& current();
    /// Not owned; one that is destroyed uninstalls itself. Returns the one replaced.
    static const KeyboardFocus* setCurrent(const KeyboardFocus* focus);
};

} // namespace Brannox
