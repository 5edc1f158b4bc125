/*
 * Implements DesktopServer over Qt's own xcb connection, with a native event filter that watches
 * root window property changes and the window manager's close requests. Screen and desktop lists
 * are cached in mutable members. The filter or Qt's screen signals drop them on a change, and
 * screens() and virtualDesktops() read them again when next asked. Window state and stacking first
 * ask isManaged whether the window manager owns the window: unmanaged windows get their properties
 * or configuration written directly, and managed ones get EWMH client messages. setWish keeps what
 * was asked for the application's own windows, and eventFilter applies it again on each Show
 * event.
 */
#include "Tirvelle/Platform/XcbDesktopServer.h"

#include "Tirvelle/Platform/DisplayIdentity.h"
#include "Tirvelle/Platform/DockStrut.h"
#include "Tirvelle/Platform/XcbDisplayScreen.h"
#include "Tirvelle/Platform/XcbHelpers.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdlib>
#include <cstring>

namespace Tirvelle {

namespace {

// The _NET_WM_DESKTOP value meaning every desktop, used both when writing the property directly
// and when asking the manager.
constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;

// Error text with the window id in hex, e.g. window 4194305 gives "No window 0x400001".
Error noWindow(WId window)
{
    return Error{QStringLiteral("No window 0x%1").arg(window, 0, 16)};
}

} // namespace

// Everything tied to the xcb connection. The destructor wipes ewmh only when its connection is
// set, which is why create clears it when interning fails.
struct XcbDesktopServer::State
{
    xcb_connection_t* connection = nullptr;
    int screenNumber = 0;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_ewmh_connection_t ewmh{};
    // Atoms outside the EWMH set, interned one by one in create; each is XCB_ATOM_NONE when the
    // server gave no reply.
    xcb_atom_t wmState = XCB_ATOM_NONE;
    xcb_atom_t wmProtocols = XCB_ATOM_NONE;
    xcb_atom_t wmDeleteWindow = XCB_ATOM_NONE;
    /// Windows whose close requests go unanswered.
    QSet<xcb_window_t> closeIgnored;

    ~State()
    {
        if (ewmh.connection)
            xcb_ewmh_connection_wipe(&ewmh);
    }
};

// Fails without a QGuiApplication on X11, without the screen DISPLAY names, or when the EWMH atoms
// cannot be interned. On success the root window also selects property changes, which feed
// nativeEventFilter.
std::expected<std::unique_ptr<XcbDesktopServer>, Error> XcbDesktopServer::create(QObject* parent)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return std::unexpected(Error{QStringLiteral("The desktop needs an X11 display")});

    auto state = std::make_unique<State>();
    state->connection = x11->connection();
    const std::expected<XcbDisplayScreen, Error> screen = XcbDisplayScreen::find(state->connection);
    if (!screen)
        return std::unexpected(screen.error());
    state->screenNumber = screen->number;
    state->root = screen->root;

    // Every EWMH intern request is sent before any of the replies is awaited.
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(state->connection, &state->ewmh);
    if (!xcb_ewmh_init_atoms_replies(&state->ewmh, cookies, nullptr)) {
        // Cleared so ~State does not wipe an EWMH connection that never finished initialising.
        state->ewmh.connection = nullptr;
        return std::unexpected(Error{QStringLiteral("The EWMH atoms could not be interned")});
    }
    state->wmState = internAtom(state->connection, "WM_STATE");
    state->wmProtocols = internAtom(state->connection, "WM_PROTOCOLS");
    state->wmDeleteWindow = internAtom(state->connection, "WM_DELETE_WINDOW");

    // Root property changes tell of desktop switches and docks.
    addEventMask(state->connection, state->root, XCB_EVENT_MASK_PROPERTY_CHANGE);
    return std::unique_ptr<XcbDesktopServer>(new XcbDesktopServer(std::move(state), parent));
}

// The filter sees every xcb event Qt reads. Screens added later are watched like those present
// now, while a removal or a new primary only drops the cache and signals.
XcbDesktopServer::XcbDesktopServer(std::unique_ptr<State> state, QObject* parent)
    : DesktopServer(parent)
    , m_state(std::move(state))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        notifyScreenParametersChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this,
            &XcbDesktopServer::notifyScreenParametersChanged);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this,
            &XcbDesktopServer::notifyScreenParametersChanged);
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
}

