#pragma once

#include "Tirvelle/Platform/DesktopServer.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QSet>

#include <functional>

#include <memory>

class QScreen;
class QWindow;

namespace Tirvelle {

/// DesktopServer on X11: screens are Qt's RandR monitors (identified by their EDID, else by
/// their connector), each with a visible frame cut by the docks' struts on that monitor only;
/// Spaces are the EWMH desktops; window state and stacking go through EWMH on Qt's own xcb
/// connection, so requests made before a window is shown reach the server before its map.
/// The state asked for one of the application's own windows is written again each time the
/// window is shown, since window managers drop it when a window is hidden; asked for before
/// the window is shown, it is only written then, all at once.
/// The screen list is read from the server once per change: it is kept until Qt reports a
/// screen change, the window manager rewrites the work area (which it does whenever a dock's
/// strut comes, goes or moves), or the client list gains a window not ours or loses one with a
/// strut. The desktops are likewise read once per change of the root window's desktop count or
/// current desktop.
class XcbDesktopServer : public DesktopServer, private QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    /// Fails when the application does not run on an X11 display.
    static std::expected<std::unique_ptr<XcbDesktopServer>, Error>
    create(QObject* parent = nullptr);
    ~XcbDesktopServer() override;

    QList<Screen> screens() const override;
    QPointF mouseLocation() const override;
    DesktopCoordinates coordinates() const override;
    std::optional<VirtualDesktops> virtualDesktops() const override;
    std::optional<QPoint> windowPosition(WId window) const override;

    std::expected<void, Error> setWindowLayer(WId window, WindowLayer layer) override;
    std::expected<void, Error> setWindowOnAllDesktops(WId window, bool onAll) override;
    std::expected<void, Error> setWindowSkipsTaskbarAndPager(WId window, bool skip) override;
    void setWindowIgnoresCloseRequests(WId window, bool ignore) override;
    std::expected<void, Error> raiseWindow(WId window) override;
    std::expected<void, Error> stackWindowAbove(WId window, WId sibling) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct State;
    // What was asked for a window; the manager forgets a window's state when it is withdrawn.
    struct WindowWish
    {
        std::optional<WindowLayer> layer;
        std::optional<bool> onAllDesktops;
        std::optional<bool> skipsTaskbarAndPager;
    };

    explicit XcbDesktopServer(std::unique_ptr<State> state, QObject* parent);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void watchScreen(QScreen* screen);
    void notifyScreenParametersChanged();
    QList<Screen> readScreens() const;
    std::optional<VirtualDesktops> readVirtualDesktops() const;

    std::expected<bool, Error> isManaged(WId window) const;
    /// Applies what `wish` holds with one question to the server whether the window is managed.
    std::expected<void, Error> apply(WId window, const WindowWish& wish);
    std::expected<void, Error> restack(WId window, WId sibling);
    /// Where the window is one of ours not shown yet, `change` goes into its wish only: the
    /// wish is applied when it is shown. Else it is applied now and kept.
    std::expected<void, Error> setWish(WId window, const std::function<void(WindowWish&)>& change);
    QWindow* ownWindow(WId window) const;
    QList<quint32> readClientList() const;
    bool clientsKeepTheScreens() const;

    std::unique_ptr<State> m_state;
    QHash<WId, WindowWish> m_wishes;
    mutable std::optional<QList<Screen>> m_screens;
    // The clients the screens were read with, and those of them with a strut: a change of the
    // client list that only adds our own windows or drops windows without a strut keeps them.
    mutable QSet<quint32> m_screenClients;
    mutable QSet<quint32> m_strutClients;
    mutable bool m_clientListChanged = false;
    mutable std::optional<std::optional<VirtualDesktops>> m_desktops;
};

} // namespace Tirvelle
