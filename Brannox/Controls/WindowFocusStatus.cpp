/*
 * Tracks whether one window is the key window by listening to a KeyWindowNotifier's become-key and
 * resign-key signals and comparing the window they name with its own.
 */
#include "Brannox/Controls/WindowFocusStatus.h"

#include "Brannox/Controls/KeyWindowNotifier.h"

namespace Brannox {

WindowFocusStatus::WindowFocusStatus(QObject* parent)
    : WindowFocusStatus(nullptr, nullptr, parent)
{}

WindowFocusStatus::WindowFocusStatus(QWindow* window, KeyWindowNotifier* notifier, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
    // Both constructors reach this; without a notifier the application's shared one is used.
    KeyWindowNotifier* source = notifier ? notifier : &KeyWindowNotifier::shared();
    connect(source, &KeyWindowNotifier::didBecomeKey, this, &WindowFocusStatus::didBecomeKey);
    connect(source, &KeyWindowNotifier::didResignKey, this, &WindowFocusStatus::didResignKey);
}

void WindowFocusStatus::setWindow(QWindow* window)
{
    if (m_window == window)
        return;
    // The value is not recomputed here: it keeps what the last notification gave until the next
    // one.
    m_window = window;
    Q_EMIT windowChanged();
}

void WindowFocusStatus::didBecomeKey(QObject* object)
{
    auto* window = qobject_cast<QWindow*>(object);
    if (!window)
        return;
    // Another window becoming key makes this one false even if its own resign never comes.
    assign(m_window && m_window == window);
}

void WindowFocusStatus::didResignKey(QObject* object)
{
    auto* window = qobject_cast<QWindow*>(object);
    // Resigns of other windows, and of objects that are not windows, change nothing.
    if (!window || !m_window || m_window != window)
        return;
    assign(false);
}

void WindowFocusStatus::assign(bool isKeyWindow)
{
    m_isKeyWindow = isKeyWindow;
    Q_EMIT isKeyWindowChanged();
}

} // namespace Brannox
