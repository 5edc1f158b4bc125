#include "Tirvelle/Platform/XcbDesktopServer.h"

#include "Tirvelle/Platform/DisplayIdentity.h"
#include "Tirvelle/Platform/DockStrut.h"
#include "Tirvelle/Platform/XcbDisplayScreen.h"
#include "Tirvelle/Platform/XcbHelpers.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdlib>
#include <cstring>

namespace Tirvelle {

namespace {

constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;

Error noWindow(WId window)
{
    return Error{QStringLiteral("No window 0x%1").arg(window, 0, 16)};
}

} // namespace

struct XcbDesktopServer::State
{
    xcb_connection_t* connection = nullptr;
    int screenNumber = 0;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_ewmh_connection_t ewmh{};
    xcb_atom_t wmState = XCB_ATOM_NONE;

    ~State()
    {
        if (ewmh.connection)
            xcb_ewmh_connection_wipe(&ewmh);
    }
};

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

    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(state->connection, &state->ewmh);
    if (!xcb_ewmh_init_atoms_replies(&state->ewmh, cookies, nullptr)) {
        state->ewmh.connection = nullptr;
        return std::unexpected(Error{QStringLiteral("The EWMH atoms could not be interned")});
    }
    state->wmState = internAtom(state->connection, "WM_STATE");

    // Root property changes tell of desktop switches and docks.
    addEventMask(state->connection, state->root, XCB_EVENT_MASK_PROPERTY_CHANGE);
    return std::unique_ptr<XcbDesktopServer>(new XcbDesktopServer(std::move(state), parent));
}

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
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->window != m_state->root)
        return false;
    // Signalled from the event loop, not from inside Qt's event delivery.
    const xcb_ewmh_connection_t& ewmh = m_state->ewmh;
    if (notify->atom == ewmh._NET_CURRENT_DESKTOP || notify->atom == ewmh._NET_NUMBER_OF_DESKTOPS) {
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
        m_screens.reset();
    }
    return false;
}

QList<Screen> XcbDesktopServer::screens() const
{
    if (!m_screens)
        m_screens = readScreens();
    return *m_screens;
}

QList<Screen> XcbDesktopServer::readScreens() const
{
    QList<QScreen*> qtScreens = QGuiApplication::screens();
    if (QScreen* primary = QGuiApplication::primaryScreen();
        primary && qtScreens.removeOne(primary))
        qtScreens.prepend(primary);

    xcb_connection_t* c = m_state->connection;
    const auto geometry =
        ownReply(xcb_get_geometry_reply(c, xcb_get_geometry(c, m_state->root), nullptr));
    const QSize rootSize = geometry ? QSize(geometry->width, geometry->height) : QSize();

    // Every client's strut, asked for all at once.
    QList<DockStrut> struts;
    xcb_ewmh_get_windows_reply_t clients;
    if (xcb_ewmh_get_client_list_reply(
            &m_state->ewmh, xcb_ewmh_get_client_list(&m_state->ewmh, m_state->screenNumber),
            &clients, nullptr)) {
        QList<xcb_get_property_cookie_t> partial, full;
        for (std::uint32_t i = 0; i < clients.windows_len; ++i) {
            partial.append(xcb_ewmh_get_wm_strut_partial(&m_state->ewmh, clients.windows[i]));
            full.append(xcb_ewmh_get_wm_strut(&m_state->ewmh, clients.windows[i]));
        }
        for (qsizetype i = 0; i < partial.size(); ++i) {
            xcb_ewmh_wm_strut_partial_t p;
            xcb_ewmh_get_extents_reply_t f;
            if (xcb_ewmh_get_wm_strut_partial_reply(&m_state->ewmh, partial[i], &p, nullptr)) {
                xcb_discard_reply(c, full[i].sequence);
                const std::array<std::uint32_t, 12> values{
                    p.left,           p.right,         p.top,         p.bottom,      p.left_start_y,
                    p.left_end_y,     p.right_start_y, p.right_end_y, p.top_start_x, p.top_end_x,
                    p.bottom_start_x, p.bottom_end_x};
                struts.append(DockStrut::fromPartial(values));
            } else if (xcb_ewmh_get_wm_strut_reply(&m_state->ewmh, full[i], &f, nullptr)) {
                const std::array<std::uint32_t, 4> values{f.left, f.right, f.top, f.bottom};
                struts.append(DockStrut::fromFull(values, rootSize));
            }
        }
        xcb_ewmh_get_windows_reply_wipe(&clients);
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
        const qreal ratio = qtScreen->devicePixelRatio() > 0 ? qtScreen->devicePixelRatio() : 1.0;
        const QRect device(logical.topLeft(), QSize(qRound(logical.width() * ratio),
                                                    qRound(logical.height() * ratio)));
        const QRect visible =
            rootSize.isValid() ? DockStrut::visibleArea(device, rootSize, struts) : device;
        const QRectF visibleLogical(logical.x() + (visible.x() - logical.x()) / ratio,
                                    logical.y() + (visible.y() - logical.y()) / ratio,
                                    visible.width() / ratio, visible.height() / ratio);
        screen.frame = flip.fromNative(QRectF(logical));
        screen.visibleFrame = flip.fromNative(visibleLogical);
        result.append(screen);
    }
    return result;
}

