/*
 * Puts an icon in an X11 system tray through the system tray and XEmbed protocols. create interns
 * the protocol atoms, watches the root window for a new tray manager and finds the current owner
 * of the screen's tray selection; setVisible then docks by sending the manager a dock request
 * naming the icon window. The native event filter follows the tray: a MANAGER message adopts a new
 * manager and docks again, reparenting and the XEmbed notify mark the window embedded and show it,
 * and the manager's destruction hides it. IconWindow draws the icon, forwards presses to the
 * owner's signals and shows a delayed tool tip through ToolTipWindow.
 */
#include "Tirvelle/Platform/XEmbedTrayIcon.h"

#include "Tirvelle/Platform/XcbDisplayScreen.h"
#include "Tirvelle/Platform/XcbHelpers.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QRasterWindow>
#include <QScreen>
#include <QTimer>

#include <xcb/xcb.h>

namespace Tirvelle {

namespace {

// Dock is opcode 0 of the tray opcode message, embedded-notify is message 0 of _XEMBED, and mapped
// is bit 0 of the _XEMBED_INFO flags.
constexpr std::uint32_t kSystemTrayRequestDock = 0;
constexpr std::uint32_t kXEmbedEmbeddedNotify = 0;
constexpr std::uint32_t kXEmbedMapped = 1 << 0;

} // namespace

// Shared X state: the connection and root, atoms interned once in create, the current manager
// window (XCB_WINDOW_NONE with no tray), and whether the icon window sits inside the tray.
struct XEmbedTrayIcon::State
{
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t selection = XCB_ATOM_NONE;
    xcb_atom_t opcode = XCB_ATOM_NONE;
    xcb_atom_t manager = XCB_ATOM_NONE;
    xcb_atom_t xembed = XCB_ATOM_NONE;
    xcb_atom_t xembedInfo = XCB_ATOM_NONE;
    xcb_atom_t trayVisual = XCB_ATOM_NONE;
    xcb_window_t managerWindow = XCB_WINDOW_NONE;
    bool embedded = false;

    /// Whether the manager asks for icons drawn on a visual with alpha.
    bool managerWantsAlpha() const
    {
        // Reads one 32-bit item of the manager's tray visual property; a missing property or fewer
        // than 4 bytes means no request for alpha.
        const auto reply = ownReply(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, managerWindow, trayVisual, XCB_ATOM_VISUALID, 0, 1),
            nullptr));
        if (!reply || xcb_get_property_value_length(reply.get()) < 4)
            return false;
        const auto visual =
            *static_cast<const xcb_visualid_t*>(xcb_get_property_value(reply.get()));
        // Searches every screen's depths for the visual id; the depth that lists it decides, with
        // 32 meaning a channel for alpha. An id found nowhere counts as no alpha.
        for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem;
             xcb_screen_next(&screens)) {
            for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
                 xcb_depth_next(&depths)) {
                for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                     xcb_visualtype_next(&visuals)) {
                    if (visuals.data->visual_id == visual)
                        return depths.data->depth == 32;
                }
            }
        }
        return false;
    }
};

namespace {

/// The icon's tool tip: the tray draws none for an embedded window.
class ToolTipWindow : public QRasterWindow
{
public:
    // Sized once from the text, with 12 pixels of width and 8 of height for padding; IconWindow
    // makes a new one for each showing.
    explicit ToolTipWindow(const QString& text)
        : m_text(text)
    {
        setFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        const QFontMetrics metrics(QGuiApplication::font());
        resize(metrics.horizontalAdvance(m_text) + 12, metrics.height() + 8);
    }

