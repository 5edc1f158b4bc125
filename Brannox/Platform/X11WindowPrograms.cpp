/*
 * Lists the processes behind the window manager's client windows. It reads _NET_CLIENT_LIST from
 * the default screen's root window. For every window it sends the _NET_WM_PID and WM_CLASS
 * requests, plus an X Resource client-id query when the server supports one, before reading any
 * reply. A pid from the window property wins over the server's, duplicates and unknown pids are
 * dropped, and each kept process carries its first window's class and instance.
 */
#include "Brannox/Platform/X11WindowPrograms.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QSet>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/res.h>
#include <xcb/xcb.h>

namespace Brannox {

namespace {

// Frees an xcb reply with free when it goes out of scope; a null reply is allowed.
template<typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template<typename Reply>
ReplyPtr<Reply> own(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const auto reply = own(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
        nullptr));
    // Returns XCB_ATOM_NONE when interning fails.
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The X Resource extension (1.2 on) names the process of a local client: the way to the
// programs whose windows set no _NET_WM_PID (plain Xlib and Xt programs).
bool hasClientIds(xcb_connection_t* connection)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_res_id);
    if (!extension || !extension->present)
        return false;
    const auto version = own(
        xcb_res_query_version_reply(connection, xcb_res_query_version(connection, 1, 2), nullptr));
    // For example, a server at 1.1 gives false, and servers at 1.2 or 2.0 give true.
    return version && (version->server_major > 1 ||
                       (version->server_major == 1 && version->server_minor >= 2));
}

xcb_res_query_client_ids_cookie_t askClientPid(xcb_connection_t* connection, xcb_window_t window)
{
    // Any resource of a client names that client.
    const xcb_res_client_id_spec_t spec{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    return xcb_res_query_client_ids(connection, 1, &spec);
}

// Returns the value of the first id that carries the local-pid mask and has at least one value,
// and 0 otherwise, including when the reply fails.
qint64 clientPid(xcb_connection_t* connection, xcb_res_query_client_ids_cookie_t cookie)
{
    const auto reply = own(xcb_res_query_client_ids_reply(connection, cookie, nullptr));
    if (!reply)
        return 0;
    for (auto it = xcb_res_query_client_ids_ids_iterator(reply.get()); it.rem;
         xcb_res_client_id_value_next(&it)) {
        if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) &&
            xcb_res_client_id_value_value_length(it.data) >= 1)
            return *xcb_res_client_id_value_value(it.data);
    }
    return 0;
}

} // namespace

QList<X11WindowPrograms::Program> X11WindowPrograms::list()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !x11->display())
        return {};
    xcb_connection_t* connection = x11->connection();
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps to the default screen. It stops at the last screen listed when the index goes past the
    // end.
    for (int i = DefaultScreen(x11->display()); i > 0 && screens.rem > 1; --i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t clientList = atom(connection, "_NET_CLIENT_LIST");
    const xcb_atom_t pidAtom = atom(connection, "_NET_WM_PID");
    if (clientList == XCB_ATOM_NONE || pidAtom == XCB_ATOM_NONE)
        return {};

    // The length counts 32-bit units, so up to 65536 windows are fetched.
    const auto clients = own(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, clientList, XCB_ATOM_WINDOW, 0, 1 << 16),
        nullptr));
    if (!clients || clients->format != 32)
        return {};
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(clients.get()));
    // The byte length divided by 4 gives the number of windows.
    const int count = xcb_get_property_value_length(clients.get()) / int(sizeof(xcb_window_t));

    // Every question first, then the answers: one round trip for the whole list.
    const bool clientIds = hasClientIds(connection);
    QList<xcb_get_property_cookie_t> pids;
    QList<xcb_get_property_cookie_t> classes;
    QList<xcb_res_query_client_ids_cookie_t> owners;
    for (int i = 0; i < count; ++i) {
        // One CARDINAL is enough for a pid. The class request asks for 64 units, which is 256
        // bytes.
        pids.append(xcb_get_property(connection, 0, windows[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1));
        classes.append(
            xcb_get_property(connection, 0, windows[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64));
        // owners is filled only when client ids are supported, and it is indexed only under the
        // same test below.
        if (clientIds)
            owners.append(askClientPid(connection, windows[i]));
    }
    QList<Program> programs;
    QSet<qint64> seen;
    for (int i = 0; i < count; ++i) {
        const auto pid = own(xcb_get_property_reply(connection, pids[i], nullptr));
        const auto wmClass = own(xcb_get_property_reply(connection, classes[i], nullptr));
        // Every answer is read, also those not needed: xcb keeps unread replies.
        const qint64 serverPid = clientIds ? clientPid(connection, owners[i]) : 0;
        qint64 process = serverPid;
        if (pid && pid->format == 32 && xcb_get_property_value_length(pid.get()) >= 4)
            process = *static_cast<const std::uint32_t*>(xcb_get_property_value(pid.get()));
        // Windows without a pid, and any later window of a process already listed, are skipped.
        if (process <= 0 || seen.contains(process))
            continue;
        seen.insert(process);
        Program program{.pid = process, .windowClass = {}, .windowInstance = {}};
        if (wmClass && wmClass->format == 8) {
            // "instance\0class\0"
            const QByteArray text(static_cast<const char*>(xcb_get_property_value(wmClass.get())),
                                  xcb_get_property_value_length(wmClass.get()));
            // "xterm\0XTerm\0" splits into "xterm", "XTerm" and "". value() gives an empty array
            // for a missing part.
            const QList<QByteArray> parts = text.split('\0');
            program.windowInstance = QString::fromLocal8Bit(parts.value(0));
            program.windowClass = QString::fromLocal8Bit(parts.value(1));
        }
        programs.append(std::move(program));
    }
    return programs;
}

} // namespace Brannox