QPointF XcbDesktopServer::mouseLocation() const
{
    return coordinates().fromNative(QPointF(QCursor::pos()));
}

DesktopCoordinates XcbDesktopServer::coordinates() const
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return DesktopCoordinates();
    const QRect geometry = primary->geometry();
    return DesktopCoordinates(qreal(geometry.y()) + geometry.height());
}

std::optional<VirtualDesktops> XcbDesktopServer::virtualDesktops() const
{
    if (!m_desktops)
        m_desktops = readVirtualDesktops();
    return *m_desktops;
}

std::optional<VirtualDesktops> XcbDesktopServer::readVirtualDesktops() const
{
    xcb_ewmh_connection_t* ewmh = &m_state->ewmh;
    const auto countCookie = xcb_ewmh_get_number_of_desktops(ewmh, m_state->screenNumber);
    const auto currentCookie = xcb_ewmh_get_current_desktop(ewmh, m_state->screenNumber);
    std::uint32_t count = 0, current = 0;
    const bool hasCount = xcb_ewmh_get_number_of_desktops_reply(ewmh, countCookie, &count, nullptr);
    const bool hasCurrent =
        xcb_ewmh_get_current_desktop_reply(ewmh, currentCookie, &current, nullptr);
    // Window managers keep a handful of desktops; a larger count is not one to list.
    if (!hasCount || count > 1024)
        return std::nullopt;
    VirtualDesktops desktops{int(count), std::nullopt};
    if (hasCurrent && current < count)
        desktops.current = int(current);
    return desktops;
}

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

std::expected<void, Error> XcbDesktopServer::updateWmState(WId window, const QList<quint32>& add,
                                                           const QList<quint32>& remove)
{
    const std::expected<bool, Error> managed = isManaged(window);
    if (!managed)
        return std::unexpected(managed.error());
    xcb_ewmh_connection_t* ewmh = &m_state->ewmh;
    const auto w = xcb_window_t(window);

    if (!*managed) {
        // Before the map the window manager reads the property itself.
        QList<xcb_atom_t> atoms;
        xcb_ewmh_get_atoms_reply_t current;
        if (xcb_ewmh_get_wm_state_reply(ewmh, xcb_ewmh_get_wm_state(ewmh, w), &current, nullptr)) {
            for (std::uint32_t i = 0; i < current.atoms_len; ++i)
                atoms.append(current.atoms[i]);
            xcb_ewmh_get_atoms_reply_wipe(&current);
        }
        for (quint32 atom : remove)
            atoms.removeAll(atom);
        for (quint32 atom : add) {
            if (!atoms.contains(atom))
                atoms.append(atom);
        }
        if (atoms.isEmpty())
            xcb_delete_property(m_state->connection, w, ewmh->_NET_WM_STATE);
        else
            xcb_ewmh_set_wm_state(ewmh, w, std::uint32_t(atoms.size()), atoms.data());
    }
    // Also asked of the manager when the window is not its yet: a map already on its way may be
    // handled before the property above, and a manager ignores requests for foreign windows.
    const auto request = [&](xcb_ewmh_wm_state_action_t action, const QList<quint32>& atoms) {
        for (qsizetype i = 0; i < atoms.size(); i += 2) {
            xcb_ewmh_request_change_wm_state(ewmh, m_state->screenNumber, w, action, atoms[i],
                                             i + 1 < atoms.size() ? atoms[i + 1]
                                                                  : xcb_atom_t(XCB_ATOM_NONE),
                                             XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
        }
    };
    request(XCB_EWMH_WM_STATE_REMOVE, remove);
    request(XCB_EWMH_WM_STATE_ADD, add);
    xcb_flush(m_state->connection);
    return {};
}

XcbDesktopServer::WindowWish* XcbDesktopServer::wishFor(WId window)
{
    if (auto found = m_wishes.find(window); found != m_wishes.end())
        return &*found;
    const QList<QWindow*> windows = QGuiApplication::allWindows();
    const auto qtWindow = std::find_if(windows.begin(), windows.end(), [window](QWindow* w) {
        return w->handle() && w->winId() == window;
    });
    if (qtWindow == windows.end())
        return nullptr;
    // Qt sends the show event before it maps the window, on the same connection.
    (*qtWindow)->installEventFilter(this);
    connect(*qtWindow, &QObject::destroyed, this, [this, window] { m_wishes.remove(window); });
    return &*m_wishes.insert(window, {});
}

bool XcbDesktopServer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show)
        return false;
    const auto* window = qobject_cast<QWindow*>(watched);
    if (!window || !m_wishes.contains(window->winId()))
        return false;
    const WId id = window->winId();
    const WindowWish wish = m_wishes.value(id);
    if (wish.layer)
        (void)applyLayer(id, *wish.layer);
    if (wish.onAllDesktops)
        (void)applyOnAllDesktops(id, *wish.onAllDesktops);
    if (wish.skipsTaskbarAndPager)
        (void)applySkipsTaskbarAndPager(id, *wish.skipsTaskbarAndPager);
    return false;
}

