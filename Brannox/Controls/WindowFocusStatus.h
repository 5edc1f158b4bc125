#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

namespace Brannox {

class KeyWindowNotifier;

/// Whether one window is the key (focused) window, for the views it hosts. The value comes only
/// from the process's key-window notifications, never from asking the window: a status made
/// for a window that is already key says false until a window next becomes key.
class WindowFocusStatus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isKeyWindow READ isKeyWindow NOTIFY isKeyWindowChanged)
    Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged)

public:
    explicit WindowFocusStatus(QObject* parent = nullptr);
    /// A status for `window` (none: false for ever) listening to `notifier` (none: the shared
    /// notifier of the application).
    explicit WindowFocusStatus(QWindow* window, KeyWindowNotifier* notifier = nullptr,
                               QObject* parent = nullptr);

    bool isKeyWindow() const { return m_isKeyWindow; }
    QWindow* window() const { return m_window.data(); }
    /// QML sets the window once, at creation.
    void setWindow(QWindow* window);

Q_SIGNALS:
    /// Also emitted when a notification assigns the value it already had.
    void isKeyWindowChanged();
    void windowChanged();

private:
    void didBecomeKey(QObject* object);
    void didResignKey(QObject* object);
    void assign(bool isKeyWindow);

    bool m_isKeyWindow = false;
    QPointer<QWindow> m_window;
};

} // namespace Brannox