// Guarded because the application object can be destroyed before this one.
XcbDesktopServer::~XcbDesktopServer()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void XcbDesktopServer::watchScreen(QScreen* screen)
{
    // The connections end with the screen; no pointer to it is kept.
    connect(screen, &QScreen::geometryChanged, this,
            &XcbDesktopServer::notifyScreenParametersChanged);
    connect(screen, &QScreen::availableGeometryChanged, this,
            &XcbDesktopServer::notifyScreenParametersChanged);
}

// Drops the cached screen list so the next screens() call reads it again, then tells listeners
// directly.
void XcbDesktopServer::notifyScreenParametersChanged()
{
    m_screens.reset();
    Q_EMIT screenParametersChanged();
}

bool XcbDesktopServer::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The mask clears the bit X sets on events another client sent with SendEvent, which is how
    // WM_PROTOCOLS messages arrive.
    if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
        // The window manager's close request, taken before Qt turns it into a close event
        // (which it cannot tell from the application's own closing, as at quit).
        const auto* request = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // Returning true swallows the event, so Qt never turns an ignored close request into a
        // close; every other client message passes on.
        return request->format == 32 && request->type == m_state->wmProtocols &&
               request->data.data32[0] == m_state->wmDeleteWindow &&
               m_state->closeIgnored.contains(request->window);
    }
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    // Only root window properties matter; a property change on any other window passes through
    // untouched.
    if (notify->window != m_state->root)
        return false;
    // Signalled from the event loop, not from inside Qt's event delivery.
    const xcb_ewmh_connection_t& ewmh = m_state->ewmh;
    if (notify->atom == ewmh._NET_CURRENT_DESKTOP || notify->atom == ewmh._NET_NUMBER_OF_DESKTOPS) {
        // Reset at once so a read made before the queued signal is delivered already sees the new
        // desktops.
        m_desktops.reset();
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT activeSpaceChanged(); }, Qt::QueuedConnection);
    } else if (notify->atom == ewmh._NET_WORKAREA) {
        // Window managers rewrite the work area whenever a dock's strut comes, goes or moves.
        m_screens.reset();
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT screenParametersChanged(); }, Qt::QueuedConnection);
    } else if (notify->atom == ewmh._NET_CLIENT_LIST) {
        // A new client may bring a strut that leaves the summed work area as it was.
        m_clientListChanged = true;
    }
    // Property events are never swallowed, so Qt still handles them too.
    return false;
}

// The client list is compared only while a cached list exists. The flag is cleared either way
// because readScreens records the current clients itself.
QList<Screen> XcbDesktopServer::screens() const
{
    if (m_clientListChanged && m_screens && !clientsKeepTheScreens())
        m_screens.reset();
    m_clientListChanged = false;
    if (!m_screens)
        m_screens = readScreens();
    return *m_screens;
}

// Empty when the manager publishes no _NET_CLIENT_LIST or the reply fails.
QList<quint32> XcbDesktopServer::readClientList() const
{
    QList<quint32> windows;
    xcb_ewmh_get_windows_reply_t clients;
    if (xcb_ewmh_get_client_list_reply(
            &m_state->ewmh, xcb_ewmh_get_client_list(&m_state->ewmh, m_state->screenNumber),
            &clients, nullptr)) {
        windows = QList<quint32>(clients.windows, clients.windows + clients.windows_len);
        xcb_ewmh_get_windows_reply_wipe(&clients);
    }
    return windows;
}

// True when the client list differs from m_screenClients only by added windows of ours or by
// removed windows without a strut; the new list is then adopted. On false it keeps the old one for
// readScreens to replace. Example: read with {A, B}, where only B has a strut, then the list
// becomes {A, C}: C is foreign, so the result is false.
bool XcbDesktopServer::clientsKeepTheScreens() const
{
    // Each of our widget windows rewrites the client list as it is mapped: reading every
    // client's strut again for each would cost a start with many widgets dozens of round trips.
    const QList<quint32> list = readClientList();
    const QSet<quint32> clients(list.begin(), list.end());
    for (const quint32 window : clients) {
        // A new foreign client may carry a strut, so the screens must be read again.
        if (!m_screenClients.contains(window) && !ownWindow(window))
            return false;
    }
    for (const quint32 window : std::as_const(m_screenClients)) {
        if (!clients.contains(window) && m_strutClients.contains(window))
            return false;
    }
    m_screenClients = clients;
    return true;
}

