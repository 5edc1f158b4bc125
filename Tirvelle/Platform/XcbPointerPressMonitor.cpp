/*
 * Watches for left and right clicks anywhere on the X display and reports the stack of windows
 * under the pointer. create opens a private xcb connection, checks for a screen and XInput 2.2,
 * and passes the connection, root window and extension opcode to the constructor. A socket
 * notifier on the connection's descriptor drives readEvents, which emits only while setWatching
 * has turned raw button-press selection on. The destructor drops the notifier before
 * disconnecting.
 */
#include "Tirvelle/Platform/XcbPointerPressMonitor.h"

#include "Tirvelle/Platform/XcbDisplayScreen.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

namespace Tirvelle {

namespace {

// Scroll wheels arrive as buttons 4 to 7; only a real click counts.
bool isClickButton(uint32_t button)
{
    // Only buttons 1 and 3 pass, so button 2 and the wheel buttons are ignored.
    return button == 1 || button == 3;
}

} // namespace

std::expected<std::unique_ptr<XcbPointerPressMonitor>, Brannox::Error>
XcbPointerPressMonitor::create()
{
    // A null display name means DISPLAY is used, and xcb_connect returns a connection object even
    // on failure, so it still has to be disconnected.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return std::unexpected(Brannox::Error{QStringLiteral("No X11 display")});
    }
    // Every later failure goes through fail, so the connection opened above is closed before
    // returning.
    auto fail = [connection](const QString& text)
        -> std::expected<std::unique_ptr<XcbPointerPressMonitor>, Brannox::Error> {
        xcb_disconnect(connection);
        return std::unexpected(Brannox::Error{text});
    };
    const auto screen = XcbDisplayScreen::find(connection);
    if (!screen)
        return fail(screen.error().text);
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present)
        return fail(QStringLiteral("The X server has no XInput extension"));
    // The server answers with its own version: 2.3 passes (major 2, minor 3 ≥ 2), 2.1 fails, and a
    // null reply also fails.
    xcb_input_xi_query_version_reply_t* version = xcb_input_xi_query_version_reply(
        connection, xcb_input_xi_query_version(connection, 2, 2), nullptr);
    const bool recent = version && (version->major_version > 2 ||
                                    (version->major_version == 2 && version->minor_version >= 2));
    std::free(version);
    if (!recent)
        return fail(QStringLiteral("The X server has no XInput 2.2"));
    // The opcode is how readEvents recognises this extension's generic events.
    return std::unique_ptr<XcbPointerPressMonitor>(
        new XcbPointerPressMonitor(connection, screen->root, extension->major_opcode));
}

XcbPointerPressMonitor::XcbPointerPressMonitor(xcb_connection_t* connection, unsigned root,
                                               unsigned char opcode)
    : m_connection(connection)
    , m_root(root)
    , m_opcode(opcode)
    , m_notifier(std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection),
                                                   QSocketNotifier::Read))
{
    connect(m_notifier.get(), &QSocketNotifier::activated, this,
            &XcbPointerPressMonitor::readEvents);
}

XcbPointerPressMonitor::~XcbPointerPressMonitor()
{
    // The notifier goes first so it stops watching the descriptor before xcb closes it.
    m_notifier.reset();
    xcb_disconnect(m_connection);
}

void XcbPointerPressMonitor::setWatching(bool watching)
{
    // Repeating the current value sends nothing to the server.
    if (watching == m_watching)
        return;
    m_watching = watching;
    // The request expects a header followed by one 32-bit mask word, hence mask_len 1; a zero mask
    // clears the earlier selection for all master devices on the root.
    struct
    {
        xcb_input_event_mask_t header;
        uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
                watching ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS) : 0u};
    xcb_input_xi_select_events(m_connection, m_root, 1, &selection.header);
    // Flushed so the selection reaches the server now rather than with some later request.
    xcb_flush(m_connection);
}

void XcbPointerPressMonitor::readEvents()
{
    bool press = false;
    quint64 time = 0;
    // Drains every queued event, because one notifier activation may stand for many events.
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // The top bit only marks events sent with SendEvent, so it is masked off before comparing
        // the type.
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            // raw is read only after the extension and event type checks have matched, because the
            // && short-circuits.
            const auto* raw = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
            if (generic->extension == m_opcode &&
                generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS && isClickButton(raw->detail)) {
                press = true;
                // With several presses in one batch, the last one's time is kept.
                time = raw->time;
            }
        }
        std::free(event);
    }
    // Presses queued together are one decision: where the pointer is now.
    if (press && m_watching)
        Q_EMIT pressed(windowsUnderPointer(), time);
}

QList<WId> XcbPointerPressMonitor::windowsUnderPointer() const
{
    QList<WId> path;
    xcb_window_t window = m_root;
    // Down from the root through the window manager's frames to the deepest child; the depth
    // bound guards against a tree that changes under us.
    for (int depth = 0; depth < 16; ++depth) {
        xcb_query_pointer_reply_t* reply =
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, window), nullptr);
        // A failed reply counts as no child and ends the walk.
        const xcb_window_t child = reply ? reply->child : xcb_window_t(XCB_WINDOW_NONE);
        std::free(reply);
        if (child == XCB_WINDOW_NONE)
            break;
        // The path runs from the root's direct child down to the deepest window, with the root
        // itself left out; an empty list means there is no window under the pointer.
        path.append(WId(child));
        window = child;
    }
    return path;
}

} // namespace Tirvelle
