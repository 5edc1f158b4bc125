#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace Brannox {

/// The process's key-window notifications: turns the application's focus-window changes into a
/// "resigned key" for the window that had focus followed by a "became key" for the one that
/// has it now. The object of a notification is a QObject, as on a notification centre; the
/// receivers decide whether it is a window.
class KeyWindowNotifier : public QObject
{
    Q_OBJECT

public:
    /// Follows the application's focus window when `follow` is true; otherwise it only relays
    /// what is posted to it (tests).
    explicit KeyWindowNotifier(bool follow, QObject* parent = nullptr);

    /// The notifier the composition root installed, one that follows the application (asking
    /// before one is installed ends the process).
    static KeyWindowNotifier& shared();
    /// Not owned; a notifier that is destroyed uninstalls itself. Returns the one replaced.
    static KeyWindowNotifier* setShared(KeyWindowNotifier* notifier);

    void postDidBecomeKey(QObject* object) { Q_EMIT didBecomeKey(object); }
    void postDidResignKey(QObject* object) { Q_EMIT didResignKey(object); }

Q_SIGNALS:
    void didBecomeKey(QObject* object);
    void didResignKey(QObject* object);

private:
    void focusWindowChanged(QWindow* window);

    QPointer<QWindow> m_previous;
};

} // namespace Brannox