// Builds the screen list with the primary screen first. Each entry has its full frame and that
// frame less the docks' struts.
QList<Screen> XcbDesktopServer::readScreens() const
{
    QList<QScreen*> qtScreens = QGuiApplication::screens();
    if (QScreen* primary = QGuiApplication::primaryScreen();
        primary && qtScreens.removeOne(primary))
        qtScreens.prepend(primary);

    xcb_connection_t* c = m_state->connection;
    const auto geometry =
        ownReply(xcb_get_geometry_reply(c, xcb_get_geometry(c, m_state->root), nullptr));
    // An invalid size when the geometry request fails; the struts are then not applied below.
    const QSize rootSize = geometry ? QSize(geometry->width, geometry->height) : QSize();

    // Every client's strut, asked for all at once.
    QList<DockStrut> struts;
    const QList<quint32> clients = readClientList();
    m_screenClients = QSet<quint32>(clients.begin(), clients.end());
    m_strutClients.clear();
    // Both strut requests go out for every client before any reply is awaited, costing one round
    // trip in all instead of one or two per client.
    QList<xcb_get_property_cookie_t> partial, full;
    for (const quint32 window : clients) {
        partial.append(xcb_ewmh_get_wm_strut_partial(&m_state->ewmh, window));
        full.append(xcb_ewmh_get_wm_strut(&m_state->ewmh, window));
    }
    for (qsizetype i = 0; i < partial.size(); ++i) {
        xcb_ewmh_wm_strut_partial_t p;
        xcb_ewmh_get_extents_reply_t f;
        // _NET_WM_STRUT_PARTIAL wins when present, and the full reply, no longer wanted, is
        // discarded. Only windows with either property enter m_strutClients.
        if (xcb_ewmh_get_wm_strut_partial_reply(&m_state->ewmh, partial[i], &p, nullptr)) {
            xcb_discard_reply(c, full[i].sequence);
            const std::array<std::uint32_t, 12> values{
                p.left,           p.right,         p.top,         p.bottom,      p.left_start_y,
                p.left_end_y,     p.right_start_y, p.right_end_y, p.top_start_x, p.top_end_x,
                p.bottom_start_x, p.bottom_end_x};
            struts.append(DockStrut::fromPartial(values));
            m_strutClients.insert(clients[i]);
        } else if (xcb_ewmh_get_wm_strut_reply(&m_state->ewmh, full[i], &f, nullptr)) {
            const std::array<std::uint32_t, 4> values{f.left, f.right, f.top, f.bottom};
            // A full strut spans a whole root edge, so the root size is needed to turn it into an
            // area.
            struts.append(DockStrut::fromFull(values, rootSize));
            m_strutClients.insert(clients[i]);
        }
    }

    const DesktopCoordinates flip = coordinates();
    QList<Screen> result;
    for (QScreen* qtScreen : qtScreens) {
        Screen screen;
        screen.name = qtScreen->name();
        screen.localizedName = qtScreen->model().isEmpty() ? screen.name : qtScreen->model();
        screen.displayUuid = DisplayIdentity::displayUuid(
            qtScreen->manufacturer(), qtScreen->model(), qtScreen->serialNumber(), screen.name);

        // Qt keeps a screen's top-left corner in device pixels and scales the rest.
        const QRect logical = qtScreen->geometry();
        // A ratio that is not positive is read as 1.
        const qreal ratio = qtScreen->devicePixelRatio() > 0 ? qtScreen->devicePixelRatio() : 1.0;
        // Example: ratio 2 and logical geometry (100, 0, 960x540) give device geometry (100, 0,
        // 1920x1080).
        const QRect device(logical.topLeft(), QSize(qRound(logical.width() * ratio),
                                                    qRound(logical.height() * ratio)));
        const QRect visible =
            rootSize.isValid() ? DockStrut::visibleArea(device, rootSize, struts) : device;
        // Back to logical units: offsets from the corner and sizes are divided by the ratio. With
        // the example above, a visible device area (100, 60, 1920x1020) becomes (100, 30,
        // 960x510).
        const QRectF visibleLogical(logical.x() + (visible.x() - logical.x()) / ratio,
                                    logical.y() + (visible.y() - logical.y()) / ratio,
                                    visible.width() / ratio, visible.height() / ratio);
        screen.frame = flip.fromNative(QRectF(logical));
        screen.visibleFrame = flip.fromNative(visibleLogical);
        result.append(screen);
    }
    return result;
}

