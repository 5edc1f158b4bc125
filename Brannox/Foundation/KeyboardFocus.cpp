/*
 * Keeps the installed KeyboardFocus in one global pointer and hands callers of current() a fixed
 * proxy. The proxy forwards each handTo to whichever one is installed at call time, and calls
 * missingBackend when none is.
 */
#include "Brannox/Foundation/KeyboardFocus.h"

#include "Brannox/Foundation/MissingBackend.h"

namespace Brannox {

namespace {

const KeyboardFocus* g_installedKeyboardFocus = nullptr;

class CurrentKeyboardFocus final : public KeyboardFocus
{
public:
    void handTo(QWindow* window, quint64 userTime) const override
    {
        if (!g_installedKeyboardFocus)
            missingBackend("KeyboardFocus::current()", "KeyboardFocus::setCurrent()");
        g_installedKeyboardFocus->handTo(window, userTime);
    }
};

} // namespace

KeyboardFocus::~KeyboardFocus()
{
    // Clearing only when this one is still installed keeps a destroyed, already replaced instance
    // from uninstalling its successor.
    if (g_installedKeyboardFocus == this)
        g_installedKeyboardFocus = nullptr;
}

const KeyboardFocus& KeyboardFocus::current()
{
    static const CurrentKeyboardFocus proxy;
    return proxy;
}

const KeyboardFocus* KeyboardFocus::setCurrent(const KeyboardFocus* focus)
{
    const KeyboardFocus* previous = g_installedKeyboardFocus;
    g_installedKeyboardFocus = focus;
    return previous;
}

} // namespace Brannox
