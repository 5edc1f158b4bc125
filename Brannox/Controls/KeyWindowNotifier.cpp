#include "Brannox/Controls/KeyWindowNotifier.h"

#include <QGuiApplication>

namespace Brannox {

KeyWindowNotifier::KeyWindowNotifier(bool follow, QObject* parent)
    : QObject(parent)
{
    if (!follow || !qGuiApp)
        return;
    m_previous = QGuiApplication::focusWindow();
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &KeyWindowNotifier::focusWindowChanged);
}

KeyWindowNotifier& KeyWindowNotifier::shared()
{
    // Parented to the application so it goes with it; made again for a later application.
    static QPointer<KeyWindowNotifier> notifier;
    if (!notifier)
        notifier = new KeyWindowNotifier(true, qGuiApp);
    return *notifier;
}

void KeyWindowNotifier::focusWindowChanged(QWindow* window)
{
    QWindow* previous = m_previous.data();
    m_previous = window;
    if (previous && previous != window)
        postDidResignKey(previous);
    if (window && window != previous)
        postDidBecomeKey(window);
}

} // namespace Brannox