// Qt's cursor position goes through the same conversion as the screen frames, so both use one
// coordinate system.
QPointF XcbDesktopServer::mouseLocation() const
{
    return coordinates().fromNative(QPointF(QCursor::pos()));
}

std::optional<QPoint> XcbDesktopServer::windowPosition(WId window) const
{
    // Asked of the server: the toolkit's copy can hold a position relative to the window
    // manager's frame, reported when the manager reconfigures the window on activation.
    xcb_connection_t* c = m_state->connection;
    // Translating the window's origin (0, 0) to the root gives its absolute position; a null
    // reply, as for a destroyed window, yields no position.
    const auto cookie = xcb_translate_coordinates(c, xcb_window_t(window), m_state->root, 0, 0);
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(c, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    const QPoint position(reply->dst_x, reply->dst_y);
    std::free(reply);
    return position;
}

// The conversion is built from the primary screen's bottom edge, e.g. 1080 for a primary at (0, 0,
// 1920x1080); with no primary screen it is a default DesktopCoordinates.
DesktopCoordinates XcbDesktopServer::coordinates() const
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return DesktopCoordinates();
    const QRect geometry = primary->geometry();
    return DesktopCoordinates(qreal(geometry.y()) + geometry.height());
}

// m_desktops wraps an optional in an optional, so a result of no desktops is cached as well. Only
// a desktop property change seen by nativeEventFilter makes it read again.
std::optional<VirtualDesktops> XcbDesktopServer::virtualDesktops() const
{
    if (!m_desktops)
        m_desktops = readVirtualDesktops();
    return *m_desktops;
}

std::optional<VirtualDesktops> XcbDesktopServer::readVirtualDesktops() const
{
    xcb_ewmh_connection_t* ewmh = &m_state->ewmh;
    // Both requests go out before either reply is awaited.
    const auto countCookie = xcb_ewmh_get_number_of_desktops(ewmh, m_state->screenNumber);
    const auto currentCookie = xcb_ewmh_get_current_desktop(ewmh, m_state->screenNumber);
    std::uint32_t count = 0, current = 0;
    const bool hasCount = xcb_ewmh_get_number_of_desktops_reply(ewmh, countCookie, &count, nullptr);
    const bool hasCurrent =
        xcb_ewmh_get_current_desktop_reply(ewmh, currentCookie, &current, nullptr);
    // Window managers keep a handful of desktops; a larger count is not one to list.
    if (!hasCount || count > 1024)
        return std::nullopt;
    // current stays empty when the manager gives none or one out of range, e.g. current 4 with
    // count 4.
    VirtualDesktops desktops{int(count), std::nullopt};
    if (hasCurrent && current < count)
        desktops.current = int(current);
    return desktops;
}

// Both requests are sent before the replies are read. The result is an error only when the window
// attributes cannot be read. WM_STATE is fetched for at most two 32-bit values, since only its
// type is checked.
std::expected<bool, Error> XcbDesktopServer::isManaged(WId window) const
{
    xcb_connection_t* c = m_state->connection;
    const auto w = xcb_window_t(window);
    const auto attributesCookie = xcb_get_window_attributes(c, w);
    const auto stateCookie = xcb_get_property(c, 0, w, m_state->wmState, XCB_ATOM_ANY, 0, 2);
    const auto attributes = ownReply(xcb_get_window_attributes_reply(c, attributesCookie, nullptr));
    const auto state = ownReply(xcb_get_property_reply(c, stateCookie, nullptr));
    if (!attributes)
        return std::unexpected(noWindow(window));
    // A mapped window, or an iconic one the manager keeps WM_STATE on, is the manager's: its
    // state changes only through requests to it.
    return attributes->map_state != XCB_MAP_STATE_UNMAPPED ||
           (state && state->type != XCB_ATOM_NONE);
}

