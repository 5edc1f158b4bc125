#pragma once

#include <QList>
#include <QObject>
#include <QWindow>

namespace Tirvelle {

/// Mouse presses anywhere on the desktop - on other programs' windows and on the desktop
/// itself - seen without grabbing the pointer, so nothing freezes if the application stops.
/// Used by the side panel to close on a press outside it.
class PointerPressMonitor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~PointerPressMonitor() override;

    /// Starts or stops watching; nothing is reported while stopped.
    virtual void setWatching(bool watching) = 0;

Q_SIGNALS:
    /// A left or right button went down. `windows`: the windows under the pointer when the
    /// press was read, from the top-level one down to the deepest (empty over the bare
    /// desktop); `time`: the window system's time of the press (0 when unknown).
    void pressed(const QList<WId>& windows, quint64 time);
};

} // namespace Tirvelle
