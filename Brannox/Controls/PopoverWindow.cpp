#include "Brannox/Controls/PopoverWindow.h"

#include "Brannox/Foundation/CompositingManager.h"
#include "Brannox/Foundation/KeyboardFocus.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace Brannox {

namespace {

// The arrow keeps pointing at the anchor when the body is pushed in from a screen edge, but
// never leaves the straight part of the edge.
qreal arrowAlong(qreal tip, qreal length)
{
    const qreal lowest = PopoverWindow::cornerRadius + PopoverWindow::arrowWidth / 2;
    const qreal highest =
        std::max(lowest, length - PopoverWindow::cornerRadius - PopoverWindow::arrowWidth / 2);
    return std::clamp(tip, lowest, highest);
}

PopoverWindow::Layout besideLayout(const QRectF& anchor, const QSizeF& body, const QRectF& room)
{
    const QSizeF size(body.width() + PopoverWindow::arrowHeight, body.height());
    const bool fitsRight = anchor.right() + size.width() <= room.right();
    const bool fitsLeft = anchor.left() - size.width() >= room.left();
    const auto edge =
        fitsRight || !fitsLeft ? PopoverWindow::Edge::Left : PopoverWindow::Edge::Right;
    qreal x = edge == PopoverWindow::Edge::Left ? anchor.right() : anchor.left() - size.width();
    x = std::round(std::max(room.left(), std::min(x, room.right() - size.width())));
    qreal y = anchor.center().y() - size.height() / 2;
    y = std::round(std::max(room.top(), std::min(y, room.bottom() - size.height())));
    return {QRectF(QPointF(x, y), size), edge, arrowAlong(anchor.center().y() - y, size.height())};
}

} // namespace

PopoverWindow::Layout PopoverWindow::layoutFor(const QRectF& anchor, const QSizeF& bodySize,
                                               const QRectF& screen, Placement placement)
{
    // Windows sit on whole pixels; the arrow is placed from where the window really is.
    const QSizeF body(std::ceil(bodySize.width()), std::ceil(bodySize.height()));
    const QRectF room = screen.adjusted(screenMargin, screenMargin, -screenMargin, -screenMargin);
    if (placement == Placement::Beside)
        return besideLayout(anchor, body, room);
    const QSizeF size(body.width(), body.height() + arrowHeight);
    const bool fitsBelow = anchor.bottom() + size.height() <= room.bottom();
    const bool fitsAbove = anchor.top() - size.height() >= room.top();
    const Edge edge = fitsBelow || !fitsAbove ? Edge::Top : Edge::Bottom;

    qreal x = anchor.center().x() - size.width() / 2;
    x = std::round(std::max(room.left(), std::min(x, room.right() - size.width())));
    const qreal y = std::round(edge == Edge::Top ? anchor.bottom() : anchor.top() - size.height());
    return {QRectF(QPointF(x, y), size), edge, arrowAlong(anchor.center().x() - x, size.width())};
}

QRectF PopoverWindow::bodyOf(const Layout& layout)
{
    const QSizeF size = layout.frame.size();
    switch (layout.arrowEdge) {
    case Edge::Top:
        return QRectF(0, arrowHeight, size.width(), size.height() - arrowHeight);
    case Edge::Bottom:
        return QRectF(0, 0, size.width(), size.height() - arrowHeight);
    case Edge::Left:
        return QRectF(arrowHeight, 0, size.width() - arrowHeight, size.height());
    case Edge::Right:
        break;
    }
    return QRectF(0, 0, size.width() - arrowHeight, size.height());
}