// Turns the wish into lists of _NET_WM_STATE atoms to add and remove; fields left empty in the
// wish change nothing.
std::expected<void, Error> XcbDesktopServer::apply(WId window, const WindowWish& wish)
{
    const std::expected<bool, Error> managed = isManaged(window);
    if (!managed)
        return std::unexpected(managed.error());
    xcb_ewmh_connection_t* ewmh = &m_state->ewmh;
    const auto w = xcb_window_t(window);

    QList<quint32> add, remove;
    if (wish.layer) {
        const quint32 above = ewmh->_NET_WM_STATE_ABOVE;
        const quint32 below = ewmh->_NET_WM_STATE_BELOW;
        switch (*wish.layer) {
        case WindowLayer::Below:
            add << below;
            remove << above;
            break;
        case WindowLayer::Above:
            add << above;
            remove << below;
            break;
        case WindowLayer::Normal:
            remove << above << below;
            break;
        }
    }
    if (wish.onAllDesktops) {
        const bool onAll = *wish.onAllDesktops;
        // An unmanaged window gets _NET_WM_DESKTOP written or deleted directly, for the manager to
        // read when it maps the window.
        if (!*managed) {
            if (onAll)
                xcb_ewmh_set_wm_desktop(ewmh, w, kAllDesktops);
            else
                xcb_delete_property(m_state->connection, w, ewmh->_NET_WM_DESKTOP);
        }
        // When leaving all desktops, the request names the current desktop, or desktop 0 when the
        // current one is unknown; e.g. current desktop 2 gives 2.
        std::uint32_t desktop = kAllDesktops;
        if (!onAll) {
            const std::optional<VirtualDesktops> desktops = virtualDesktops();
            desktop = desktops && desktops->current ? std::uint32_t(*desktops->current) : 0;
        }
        xcb_ewmh_request_change_wm_desktop(ewmh, m_state->screenNumber, w, desktop,
                                           XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
        (onAll ? add : remove) << ewmh->_NET_WM_STATE_STICKY;
    }
    if (wish.skipsTaskbarAndPager) {
        const QList<quint32> atoms{ewmh->_NET_WM_STATE_SKIP_TASKBAR,
                                   ewmh->_NET_WM_STATE_SKIP_PAGER};
        (*wish.skipsTaskbarAndPager ? add : remove) << atoms;
    }

    if (!*managed) {
        // Before the map the window manager reads the property itself.
        QList<xcb_atom_t> atoms;
        xcb_ewmh_get_atoms_reply_t current;
        // The window's existing state atoms are merged: removals first, then additions not already
        // present, so atoms the wish does not name stay.
        if (xcb_ewmh_get_wm_state_reply(ewmh, xcb_ewmh_get_wm_state(ewmh, w), &current, nullptr)) {
            for (std::uint32_t i = 0; i < current.atoms_len; ++i)
                atoms.append(current.atoms[i]);
            xcb_ewmh_get_atoms_reply_wipe(&current);
        }
        for (quint32 atom : std::as_const(remove))
            atoms.removeAll(atom);
        for (quint32 atom : std::as_const(add)) {
            if (!atoms.contains(atom))
                atoms.append(atom);
        }
        // An empty result deletes the property instead of writing a zero-length list.
        if (atoms.isEmpty())
            xcb_delete_property(m_state->connection, w, ewmh->_NET_WM_STATE);
        else
            xcb_ewmh_set_wm_state(ewmh, w, std::uint32_t(atoms.size()), atoms.data());
    }
    // Also asked of the manager when the window is not its yet: a map already on its way may be
    // handled before the property above, and a manager ignores requests for foreign windows.
    const auto request = [&](xcb_ewmh_wm_state_action_t action, const QList<quint32>& atoms) {
        // Each client message carries two atoms, so the list is sent in pairs, with XCB_ATOM_NONE
        // filling an odd last slot; e.g. adding three atoms sends two messages, the second holding
        // the third atom and none.
        for (qsizetype i = 0; i < atoms.size(); i += 2) {
            xcb_ewmh_request_change_wm_state(ewmh, m_state->screenNumber, w, action, atoms[i],
                                             i + 1 < atoms.size() ? atoms[i + 1]
                                                                  : xcb_atom_t(XCB_ATOM_NONE),
                                             XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
        }
    };
    // Removals go out before additions. The flush sends everything at once, since no reply is
    // awaited.
    request(XCB_EWMH_WM_STATE_REMOVE, remove);
    request(XCB_EWMH_WM_STATE_ADD, add);
    xcb_flush(m_state->connection);
    return {};
}

// handle() is checked first because winId() on a window without a platform window would create
// one.
QWindow* XcbDesktopServer::ownWindow(WId window) const
{
    const QList<QWindow*> windows = QGuiApplication::allWindows();
    const auto found = std::find_if(windows.begin(), windows.end(), [window](QWindow* w) {
        return w->handle() && w->winId() == window;
    });
    return found == windows.end() ? nullptr : *found;
}

std::expected<void, Error> XcbDesktopServer::setWish(WId window,
                                                     const std::function<void(WindowWish&)>& change)
{
    QWindow* qtWindow = ownWindow(window);
    // The first use for a window installs the show filter and drops the wish when the window is
    // destroyed. change then edits the stored wish, so fields set by earlier calls are kept.
    const auto remember = [&] {
        auto known = m_wishes.find(window);
        if (known == m_wishes.end()) {
            // Qt sends the show event before it maps the window, on the same connection.
            qtWindow->installEventFilter(this);
            connect(qtWindow, &QObject::destroyed, this,
                    [this, window] { m_wishes.remove(window); });
            known = m_wishes.insert(window, {});
        }
        change(*known);
    };
    // Not shown yet: all of it is applied at once when it is.
    if (qtWindow && !qtWindow->isVisible()) {
        remember();
        return {};
    }
    // Foreign windows, and own windows already shown, get this change applied now. Own windows
    // also keep it, merged into their wish for their next show, but only when applying it
    // succeeded.
    WindowWish wish;
    change(wish);
    auto result = apply(window, wish);
    if (result && qtWindow)
        remember();
    return result;
}

// Applies an own window's whole stored wish again on each Show; errors are dropped, and returning
// false lets the show go on.
bool XcbDesktopServer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show)
        return false;
    const auto* window = qobject_cast<QWindow*>(watched);
    if (!window || !m_wishes.contains(window->winId()))
        return false;
    (void)apply(window->winId(), m_wishes.value(window->winId()));
    return false;
}

