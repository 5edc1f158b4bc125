/*
 * Turns focus-window changes into resign-key and become-key signals, and keeps one process-wide
 * notifier that is installed through setShared().
 */
#include "Brannox/Controls/KeyWindowNotifier.h"

#include "Brannox/Foundation/MissingBackend.h"

#include <QGuiApplication>

namespace Brannox {

KeyWindowNotifier::KeyWindowNotifier(bool follow, QObject* parent)
    : QObject(parent)
{
    // Without an application there is no focus to follow, and the notifier only relays what is
    // posted to it.
    if (!follow || !qGuiApp)
        return;
    m_previous = QGuiApplication::focusWindow();
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &KeyWindowNotifier::focusWindowChanged);
}

namespace {
// The QPointer clears itself when the installed notifier is destroyed, which is how that notifier
// uninstalls itself.
QPointer<KeyWindowNotifier> g_shared;
}

KeyWindowNotifier& KeyWindowNotifier::shared()
{
    if (!g_shared)
        missingBackend("KeyWindowNotifier::shared()", "KeyWindowNotifier::setShared()");
    return *g_shared;
}

KeyWindowNotifier* KeyWindowNotifier::setShared(KeyWindowNotifier* notifier)
{
    KeyWindowNotifier* previous = g_shared;
    g_shared = notifier;
    return previous;
}

void KeyWindowNotifier::focusWindowChanged(QWindow* window)
{
    QWindow* previous = m_previous.data();
    m_previous = window;
    // Resign goes out before become. Focus leaving the application emits only a resign, and the
    // same window reported twice emits nothing.
    if (previous && previous != window)
        postDidResignKey(previous);
    if (window && window != previous)
        postDidBecomeKey(window);
}

} // namespace Brannox