    /// Near the pointer, above it when there is no room below (a tray at the bottom).
    void showAt(const QPoint& pointer)
    {
        // Example: pointer (1900, 1070) on a 1920×1080 screen with a 60×24 tip gives origin (1912,
        // 1086), which runs past the bottom, so y becomes 1070 − 24 − 8 = 1038, and x clamps to
        // 1919 − 60 = 1859. The std::max keeps the upper bound from falling below the lower one
        // for a tip wider than the screen.
        QPoint origin = pointer + QPoint(12, 16);
        if (const QScreen* screen = QGuiApplication::screenAt(pointer)) {
            const QRect area = screen->geometry();
            if (origin.y() + height() > area.bottom())
                origin.setY(pointer.y() - height() - 8);
            origin.setX(
                std::clamp(origin.x(), area.left(), std::max(area.left(), area.right() - width())));
        }
        setPosition(origin);
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QPalette palette = QGuiApplication::palette();
        // One-pixel border in the text colour; the adjusted rect keeps the right and bottom edges
        // inside the window.
        painter.fillRect(QRect(QPoint(), size()), palette.color(QPalette::ToolTipBase));
        painter.setPen(palette.color(QPalette::ToolTipText));
        painter.drawRect(QRect(QPoint(), size()).adjusted(0, 0, -1, -1));
        painter.setFont(QGuiApplication::font());
        painter.drawText(QRect(QPoint(), size()), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

} // namespace

// The window the tray takes in. The owner pushes the icon and tool-tip text into its public
// fields, and it reports presses through the owner's signals.
class XEmbedTrayIcon::IconWindow : public QRasterWindow
{
public:
    IconWindow(XEmbedTrayIcon& owner, bool alpha)
        : m_owner(owner)
    {
        // Override-redirect: the tray, not the window manager, places it.
        setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
        // Alpha is requested only when the manager's visual has it; otherwise paintEvent fills
        // with the palette's Window colour.
        if (alpha) {
            QSurfaceFormat surface = format();
            surface.setAlphaBufferSize(8);
            setFormat(surface);
        }
        m_alpha = alpha;
        // Trays size their sockets from the size hints; 22 is the usual panel icon.
        setMinimumSize(QSize(22, 22));
        resize(22, 22);
        // The tool tip appears 700 ms after the pointer enters and goes on leave, hide or press;
        // empty text shows nothing.
        m_toolTipDelay.setSingleShot(true);
        m_toolTipDelay.setInterval(700);
        QObject::connect(&m_toolTipDelay, &QTimer::timeout, this, [this] {
            if (toolTip.isEmpty())
                return;
            // Assigning destroys any earlier tip window, and the new one is sized to the current
            // text.
            m_toolTip = std::make_unique<ToolTipWindow>(toolTip);
            m_toolTip->showAt(m_pointer);
        });
    }

    QIcon icon;
    QString toolTip;

    void hideToolTip()
    {
        m_toolTipDelay.stop();
        m_toolTip.reset();
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Enter) {
            // The entry position is stored so the tip has a place even if no move event comes
            // before the timer fires; mouseMoveEvent keeps it current.
            m_pointer = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
            m_toolTipDelay.start();
        } else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide) {
            hideToolTip();
        }
        // Events still reach QRasterWindow so painting and mouse handling go on.
        return QRasterWindow::event(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        m_pointer = event->globalPosition().toPoint();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect area(QPoint(), size());
        // Source mode writes fully transparent pixels over old content, which SourceOver would
        // not; blending is restored before the icon is painted.
        if (m_alpha) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(area, Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        } else {
            painter.fillRect(area, QGuiApplication::palette().color(QPalette::Window));
        }
        // Square and centred, with the margin trays leave around their icons.
        const int side = std::max(1, std::min(width(), height()) - 4);
        icon.paint(&painter, QRect((width() - side) / 2, (height() - side) / 2, side, side));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // Any press drops the tool tip first; buttons other than left and right do nothing more.
        hideToolTip();
        // A quick second press is a click too: the double-click event that follows is ignored.
        if (event->button() == Qt::LeftButton)
            Q_EMIT m_owner.clicked(event->modifiers());
        else if (event->button() == Qt::RightButton)
            Q_EMIT m_owner.menuRequested(event->globalPosition().toPoint());
    }

private:
    // The owner outlives this window, since XEmbedTrayIcon holds it in m_window.
    XEmbedTrayIcon& m_owner;
    bool m_alpha = false;
    QTimer m_toolTipDelay;
    QPoint m_pointer;
    std::unique_ptr<ToolTipWindow> m_toolTip;
};

// Returns null when the platform has no X11 connection or no screen is found. The selection name
// is per screen, for example _NET_SYSTEM_TRAY_S0 for screen 0.
std::unique_ptr<XEmbedTrayIcon> XEmbedTrayIcon::create(QObject* parent)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    auto state = std::make_unique<State>();
    state->connection = x11->connection();
    const auto screen = XcbDisplayScreen::find(state->connection);
    if (!screen)
        return nullptr;
    state->root = screen->root;
    const QByteArray selection = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen->number);
    state->selection = internAtom(state->connection, selection.constData());
    state->opcode = internAtom(state->connection, "_NET_SYSTEM_TRAY_OPCODE");
    state->manager = internAtom(state->connection, "MANAGER");
    state->xembed = internAtom(state->connection, "_XEMBED");
    state->xembedInfo = internAtom(state->connection, "_XEMBED_INFO");
    state->trayVisual = internAtom(state->connection, "_NET_SYSTEM_TRAY_VISUAL");