std::expected<void, Error> XcbDesktopServer::setWindowLayer(WId window, WindowLayer layer)
{
    return setWish(window, [layer](WindowWish& wish) { wish.layer = layer; });
}

std::expected<void, Error> XcbDesktopServer::setWindowOnAllDesktops(WId window, bool onAll)
{
    return setWish(window, [onAll](WindowWish& wish) { wish.onAllDesktops = onAll; });
}

std::expected<void, Error> XcbDesktopServer::setWindowSkipsTaskbarAndPager(WId window, bool skip)
{
    return setWish(window, [skip](WindowWish& wish) { wish.skipsTaskbarAndPager = skip; });
}

// Only records the id; nativeEventFilter consults the set for each WM_DELETE_WINDOW message.
void XcbDesktopServer::setWindowIgnoresCloseRequests(WId window, bool ignore)
{
    if (ignore)
        m_state->closeIgnored.insert(xcb_window_t(window));
    else
        m_state->closeIgnored.remove(xcb_window_t(window));
}

std::expected<void, Error> XcbDesktopServer::raiseWindow(WId window)
{
    // XCB_WINDOW_NONE as sibling asks for a place above every other window.
    return restack(window, XCB_WINDOW_NONE);
}

std::expected<void, Error> XcbDesktopServer::stackWindowAbove(WId window, WId sibling)
{
    return restack(window, sibling);
}

std::expected<void, Error> XcbDesktopServer::restack(WId window, WId sibling)
{
    const std::expected<bool, Error> managed = isManaged(window);
    if (!managed)
        return std::unexpected(managed.error());
    const auto w = xcb_window_t(window);
    // A managed window is restacked by asking the manager through _NET_RESTACK_WINDOW. An
    // unmanaged one is configured directly, naming the sibling only when one is given.
    if (*managed) {
        xcb_ewmh_request_restack_window(&m_state->ewmh, m_state->screenNumber, w,
                                        xcb_window_t(sibling), XCB_STACK_MODE_ABOVE);
    } else if (sibling != XCB_WINDOW_NONE) {
        const std::uint32_t values[] = {std::uint32_t(sibling), XCB_STACK_MODE_ABOVE};
        xcb_configure_window(m_state->connection, w,
                             XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    } else {
        const std::uint32_t values[] = {XCB_STACK_MODE_ABOVE};
        xcb_configure_window(m_state->connection, w, XCB_CONFIG_WINDOW_STACK_MODE, values);
    }
    xcb_flush(m_state->connection);
    return {};
}

} // namespace Tirvelle
