#pragma once

#include "Brannox/Foundation/Error.h"
#include "Tirvelle/Platform/DesktopCoordinates.h"
#include "Tirvelle/Platform/Screen.h"
#include "Tirvelle/Platform/WindowLayer.h"

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QWindow>

#include <expected>
#include <optional>

namespace Tirvelle {

using Brannox::Error;

/// The window manager's virtual desktops (the application's Spaces). They are shared by all
/// screens: switching desktops switches every screen at once.
struct VirtualDesktops
{
    int count = 0;
    /// Index of the desktop shown; none when the window manager does not tell.
    std::optional<int> current;

    bool operator==(const VirtualDesktops&) const = default;
};

/// The desktop as the window system shows it: the connected screens, the mouse, the virtual
/// desktops, and the state and stacking of the application's own top-level windows. All
/// geometry is in desktop coordinates (see `DesktopCoordinates`); the backend converts.
///
/// The window operations work on a window that is not mapped yet (they set the properties the
/// window manager reads when it maps the window) and on a mapped one (they ask the window
/// manager through client messages), so callers need not track which it is.
class DesktopServer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~DesktopServer() override;

    /// The connected screens, read now: the primary screen first, then the others in the
    /// window system's order. Empty when no screen is connected.
    virtual QList<Screen> screens() const = 0;
    /// The mouse pointer's position, read now.
    virtual QPointF mouseLocation() const = 0;
    /// The conversion between desktop coordinates and the window system's, for the present
    /// primary screen.
    virtual DesktopCoordinates coordinates() const = 0;
    /// The virtual desktops, read now; none without a window manager that publishes them.
    virtual std::optional<VirtualDesktops> virtualDesktops() const = 0;
    /// Where the window's top-left corner is on the root, in the window system's pixels, read
    /// now; none where the backend cannot tell (then the toolkit's idea of it stands).
    virtual std::optional<QPoint> windowPosition(WId window) const;

    /// Keeps the window below or above ordinary windows, or among them.
    virtual std::expected<void, Error> setWindowLayer(WId window, WindowLayer layer) = 0;
    /// Shows the window on every virtual desktop, or only on the one shown now.
    virtual std::expected<void, Error> setWindowOnAllDesktops(WId window, bool onAll) = 0;
    /// Keeps the window out of taskbars and pagers.
    virtual std::expected<void, Error> setWindowSkipsTaskbarAndPager(WId window, bool skip) = 0;
    /// Leaves the window manager's requests to close the window (the title bar's close,
    /// Alt+F4) unanswered; the application's own closing of it still works.
    virtual void setWindowIgnoresCloseRequests(WId window, bool ignore);
    /// Puts the window on top of the windows of its layer.
    virtual std::expected<void, Error> raiseWindow(WId window) = 0;
    /// Puts the window right above `sibling` (both in the same layer).
    virtual std::expected<void, Error> stackWindowAbove(WId window, WId sibling) = 0;

    /// The window server's description of displays and Spaces, built from the virtual
    /// desktops: one display record "Main" shared by all screens, with "Current Space" and
    /// "Spaces", each Space's "uuid" made from its desktop index.
    virtual std::expected<QJsonArray, Error> managedDisplaySpaces() const;

Q_SIGNALS:
    /// Screens were connected, disconnected or changed, or docks changed what they cover.
    void screenParametersChanged();
    /// The shown virtual desktop, or the number of them, changed.
    void activeSpaceChanged();
};

} // namespace Tirvelle