    // A new manager announces itself to the root window's structure listeners.
    addEventMask(state->connection, state->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    // The root mask is set before the owner is asked for, so a manager that starts between the two
    // steps still arrives as a MANAGER message.
    const auto owner = ownReply(xcb_get_selection_owner_reply(
        state->connection, xcb_get_selection_owner(state->connection, state->selection), nullptr));
    auto icon = std::unique_ptr<XEmbedTrayIcon>(new XEmbedTrayIcon(std::move(state), parent));
    // With no reply or no owner, managerWindow stays none and the icon waits for a MANAGER message
    // before it can dock.
    icon->setManager(owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE));
    return icon;
}

XEmbedTrayIcon::XEmbedTrayIcon(std::unique_ptr<State> state, QObject* parent)
    : QObject(parent)
    , m_state(std::move(state))
{
    // Installed for the object's whole lifetime so every xcb event passes through
    // nativeEventFilter.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XEmbedTrayIcon::~XEmbedTrayIcon()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool XEmbedTrayIcon::hasManager() const
{
    return m_state->managerWindow != XCB_WINDOW_NONE;
}

// Gives the tray's rectangle in root coordinates, or nullopt when not embedded, when a query
// fails, or when the icon window is a direct child of the root.
std::optional<QRect> XEmbedTrayIcon::trayGeometry() const
{
    if (!m_window || !m_state->embedded)
        return std::nullopt;
    xcb_connection_t* connection = m_state->connection;
    // Up from the icon to the window just below the root: the tray's own, or the frame the
    // window manager put around it.
    xcb_window_t top = xcb_window_t(m_window->winId());
    // At most 16 steps up; a deeper tree stops at the ancestor reached.
    for (int depth = 0; depth < 16; ++depth) {
        const auto tree =
            ownReply(xcb_query_tree_reply(connection, xcb_query_tree(connection, top), nullptr));
        if (!tree)
            return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        top = tree->parent;
    }
    // Still at the icon window means it has no parent below the root, so there is no tray to
    // report.
    if (top == xcb_window_t(m_window->winId()))
        return std::nullopt;
    const auto geometry =
        ownReply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, top), nullptr));
    const auto origin = ownReply(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, top, m_state->root, 0, 0), nullptr));
    if (!geometry || !origin)
        return std::nullopt;
    // Translating (0, 0) to the root gives the window's origin through any frames above it; the
    // geometry reply gives its size.
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

// Stored for a window that dock creates later; an existing window is repainted.
void XEmbedTrayIcon::setIcon(const QIcon& icon)
{
    m_icon = icon;
    if (m_window) {
        m_window->icon = icon;
        m_window->update();
    }
}

void XEmbedTrayIcon::setToolTip(const QString& text)
{
    m_toolTip = text;
    // No repaint is needed: the text is read only when the tool-tip timer fires.
    if (m_window)
        m_window->toolTip = text;
}