std::expected<void, Error> XcbDesktopServer::setWindowLayer(WId window, WindowLayer layer)
{
    auto result = applyLayer(window, layer);
    if (WindowWish* wish = result ? wishFor(window) : nullptr)
        wish->layer = layer;
    return result;
}

std::expected<void, Error> XcbDesktopServer::setWindowOnAllDesktops(WId window, bool onAll)
{
    auto result = applyOnAllDesktops(window, onAll);
    if (WindowWish* wish = result ? wishFor(window) : nullptr)
        wish->onAllDesktops = onAll;
    return result;
}

std::expected<void, Error> XcbDesktopServer::setWindowSkipsTaskbarAndPager(WId window, bool skip)
{
    auto result = applySkipsTaskbarAndPager(window, skip);
    if (WindowWish* wish = result ? wishFor(window) : nullptr)
        wish->skipsTaskbarAndPager = skip;
    return result;
}

std::expected<void, Error> XcbDesktopServer::applyLayer(WId window, WindowLayer layer)
{
    const quint32 above = m_state->ewmh._NET_WM_STATE_ABOVE;
    const quint32 below = m_state->ewmh._NET_WM_STATE_BELOW;
    switch (layer) {
    case WindowLayer::Below:
        return updateWmState(window, {below}, {above});
    case WindowLayer::Above:
        return updateWmState(window, {above}, {below});
    case WindowLayer::Normal:
        break;
    }
    return updateWmState(window, {}, {above, below});
}

std::expected<void, Error> XcbDesktopServer::applyOnAllDesktops(WId window, bool onAll)
{
    const std::expected<bool, Error> managed = isManaged(window);
    if (!managed)
        return std::unexpected(managed.error());
    xcb_ewmh_connection_t* ewmh = &m_state->ewmh;
    const auto w = xcb_window_t(window);
    if (!*managed) {
        if (onAll)
            xcb_ewmh_set_wm_desktop(ewmh, w, kAllDesktops);
        else
            xcb_delete_property(m_state->connection, w, ewmh->_NET_WM_DESKTOP);
    }
    std::uint32_t desktop = kAllDesktops;
    if (!onAll) {
        const std::optional<VirtualDesktops> desktops = virtualDesktops();
        desktop = desktops && desktops->current ? std::uint32_t(*desktops->current) : 0;
    }
    xcb_ewmh_request_change_wm_desktop(ewmh, m_state->screenNumber, w, desktop,
                                       XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
    const quint32 sticky = ewmh->_NET_WM_STATE_STICKY;
    return onAll ? updateWmState(window, {sticky}, {}) : updateWmState(window, {}, {sticky});
}

std::expected<void, Error> XcbDesktopServer::applySkipsTaskbarAndPager(WId window, bool skip)
{
    const QList<quint32> atoms{m_state->ewmh._NET_WM_STATE_SKIP_TASKBAR,
                               m_state->ewmh._NET_WM_STATE_SKIP_PAGER};
    return skip ? updateWmState(window, atoms, {}) : updateWmState(window, {}, atoms);
}

std::expected<void, Error> XcbDesktopServer::raiseWindow(WId window)
{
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
