#include "Brannox/Platform/X11WindowPrograms.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QSet>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace Brannox {

namespace {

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
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

QList<X11WindowPrograms::Program> X11WindowPrograms::list()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !x11->display())
        return {};
    xcb_connection_t* connection = x11->connection();
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = DefaultScreen(x11->display()); i > 0 && screens.rem > 1; --i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t clientList = atom(connection, "_NET_CLIENT_LIST");
    const xcb_atom_t pidAtom = atom(connection, "_NET_WM_PID");
    if (clientList == XCB_ATOM_NONE || pidAtom == XCB_ATOM_NONE)
        return {};

    const auto clients = own(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, clientList, XCB_ATOM_WINDOW, 0, 1 << 16),
        nullptr));
    if (!clients || clients->format != 32)
        return {};
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(clients.get()));
    const int count = xcb_get_property_value_length(clients.get()) / int(sizeof(xcb_window_t));

    // Every question first, then the answers: one round trip for the whole list.
    QList<xcb_get_property_cookie_t> pids;
    QList<xcb_get_property_cookie_t> classes;
    for (int i = 0; i < count; ++i) {
        pids.append(xcb_get_property(connection, 0, windows[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1));
        classes.append(
            xcb_get_property(connection, 0, windows[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64));
    }
    QList<Program> programs;
    QSet<qint64> seen;
    for (int i = 0; i < count; ++i) {
        const auto pid = own(xcb_get_property_reply(connection, pids[i], nullptr));
        const auto wmClass = own(xcb_get_property_reply(connection, classes[i], nullptr));
        if (!pid || pid->format != 32 || xcb_get_property_value_length(pid.get()) < 4)
            continue;
        const qint64 process =
            *static_cast<const std::uint32_t*>(xcb_get_property_value(pid.get()));
        if (process <= 0 || seen.contains(process))
            continue;
        seen.insert(process);
        Program program{.pid = process, .windowClass = {}, .windowInstance = {}};
        if (wmClass && wmClass->format == 8) {
            // "instance\0class\0"
            const QByteArray text(static_cast<const char*>(xcb_get_property_value(wmClass.get())),
                                  xcb_get_property_value_length(wmClass.get()));
            const QList<QByteArray> parts = text.split('\0');
            program.windowInstance = QString::fromLocal8Bit(parts.value(0));
            program.windowClass = QString::fromLocal8Bit(parts.value(1));
        }
        programs.append(std::move(program));
    }
    return programs;
}

} // namespace Brannox