// Repeats are ignored. Hiding undocks but keeps the window for the next dock.
void XEmbedTrayIcon::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (visible)
        dock();
    else
        undock();
}

// For none, only the field changes; the icon has no manager until a MANAGER message arrives.
void XEmbedTrayIcon::setManager(std::uint32_t window)
{
    m_state->managerWindow = window;
    if (window == XCB_WINDOW_NONE)
        return;
    // Its destruction tells that the tray is gone.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_state->connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_state->connection);
}

// Returns while hidden or without a manager, and a later MANAGER message calls dock again. The
// window is created here, on first use, so managerWantsAlpha asks the manager actually in use.
void XEmbedTrayIcon::dock()
{
    if (!m_visible || !hasManager())
        return;
    if (!m_window) {
        m_window = std::make_unique<IconWindow>(*this, m_state->managerWantsAlpha());
        m_window->icon = m_icon;
        m_window->toolTip = m_toolTip;
    }
    const xcb_window_t window = xcb_window_t(m_window->winId());
    // Mapped by the tray once taken in, not by us.
    const std::uint32_t info[] = {0, kXEmbedMapped};
    xcb_change_property(m_state->connection, XCB_PROP_MODE_REPLACE, window, m_state->xembedInfo,
                        m_state->xembedInfo, 32, 2, info);
    // A 32-bit client message to the manager window carrying time, the dock opcode and the window
    // to dock. It is sent with no event mask, so it goes to the client that owns the manager
    // window.
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = m_state->managerWindow;
    request.type = m_state->opcode;
    request.data.data32[0] = XCB_CURRENT_TIME;
    request.data.data32[1] = kSystemTrayRequestDock;
    request.data.data32[2] = window;
    xcb_send_event(m_state->connection, 0, m_state->managerWindow, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(m_state->connection);
}

// embedded is cleared at once rather than on the reparent event, so trayGeometry stops reporting
// right away.
void XEmbedTrayIcon::undock()
{
    if (!m_window)
        return;
    m_state->embedded = false;
    // Unmapped and back on the root window, the tray lets it go.
    m_window->hide();
    // Reparents to the root at (0, 0); the ReparentNotify that follows hides the window again in
    // nativeEventFilter.
    xcb_reparent_window(m_state->connection, xcb_window_t(m_window->winId()), m_state->root, 0, 0);
    xcb_flush(m_state->connection);
}

// Looks at every xcb event but returns false on every path, so Qt still handles them as usual.
bool XEmbedTrayIcon::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const xcb_window_t window =
        m_window ? xcb_window_t(m_window->winId()) : xcb_window_t(XCB_WINDOW_NONE);
    // The top bit of response_type marks events delivered by SendEvent; masking it lets those
    // match too.
    switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // A MANAGER broadcast on the root whose second item is our tray selection: adopt the
        // manager named in the third item and dock again.
        if (client->type == m_state->manager && client->window == m_state->root &&
            client->data.data32[1] == m_state->selection) {
            setManager(client->data.data32[2]);
            dock();
        } else if (client->type == m_state->xembed && client->window == window && window &&
                   client->data.data32[1] == kXEmbedEmbeddedNotify && m_visible) {
            // XEmbed embedded-notify for our window while visible: the tray has taken it, so it is
            // shown.
            m_state->embedded = true;
            m_window->show();
        }
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        if (!window || reparent->window != window)
            break;
        // In the tray it is shown; back on the root window (the tray went) it waits hidden.
        m_state->embedded = reparent->parent != m_state->root;
        // A visible icon reparented into the tray is shown; one embedded while hidden stays
        // hidden.
        if (m_state->embedded && m_visible)
            m_window->show();
        else if (!m_state->embedded)
            m_window->hide();
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* destroy = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        // Only the current manager's destruction counts; with managerWindow set to none, dock does
        // nothing until a new MANAGER message.
        if (destroy->window == m_state->managerWindow && destroy->window != XCB_WINDOW_NONE) {
            m_state->managerWindow = XCB_WINDOW_NONE;
            if (m_window)
                m_window->hide();
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace Tirvelle