QPainterPath PopoverWindow::outline(const Layout& layout)
{
    const QRectF body = bodyOf(layout);
    const qreal r = std::min({cornerRadius, body.width() / 2, body.height() / 2});
    const qreal half = arrowWidth / 2;
    const qreal at = layout.arrowX;
    const Edge edge = layout.arrowEdge;

    // Clockwise from the top-left corner's end, the arrow drawn into the edge it sits on.
    QPainterPath path;
    path.moveTo(body.left() + r, body.top());
    if (edge == Edge::Top) {
        path.lineTo(at - half, body.top());
        path.lineTo(at, 0);
        path.lineTo(at + half, body.top());
    }
    path.lineTo(body.right() - r, body.top());
    path.arcTo(QRectF(body.right() - 2 * r, body.top(), 2 * r, 2 * r), 90, -90);
    if (edge == Edge::Right) {
        path.lineTo(body.right(), at - half);
        path.lineTo(layout.frame.width(), at);
        path.lineTo(body.right(), at + half);
    }
    path.lineTo(body.right(), body.bottom() - r);
    path.arcTo(QRectF(body.right() - 2 * r, body.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
    if (edge == Edge::Bottom) {
        path.lineTo(at + half, body.bottom());
        path.lineTo(at, layout.frame.height());
        path.lineTo(at - half, body.bottom());
    }
    path.lineTo(body.left() + r, body.bottom());
    path.arcTo(QRectF(body.left(), body.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
    if (edge == Edge::Left) {
        path.lineTo(body.left(), at + half);
        path.lineTo(0, at);
        path.lineTo(body.left(), at - half);
    }
    path.lineTo(body.left(), body.top() + r);
    path.arcTo(QRectF(body.left(), body.top(), 2 * r, 2 * r), 180, -90);
    path.closeSubpath();
    return path;
}

PopoverWindow::PopoverWindow(QWindow* parent)
    : QQuickWindow(parent)
{
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &PopoverWindow::focusWindowChanged);
}

PopoverWindow::~PopoverWindow()
{
    // The application removes its filters itself when it goes first.
    if (qGuiApp)
        qGuiApp->removeEventFilter(this);
}

void PopoverWindow::setAnchorItem(QQuickItem* item)
{
    if (m_anchorItem == item)
        return;
    for (const QMetaObject::Connection& connection : std::as_const(m_anchorConnections))
        disconnect(connection);
    m_anchorConnections.clear();
    m_anchorItem = item;
    if (item) {
        // A window resized from code takes its new size only when the window system answers:
        // the popover follows its anchor's edge once it is there.
        const auto follow = [this] {
            if (m_presented)
                relayout();
        };
        m_anchorConnections = {connect(item, &QQuickItem::xChanged, this, follow),
                               connect(item, &QQuickItem::yChanged, this, follow),
                               connect(item, &QQuickItem::widthChanged, this, follow),
                               connect(item, &QQuickItem::heightChanged, this, follow)};
    }
    Q_EMIT anchorItemChanged();
    if (m_presented)
        relayout();
}

void PopoverWindow::setAnchorWindowOrigin(std::optional<QPoint> origin)
{
    if (m_anchorWindowOrigin == origin)
        return;
    m_anchorWindowOrigin = origin;
    if (m_presented)
        relayout();
}

void PopoverWindow::setContentSize(const QSizeF& size)
{
    if (m_contentSize == size)
        return;
    m_contentSize = size;
    Q_EMIT contentSizeChanged();
    if (m_presented)
        relayout();
}

QRectF PopoverWindow::bodyRect() const
{
    return bodyOf(m_layout);
}

void PopoverWindow::setGrabsPointer(bool grabs)
{
    if (m_grabsPointer == grabs)
        return;
    m_grabsPointer = grabs;
    Q_EMIT grabsPointerChanged();
}

void PopoverWindow::setPlacement(Placement placement)
{
    if (m_placement == placement)
        return;
    m_placement = placement;
    Q_EMIT placementChanged();
    if (m_presented)
        relayout();
}

QString PopoverWindow::outlinePath() const
{
    // SVG path data, for a QML Shape to draw exactly the outline the mask cuts.
    const QPainterPath path = outline(m_layout);
    QString data;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QString point = QStringLiteral("%1 %2 ").arg(e.x).arg(e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            data += QLatin1Char('M') + point;
            break;
        case QPainterPath::LineToElement:
            data += QLatin1Char('L') + point;
            break;
        case QPainterPath::CurveToElement:
            data += QLatin1Char('C') + point;
            break;
        case QPainterPath::CurveToDataElement:
            data += point;
            break;
        }
    }
    return data + QLatin1Char('Z');
}

void PopoverWindow::setPresented(bool presented)
{
    if (!presented && m_presented)
        handKeyboardBack();
    changePresented(presented);
}

void PopoverWindow::handKeyboardBack()
{
    // While the popover still holds it: once its window is gone the window manager gives the
    // keyboard to a window of its own choosing, and asking for it back afterwards races with
    // that choice.
    QWindow* opener = transientParent();
    if (opener && opener->isVisible() && QGuiApplication::focusWindow() == this)
        (m_keyboardFocus ? *m_keyboardFocus : KeyboardFocus::current()).handTo(opener, m_userTime);
}

void PopoverWindow::changePresented(bool presented)
{
    if (m_presented == presented)
        return;
    m_presented = presented;
    m_wasActive = false;
    m_userTime = 0;
    if (presented) {
        relayout();
        if (m_anchorItem && m_anchorItem->window())
            setTransientParent(m_anchorItem->window());
        qGuiApp->installEventFilter(this);
        show();
        // A window manager that keeps focus from new windows stacks them below the active one:
        // a popover opened from inside another would open behind it.
        raise();
        requestActivate();
    } else {
        qGuiApp->removeEventFilter(this);
        updateGrab();
        hide();
    }
    for (QWindow* w = transientParent(); w; w = w->transientParent()) {
        if (auto* popover = qobject_cast<PopoverWindow*>(w))
            popover->updateGrab();
    }
    Q_EMIT presentedChanged();
}

void PopoverWindow::dismiss()
{
    // Its owner leaves for another window, which takes the keyboard itself.
    dismissHanding(false);
}

void PopoverWindow::externalWindowShown()
{
    // The popovers it was opened from lose the focus to that window as well.
    for (QWindow* w = this; w; w = w->transientParent()) {
        if (auto* popover = qobject_cast<PopoverWindow*>(w)) {
            ++popover->m_externalWindows;
            popover->updateGrab();
        }
    }
}

void PopoverWindow::externalWindowGone()
{
    for (QWindow* w = this; w; w = w->transientParent()) {
        if (auto* popover = qobject_cast<PopoverWindow*>(w);
            popover && popover->m_externalWindows) {
            --popover->m_externalWindows;
            popover->updateGrab();
        }
    }
    // The keyboard left with that window, to none of ours: it comes back where the user was.
    if (m_presented && !m_externalWindows && !QGuiApplication::focusWindow())
        requestActivate();
}

void PopoverWindow::dismissHanding(bool keyboardBack)
{
    if (!m_presented)
        return;
    if (keyboardBack)
        handKeyboardBack();
    changePresented(false);
    Q_EMIT dismissed();
}

void PopoverWindow::relayout()
{
    QRectF anchor;
    QScreen* screen = nullptr;
    if (m_anchorItem && m_anchorItem->window()) {
        std::optional<QPoint> windowOrigin = m_anchorWindowOrigin;
        const QVariant published = m_anchorItem->window()->property(windowOriginProperty);
        if (!windowOrigin && published.isValid())
            windowOrigin = published.toPoint();
        const QPointF origin =
            windowOrigin ? QPointF(*windowOrigin) + m_anchorItem->mapToScene(QPointF(0, 0))
                         : m_anchorItem->mapToGlobal(QPointF(0, 0));
        anchor = QRectF(origin, m_anchorItem->size());
        // The screen under the anchor, not the anchor window's screen(): that one follows a move
        // only once the window system's news of it has gone through the event loop, so a
        // window just moved to another monitor still names the old one.
        screen = QGuiApplication::screenAt(anchor.center().toPoint());
        if (!screen)
            screen = m_anchorItem->window()->screen();
    }
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRectF room = screen ? QRectF(screen->availableGeometry()) : QRectF();
    m_layout = layoutFor(anchor, m_contentSize, room, m_placement);
    updateTranslucency();
    setGeometry(m_layout.frame.toAlignedRect());
    // Without a compositor the transparent corners would be black: cut the window to the
    // bubble instead.
    setMask(m_translucent
                ? QRegion()
                : QRegion(outline(m_layout).toFillPolygon().toPolygon(), Qt::WindingFill));
    Q_EMIT layoutChanged();
}

void PopoverWindow::setCompositingManager(const CompositingManager* manager)
{
    m_compositing = manager;
    // A caller that creates the window before presenting it needs the translucent colour, and
    // with it the alpha channel, now: the window's depth is fixed when it is created.
    if (updateTranslucency())
        Q_EMIT layoutChanged();
}

bool PopoverWindow::updateTranslucency()
{
    const CompositingManager& compositing =
        m_compositing ? *m_compositing : CompositingManager::current();
    const bool translucent = compositing.isRunning();
    if (translucent == m_translucent)
        return false;
    m_translucent = translucent;
    return true;
}

bool PopoverWindow::ownsWindow(const QWindow* window) const
{
    // A popover opened from inside this one counts as inside.
    for (const QWindow* w = window; w; w = w->transientParent()) {
        if (w == this)
            return true;
    }
    return false;
}

void PopoverWindow::updateGrab()
{
    // The grab sends every press to this window, so it pauses while a window opened from
    // inside this one (a nested popover, a file chooser, another program's window) is up, or
    // that window's presses would land here and close both.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    const bool ownedWindowUp = std::any_of(windows.cbegin(), windows.cend(), [this](QWindow* w) {
        return w != this && w->isVisible() && ownsWindow(w);
    });
    const bool wanted =
        m_grabsPointer && m_presented && isExposed() && !ownedWindowUp && !m_externalWindows;
    if (wanted == m_grabbed)
        return;
    if (wanted) {
        m_grabbed = setMouseGrabEnabled(true);
    } else {
        setMouseGrabEnabled(false);
        m_grabbed = false;
    }
}

