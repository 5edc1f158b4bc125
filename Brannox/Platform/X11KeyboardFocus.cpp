#include "Brannox/Platform/X11KeyboardFocus.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace Brannox {

void X11KeyboardFocus::handTo(QWindow* window, quint64 userTime) const
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // An unmapped window cannot take the focus: the server would refuse it with an error.
    if (!x11 || !x11->connection() || !window || !window->isVisible() || !window->handle())
        return;
    xcb_connection_t* connection = x11->connection();
    // The server drops a request older than the last focus change: a stale hand-over loses to
    // whatever the user did since. X timestamps are 32 bits wide.
    const auto time = userTime ? xcb_timestamp_t(userTime) : xcb_timestamp_t(XCB_CURRENT_TIME);
    const xcb_void_cookie_t request = xcb_set_input_focus_checked(
        connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), time);
    // A window unmapped meanwhile answers with an error that nobody needs to see.
    xcb_discard_reply(connection, request.sequence);
    xcb_flush(connection);
}

} // namespace Brannox
