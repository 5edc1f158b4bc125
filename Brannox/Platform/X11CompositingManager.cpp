/*
 * Asks the X server whether a compositing manager owns _NET_WM_CM_S<n> of the default screen. It
 * returns false without a Qt X11 connection or when any request fails.
 */
#include "Brannox/Platform/X11CompositingManager.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <cstdlib>
#include <xcb/xcb.h>

namespace Brannox {

bool X11CompositingManager::isRunning() const
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !x11->display())
        return false;
    xcb_connection_t* connection = x11->connection();
    // The atom is interned again when Qt's connection changes or no atom has been interned yet.
    // For screen 0 the name is "_NET_WM_CM_S0".
    if (m_connection != connection || m_selection == XCB_ATOM_NONE) {
        // Made when missing, so that the atom stays right when a compositor starts later.
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(x11->display()));
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr);
        if (!atom)
            return false;
        m_selection = atom->atom;
        m_connection = connection;
        std::free(atom);
    }
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, m_selection), nullptr);
    if (!owner)
        return false;
    // Any owner window counts as running, and xcb replies are released with free.
    const bool running = owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return running;
}

} // namespace Brannox