bool PopoverWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        if (auto* window = qobject_cast<QWindow*>(watched); window && !ownsWindow(window)) {
            dismissHanding(false);
            break;
        }
        [[fallthrough]];
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (qobject_cast<QWindow*>(watched))
            m_userTime = static_cast<QInputEvent*>(event)->timestamp();
        break;
    case QEvent::DynamicPropertyChange:
        // The anchor window's owner moved it.
        if (m_anchorItem && watched == m_anchorItem->window() &&
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() ==
                windowOriginProperty)
            relayout();
        break;
    default:
        break;
    }
    return QQuickWindow::eventFilter(watched, event);
}

void PopoverWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        dismissHanding(true);
        event->accept();
        return;
    }
    QQuickWindow::keyPressEvent(event);
}

void PopoverWindow::exposeEvent(QExposeEvent* event)
{
    QQuickWindow::exposeEvent(event);
    // Presses outside the application reach no event filter of ours: grab the pointer once the
    // window can take the grab.
    updateGrab();
}

void PopoverWindow::mousePressEvent(QMouseEvent* event)
{
    // Under the grab, a press on another program's window or the desktop arrives here, outside
    // the window's own rectangle.
    if (m_grabbed && !QRectF(QPointF(), size()).contains(event->position())) {
        event->accept();
        dismissHanding(false);
        return;
    }
    QQuickWindow::mousePressEvent(event);
}

void PopoverWindow::focusWindowChanged(QWindow* window)
{
    if (!m_presented)
        return;
    updateGrab();
    if (window == this) {
        m_wasActive = true;
        return;
    }
    // A press inside the application already closed it. Focus that moves to another window of
    // ours came without a press here: that window appeared by itself (the welcome window) or
    // came from a shortcut, and the user's popover stays. Focus gone to another program (or
    // nowhere) after the popover had it closes it, unless it went to a window opened from here.
    if (m_wasActive && !window && !m_externalWindows)
        dismissHanding(false);
}

} // namespace Brannox
