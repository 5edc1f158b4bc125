/*
 * Lays out, draws and runs a StatusMenu as a self-drawn popup window. The constructor measures
 * every row once into `m_tops`, which holds the top of each row plus one closing entry, and into a
 * fixed width; rowRect, rowAt and paintEvent all read those. popUp resets the state of one
 * opening, installs an application-wide event filter and shows the window; each expose then tries
 * to grab the keyboard and pointer, retrying on a timer. Closing goes through close, which drops
 * the filter and the grab and emits closed(). activate copies the row's action before close, so
 * the action runs with the menu already hidden.
 */
#include "Tirvelle/Platform/StatusMenuPopup.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>

namespace Tirvelle {

namespace {

// Space between the window edge and the rows: rows start at this x and y, and the window adds it
// on the right and below.
constexpr int kMargin = 4;
constexpr int kIconSide = 16;
constexpr int kSeparatorHeight = 9;

// Each action row is the font's height plus 10, but at least 26 pixels: a 14-pixel font gives 26,
// and a 20-pixel font gives 30.
int rowHeight(const QFontMetrics& metrics)
{
    return std::max(metrics.height() + 10, 26);
}

} // namespace

StatusMenuPopup::StatusMenuPopup(const StatusMenu& menu, Brannox::ColorScheme scheme)
    : m_menu(menu)
    , m_scheme(scheme)
{
    setFlags(Qt::Popup | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint);
    setTitle(QStringLiteral("StatusMenu"));

    const QFontMetrics metrics(QGuiApplication::font());
    int titleWidth = 0;
    int shortcutWidth = 0;
    int top = kMargin;
    // `m_tops` gets one entry per row, separators included, so index i in `m_tops` matches index i
    // in `m_menu.rows`.
    for (const StatusMenuRow& row : m_menu.rows) {
        m_tops.append(top);
        if (row.isSeparator) {
            top += kSeparatorHeight;
            continue;
        }
        top += rowHeight(metrics);
        titleWidth = std::max(titleWidth, metrics.horizontalAdvance(row.title));
        shortcutWidth =
            std::max(shortcutWidth,
                     metrics.horizontalAdvance(row.shortcut.toString(QKeySequence::NativeText)));
    }
    // The closing entry is the bottom of the last row, so rowRect(i) can read `m_tops[i + 1]` for
    // every row, the last one too; an empty menu leaves only {kMargin}.
    m_tops.append(top);
    // Width is 10 of padding, the icon, 10 more, the widest title, a 32 gap only when some row has
    // a shortcut, the widest shortcut and 14 on the right, with a minimum of 160. For example, a
    // title of 80 and a shortcut of 40 give 10+16+10+80+32+40+14 = 202.
    m_width = std::max(160, 10 + kIconSide + 10 + titleWidth + (shortcutWidth ? 32 : 0) +
                                shortcutWidth + 14);
    // The margin is added on both sides but only below the rows, since `top` already began at
    // kMargin.
    resize(m_width + 2 * kMargin, top + kMargin);
}

StatusMenuPopup::~StatusMenuPopup()
{
    // The filter sits on the application, so it has to be removed here too when the popup is
    // destroyed while open and close never ran.
    qApp->removeEventFilter(this);
}

void StatusMenuPopup::popUp(const QPoint& position)
{
    QPoint origin = position;
    if (const QScreen* screen = QGuiApplication::screenAt(position)) {
        const QRect area = screen->availableGeometry();
        // Opens away from the panel the tray sits in.
        if (origin.y() + height() > area.bottom())
            origin.setY(position.y() - height());
        // The same flip for the right edge: a point 50 pixels from the right of the area opens a
        // 202-wide menu leftwards from the point.
        if (origin.x() + width() > area.right())
            origin.setX(position.x() - width());
        // The clamps keep the flipped popup on the screen. std::max keeps the upper bound from
        // falling below the lower one, so a popup larger than the area sticks to the left or top
        // edge. A position on no screen is used unchanged.
        origin.setX(
            std::clamp(origin.x(), area.left(), std::max(area.left(), area.right() - width())));
        origin.setY(
            std::clamp(origin.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    setPosition(origin);
    // Each opening starts with no highlight, no pointer seen, no press and no grab attempts spent.
    m_highlighted = -1;
    m_pointerMoved = false;
    m_firstPointer.reset();
    m_pressedInside = false;
    m_grabAttempts = 0;
    // Installed before show, so presses, focus changes and keys in the application's other windows
    // reach eventFilter while the menu is open.
    qApp->installEventFilter(this);
    show();
    requestActivate();
}

QRect StatusMenuPopup::rowRect(int index) const
{
    // Row i spans from its top to the next row's top, so a separator gets kSeparatorHeight and an
    // action gets rowHeight; `index` must be below the row count.
    return QRect(kMargin, m_tops.at(index), m_width, m_tops.at(index + 1) - m_tops.at(index));
}

int StatusMenuPopup::rowAt(const QPointF& position) const
{
    // Separators never count as a hit, so hovering one clears the highlight and releasing over one
    // runs nothing.
    for (int i = 0; i < m_menu.rows.size(); ++i) {
        if (!m_menu.rows.at(i).isSeparator && rowRect(i).contains(position.toPoint()))
            return i;
    }
    return -1;
}

void StatusMenuPopup::setHighlighted(int index)
{
    // Repaints only when the highlight changes, so moves inside one row do not redraw.
    if (index == m_highlighted)
        return;
    m_highlighted = index;
    update();
}

void StatusMenuPopup::moveHighlight(int step)
{
    const int count = int(m_menu.rows.size());
    if (count == 0)
        return;
    // From no highlight, Down takes the first row and Up the last.
    int index = m_highlighted < 0 ? (step > 0 ? -1 : count) : m_highlighted;
    // Steps at most `count` times, so a menu of only separators ends with no highlight instead of
    // looping. Adding `count` keeps the modulo positive for Up: from row 0 of 5, (0 - 1 + 5) % 5 =
    // 4.
    for (int i = 0; i < count; ++i) {
        index = (index + step + count) % count;
        if (!m_menu.rows.at(index).isSeparator) {
            setHighlighted(index);
            return;
        }
    }
}

void StatusMenuPopup::activate(int index)
{
    // Indexes out of range (-1 included) and separators do nothing, so callers pass rowAt or
    // `m_highlighted` straight in.
    if (index < 0 || index >= m_menu.rows.size() || m_menu.rows.at(index).isSeparator)
        return;
    // The action is copied out first, so it no longer depends on `m_menu` once the menu is hidden
    // and closed() has been emitted.
    const std::function<void()> action = m_menu.rows.at(index).action;
    close();
    if (action)
        action();
}

void StatusMenuPopup::close()
{
    // Already hidden means already closed, so closed() is emitted once per opening even when
    // several paths ask to close.
    if (!isVisible())
        return;
    qApp->removeEventFilter(this);
    // The grab is released only if it was taken, and before the window hides.
    if (m_grabbed) {
        setKeyboardGrabEnabled(false);
        setMouseGrabEnabled(false);
        m_grabbed = false;
    }
    hide();
    Q_EMIT closed();
}

void StatusMenuPopup::grab()
{
    // Once held, the grab is not asked for again; before exposure it is not tried at all, and
    // exposeEvent calls this again later.
    if (m_grabbed || !isExposed())
        return;
    // A grab fails while another client holds one (a panel's own menu); it is tried again
    // for a while.
    m_grabbed = setKeyboardGrabEnabled(true) && setMouseGrabEnabled(true);
    // Up to 20 tries, 50 ms apart, about a second in all. After that the menu stays open without a
    // grab, and the focus-out close in event() no longer applies because it needs `m_grabbed`.
    if (!m_grabbed && ++m_grabAttempts < 20)
        QTimer::singleShot(50, this, &StatusMenuPopup::grab);
}

void StatusMenuPopup::exposeEvent(QExposeEvent* event)
{
    QRasterWindow::exposeEvent(event);
    // Every expose tries; grab returns at once when it already holds.
    grab();
}

bool StatusMenuPopup::event(QEvent* event)
{
    // Another application took the focus the popup held.
    if (event->type() == QEvent::FocusOut && QGuiApplication::focusWindow() == nullptr &&
        m_grabbed) {
        // Closing on focus loss needs a held grab and no focus window of this application at all;
        // a focus move to another of our own windows is left to eventFilter.
        close();
        return true;
    }
    return QRasterWindow::event(event);
}

bool StatusMenuPopup::eventFilter(QObject* watched, QEvent* event)
{
    // A press in another of our windows reaches that window, not the popup: it closes the menu.
    if (event->type() == QEvent::MouseButtonPress && watched != this && watched->isWindowType())
        close();
    // A window of ours that shows by itself (the welcome window) takes the focus, and Qt hands
    // every key to its focus window, grab or not: the open menu takes the focus back. The
    // server may refuse that (the window manager's focus change can be the later one), so a
    // key for another of our windows is the open menu's too.
    if (event->type() == QEvent::FocusIn && watched != this && watched->isWindowType() &&
        isVisible())
        QTimer::singleShot(0, this, [this] {
            // Checked again when the queued call runs, since the menu may have closed in between.
            if (isVisible())
                requestActivate();
        });
    if (event->type() == QEvent::KeyPress && watched != this && watched->isWindowType() &&
        isVisible()) {
        // The key is handled as the popup's own and swallowed, so the other window never sees it.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    // Every other event goes on unchanged.
    return false;
}

void StatusMenuPopup::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        moveHighlight(1);
        break;
    case Qt::Key_Up:
        moveHighlight(-1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate(m_highlighted);
        break;
    case Qt::Key_Escape:
        close();
        break;
    default: {
        // The menu holds the keyboard, so no window's shortcut sees the keys shown beside its
        // rows: the menu runs them itself.
        const int index = rowForKey(QKeySequence(event->keyCombination()));
        if (index < 0) {
            // A key that matches no row is ignored, so it can travel on as usual; every handled
            // key is accepted below.
            event->ignore();
            return;
        }
        activate(index);
        break;
    }
    }
    event->accept();
}

int StatusMenuPopup::rowForKey(const QKeySequence& pressed) const
{
    for (int i = 0; i < m_menu.rows.size(); ++i) {
        const QKeySequence& shortcut = m_menu.rows.at(i).shortcut;
        // Only an exact match counts, so the first key of a multi-key shortcut does not run its
        // row. Rows without a shortcut are skipped, and the first matching row wins.
        if (!shortcut.isEmpty() && shortcut.matches(pressed) == QKeySequence::ExactMatch)
            return i;
    }
    return -1;
}

void StatusMenuPopup::notePointer(const QPointF& globalPosition)
{
    // The first position after popUp is the reference. The pointer counts as moved once it is the
    // drag distance away in Manhattan length: 3 right and 8 down make 11, which passes a drag
    // distance of 10.
    if (!m_firstPointer)
        m_firstPointer = globalPosition;
    else if ((globalPosition - *m_firstPointer).manhattanLength() >=
             QGuiApplication::styleHints()->startDragDistance())
        m_pointerMoved = true;
}

void StatusMenuPopup::mouseMoveEvent(QMouseEvent* event)
{
    notePointer(event->globalPosition());
    setHighlighted(rowAt(event->position()));
}

void StatusMenuPopup::mousePressEvent(QMouseEvent* event)
{
    // A press inside only arms the release; a press outside the window's rectangle closes the
    // menu.
    m_pressedInside = QRect(QPoint(), size()).contains(event->position().toPoint());
    if (!m_pressedInside)
        close();
}

void StatusMenuPopup::mouseReleaseEvent(QMouseEvent* event)
{
    notePointer(event->globalPosition());
    // A release with no press inside and no movement ends the click that opened the menu, so it
    // runs nothing. After the pointer has moved, releasing over a row runs it.
    if (!m_pressedInside && !m_pointerMoved)
        return;
    // Cleared before activate, so the next release starts from scratch.
    m_pressedInside = false;
    activate(rowAt(event->position()));
}

void StatusMenuPopup::paintEvent(QPaintEvent*)
{
    // The fixed colours follow the scheme given at construction; only the highlight pair comes
    // from the application palette.
    const bool dark = m_scheme == Brannox::ColorScheme::dark;
    const QColor background = dark ? QColor(0x2b, 0x2b, 0x2e) : QColor(0xf6, 0xf6, 0xf6);
    const QColor border = dark ? QColor(0x48, 0x48, 0x4c) : QColor(0xc8, 0xc8, 0xcc);
    const QColor text = dark ? QColor(0xf2, 0xf2, 0xf2) : QColor(0x1d, 0x1d, 0x1f);
    const QColor dim = dark ? QColor(0x9a, 0x9a, 0x9e) : QColor(0x6e, 0x6e, 0x73);
    const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
    const QColor highlightedText = QGuiApplication::palette().color(QPalette::HighlightedText);

    QPainter painter(this);
    painter.fillRect(QRect(QPoint(), size()), background);
    painter.setPen(border);
    // Drawn one pixel short on the right and bottom so the border line stays inside the window.
    painter.drawRect(QRect(QPoint(), size()).adjusted(0, 0, -1, -1));
    painter.setFont(QGuiApplication::font());
    for (int i = 0; i < m_menu.rows.size(); ++i) {
        const StatusMenuRow& row = m_menu.rows.at(i);
        const QRect rect = rowRect(i);
        if (row.isSeparator) {
            painter.setPen(border);
            const int y = rect.center().y();
            // A separator is a line across its middle, 6 pixels in from each side.
            painter.drawLine(rect.left() + 6, y, rect.right() - 6, y);
            continue;
        }
        const bool isHighlighted = i == m_highlighted;
        if (isHighlighted) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(highlight);
            // Antialiasing is on only for the rounded highlight and is turned off again before the
            // icon, text and lines.
            painter.drawRoundedRect(rect, 4, 4);
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
        const QRect iconRect(rect.left() + 10, rect.center().y() - kIconSide / 2 + 1, kIconSide,
                             kIconSide);
        row.icon.paint(&painter, iconRect);
        // Title and shortcut share one text rect, padded as in the constructor's width sum, one
        // aligned left and one aligned right, so that width keeps them apart.
        const QRect textRect = rect.adjusted(10 + kIconSide + 10, 0, -14, 0);
        painter.setPen(isHighlighted ? highlightedText : text);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, row.title);
        if (!row.shortcut.isEmpty()) {
            painter.setPen(isHighlighted ? highlightedText : dim);
            painter.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter,
                             row.shortcut.toString(QKeySequence::NativeText));
        }
    }
}

} // namespace Tirvelle
