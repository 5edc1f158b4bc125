#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <QtQml/qqmlregistration.h>
#include <optional>

namespace Brannox {

class CompositingManager;
class KeyboardFocus;

/// A popover: a small frameless tool window of its own, placed at an anchor item with its arrow
/// pointing at it: below the anchor where the screen has room, else above; or, `Beside`, at the
/// anchor's right edge, else its left. It closes itself on a press anywhere outside it - seen
/// before the press reaches its target, so the popover is gone before a button under the press
/// acts; with `grabsPointer`, presses on other programs' windows and the desktop too, through a
/// pointer grab - on Escape, and when the application loses focus after the popover had it (but
/// not to a window of another program opened from inside it, `externalWindowShown`). Without
/// a compositing manager the window is cut to the bubble's outline instead of being transparent.
/// Closed by its owner (a choice made in it) or by Escape while it holds the keyboard, it hands
/// the keyboard back to the window it was opened from before it goes.
class PopoverWindow : public QQuickWindow
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* anchorItem READ anchorItem WRITE setAnchorItem NOTIFY anchorItemChanged)
    Q_PROPERTY(bool presented READ isPresented WRITE setPresented NOTIFY presentedChanged)
    Q_PROPERTY(QSizeF contentSize READ contentSize WRITE setContentSize NOTIFY contentSizeChanged)
    Q_PROPERTY(Placement placement READ placement WRITE setPlacement NOTIFY placementChanged)
    Q_PROPERTY(bool grabsPointer READ grabsPointer WRITE setGrabsPointer NOTIFY grabsPointerChanged)
    Q_PROPERTY(Edge arrowEdge READ arrowEdge NOTIFY layoutChanged)
    Q_PROPERTY(qreal arrowX READ arrowX NOTIFY layoutChanged)
    Q_PROPERTY(QRectF bodyRect READ bodyRect NOTIFY layoutChanged)
    Q_PROPERTY(QString outlinePath READ outlinePath NOTIFY layoutChanged)
    Q_PROPERTY(bool translucent READ isTranslucent NOTIFY layoutChanged)

public:
    enum class Edge
    {
        Top,
        Bottom,
        Left,
        Right
    };
    Q_ENUM(Edge)
    enum class Placement
    {
        Below,
        Beside
    };
    Q_ENUM(Placement)

    static constexpr qreal arrowHeight = 10;
    static constexpr qreal arrowWidth = 20;
    static constexpr qreal cornerRadius = 10;
    /// Distance kept from the screen's edges.
    static constexpr qreal screenMargin = 4;
    /// A QPoint property of an anchor window: where its owner put it (global). Popovers of the
    /// items inside it are placed from it, and follow its changes, while they are given no
    /// origin of their own (`setAnchorWindowOrigin`).
    static constexpr const char* windowOriginProperty = "popoverWindowOrigin";

    /// Where a popover of `bodySize` goes for an anchor rectangle, in global coordinates.
    struct Layout
    {
        QRectF frame;   ///< the window, arrow included
        Edge arrowEdge; ///< the popover's edge that carries the arrow
        /// The arrow's tip along its edge: from the window's left edge on the top and bottom
        /// edges, from its top edge on the left and right ones.
        qreal arrowX;
        bool operator==(const Layout&) const = default;
    };
    static Layout layoutFor(const QRectF& anchor, const QSizeF& bodySize, const QRectF& screen,
                            Placement placement = Placement::Below);
    /// The bubble's body (without the arrow) in window coordinates.
    static QRectF bodyOf(const Layout& layout);
    /// The bubble's outline in window coordinates: the rounded body and its arrow.
    static QPainterPath outline(const Layout& layout);

    explicit PopoverWindow(QWindow* parent = nullptr);
    /// Backend injection; without it the installed one (`CompositingManager::current()`) answers.
    void setCompositingManager(const CompositingManager* manager);
    /// Backend injection; without it the installed one (`KeyboardFocus::current()`) hands over.
    void setKeyboardFocus(const KeyboardFocus* focus) { m_keyboardFocus = focus; }
    ~PopoverWindow() override;

    QQuickItem* anchorItem() const { return m_anchorItem; }
    void setAnchorItem(QQuickItem* item);
    /// Where the anchor window's top-left corner stands (global), for an owner that places the
    /// window itself: the window system's news of a window just shown or moved comes through
    /// the event loop later, and until then the window's own position is stale. None: the
    /// window's position.
    void setAnchorWindowOrigin(std::optional<QPoint> origin);
    bool isPresented() const { return m_presented; }
    /// Opening places the window at its anchor and shows it; closing hides it (no `dismissed`).
    void setPresented(bool presented);
    Placement placement() const { return m_placement; }
    /// Whether a press outside the application closes it too (set before presenting).
    bool grabsPointer() const { return m_grabsPointer; }
    void setGrabsPointer(bool grabs);
    void setPlacement(Placement placement);
    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF& size);
    Edge arrowEdge() const { return m_layout.arrowEdge; }
    /// The arrow's tip, from the window's left edge.
    qreal arrowX() const { return m_layout.arrowX; }
    QRectF bodyRect() const;
    QString outlinePath() const;
    bool isTranslucent() const { return m_translucent; }
    /// Closes it as the user does from outside: hidden, then `dismissed`.
    Q_INVOKABLE void dismiss();
    /// A window of another program was opened from inside this popover (or from a popover opened
    /// from it), or is gone again: each `externalWindowShown` is matched by one
    /// `externalWindowGone`. While one is up the focus going to it leaves the popover open and
    /// the pointer grab pauses, so that the window gets its own presses; a press on the
    /// application's other windows still closes the popover. Once the last is gone, with the
    /// keyboard on none of the application's windows, the popover asks for the keyboard back.
    void externalWindowShown();
    void externalWindowGone();

Q_SIGNALS:
    void anchorItemChanged();
    void placementChanged();
    void grabsPointerChanged();
    void presentedChanged();
    void contentSizeChanged();
    void layoutChanged();
    /// Closed from outside: a press elsewhere, Escape, focus gone elsewhere, or `dismiss()`.
    void dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    /// `keyboardBack`: the keyboard goes back to the opening window (Escape); a press
    /// elsewhere leaves it to whatever the user pressed.
    void dismissHanding(bool keyboardBack);
    void changePresented(bool presented);
    void handKeyboardBack();
    void relayout();
    /// Whether translucency changed.
    bool updateTranslucency();
    bool ownsWindow(const QWindow* window) const;
    void updateGrab();
    void focusWindowChanged(QWindow* window);

    QPointer<QQuickItem> m_anchorItem;
    QList<QMetaObject::Connection> m_anchorConnections;
    std::optional<QPoint> m_anchorWindowOrigin;
    bool m_presented = false;
    bool m_wasActive = false;
    bool m_translucent = false;
    bool m_grabbed = false;
    bool m_grabsPointer = false;
    int m_externalWindows = 0;
    Placement m_placement = Placement::Below;
    QSizeF m_contentSize;
    Layout m_layout{{}, Edge::Top, 0};
    const CompositingManager* m_compositing = nullptr;
    const KeyboardFocus* m_keyboardFocus = nullptr;
    /// The time of the user's latest input while the popover is open (window system clock).
    quint64 m_userTime = 0;
};

} // namespace Brannox
