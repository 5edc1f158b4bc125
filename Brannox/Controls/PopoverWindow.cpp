#include "Brannox/Controls/PopoverWindow.h"

#include "Brannox/Platform/CompositingManager.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegion>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace Brannox {

PopoverWindow::Layout PopoverWindow::layoutFor(const QRectF& anchor, const QSizeF& bodySize,
                                               const QRectF& screen)
{
    // Windows sit on whole pixels; the arrow is placed from where the window really is.
    const QSizeF size(std::ceil(bodySize.width()), std::ceil(bodySize.height()) + arrowHeight);
    const QRectF room = screen.adjusted(screenMargin, screenMargin, -screenMargin, -screenMargin);
    const bool fitsBelow = anchor.bottom() + size.height() <= room.bottom();
    const bool fitsAbove = anchor.top() - size.height() >= room.top();
    const Edge edge = fitsBelow || !fitsAbove ? Edge::Top : Edge::Bottom;

    qreal x = anchor.center().x() - size.width() / 2;
    x = std::round(std::max(room.left(), std::min(x, room.right() - size.width())));
    const qreal y = std::round(edge == Edge::Top ? anchor.bottom() : anchor.top() - size.height());
    // The arrow keeps pointing at the anchor when the body is pushed in from a screen edge,
    // but never leaves the straight part of the edge.
    const qreal lowest = cornerRadius + arrowWidth / 2;
    const qreal highest = std::max(lowest, size.width() - cornerRadius - arrowWidth / 2);
    const qreal arrowX = std::clamp(anchor.center().x() - x, lowest, highest);
    return {QRectF(QPointF(x, y), size), edge, arrowX};
}

QPainterPath PopoverWindow::outline(const Layout& layout)
{
    const qreal width = layout.frame.width();
    const qreal height = layout.frame.height();
    const bool top = layout.arrowEdge == Edge::Top;
    const QRectF body(0, top ? arrowHeight : 0, width, height - arrowHeight);
    const qreal r = std::min({cornerRadius, body.width() / 2, body.height() / 2});
    const qreal half = arrowWidth / 2;

    // Clockwise from the top-left corner's end, the arrow drawn into the edge it sits on.
    QPainterPath path;
    path.moveTo(body.left() + r, body.top());
    if (top) {
        path.lineTo(layout.arrowX - half, body.top());
        path.lineTo(layout.arrowX, 0);
        path.lineTo(layout.arrowX + half, body.top());
    }
    path.lineTo(body.right() - r, body.top());
    path.arcTo(QRectF(body.right() - 2 * r, body.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(body.right(), body.bottom() - r);
    path.arcTo(QRectF(body.right() - 2 * r, body.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
    if (!top) {
        path.lineTo(layout.arrowX + half, body.bottom());
        path.lineTo(layout.arrowX, height);
        path.lineTo(layout.arrowX - half, body.bottom());
    }
    path.lineTo(body.left() + r, body.bottom());
    path.arcTo(QRectF(body.left(), body.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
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
    qGuiApp->removeEventFilter(this);
}

void PopoverWindow::setAnchorItem(QQuickItem* item)
{
    if (m_anchorItem == item)
        return;
    m_anchorItem = item;
    Q_EMIT anchorItemChanged();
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
    const qreal top = m_layout.arrowEdge == Edge::Top ? arrowHeight : 0;
    return QRectF(0, top, m_layout.frame.width(), m_layout.frame.height() - arrowHeight);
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
    if (m_presented == presented)
        return;
    m_presented = presented;
    m_wasActive = false;
    if (presented) {
        relayout();
        if (m_anchorItem && m_anchorItem->window())
            setTransientParent(m_anchorItem->window());
        qGuiApp->installEventFilter(this);
        show();
        requestActivate();
    } else {
        qGuiApp->removeEventFilter(this);
        hide();
    }
    Q_EMIT presentedChanged();
}

void PopoverWindow::dismiss()
{
    if (!m_presented)
        return;
    setPresented(false);
    Q_EMIT dismissed();
}

void PopoverWindow::relayout()
{
    QRectF anchor;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (m_anchorItem && m_anchorItem->window()) {
        const QPointF origin = m_anchorItem->mapToGlobal(QPointF(0, 0));
        anchor = QRectF(origin, m_anchorItem->size());
        screen = m_anchorItem->window()->screen();
    }
    const QRectF room = screen ? QRectF(screen->availableGeometry()) : QRectF();
    m_layout = layoutFor(anchor, m_contentSize, room);
    const CompositingManager& compositing =
        m_compositing ? *m_compositing : CompositingManager::current();
    m_translucent = compositing.isRunning();
    setGeometry(m_layout.frame.toAlignedRect());
    // Without a compositor the transparent corners would be black: cut the window to the
    // bubble instead.
    setMask(m_translucent
                ? QRegion()
                : QRegion(outline(m_layout).toFillPolygon().toPolygon(), Qt::WindingFill));
    Q_EMIT layoutChanged();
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

bool PopoverWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        if (auto* window = qobject_cast<QWindow*>(watched); window && !ownsWindow(window))
            dismiss();
        break;
    default:
        break;
    }
    return QQuickWindow::eventFilter(watched, event);
}

void PopoverWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        dismiss();
        event->accept();
        return;
    }
    QQuickWindow::keyPressEvent(event);
}

void PopoverWindow::focusWindowChanged(QWindow* window)
{
    if (!m_presented)
        return;
    if (window == this) {
        m_wasActive = true;
        return;
    }
    // A press inside the application already closed it; this is focus going to another
    // program (or nowhere) after the popover had it.
    if (m_wasActive && !ownsWindow(window))
        dismiss();
}

} // namespace Brannox
